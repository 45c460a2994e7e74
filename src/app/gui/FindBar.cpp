/*
 * Takes the search text and the filter choice, and shows how many matches there are. The bar does
 * no searching: it emits requests for the next or previous match, and the owner reports back
 * through showCount(), which also decides whether the edit wears the error colours.
 */
#include "app/gui/FindBar.h"

#include "base/gui/ErrorColours.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

FindBar::FindBar(QWidget *parent)
    : QWidget(parent), Edit_find(new QLineEdit(this)), Label_find_count(new QLabel(this)),
      CheckBox_find_filter(new QCheckBox(QStringLiteral("Filter"), this))
{
    setObjectName(QStringLiteral("Panel_find"));
    Edit_find->setObjectName(QStringLiteral("Edit_find"));
    Edit_find->setPlaceholderText(QStringLiteral("Find"));
    Edit_find->setClearButtonEnabled(true);
    Label_find_count->setObjectName(QStringLiteral("Label_find_count"));
    CheckBox_find_filter->setObjectName(QStringLiteral("CheckBox_find_filter"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(Edit_find, 1);
    layout->addWidget(Label_find_count);
    layout->addWidget(CheckBox_find_filter);
    // Focus given to the bar goes to the edit, ready for typing.
    setFocusProxy(Edit_find);
    hide();
}

void FindBar::open()
{
    show();
    Edit_find->setFocus(Qt::ShortcutFocusReason);
    // The old text is kept but selected, so typing replaces it and Enter searches for it again.
    Edit_find->selectAll();
}

// With text in the edit, 3 and 12 show "3 of 12", and a count of 0 shows "No matches". With no
// text the label is empty and a count of 0 is no warning.
void FindBar::showCount(int number, int count)
{
    m_unmatched = !Edit_find->text().isEmpty() && count == 0;
    if (Edit_find->text().isEmpty())
        Label_find_count->clear();
    else if (m_unmatched)
        Label_find_count->setText(QStringLiteral("No matches"));
    else
        Label_find_count->setText(QStringLiteral("%1 of %2").arg(number).arg(count));
    showMatchColours();
}

void FindBar::showMatchColours()
{
    // A palette with no role set gives the edit the look's own colours back.
    QPalette palette;
    if (m_unmatched) {
        // Colours are derived from the bar's palette, not the edit's, which may already hold the
        // error colours.
        const ErrorColours colours = errorColours(this->palette());
        palette.setColor(QPalette::Base, colours.background);
        palette.setColor(QPalette::Text, colours.text);
    }
    // Only the edit's palette is set, so the bar gets no PaletteChange from it and changeEvent()
    // does not call back here endlessly.
    Edit_find->setPalette(palette);
}

void FindBar::changeEvent(QEvent *event)
{
    // A new look while nothing matches takes a warning of its own colours.
    if (event->type() == QEvent::PaletteChange)
        showMatchColours();
    QWidget::changeEvent(event);
}

// Enter and F3 ask for the next match, or with Shift for the previous one. The edit leaves these
// keys unhandled, so they reach the bar.
void FindBar::keyPressEvent(QKeyEvent *event)
{
    const bool backwards = event->modifiers().testFlag(Qt::ShiftModifier);
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F3:
        if (backwards)
            emit previousRequested();
        else
            emit nextRequested();
        return;
    case Qt::Key_Escape:
        // Esc works in two stages: while there is text or the filter is on, it clears both and the
        // bar stays open; pressed again, it hides the bar and emits closed().
        if (!Edit_find->text().isEmpty() || CheckBox_find_filter->isChecked()) {
            Edit_find->clear();
            CheckBox_find_filter->setChecked(false);
        } else {
            hide();
            emit closed();
        }
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

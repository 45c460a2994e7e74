#include "app/gui/FindBar.h"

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
    setFocusProxy(Edit_find);
    hide();
}

void FindBar::open()
{
    show();
    Edit_find->setFocus(Qt::ShortcutFocusReason);
    Edit_find->selectAll();
}

void FindBar::showCount(int number, int count)
{
    const bool unmatched = !Edit_find->text().isEmpty() && count == 0;
    if (Edit_find->text().isEmpty())
        Label_find_count->clear();
    else if (unmatched)
        Label_find_count->setText(QStringLiteral("No matches"));
    else
        Label_find_count->setText(QStringLiteral("%1 of %2").arg(number).arg(count));
    QPalette palette;
    if (unmatched)
        palette.setColor(QPalette::Base, QColor(255, 200, 200));
    Edit_find->setPalette(palette);
}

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

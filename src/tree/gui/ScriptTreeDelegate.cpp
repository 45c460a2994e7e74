/*
 * Paints a row through Qt's standard delegate and lays its own marks over the result: see-through
 * bars on found text, then a dot on the picture. Both are placed by asking the style, through
 * elementRect, where it puts the row's parts. An empty find text skips the dimming and the bars,
 * but not the dot.
 */
#include "tree/gui/ScriptTreeDelegate.h"

#include <QApplication>
#include <QPainter>

void ScriptTreeDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (m_find.text.isEmpty()) {
        QStyledItemDelegate::paint(painter, option, index);
    } else {
        QStyleOptionViewItem shown = option;
        if (m_find.dimmed && m_find.dimmed(index)) {
            // Both text roles are changed, so that a selected row dims too.
            for (const QPalette::ColorRole role : {QPalette::Text, QPalette::HighlightedText})
                shown.palette.setColor(role, option.palette.color(QPalette::Disabled, QPalette::Text));
        }
        QStyledItemDelegate::paint(painter, shown, index);
        markFoundText(painter, shown, index);
    }
    paintMark(painter, option, index);
}

void ScriptTreeDelegate::paintMark(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    const QColor colour = m_marks ? m_marks(index) : QColor();
    if (!colour.isValid())
        return;
    // In the picture's lower right corner, ringed so it shows on any picture.
    const QRect picture = pictureRect(option, index);
    // A picture 16 pixels high gets a dot of 8; below 12 the minimum of 6 holds.
    const int size = qMax(6, picture.height() / 2);
    // right() is the last pixel inside, so the dot stands out by one: with right 15 and size 8 it
    // covers 9 to 16.
    const QRect mark(picture.right() - size + 2, picture.bottom() - size + 2, size, size);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(option.palette.color(QPalette::Base), 1.5));
    painter->setBrush(colour);
    painter->drawEllipse(mark);
    painter->restore();
}

// Needs a find text that is not empty, as paint ensures: an empty one would be found at the same
// place forever.
void ScriptTreeDelegate::markFoundText(QPainter *painter, const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const
{
    const QString caption = index.data(Qt::DisplayRole).toString();
    int found = caption.indexOf(m_find.text, 0, Qt::CaseInsensitive);
    if (found < 0)
        return;
    const QWidget *widget = option.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    // The style draws the text this far inside its rectangle.
    const QRect text = captionRect(option, index);
    const int left = text.left() + style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    painter->save();
    // Keeps the bars of a caption wider than its rectangle from running outside it.
    painter->setClipRect(text);
    // The search goes on behind the hit, so "aa" in "aaaa" is marked at 0 and 2, not at 1.
    for (; found >= 0; found = caption.indexOf(m_find.text, found + int(m_find.text.size()), Qt::CaseInsensitive)) {
        const int x = left + option.fontMetrics.horizontalAdvance(caption.left(found));
        const int width = option.fontMetrics.horizontalAdvance(caption.mid(found, m_find.text.size()));
        // See-through, so the text stays readable over it.
        painter->fillRect(QRect(x, text.top(), width, text.height()), QColor(255, 200, 0, 110));
    }
    painter->restore();
}

QRect ScriptTreeDelegate::pictureRect(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return elementRect(QStyle::SE_ItemViewItemDecoration, option, index);
}

QRect ScriptTreeDelegate::captionRect(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem textOption = option;
    // A selected row's highlight spans the free space; the caption does not.
    textOption.showDecorationSelected = false;
    return elementRect(QStyle::SE_ItemViewItemText, textOption, index);
}

// Takes the option by value because initStyleOption fills in the row's text and picture, which the
// style needs for the layout; the caller's option stays unchanged.
QRect ScriptTreeDelegate::elementRect(QStyle::SubElement element, QStyleOptionViewItem option,
                                      const QModelIndex &index) const
{
    initStyleOption(&option, index);
    const QWidget *widget = option.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    return style->subElementRect(element, &option, widget);
}

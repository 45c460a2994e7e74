/*
 * Finds where the style puts a row's picture and caption by filling a style option from the index
 * and asking the same style that lays out the row, so both rectangles follow its margins, font and
 * icon size.
 */
#include "tree/ScriptTreeDelegate.h"

#include <QApplication>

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

QRect ScriptTreeDelegate::elementRect(QStyle::SubElement element, QStyleOptionViewItem option,
                                      const QModelIndex &index) const
{
    // Writes the index's text, icon and font into the option, which is why it is taken by value.
    initStyleOption(&option, index);
    const QWidget *widget = option.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    return style->subElementRect(element, &option, widget);
}

#pragma once

#include <QStyle>
#include <QStyledItemDelegate>

// Draws the tree's rows the standard way and tells where a row's picture and
// caption are drawn, for hit tests.
class ScriptTreeDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The picture's rectangle inside the row's option.rect.
    QRect pictureRect(const QStyleOptionViewItem &option, const QModelIndex &index) const;
    // The caption's own rectangle, without the free space right of it.
    QRect captionRect(const QStyleOptionViewItem &option, const QModelIndex &index) const;

private:
    QRect elementRect(QStyle::SubElement element, QStyleOptionViewItem option, const QModelIndex &index) const;
};

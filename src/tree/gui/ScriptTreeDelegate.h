#pragma once

#include <QStyle>
#include <QStyledItemDelegate>
#include <functional>

// Draws the tree's rows the standard way, with what a find marks, and tells
// where a row's picture and caption are drawn, for hit tests.
class ScriptTreeDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // What a find shows: the text marked in every caption (none when empty),
    // and which rows are dimmed: shown though they do not match.
    struct FindLook
    {
        QString text;
        std::function<bool(const QModelIndex &)> dimmed;
    };
    void setFindLook(FindLook look) { m_find = std::move(look); }
    // The colour of a small mark over a row's picture; none when invalid.
    using Marks = std::function<QColor(const QModelIndex &)>;
    void setMarks(Marks marks) { m_marks = std::move(marks); }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The picture's rectangle inside the row's option.rect.
    QRect pictureRect(const QStyleOptionViewItem &option, const QModelIndex &index) const;
    // The caption's own rectangle, without the free space right of it.
    QRect captionRect(const QStyleOptionViewItem &option, const QModelIndex &index) const;

private:
    QRect elementRect(QStyle::SubElement element, QStyleOptionViewItem option, const QModelIndex &index) const;
    void markFoundText(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    void paintMark(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;

    FindLook m_find;
    Marks m_marks;
};

#include "TreeRowPoints.h"

#include <QTreeView>

namespace TreeRowPoints {

namespace {

// The style's gap between a row's picture and its caption, at most.
constexpr int CaptionGap = 8;

int captionStart(const QTreeView *view, const QModelIndex &index)
{
    return view->visualRect(index).left() + view->iconSize().width() + CaptionGap;
}

} // namespace

QPoint picture(const QTreeView *view, const QModelIndex &index)
{
    const QRect row = view->visualRect(index);
    return QPoint(row.left() + view->iconSize().width() / 2, row.center().y());
}

QPoint caption(const QTreeView *view, const QModelIndex &index, const QString &text)
{
    return QPoint(captionStart(view, index) + view->fontMetrics().horizontalAdvance(text) / 3,
                  view->visualRect(index).center().y());
}

int captionEnd(const QTreeView *view, const QModelIndex &index, const QString &text)
{
    return captionStart(view, index) + view->fontMetrics().horizontalAdvance(text);
}

QPoint branch(const QTreeView *view, const QModelIndex &index)
{
    const QRect row = view->visualRect(index);
    return QPoint(row.left() - view->indentation() / 2, row.center().y());
}

QPoint indent(const QTreeView *view, const QModelIndex &index)
{
    return branch(view, index) - QPoint(view->indentation(), 0);
}

} // namespace TreeRowPoints

#pragma once

#include <QPoint>
#include <QString>

class QModelIndex;
class QTreeView;

// Points in a tree view's viewport where a row's parts lie, worked out from
// the view's sizes alone (not from the code that draws the rows).
namespace TreeRowPoints {

// The middle of the row's picture.
QPoint picture(const QTreeView *view, const QModelIndex &index);
// Inside the first letters of the caption, which follows the picture.
QPoint caption(const QTreeView *view, const QModelIndex &index, const QString &text);
// Just right of where the caption ends.
int captionEnd(const QTreeView *view, const QModelIndex &index, const QString &text);
// The row's own branch cell, left of the picture.
QPoint branch(const QTreeView *view, const QModelIndex &index);
// The indentation cell left of the row's branch cell.
QPoint indent(const QTreeView *view, const QModelIndex &index);

} // namespace TreeRowPoints

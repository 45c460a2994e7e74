#pragma once

#include "tree/NodeDrop.h"
#include "tree/gui/ScriptTreeDelegate.h"

#include <QPersistentModelIndex>
#include <QTreeView>
#include <optional>
#include <vector>

class QMimeData;
class ScriptTreeModel;
class TreeNode;

// TreeView1: the view reports what the user does to the selection; the
// script tree itself decides what is selected and the view follows it.
// A node pressed and moved starts a drag of the selected node; drops of such
// drags are reported with their point, and the view shows where the node
// would land.
class ScriptTreeView : public QTreeView
{
    Q_OBJECT
public:
    explicit ScriptTreeView(QWidget *parent = nullptr);

    // Shows the given node as current and the listed nodes as selected.
    void showSelection(const TreeNode *current, const QList<TreeNode *> &selected);

    // Marks what a find found, and hides the rows its filter leaves out with
    // their subtrees, given by absolute index in top-to-bottom order; the
    // rows it hid before show again.
    void showFind(ScriptTreeDelegate::FindLook look, const std::vector<int> &filteredOut);
    // Puts marks over rows' pictures, or takes them away.
    void showMarks(ScriptTreeDelegate::Marks marks);

    void setModel(QAbstractItemModel *model) override;
    // A reset shows every row again.
    void reset() override;
    // Between the start and the end of a model reset the rows it had are
    // gone and the new ones not yet told: the view lays out no rows, paints
    // none and finds none at any point, whatever runs the event loop meanwhile.
    void doItemsLayout() override;
    QModelIndex indexAt(const QPoint &point) const override;

    // What a point of the viewport hits, found from the rows as they are drawn.
    NodeDrop::Hit dropHitAt(const QPoint &point) const;

signals:
    void nodeClicked(TreeNode *node, Qt::KeyboardModifiers modifiers);
    void nodeReachedByKey(TreeNode *node);
    // A node drag over the viewport asks whether a drop there is accepted.
    void nodeDragOver(const QPoint &point, bool &accepted);
    void nodeDropped(const QPoint &point);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    ScriptTreeModel *treeModel() const;
    QStyleOptionViewItem rowOption(const QModelIndex &index) const;
    QRect expandButtonRect(const QModelIndex &index) const;
    // The lowest row drawn of the index's subtree (of the whole tree for an
    // invalid index), or an invalid index when there is none.
    QModelIndex lastVisibleRow(const QModelIndex &index) const;
    QByteArray dragToken() const;
    bool isNodeDrag(const QMimeData *data) const;
    void startNodeDrag();
    void followNodeDrag(QDragMoveEvent *event);
    void endNodeDrag();
    void paintDropIndicator(const NodeDrop::Move &move);

    ScriptTreeDelegate *m_delegate;
    // The node pressed with the left button; moving the pointer drags it.
    QPersistentModelIndex m_pressed;
    // The row the key being handled moves the cursor to.
    QPersistentModelIndex m_keyTarget;
    // Where a node drag is over the viewport, while it is.
    std::optional<QPoint> m_dragPoint;
    // The rows a find's filter hides, in top-to-bottom order, as of a revision of the tree.
    struct FilteredRow
    {
        int at; // absolute index
        QPersistentModelIndex index;
    };
    std::vector<FilteredRow> m_filteredOut;
    std::uint64_t m_filteredAt = 0;
    bool m_modelInReset = false;
};

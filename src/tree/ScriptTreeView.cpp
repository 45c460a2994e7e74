/*
 * Reports presses and key moves on rows as signals, and shows the selection handed to
 * showSelection(). A left press on a row is kept from the base view, while a key goes through it
 * first and is reported afterwards.
 */
#include "tree/ScriptTreeView.h"

#include "tree/ScriptTreeModel.h"

#include <QMouseEvent>

ScriptTreeView::ScriptTreeView(QWidget *parent)
    : QTreeView(parent)
{
    setObjectName(QStringLiteral("TreeView1"));
    setHeaderHidden(true);
    setIndentation(35);
    setIconSize(QSize(32, 32));
    setMouseTracking(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setAttribute(Qt::WA_Hover);
}

void ScriptTreeView::showSelection(const TreeNode *current, const QList<TreeNode *> &selected)
{
    auto *treeModel = qobject_cast<ScriptTreeModel *>(model());
    QItemSelection selection;
    for (const TreeNode *node : selected) {
        const QModelIndex index = treeModel->indexOf(node);
        selection.select(index, index);
    }
    const QModelIndex currentIndex = treeModel->indexOf(current);
    // NoUpdate moves the current row alone; the selection is then replaced in one go, so the
    // listed nodes stay selected whichever of them is current.
    selectionModel()->setCurrentIndex(currentIndex, QItemSelectionModel::NoUpdate);
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (currentIndex.isValid())
        scrollTo(currentIndex);
}

void ScriptTreeView::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // With an indentation of 35, an unscrolled top-level row starts at x = 35, so a press at x =
    // 20 goes to the base view.
    const QModelIndex index = indexAt(pos);
    // The expand button and the indentation belong to the base view.
    if (!index.isValid() || event->button() != Qt::LeftButton || pos.x() < visualRect(index).left()) {
        QTreeView::mousePressEvent(event);
        return;
    }
    emit nodeClicked(ScriptTreeModel::nodeOf(index), event->modifiers());
}

void ScriptTreeView::keyPressEvent(QKeyEvent *event)
{
    // Comparing before and after tells whether the key reached another row; Up on the first row
    // emits nothing.
    const QModelIndex before = currentIndex();
    QTreeView::keyPressEvent(event);
    if (currentIndex() != before && currentIndex().isValid())
        emit nodeReachedByKey(ScriptTreeModel::nodeOf(currentIndex()));
}

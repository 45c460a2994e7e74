/*
 * Translates between Qt model indexes and tree nodes: an index carries the node pointer itself,
 * and a null node stands for the invisible root. Edits go into the tree, which reports changes
 * back through the observer methods, and these turn them into Qt's row and data signals.
 * Insertions, removals, moves, node changes and expansion changes ask followChange() first. Inside
 * a bulk change it counts them and, past a limit, replaces the single signals with one model reset
 * that endBulkChange() closes.
 */
#include "tree/gui/ScriptTreeModel.h"

#include "base/gui/ImageList.h"
#include "base/gui/ShownText.h"
#include "tree/ScriptTree.h"

ScriptTreeModel::ScriptTreeModel(ScriptTree &tree, QObject *parent)
    : QAbstractItemModel(parent), m_tree(tree)
{
    m_tree.setObserver(this);
}

ScriptTreeModel::~ScriptTreeModel()
{
    // Without this the tree would go on calling a destroyed observer. It also means that the tree
    // has to outlive the model.
    m_tree.setObserver(nullptr);
}

QModelIndex ScriptTreeModel::indexOf(const TreeNode *node) const
{
    return node ? createIndex(node->row(), 0, const_cast<TreeNode *>(node)) : QModelIndex();
}

TreeNode *ScriptTreeModel::nodeOf(const QModelIndex &index)
{
    return index.isValid() ? static_cast<TreeNode *>(index.internalPointer()) : nullptr;
}

QModelIndex ScriptTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return {};
    // An invalid parent gives a null owner, so count and node come from the top level. With 3 rows
    // there, row 2 is the last to get an index.
    const TreeNode *owner = nodeOf(parent);
    const int rows = owner ? owner->childCount() : m_tree.topLevelCount();
    if (row >= rows)
        return {};
    // The row is known: the view asks for every row, and reading each node's own row costs a cache miss.
    return createIndex(row, 0, owner ? owner->child(row) : m_tree.topLevel(row));
}

QModelIndex ScriptTreeModel::parent(const QModelIndex &child) const
{
    const TreeNode *node = nodeOf(child);
    return node ? indexOf(node->parent()) : QModelIndex();
}

int ScriptTreeModel::rowCount(const QModelIndex &parent) const
{
    // Qt's convention for tree models: only cells of column 0 have children.
    if (parent.column() > 0)
        return 0;
    const TreeNode *owner = nodeOf(parent);
    return owner ? owner->childCount() : m_tree.topLevelCount();
}

int ScriptTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant ScriptTreeModel::data(const QModelIndex &index, int role) const
{
    const TreeNode *node = nodeOf(index);
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return ShownText::of(node->caption);
    case Qt::EditRole:
        // The stored caption, not the shown text: an editor filled with the shown text would write
        // it back as the caption wherever the two differ.
        return node->caption;
    case Qt::DecorationRole:
        return ImageList::icon(node->imageIndex);
    case ImageIndexRole:
        return node->imageIndex;
    default:
        return {};
    }
}

bool ScriptTreeModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    TreeNode *node = nodeOf(index);
    if (!node || role != Qt::EditRole)
        return false;
    const QString caption = value.toString();
    if (caption == node->caption)
        return true;
    TreeHistory::Command command(m_tree.history());
    // Announced while the node still holds its old caption. No dataChanged is emitted here; that
    // signal comes from nodeChanged().
    m_tree.willChange(node, TreeHistory::Change::Content);
    node->caption = caption;
    m_tree.changed(node);
    return true;
}

Qt::ItemFlags ScriptTreeModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled
         | Qt::ItemIsDropEnabled;
}

bool ScriptTreeModel::followChange(int count)
{
    // Tested first, so a reset already begun is not begun again. It can be true only within a bulk
    // change, as endBulkChange() clears both flags.
    if (m_resetting)
        return false;
    if (!m_inBulk)
        return true;
    m_changes += count;
    if (m_changes <= ChangesFollowed)
        return true;
    // The change that passes the limit is not signalled by itself: the caller gets false and the
    // reset covers it.
    beginResetModel();
    m_resetting = true;
    return false;
}

void ScriptTreeModel::manyChangesAhead()
{
    // Each change a view follows costs it a pass over its rows, which in a
    // big tree is what the whole reset costs: the views wait for it at once.
    followChange(ChangesFollowed + 1);
}

void ScriptTreeModel::beginBulkChange()
{
    m_inBulk = true;
    m_changes = 0;
}

void ScriptTreeModel::endBulkChange()
{
    m_inBulk = false;
    if (!m_resetting)
        return;
    // Cleared before endResetModel(), so that whatever the views do in answer finds the model in
    // its normal state. Expansion is requested last because the views accept new indexes only
    // after the reset.
    m_resetting = false;
    endResetModel();
    requestExpansion();
}

void ScriptTreeModel::requestExpansion()
{
    // A reset leaves every row of the views collapsed.
    for (const TreeNode *node = m_tree.isEmpty() ? nullptr : m_tree.topLevel(0); node; node = m_tree.next(node)) {
        if (node->expanded)
            emit expansionRequested(indexOf(node), true);
    }
}

void ScriptTreeModel::beginInsert(TreeNode *parent, int row)
{
    if (followChange())
        beginInsertRows(indexOf(parent), row, row);
}

void ScriptTreeModel::endInsert()
{
    // The matching begin call may itself have started the reset, in which case no
    // beginInsertRows() was made and there is nothing to end. endRemove() and endMove() follow the
    // same rule.
    if (!m_resetting)
        endInsertRows();
}

void ScriptTreeModel::beginRemove(TreeNode *parent, int row)
{
    if (followChange())
        beginRemoveRows(indexOf(parent), row, row);
}

void ScriptTreeModel::endRemove()
{
    if (!m_resetting)
        endRemoveRows();
}

void ScriptTreeModel::beginMove(TreeNode *fromParent, int fromRow, TreeNode *toParent, int toRow)
{
    if (followChange())
        beginMoveRows(indexOf(fromParent), fromRow, fromRow, indexOf(toParent), toRow);
}

void ScriptTreeModel::endMove()
{
    if (!m_resetting)
        endMoveRows();
}

void ScriptTreeModel::beginClear()
{
    // A clear is a reset of its own and is not counted; within a running reset it needs no signal,
    // since Qt's resets must not be nested.
    if (!m_resetting)
        beginResetModel();
}

void ScriptTreeModel::endClear()
{
    if (!m_resetting)
        endResetModel();
}

void ScriptTreeModel::nodeChanged(TreeNode *node)
{
    if (!followChange())
        return;
    const QModelIndex index = indexOf(node);
    emit dataChanged(index, index);
}

void ScriptTreeModel::expansionChanged(TreeNode *node)
{
    if (followChange())
        emit expansionRequested(indexOf(node), node->expanded);
}

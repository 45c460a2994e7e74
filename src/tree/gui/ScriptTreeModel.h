#pragma once

#include "tree/TreeObserver.h"

#include <QAbstractItemModel>

class ScriptTree;
class TreeNode;

// Thin item-model face of the script tree. Captions can be edited in place.
// A bulk change of many rows, expansions or nodes gets one model reset in
// place of row-by-row updates: each row change makes the views update every
// persistent index (one per expanded group), which made such commands
// quadratic. The reset ends, and the expansion is shown again, as the bulk
// change ends.
class ScriptTreeModel : public QAbstractItemModel, public TreeObserver
{
    Q_OBJECT
public:
    // The node's picture index, for views and tests.
    static constexpr int ImageIndexRole = Qt::UserRole + 1;

    explicit ScriptTreeModel(ScriptTree &tree, QObject *parent = nullptr);
    ~ScriptTreeModel() override;

    const ScriptTree &tree() const { return m_tree; }
    QModelIndex indexOf(const TreeNode *node) const;
    static TreeNode *nodeOf(const QModelIndex &index);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    void expansionRequested(const QModelIndex &index, bool expanded);

private:
    void beginInsert(TreeNode *parent, int row) override;
    void endInsert() override;
    void beginRemove(TreeNode *parent, int row) override;
    void endRemove() override;
    void beginMove(TreeNode *fromParent, int fromRow, TreeNode *toParent, int toRow) override;
    void endMove() override;
    void beginClear() override;
    void endClear() override;
    void nodeChanged(TreeNode *node) override;
    void expansionChanged(TreeNode *node) override;
    void beginBulkChange() override;
    void endBulkChange() override;
    void manyChangesAhead() override;
    // Counts changes of rows, expansion or nodes; true while the views still follow
    // changes one by one, false once they wait for the bulk change to end.
    bool followChange(int count = 1);
    void requestExpansion();

    ScriptTree &m_tree;
    bool m_inBulk = false;
    int m_changes = 0;
    bool m_resetting = false;
};

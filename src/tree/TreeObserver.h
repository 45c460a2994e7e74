#pragma once

class TreeNode;

// Changes of one bulk change that views follow one by one; more are shown as a whole.
constexpr int ChangesFollowed = 64;

// Hears about every change of the tree's shape, so a view model can follow.
// A nullptr parent means the top level.
class TreeObserver
{
public:
    virtual ~TreeObserver() = default;
    virtual void beginInsert(TreeNode *parent, int row) = 0;
    virtual void endInsert() = 0;
    virtual void beginRemove(TreeNode *parent, int row) = 0;
    virtual void endRemove() = 0;
    virtual void beginMove(TreeNode *fromParent, int fromRow, TreeNode *toParent, int toRow) = 0;
    virtual void endMove() = 0;
    virtual void beginClear() = 0;
    virtual void endClear() = 0;
    virtual void nodeChanged(TreeNode *node) = 0;
    virtual void expansionChanged(TreeNode *node) = 0;
    // Around the changes of one command (ScriptTree::BulkChange); changes
    // outside one come alone.
    virtual void beginBulkChange() = 0;
    virtual void endBulkChange() = 0;
    // Inside a bulk change, many changes follow at once: no use following
    // them one by one.
    virtual void manyChangesAhead() = 0;
};

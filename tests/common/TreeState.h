#pragma once

#include "tree/ScriptTree.h"

#include <QList>
#include <QString>

// What undo must bring back of a tree: the very nodes in their order, with
// their parents, captions, items, pictures and expansion, and the selection.
struct TreeState
{
    struct Node
    {
        TreeNode *node;
        TreeNode *parent;
        QString caption;
        QString xml;
        int imageIndex;
        int selectedImageIndex;
        bool expanded;
    };
    QList<Node> nodes; // top to bottom
    TreeNode *selected = nullptr;
    QList<TreeNode *> selectionList;

    static TreeState of(const ScriptTree &tree);
    // The first difference from the other state, or an empty text.
    QString differenceFrom(const TreeState &other) const;
};

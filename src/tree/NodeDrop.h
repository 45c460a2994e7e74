#pragma once

#include "tree/ScriptTree.h"

#include <optional>

// Dropping the selected node somewhere in the tree.
namespace NodeDrop {

// What a drop point hits: its zones, and the node on that row if any.
struct Hit
{
    enum Zone { OnItem = 0x1, OnIcon = 0x2, Nowhere = 0x4, OnIndent = 0x8 };
    int zones = 0;
    TreeNode *target = nullptr;
};

// Where the selected node goes; no target means the top level.
struct Move
{
    TreeNode *target;
    ScriptTree::Placement placement;
};

// The move a drop makes: onto a group-like node its last child, onto a
// step just after it, below the last row the last top-level node, into a
// node's indentation just before it. Nullopt when nothing would move.
std::optional<Move> planned(const ScriptTree &tree, const Hit &hit);

// Moves the selected node by the plan; false when nothing moved.
bool drop(ScriptTree &tree, const Hit &hit);

} // namespace NodeDrop

#pragma once

#include "items/StoredItem.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The payload of a tree node: the node's item XML, empty until the grid is
// first written into the node.
struct XML_0
{
    StoredItem XML_insdie;
};

// One node of the script tree. It owns its children and its one payload,
// which therefore travels with it and is never shared.
class TreeNode
{
public:
    TreeNode() = default;
    // Frees the subtree without recursion: a tree may nest as deep as a paste makes it.
    ~TreeNode();
    TreeNode(const TreeNode &) = delete;
    TreeNode &operator=(const TreeNode &) = delete;

    QString caption;
    int imageIndex = 0;
    int selectedImageIndex = 0;
    bool expanded = false;
    XML_0 payload;
    // The picture of the item XML that this program last wrote or loaded
    // whole, so the icon refresh need not parse the same text again.
    struct KnownPicture
    {
        StoredItem itemXml;
        std::optional<int> picture;
    } knownPicture;

    // nullptr for a top-level node
    TreeNode *parent() const { return m_parent && m_parent->m_parent ? m_parent : nullptr; }
    int row() const { return m_row; }
    int childCount() const { return int(m_children.size()); }
    TreeNode *child(int row) const { return m_children[size_t(row)].get(); }
    bool hasChildren() const { return !m_children.empty(); }
    // True when this node is the given node or lies inside its subtree.
    bool isInSubtreeOf(const TreeNode *node) const;
    // The tree's revision when the node was added or last changed.
    std::uint64_t revision() const { return m_revision; }

private:
    friend class ScriptTree;
    friend class TreeHistory;
    TreeNode *m_parent = nullptr; // the tree's hidden root for a top-level node
    int m_row = 0;
    // Position in the top-to-bottom order, valid while the tree's order is.
    int m_absoluteIndex = 0;
    std::vector<std::unique_ptr<TreeNode>> m_children;
    // The history step that added the node, 0 when none did.
    std::uint64_t m_bornIn = 0;
    std::uint64_t m_revision = 0;
};

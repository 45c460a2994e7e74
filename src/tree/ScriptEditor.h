#pragma once

#include "items/ItemCodec.h"
#include "tree/SelectionHandler.h"

#include <QTime>
#include <functional>
#include <memory>
#include <optional>

class PropertyGrid;
class ScriptTree;
class TreeNode;

// The tree's node operations on the tree and the property grid, free of
// widgets: adding, retyping, icons, and the selection-change path that keeps
// the grid and the selected node's item XML in step.
class ScriptEditor : public SelectionHandler
{
public:
    using Clock = std::function<QTime()>;

    ScriptEditor(ScriptTree &tree, PropertyGrid &grid);
    ~ScriptEditor() override;

    ScriptTree &tree() { return m_tree; }
    PropertyGrid &grid() { return m_grid; }
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // The grid-to-XML write into the selected node (none: nothing stored).
    void writeGridToNode();
    // The same write of any grid into any node.
    void writeGridInto(TreeNode *node, PropertyGrid &grid);
    // Gives the node the picture, when there is one and the node lacks it.
    void showPicture(TreeNode *node, std::optional<int> picture);
    // The XML-to-grid load of the selected node's item.
    void loadNodeIntoGrid();
    // The same load leaving the node exactly as it is, picture included: an
    // undone or redone step must give the tree it had. A node without item
    // leaves the grid's values empty, so no undone text lingers to be written.
    void showSelectedItem();
    // The same load from the selected node's item already parsed.
    void loadParsedIntoGrid(const ItemTree::Node &root);
    // The same load of an item whose text the selected node would store only
    // to have the write replace it: the node stores nothing meanwhile, and
    // the icon refresh reads the item itself, as it would read that text.
    void loadUnstoredItem(const ItemTree::Node &root);
    // Non-empty item XML read, the last text's tree remembered: the copy's
    // walk loads every node it selects and then takes the same item. Shared,
    // so a holder keeps it even when a later read replaces it.
    std::shared_ptr<const ItemTree> parsedItem(const QString &xml);

    void addGroup();
    void addChildGroup();
    void addNode();
    void addChildNode();

    void SelectAsGroup(TreeNode *node);
    void SelectAsStep(TreeNode *node);
    void changeToGroup();
    void changeToNode();
    void ChangeToType3();
    void updateNodeIcon();
    // Walks every node with children, top to bottom, through SelectAsGroup.
    void groupNodesAuto();

    // SelectionHandler: the commit on leave and the load.
    void TreeView1Changing() override;
    void TreeView1Change() override;

private:
    QString stamp(const char *prefix) const;
    void addNodeAt(TreeNode *parent, ItemKind kind, const QString &caption, const QString &text,
                   const QString &description);
    TreeNode *siblingParent() const;
    void retype(ItemKind kind);

    ScriptTree &m_tree;
    PropertyGrid &m_grid;
    Clock m_clock;
    bool m_keepPictures = false;
    // While loadUnstoredItem runs: the item and the node that stands for it.
    const ItemTree::Node *m_unstoredItem = nullptr;
    const TreeNode *m_unstoredNode = nullptr;
    QString m_parsedXml;
    std::shared_ptr<const ItemTree> m_parsedItem;
};

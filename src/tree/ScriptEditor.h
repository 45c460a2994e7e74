#pragma once

#include "items/ItemCodec.h"
#include "items/ItemText.h"
#include "items/ItemTextPool.h"
#include "tree/SelectionHandler.h"

#include <QTime>
#include <functional>
#include <memory>
#include <optional>

class PropertyGrid;
class ScriptTree;
class TreeNode;

// How a load treats the selected node beside filling the grid.
enum class LoadMode {
    // The node's picture follows the item, as on a selection change.
    Select,
    // The same, for an item whose text the node would store only to have
    // the write replace it: the node stores nothing meanwhile, and its
    // picture is read from the parsed item itself.
    Unstored,
    // The node stays exactly as it is, picture included: an undone or
    // redone step must give the tree it had. A node without item empties
    // the grid's values, so no undone text lingers to be written.
    Restore,
};
struct LoadOptions
{
    LoadMode mode = LoadMode::Select;
    // The item already parsed; a null node parses the node's stored text.
    // Unstored needs it.
    ItemTree::Node parsed;
};

// An item as the write gives it to a node, made apart from any node.
struct NodeWrite
{
    ItemText xml;
    std::optional<QString> caption; // the node's new caption, by the item's kind
    std::optional<int> picture;
    std::optional<ItemKind> layout; // the kind whose layout the write gave the text
};

// The tree's node operations on the tree and the property grid, free of
// widgets: adding, retyping, icons, and the selection-change path that keeps
// the grid and the selected node's item XML in step.
class ScriptEditor : public SelectionHandler
{
public:
    using Clock = std::function<QTime()>;
    using Work = std::function<void(qsizetype begin, qsizetype end)>;
    using ParallelRun = std::function<void(qsizetype count, const Work &work)>;

    ScriptEditor(ScriptTree &tree, PropertyGrid &grid);
    ~ScriptEditor() override;

    ScriptTree &tree() { return m_tree; }
    PropertyGrid &grid() { return m_grid; }
    void setClock(Clock clock) { m_clock = std::move(clock); }
    // Work over many nodes runs on every core through inParallel; a test
    // may run it its own way, to have it fail part-way.
    void setParallelRun(ParallelRun run) { m_parallelRun = std::move(run); }
    void runInParallel(qsizetype count, const Work &work) const { m_parallelRun(count, work); }

    // The grid-to-XML write into the selected node (none: nothing stored).
    void writeGridToNode();
    // The same write of any grid into any node.
    void writeGridInto(TreeNode *node, PropertyGrid &grid);
    // That write of a grid apart from any node, its text encoded against
    // the tree's pool: touching no node, it runs on any thread while the
    // pool stays as it is.
    static NodeWrite written(PropertyGrid &grid, const ItemTextPool &pool);
    // The same of a grid loaded into slices of an item's text: a caption
    // of its own keeps the node from keeping the whole text.
    static NodeWrite writtenFromSlices(PropertyGrid &grid, const ItemTextPool &pool);
    // Stores a written item into the node; the same item again is no change.
    void store(TreeNode *node, NodeWrite item);
    // Gives the node the picture, when there is one and the node lacks it.
    void showPicture(TreeNode *node, std::optional<int> picture);
    // The XML-to-grid load of the selected node's item.
    void load(const LoadOptions &options = {});
    // Non-empty item XML read, the last text's tree remembered: the copy's
    // walk loads every node it selects and then takes the same item. Shared,
    // so a holder keeps it even when a later read replaces it.
    std::shared_ptr<const ItemTree> parsedItem(const ItemText &xml);

    void addGroup();
    void addChildGroup();
    void addNode();
    void addChildNode();

    // The type changes and icon refresh that a load calls pass its options
    // on: they decide where the icon refresh reads the item, if anywhere.
    void SelectAsGroup(TreeNode *node, const LoadOptions &loading = {});
    void SelectAsStep(TreeNode *node, const LoadOptions &loading = {});
    void changeToGroup(const LoadOptions &loading = {});
    void changeToNode(const LoadOptions &loading = {});
    void ChangeToType3(const LoadOptions &loading = {});
    void updateNodeIcon(const LoadOptions &loading = {});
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
    void retype(ItemKind kind, const LoadOptions &loading);

    ScriptTree &m_tree;
    PropertyGrid &m_grid;
    Clock m_clock;
    ParallelRun m_parallelRun;
    ItemText m_parsedXml;
    std::shared_ptr<const ItemTree> m_parsedItem;
};

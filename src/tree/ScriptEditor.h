#pragma once

#include "items/GridCodec.h"
#include "items/StoredItem.h"
#include "items/StoredItemPool.h"

#include <QTime>
#include <functional>
#include <memory>
#include <optional>

class PropertyGrid;
class ScriptTree;
class TreeNode;

// Which item a load reads.
struct LoadOptions
{
    // The item already read; a null node reads the node's stored text.
    ItemReader::Node parsed;
    // False for a parsed item that the node does not store, and would store
    // only to have the write replace it: the node then keeps nothing of it.
    bool stored = true;
};

// An item as the write gives it to a node, made apart from any node.
struct NodeWrite
{
    StoredItem xml;
    std::optional<QString> caption; // the node's new caption, by the item's kind
    std::optional<int> picture;
    std::optional<ItemKind> layout; // the kind whose layout the write gave the text
};

// The tree's node operations on the tree and the property grid, free of
// widgets: adding, retyping, icons, and the selection-change path that keeps
// the grid and the selected node's item XML in step. The tree's own selection
// is state alone; selecting through the editor commits, selects, then loads.
class ScriptEditor
{
public:
    using Clock = std::function<QTime()>;
    using Work = std::function<void(qsizetype begin, qsizetype end)>;
    using ParallelRun = std::function<void(qsizetype count, const Work &work)>;

    ScriptEditor(ScriptTree &tree, PropertyGrid &grid);
    ~ScriptEditor();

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
    static NodeWrite written(PropertyGrid &grid, const StoredItemPool &pool);
    // The picture a load of the item shows, as the icon refresh reads it,
    // from the load's codes where they hold it.
    static std::optional<int> pictureOf(const ItemReader::Node &root, const GridCodec::ItemCodes &codes);
    // Stores a written item into the node; the same item again is no change.
    void store(TreeNode *node, NodeWrite item);
    // Gives the node the picture, when there is one and the node lacks it.
    void showPicture(TreeNode *node, std::optional<int> picture);
    // The XML-to-grid load of the selected node's item, laid out for its
    // kind, with the node's picture following the item.
    void load(const LoadOptions &options = {});
    // The load after an undo, a redo or a change of many nodes: the node
    // stays exactly as it is, picture included, and a node without item
    // empties the grid's values, so no text of another node lingers to be written.
    void reload();
    // Non-empty item XML read, the last text's tree remembered: the load
    // and a copy that takes the item it loaded read it once. Shared, so a
    // holder keeps it even when a later read replaces it.
    std::shared_ptr<const ItemReader> parsedItem(const StoredItem &xml);

    // What the load of the node's item, given read, shows wherever the grid
    // stood: the kind whose layout it lays over the whole grid, and the
    // picture. Nullopt when only the load over the window's grid can tell:
    // the item does not load, keeps the layout shown, or holds nothing to
    // load. Changes nothing, so it runs on any thread.
    struct LoadLook
    {
        ItemKind kind;
        std::optional<int> picture;
    };
    static std::optional<LoadLook> lookOf(const TreeNode &node, const ItemReader::Node &root);
    // The load of the item into a grid of its own, laid out as a click lays
    // the window's grid out, with what it shows. Nullopt when the load lays
    // out no kind: it loads nothing, or keeps the layout shown. Throws as the
    // load throws.
    static std::optional<LoadLook> loadLaidOut(PropertyGrid &grid, const ItemReader::Node &root);

    void addGroup();
    void addChildGroup();
    void addNode();
    void addChildNode();

    // The selection-change path: the commit of the node left, the tree's
    // selection changed as ScriptTree's namesakes change it, then the load.
    // Selecting the selected node runs neither the commit nor the load.
    void select(TreeNode *node);
    void selectOnly(TreeNode *node);
    void clickSelect(TreeNode *node, bool ctrl, bool shift);

    void SelectAsGroup(TreeNode *node);
    void SelectAsStep(TreeNode *node);
    void changeToGroup();
    void changeToNode();
    void ChangeToType3();
    void updateNodeIcon();
    // Walks every node with children, top to bottom, through SelectAsGroup.
    void groupNodesAuto();

    // The commit on leave: a dirty grid goes into the selected node.
    void TreeView1Changing();
    // The load of the node just selected.
    void TreeView1Change();

private:
    QString stamp(const char *prefix) const;
    void addNodeAt(TreeNode *parent, ItemKind kind, const QString &caption, const QString &text,
                   const QString &description);
    TreeNode *siblingParent() const;
    void changeSelection(TreeNode *node, const std::function<void()> &change);
    // The load into the grid alone. The item's picture, when asked for, is
    // read as the icon refresh reads it as soon as the item's kind is known,
    // so a load that fails further on still gives it; it stays none when
    // there was nothing to load, or the item's codes show no picture.
    void loadItem(const LoadOptions &options, std::optional<int> *picture);
    ScriptTree &m_tree;
    PropertyGrid &m_grid;
    Clock m_clock;
    ParallelRun m_parallelRun;
    StoredItem m_parsedXml;
    std::shared_ptr<const ItemReader> m_parsedItem;
};

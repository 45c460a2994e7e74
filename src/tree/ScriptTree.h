#pragma once

#include "items/StoredItemPool.h"
#include "tree/TreeHistory.h"
#include "tree/TreeNode.h"

#include <QList>
#include <cstdint>
#include <optional>
#include <vector>

class TreeObserver;

// The script tree as plain data: an ordered forest of nodes, the selected
// node, the selection list, and the moves of the structure edits.
class ScriptTree
{
public:
    // Where a move puts the node, relative to a target: after the target's
    // children, after the target's siblings (after the top-level nodes when
    // there is no target), or among the target's siblings just before or after it.
    enum class Placement { LastChild, LastSibling, Before, After };

    // The changes of one command, which may be many: while it lives, the
    // observer follows the first few changes one by one and then shows the
    // tree once, as the outermost scope ends. Opened by whatever runs a
    // command for the engineer, and by the history's replay.
    class BulkChange
    {
    public:
        explicit BulkChange(ScriptTree &tree);
        ~BulkChange();
        BulkChange(const BulkChange &) = delete;
        BulkChange &operator=(const BulkChange &) = delete;

    private:
        ScriptTree &m_tree;
    };

    ScriptTree();
    ~ScriptTree();
    ScriptTree(const ScriptTree &) = delete;
    ScriptTree &operator=(const ScriptTree &) = delete;

    void setObserver(TreeObserver *observer) { m_observer = observer; }
    TreeHistory &history() { return m_history; }
    // What the nodes' item texts are kept against.
    StoredItemPool &textPool() { return m_textPool; }
    const StoredItemPool &textPool() const { return m_textPool; }

    int topLevelCount() const { return m_root.childCount(); }
    TreeNode *topLevel(int row) const { return m_root.child(row); }
    int count() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }

    // Adds a node as the last child of parent (the top level for nullptr).
    // Throws AppError, changing nothing, where the node would nest deeper
    // than items may; so does move().
    TreeNode *append(TreeNode *parent, const QString &caption);
    // Removes the node with its subtree.
    void remove(TreeNode *node);
    // Removes the listed nodes with their subtrees, from the last entry to
    // the first; an entry already gone with an earlier one is skipped.
    void removeSelectionList();
    void clear();
    // Moves the node with its subtree; false when the move does nothing
    // (target is the node or inside its subtree, or already in place as last child).
    bool move(TreeNode *node, TreeNode *target, Placement placement);
    // False when move() would refuse the move (return false, or throw for depth).
    bool canMove(TreeNode *node, TreeNode *target, Placement placement) const;
    void setExpanded(TreeNode *node, bool expanded);
    // The view opened or closed the node itself: it needs no word back.
    void viewExpanded(TreeNode *node, bool expanded);
    // Expands every ancestor of the node.
    void reveal(TreeNode *node);
    // After the node's caption, item or pictures changed.
    void changed(TreeNode *node);
    // Grows at every change of the tree's shape and at every changed():
    // what was worked out from the tree holds while the revision stays.
    std::uint64_t revision() const { return m_revision; }
    // Before the node's caption, item or pictures change: the history keeps
    // the node as it is.
    void willChange(TreeNode *node, TreeHistory::Change change) { m_history.willChange(node, change); }

    // 1 for a top-level node, 0 for none.
    static int depthOf(const TreeNode *node);

    // Position in the top-to-bottom order of the whole tree, collapsed parents included.
    int absoluteIndex(const TreeNode *node) const;
    TreeNode *nodeAt(int absoluteIndex) const;
    // The node after this one in top-to-bottom order, or nullptr.
    TreeNode *next(const TreeNode *node) const;
    // The node after the node's whole subtree in top-to-bottom order, or nullptr.
    TreeNode *nextOutside(const TreeNode *node) const;
    // Visible (not inside a collapsed parent).
    bool isVisible(const TreeNode *node) const;

    // The selection is state alone: changing it loads nothing. The editor's
    // selection-change path (ScriptEditor::select and the like) commits the
    // node left and loads the node selected around these.
    TreeNode *selected() const { return m_selected; }
    // Makes the node the selected node.
    void select(TreeNode *node) { m_selected = node; }
    // Makes the node the selected and only listed node.
    void selectOnly(TreeNode *node);
    // Most recently clicked first.
    const QList<TreeNode *> &selectionList() const { return m_selectionList; }
    void setSelectionList(const QList<TreeNode *> &nodes) { m_selectionList = nodes; }
    // Drops nodes hidden inside collapsed parents from the selection list.
    void dropHiddenFromSelection();
    // A click on a node: alone, with Ctrl (toggle) or with Shift (run from
    // the anchor); only siblings of the clicked node stay listed.
    void clickSelect(TreeNode *node, bool ctrl, bool shift);

private:
    friend class TreeHistory;

    // A place among the children of parent (the top level for nullptr).
    struct Destination
    {
        TreeNode *parent;
        int row;
    };
    std::optional<Destination> destination(TreeNode *node, TreeNode *target, Placement placement) const;
    TreeNode *parentOrRoot(TreeNode *parent) { return parent ? parent : &m_root; }
    static void renumber(TreeNode *parent, int fromRow);
    static int subtreeSize(TreeNode *node);
    // The levels of the node's subtree, the node's own included.
    static int subtreeHeight(const TreeNode *top);
    // True when the node with its subtree, moved under newParent (the top
    // level for nullptr), would nest deeper than items may.
    static bool nestsTooDeep(const TreeNode *node, const TreeNode *newParent);
    // The node after this one in top-to-bottom order inside top's subtree, or nullptr.
    static TreeNode *nextInSubtree(const TreeNode *node, const TreeNode *top);
    // The same past the node's own subtree.
    static TreeNode *nextAfterSubtree(const TreeNode *node, const TreeNode *top);
    // Top and every node of its subtree, in top-to-bottom order; a loop, as
    // trees may nest deeper than the stack reaches.
    template <typename Visit>
    static void forEachInSubtree(TreeNode *top, Visit visit)
    {
        for (TreeNode *node = top; node; node = nextInSubtree(node, top))
            visit(node);
    }
    // remove() without the selection list: the removed subtree, detached.
    std::unique_ptr<TreeNode> take(TreeNode *node);
    std::unique_ptr<TreeNode> detach(TreeNode *node);
    // Numbers every node in top-to-bottom order once the shape has changed,
    // so absolute indexes cost one walk per shape rather than one per query.
    void ensureOrder() const;
    void shapeChanged();
    void attach(std::unique_ptr<TreeNode> node, TreeNode *parent, int row);
    TreeNode *visibleParent(TreeNode *owner) { return owner == &m_root ? nullptr : owner; }
    // The shape changes the history replays: the views hear of them, and
    // nothing else follows (no selection, no expansion).
    void insertSubtree(std::unique_ptr<TreeNode> node, TreeNode *owner, int row);
    std::unique_ptr<TreeNode> extractSubtree(TreeNode *node);
    void relocate(TreeNode *node, TreeNode *owner, int row);
    void expansionChanged(TreeNode *node);
    void showExpansion(TreeNode *node);
    void manyChangesAhead();

    TreeNode m_root;
    int m_count = 0;
    int m_bulkDepth = 0;
    std::uint64_t m_revision = 0;
    mutable std::vector<TreeNode *> m_order; // empty when it must be found again
    TreeNode *m_selected = nullptr;
    TreeNode *m_anchor = nullptr;
    QList<TreeNode *> m_selectionList;
    TreeObserver *m_observer = nullptr;
    StoredItemPool m_textPool;
    // Last: it may hold removed subtrees, which go before the tree they left.
    TreeHistory m_history{*this};
};

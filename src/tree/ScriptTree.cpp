/*
 * Owns a forest of nodes under a hidden root and keeps selection, expansion and cached positions
 * in step with its shape. Shape edits announce themselves to the observer before and after the
 * change, renumber the rows that shifted, and drop the cached order through shapeChanged. Public
 * edits also hand the history what it needs to put the change back: the removed subtree itself, or
 * the old owner and row. insertSubtree, extractSubtree and relocate record nothing, which leaves
 * that to their callers. Walks use parent links and rows instead of recursion, so every m_row must
 * equal the node's index among its owner's children.
 */
#include "tree/ScriptTree.h"

#include "base/AppError.h"
#include "items/ItemNesting.h"
#include "tree/TreeObserver.h"

#include <iterator>
#include <utility>

// A node counts as inside its own subtree. The walk reaches the hidden root, so asking with
// &m_root tells whether a node is still attached.
bool TreeNode::isInSubtreeOf(const TreeNode *node) const
{
    for (const TreeNode *n = this; n; n = n->m_parent) {
        if (n == node)
            return true;
    }
    return false;
}

// Descendants are pulled into one flat list before their parent dies, so each nested destructor
// finds no children. Plain recursive destruction would use stack in proportion to the depth of the
// chain.
TreeNode::~TreeNode()
{
    std::vector<std::unique_ptr<TreeNode>> doomed = std::move(m_children);
    while (!doomed.empty()) {
        std::unique_ptr<TreeNode> node = std::move(doomed.back());
        doomed.pop_back();
        std::move(node->m_children.begin(), node->m_children.end(), std::back_inserter(doomed));
        // The moved-from entries are null pointers; left here, the node's own destructor would
        // dereference them.
        node->m_children.clear();
    }
}

ScriptTree::ScriptTree() = default;
ScriptTree::~ScriptTree() = default;

// Rows before fromRow did not shift, so an insert or erase passes the row it touched.
void ScriptTree::renumber(TreeNode *parent, int fromRow)
{
    for (int row = fromRow; row < parent->childCount(); ++row)
        parent->m_children[size_t(row)]->m_row = row;
}

int ScriptTree::subtreeSize(TreeNode *node)
{
    int size = 0;
    forEachInSubtree(node, [&size](const TreeNode *) { ++size; });
    return size;
}

// Null gives 0 and a top-level node 1, so depthOf(parent) + 1 is the depth of a new child even at
// the top level.
int ScriptTree::depthOf(const TreeNode *node)
{
    int depth = 0;
    for (; node; node = node->parent())
        ++depth;
    return depth;
}

// The number of levels from top down, 1 for a leaf. With children A and B and a child C under B,
// the walk reaches level 2 at A, stays there for B, reaches 3 at C, then climbs back to top and
// returns 3.
int ScriptTree::subtreeHeight(const TreeNode *top)
{
    int height = 1;
    int level = 1;
    const TreeNode *node = top;
    for (;;) {
        if (node->hasChildren()) {
            node = node->child(0);
            height = qMax(height, ++level);
            continue;
        }
        // Climb past last children. The test for top comes first, so the siblings of top are not
        // entered.
        for (; node != top && node->m_row + 1 == node->m_parent->childCount(); node = node->m_parent)
            --level;
        if (node == top)
            return height;
        node = node->m_parent->child(node->m_row + 1);
    }
}

TreeNode *ScriptTree::append(TreeNode *parent, const QString &caption)
{
    // Checked before the observer or the tree is touched, so a refused append leaves both as they
    // were.
    if (depthOf(parent) >= ItemNesting::DeepestItem)
        throw AppError(ItemNesting::tooDeepItems());
    TreeNode *owner = parentOrRoot(parent);
    const int row = owner->childCount();
    if (m_observer)
        m_observer->beginInsert(parent, row);
    auto node = std::make_unique<TreeNode>();
    node->caption = caption;
    node->m_parent = owner;
    node->m_row = row;
    TreeNode *added = node.get();
    owner->m_children.push_back(std::move(node));
    ++m_count;
    shapeChanged();
    // shapeChanged has just raised the tree's revision, so the new node carries the revision of
    // its own insertion.
    added->m_revision = m_revision;
    m_history.added(added);
    if (m_observer)
        m_observer->endInsert();
    return added;
}

void ScriptTree::remove(TreeNode *node)
{
    // take does not clean this list, so the entries of the subtree go first.
    m_selectionList.removeIf([node](TreeNode *listed) { return listed->isInSubtreeOf(node); });
    // Owner and row are read now because take clears the parent link.
    TreeNode *owner = node->m_parent;
    const int row = node->m_row;
    m_history.removed(take(node), owner, row);
}

void ScriptTree::removeSelectionList()
{
    // The list is taken whole: scanning it at every removal would make the
    // removal of many nodes quadratic. The removed subtrees live until the
    // end, so an entry that went with an earlier one is still safe to look at:
    // its chain of parents no longer reaches the hidden root.
    const QList<TreeNode *> listed = std::exchange(m_selectionList, {});
    if (listed.size() > ChangesFollowed)
        manyChangesAhead();
    // A subtree already cut out, with the place it had at that moment. If siblings at rows 2 and 4
    // leave in that order, the second is noted at row 3.
    struct Removed
    {
        std::unique_ptr<TreeNode> subtree;
        TreeNode *owner;
        int row;
    };
    std::vector<Removed> removed;
    for (auto entry = listed.rbegin(); entry != listed.rend(); ++entry) {
        TreeNode *node = *entry;
        if (node->isInSubtreeOf(&m_root)) {
            TreeNode *owner = node->m_parent;
            const int row = node->m_row;
            removed.push_back({take(node), owner, row});
        }
    }
    // Ownership passes on only after the loop, which may still look at entries inside these
    // subtrees. The order of removal is kept, since each row assumes the earlier removals.
    for (Removed &gone : removed)
        m_history.removed(std::move(gone.subtree), gone.owner, gone.row);
}

// Cuts the subtree out without recording the removal. Selection and anchor are dropped if they
// point into it, and a parent left without children is closed.
std::unique_ptr<TreeNode> ScriptTree::take(TreeNode *node)
{
    if (m_selected && m_selected->isInSubtreeOf(node))
        m_selected = nullptr; // its pending edits go with it
    if (m_anchor && m_anchor->isInSubtreeOf(node))
        m_anchor = nullptr;
    // Read before the extraction clears it; null for a top-level node, which has no parent to
    // close.
    TreeNode *parent = node->parent();
    std::unique_ptr<TreeNode> taken = extractSubtree(node);
    if (parent && !parent->hasChildren())
        setExpanded(parent, false);
    return taken;
}

void ScriptTree::clear()
{
    if (m_observer)
        m_observer->beginClear();
    m_selected = nullptr;
    m_anchor = nullptr;
    m_selectionList.clear();
    // From the last row up, so that each row is right when the history puts them back.
    for (int row = m_root.childCount() - 1; row >= 0; --row) {
        std::unique_ptr<TreeNode> subtree = std::move(m_root.m_children[size_t(row)]);
        subtree->m_parent = nullptr;
        m_history.removed(std::move(subtree), &m_root, row);
    }
    // Until here the emptied slots stay in the vector as nulls, so the remaining rows keep their
    // numbers during the loop.
    m_root.m_children.clear();
    m_count = 0;
    shapeChanged();
    if (m_observer)
        m_observer->endClear();
}

// Leaves m_count and the node's parent link alone: relocate needs the count unchanged, and
// extractSubtree adjusts both itself.
std::unique_ptr<TreeNode> ScriptTree::detach(TreeNode *node)
{
    TreeNode *owner = node->m_parent;
    const int row = node->m_row;
    std::unique_ptr<TreeNode> taken = std::move(owner->m_children[size_t(row)]);
    owner->m_children.erase(owner->m_children.begin() + row);
    renumber(owner, row);
    shapeChanged();
    return taken;
}

// The row is counted without the node, and may equal the child count to add at the end.
void ScriptTree::attach(std::unique_ptr<TreeNode> node, TreeNode *owner, int row)
{
    node->m_parent = owner;
    owner->m_children.insert(owner->m_children.begin() + row, std::move(node));
    renumber(owner, row);
    shapeChanged();
}

std::optional<ScriptTree::Destination> ScriptTree::destination(TreeNode *node, TreeNode *target,
                                                             Placement placement) const
{
    // A node cannot go under itself. With the target outside the subtree, the target's parent is
    // outside too, which covers the sibling placements.
    if (target && target->isInSubtreeOf(node))
        return std::nullopt;
    switch (placement) {
    case Placement::LastChild:
        if (!target || (node->m_parent == target && node->m_row == target->childCount() - 1))
            return std::nullopt;
        return Destination{target, target->childCount()};
    // Without a target this means the end of the top level.
    case Placement::LastSibling: {
        TreeNode *parent = target ? target->parent() : nullptr;
        return Destination{parent, parent ? parent->childCount() : topLevelCount()};
    }
    case Placement::Before:
    case Placement::After:
        if (!target)
            return std::nullopt;
        return Destination{target->parent(), target->m_row + (placement == Placement::After ? 1 : 0)};
    }
    return std::nullopt;
}

// The deepest level after the move is newDepth - 1 plus the height: under a parent at depth 2, a
// subtree of height 3 reaches level 5. A move to the same depth or higher up passes even if the
// subtree already exceeds the limit, and skips the height walk.
bool ScriptTree::nestsTooDeep(const TreeNode *node, const TreeNode *newParent)
{
    const int newDepth = depthOf(newParent) + 1;
    return newDepth > depthOf(node) && newDepth - 1 + subtreeHeight(node) > ItemNesting::DeepestItem;
}

// Also true for the place the node already holds, where move succeeds without changing anything.
bool ScriptTree::canMove(TreeNode *node, TreeNode *target, Placement placement) const
{
    const std::optional<Destination> to = destination(node, target, placement);
    return to && !nestsTooDeep(node, to->parent);
}

// Returns false without a destination and throws on too deep a nesting, both before any change.
// Moving row 1 to after row 3 of the same owner asks for row 4, which becomes row 3 once the node
// has left.
bool ScriptTree::move(TreeNode *node, TreeNode *target, Placement placement)
{
    const std::optional<Destination> to = destination(node, target, placement);
    if (!to)
        return false;
    if (nestsTooDeep(node, to->parent))
        throw AppError(ItemNesting::tooDeepItems());
    TreeNode *newOwner = parentOrRoot(to->parent);
    TreeNode *oldOwner = node->m_parent;
    const int oldRow = node->m_row;
    // The destination counts rows as they stand before the node leaves.
    const int newRow = oldOwner == newOwner && to->row > oldRow ? to->row - 1 : to->row;
    // Already standing there: the shape does not change.
    if (oldOwner == newOwner && newRow == oldRow)
        return true;

    relocate(node, newOwner, newRow);
    m_history.moved(node, oldOwner, oldRow);

    // The hidden root has no expansion to show, so it is skipped on both sides.
    if (newOwner != &m_root)
        setExpanded(newOwner, true);
    if (oldOwner != &m_root && !oldOwner->hasChildren())
        setExpanded(oldOwner, false);
    return true;
}

void ScriptTree::setExpanded(TreeNode *node, bool expanded)
{
    if (node->expanded == expanded)
        return;
    // Called while the node still holds the old flag.
    m_history.willChange(node, TreeHistory::Change::View);
    node->expanded = expanded;
    expansionChanged(node);
}

// Unlike setExpanded, this does not notify the observer, so a change coming from the view is not
// echoed back.
void ScriptTree::viewExpanded(TreeNode *node, bool expanded)
{
    if (node->expanded == expanded)
        return;
    m_history.recordViewChange(node);
    node->expanded = expanded;
}

// Scopes may nest: only the outermost one sends the begin and the end, so two nested scopes give
// one pair.
ScriptTree::BulkChange::BulkChange(ScriptTree &tree) : m_tree(tree)
{
    if (m_tree.m_bulkDepth++ == 0 && m_tree.m_observer)
        m_tree.m_observer->beginBulkChange();
}

ScriptTree::BulkChange::~BulkChange()
{
    if (--m_tree.m_bulkDepth == 0 && m_tree.m_observer)
        m_tree.m_observer->endBulkChange();
}

// Outside a bulk change the notice is dropped.
void ScriptTree::manyChangesAhead()
{
    if (m_observer && m_bulkDepth > 0)
        m_observer->manyChangesAhead();
}

void ScriptTree::expansionChanged(TreeNode *node)
{
    if (m_observer)
        m_observer->expansionChanged(node);
}

void ScriptTree::insertSubtree(std::unique_ptr<TreeNode> node, TreeNode *owner, int row)
{
    if (m_observer)
        m_observer->beginInsert(visibleParent(owner), row);
    // The observer hears of one row, but the count grows by the whole subtree.
    m_count += subtreeSize(node.get());
    TreeNode *inserted = node.get();
    attach(std::move(node), owner, row);
    if (!m_observer)
        return;
    m_observer->endInsert();
    showExpansion(inserted);
}

void ScriptTree::showExpansion(TreeNode *node)
{
    // The views take new rows as closed.
    forEachInSubtree(node, [this](TreeNode *each) {
        if (each->expanded)
            expansionChanged(each);
    });
}

// The observer is told while the node still stands at its row. Clearing the parent link afterwards
// makes the subtree count as detached.
std::unique_ptr<TreeNode> ScriptTree::extractSubtree(TreeNode *node)
{
    if (m_observer)
        m_observer->beginRemove(node->parent(), node->m_row);
    m_count -= subtreeSize(node);
    std::unique_ptr<TreeNode> taken = detach(node);
    taken->m_parent = nullptr;
    if (m_observer)
        m_observer->endRemove();
    return taken;
}

// The row is the final one, counted without the node. Going from row 1 to final row 3 under the
// same owner is announced as 4, the reverse of the adjustment in move.
void ScriptTree::relocate(TreeNode *node, TreeNode *owner, int row)
{
    TreeNode *oldOwner = node->m_parent;
    const int oldRow = node->m_row;
    if (oldOwner == owner && oldRow == row)
        return;
    // The views count the destination in rows as they stand before the move.
    const int viewRow = oldOwner == owner && row > oldRow ? row + 1 : row;
    if (m_observer)
        m_observer->beginMove(visibleParent(oldOwner), oldRow, visibleParent(owner), viewRow);
    attach(detach(node), owner, row);
    if (m_observer)
        m_observer->endMove();
}

void ScriptTree::reveal(TreeNode *node)
{
    // Above an open ancestor the others are open too, as far as this tree's
    // commands go: stopping there keeps adding down a deep chain linear.
    for (TreeNode *ancestor = node->parent(); ancestor && !ancestor->expanded; ancestor = ancestor->parent())
        setExpanded(ancestor, true);
}

void ScriptTree::changed(TreeNode *node)
{
    node->m_revision = ++m_revision;
    if (m_observer)
        m_observer->nodeChanged(node);
}

// An empty m_order marks the absolute indexes as stale; ensureOrder fills both again on demand, so
// a run of edits costs one walk.
void ScriptTree::shapeChanged()
{
    m_order.clear();
    ++m_revision;
}

void ScriptTree::ensureOrder() const
{
    if (!m_order.empty() || m_count == 0)
        return;
    m_order.reserve(size_t(m_count));
    for (TreeNode *node = topLevel(0); node; node = next(node)) {
        node->m_absoluteIndex = int(m_order.size());
        m_order.push_back(node);
    }
}

// The position in a top-to-bottom walk of the whole tree, nodes under closed parents included.
int ScriptTree::absoluteIndex(const TreeNode *node) const
{
    ensureOrder();
    return node->m_absoluteIndex;
}

TreeNode *ScriptTree::nodeAt(int absoluteIndex) const
{
    if (absoluteIndex < 0 || absoluteIndex >= m_count)
        return nullptr;
    ensureOrder();
    return m_order[size_t(absoluteIndex)];
}

TreeNode *ScriptTree::next(const TreeNode *node) const
{
    return nextInSubtree(node, &m_root);
}

TreeNode *ScriptTree::nextOutside(const TreeNode *node) const
{
    return nextAfterSubtree(node, &m_root);
}

TreeNode *ScriptTree::nextInSubtree(const TreeNode *node, const TreeNode *top)
{
    return node->hasChildren() ? node->child(0) : nextAfterSubtree(node, top);
}

// Climbs until some ancestor has a later sibling and returns that sibling. Reaching top ends the
// walk, so it does not leave the subtree.
TreeNode *ScriptTree::nextAfterSubtree(const TreeNode *node, const TreeNode *top)
{
    for (const TreeNode *n = node; n != top; n = n->m_parent) {
        if (n->m_row + 1 < n->m_parent->childCount())
            return n->m_parent->child(n->m_row + 1);
    }
    return nullptr;
}

// The node's own flag does not matter, and a top-level node is visible in any case.
bool ScriptTree::isVisible(const TreeNode *node) const
{
    for (const TreeNode *ancestor = node->parent(); ancestor; ancestor = ancestor->parent()) {
        if (!ancestor->expanded)
            return false;
    }
    return true;
}

void ScriptTree::selectOnly(TreeNode *node)
{
    m_selected = node;
    m_anchor = node;
    m_selectionList = node ? QList<TreeNode *>{node} : QList<TreeNode *>{};
}

void ScriptTree::clickSelect(TreeNode *node, bool ctrl, bool shift)
{
    if (shift && m_anchor) {
        // The run of visible nodes between anchor and node, of which only the
        // node's siblings stay.
        const int from = absoluteIndex(m_anchor);
        // The click may lie above or below the anchor, hence low and high. With the anchor at 5
        // and the node at 2, siblings from 2 to 5 join the run; the anchor is listed only if it is
        // a sibling itself.
        const int to = absoluteIndex(node);
        const int low = qMin(from, to);
        const int high = qMax(from, to);
        QList<TreeNode *> run{node};
        for (const auto &sibling : node->m_parent->m_children) {
            const int index = absoluteIndex(sibling.get());
            if (sibling.get() != node && index >= low && index <= high)
                run.append(sibling.get());
        }
        // The anchor stays, so a further shift-click measures from the same start.
        m_selected = node;
        m_selectionList = run;
        return;
    }
    if (!ctrl) {
        selectOnly(node);
        return;
    }
    m_selected = node;
    m_anchor = node;
    // Ctrl toggles the list entry, but the node becomes the selected one either way, so m_selected
    // may be absent from the list.
    if (!m_selectionList.removeOne(node))
        m_selectionList.prepend(node);
    // The list holds siblings only: a ctrl-click under another parent drops the earlier entries.
    m_selectionList.removeIf([node](TreeNode *listed) { return listed->m_parent != node->m_parent; });
    dropHiddenFromSelection();
}

void ScriptTree::dropHiddenFromSelection()
{
    m_selectionList.removeIf([this](TreeNode *node) { return !isVisible(node); });
}

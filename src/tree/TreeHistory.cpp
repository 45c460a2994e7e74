/*
 * Records tree changes as entries that swap state with the tree, and replays them for undo, redo
 * and rollback. The tree reports a change through added(), removed(), moved() or willChange(), and
 * record() puts it into the open step or, with none open, the last step to undo. When the
 * outermost command ends, closeOpenStep() files the step, joins it to the last one or drops it.
 * Undo and redo then carry steps between two lists, of which the undo list alone is kept within a
 * count and a memory estimate.
 */
#include "tree/TreeHistory.h"

#include "base/PhysicalMemory.h"
#include "tree/ScriptTree.h"
#include "tree/TreeObserver.h"

#include <QScopeGuard>
#include <utility>

TreeHistory::Command::Command(TreeHistory &history) : m_history(history)
{
    m_history.begin();
}

TreeHistory::Command::~Command()
{
    m_history.end();
}

TreeHistory::Unrecorded::Unrecorded(TreeHistory &history) : m_history(history)
{
    // Read by assertExpected() alone: changes are still recorded where there is a step to take
    // them.
    ++m_history.m_unrecordedDepth;
}

TreeHistory::Unrecorded::~Unrecorded()
{
    --m_history.m_unrecordedDepth;
}

TreeHistory::Savepoint::Savepoint(TreeHistory &history)
    : m_history(history)
    , m_step(history.m_open ? history.m_opened : 0)
    , m_entries(history.m_open ? history.m_open->entries.size() : 0)
    , m_changesContent(history.m_open && history.m_open->changesContent)
    , m_selection(history.currentSelection())
{
    // Nodes the step added before this point are changed from here on as
    // nodes it found: their faces are kept, so that a rollback restores them.
    if (history.m_open)
        history.m_open->serial = ++history.m_serial;
}

bool TreeHistory::Savepoint::rollBack()
{
    Q_ASSERT_X(m_history.m_depth > 0, "TreeHistory::Savepoint::rollBack",
               "a savepoint goes back only inside the command that made it");
    Q_ASSERT_X(m_step != 0, "TreeHistory::Savepoint::rollBack", "a savepoint made with no step open has none to go back in");
    Step *open = m_history.m_open.get();
    Q_ASSERT_X(!open || m_history.m_opened == m_step, "TreeHistory::Savepoint::rollBack",
               "a savepoint goes back only in its own step");
    // Repeats the asserted conditions for release builds, and covers a step closed by an undo or
    // redo, which is no fault.
    if (!open || m_history.m_opened != m_step)
        return false;
    // An index is kept rather than an iterator, as the vector may have grown since. With 3 entries
    // at the savepoint and 5 now, entries 4 and 3 are replayed in that order and then erased.
    const auto since = open->entries.begin() + qsizetype(m_entries);
    m_history.replayEntries(since, open->entries.end(), true);
    // Nodes added since go with their entries.
    open->entries.erase(since, open->entries.end());
    // Without this, a command whose content changes were all rolled back would still wipe the redo
    // steps as it closes.
    open->changesContent = m_changesContent;
    // A copy is swapped in, so the savepoint keeps its own selection for another rollback.
    Selection selection = m_selection;
    m_history.swapSelection(selection);
    return true;
}

TreeHistory::TreeHistory(ScriptTree &tree) : m_tree(tree) {}

TreeHistory::~TreeHistory() = default;

qint64 TreeHistory::defaultMemoryLimit()
{
    constexpr quint64 Most = quint64(1) << 30;
    // A machine with 2 GiB gets 512 MiB; one with 16 GiB would get 4 GiB and is held to 1 GiB.
    const quint64 physical = physicalMemory();
    // A system that does not say gets the most.
    return qint64(physical == 0 ? Most : qMin(physical / 4, Most));
}

void TreeHistory::setMemoryLimit(qint64 bytes)
{
    m_memoryLimit = bytes;
    keepWithinLimits();
}

void TreeHistory::begin()
{
    // A nested command only raises the depth, so its changes go into the outer step.
    if (m_depth++ > 0)
        return;
    m_open = std::make_unique<Step>();
    ++m_opened;
    // A fresh serial matches no node added by an earlier step, so keepFace() keeps the faces of
    // those nodes.
    m_open->serial = ++m_serial;
    m_open->selection = currentSelection();
}

void TreeHistory::end()
{
    if (--m_depth == 0)
        closeOpenStep();
}

void TreeHistory::assertExpected([[maybe_unused]] const char *where) const
{
    Q_ASSERT_X(m_depth > 0 || m_unrecordedDepth > 0, where,
               "a tree change outside any command: open a TreeHistory::Command, or say why none is needed");
}

void TreeHistory::setAvailabilityListener(AvailabilityListener listener)
{
    m_listener = std::move(listener);
    // Takes the present state as already told: the listener is not called now, only at the next
    // difference.
    m_told = {!m_undo.empty(), !m_redo.empty()};
}

void TreeHistory::tellAvailability()
{
    const std::pair<bool, bool> now{!m_undo.empty(), !m_redo.empty()};
    if (now == m_told)
        return;
    // Noted before the call, so a listener that leads back here is compared with the new state.
    m_told = now;
    if (m_listener)
        m_listener(now.first, now.second);
}

void TreeHistory::closeOpenStep()
{
    if (!m_open)
        return;
    Step step = std::move(*m_open);
    m_open.reset();
    // A command that changed nothing leaves the redo steps in place.
    if (step.entries.empty())
        return;
    // With no step to join, changes of view alone are dropped and cannot be undone.
    if (!step.changesContent) {
        if (!m_undo.empty())
            joinLast(std::move(step.entries));
        return;
    }
    // The undone steps were recorded against a tree that this step has now changed, so their
    // places and pointers no longer hold.
    m_redo.clear();
    m_undo.push_back(std::move(step));
    admitLast();
}

void TreeHistory::admitLast()
{
    Step &step = m_undo.back();
    // Set afresh rather than added to, so a step coming back through redo is estimated again from
    // what it holds now.
    step.bytes = qint64(sizeof(Step)) + bytesOf(step.entries)
        + qint64(step.selection.list.size()) * qint64(sizeof(TreeNode *));
    m_undoBytes += step.bytes;
    keepWithinLimits();
}

void TreeHistory::joinLast(std::vector<Entry> &&entries)
{
    const qint64 bytes = bytesOf(entries);
    auto &last = m_undo.back();
    last.entries.insert(last.entries.end(), std::make_move_iterator(entries.begin()),
                        std::make_move_iterator(entries.end()));
    // Both totals grow by the same amount, since keepWithinLimits() later subtracts the step's own
    // bytes from the sum.
    last.bytes += bytes;
    m_undoBytes += bytes;
    keepWithinLimits();
}

void TreeHistory::keepWithinLimits()
{
    // The oldest first: newer steps may point to nodes that older ones hold
    // out of the tree, never the other way round.
    while (!m_undo.empty() && (m_undo.size() > size_t(StepLimit) || m_undoBytes > m_memoryLimit)) {
        m_undoBytes -= m_undo.front().bytes;
        m_undo.pop_front();
    }
    tellAvailability();
}

qint64 TreeHistory::bytesOf(const std::vector<Entry> &entries)
{
    qint64 bytes = 0;
    for (const Entry &entry : entries)
        bytes += bytesOf(entry);
    return bytes;
}

qint64 TreeHistory::bytesOf(const Entry &entry)
{
    qint64 bytes = sizeof(Entry);
    // Counts a subtree only while the entry holds it out of the tree; an added node still in the
    // tree costs just its entry.
    if (const auto *presence = std::get_if<Presence>(&entry); presence && presence->held)
        bytes += bytesOf(presence->held.get());
    else if (const auto *look = std::get_if<Look>(&entry))
        bytes += qint64(sizeof(Face)) + bytesOf(look->face->caption, look->face->payload, look->face->knownPicture);
    return bytes;
}

qint64 TreeHistory::bytesOf(TreeNode *subtree)
{
    qint64 bytes = 0;
    ScriptTree::forEachInSubtree(subtree, [&bytes](TreeNode *node) {
        // Capacity rather than size, as the unused slots take memory too.
        bytes += qint64(sizeof(TreeNode))
            + qint64(node->m_children.capacity() * sizeof(std::unique_ptr<TreeNode>))
            + bytesOf(node->caption, node->payload, node->knownPicture);
    });
    return bytes;
}

qint64 TreeHistory::bytesOf(const QString &caption, const XML_0 &payload, const TreeNode::KnownPicture &known)
{
    qint64 bytes = caption.capacity() * qint64(sizeof(QChar)) + payload.XML_insdie.ownBytes();
    // The picture's text is mostly the very item the node stores.
    if (!known.itemXml.sharesBytesWith(payload.XML_insdie))
        bytes += known.itemXml.ownBytes();
    return bytes;
}

TreeHistory::Step *TreeHistory::target()
{
    if (m_open)
        return m_open.get();
    return m_undo.empty() ? nullptr : &m_undo.back();
}

void TreeHistory::record(Entry entry, Change change)
{
    Step *step = target();
    // Joining goes through joinLast() so that the bytes are counted at once; an open step is
    // counted when it is filed.
    if (step && !m_open) {
        std::vector<Entry> joining;
        joining.push_back(std::move(entry));
        joinLast(std::move(joining));
        // The limits may have forgotten the step itself.
        step = target();
    } else if (step) {
        step->entries.push_back(std::move(entry));
    }
    // A change of view leaves the redo steps alone.
    if (change != Change::Content)
        return;
    if (step)
        step->changesContent = true;
    // Outside an open step the change joins the last one, if any; the steps
    // undone since no longer fit the tree.
    if (!m_open) {
        m_redo.clear();
        tellAvailability();
    }
}

void TreeHistory::added(TreeNode *node)
{
    assertExpected("TreeHistory::added");
    if (Step *step = target()) {
        // Stamped before record(), which may forget the very step this pointer leads to when no
        // command is open.
        node->m_bornIn = step->serial;
        record(Presence{node, node->m_parent, node->m_row, nullptr}, Change::Content);
    }
}

void TreeHistory::removed(std::unique_ptr<TreeNode> subtree, TreeNode *owner, int row)
{
    assertExpected("TreeHistory::removed");
    // Read first, because moving the subtree into the entry empties the pointer. If there is no
    // step to take the entry, it ends in record() and the subtree is destroyed with it.
    TreeNode *node = subtree.get();
    record(Presence{node, owner, row, std::move(subtree)}, Change::Content);
}

void TreeHistory::moved(TreeNode *node, TreeNode *fromOwner, int fromRow)
{
    assertExpected("TreeHistory::moved");
    record(Place{node, fromOwner, fromRow}, Change::Content);
}

void TreeHistory::willChange(TreeNode *node, Change change)
{
    assertExpected("TreeHistory::willChange");
    keepFace(node, change);
}

void TreeHistory::recordViewChange(TreeNode *node)
{
    keepFace(node, Change::View);
}

void TreeHistory::keepFace(TreeNode *node, Change change)
{
    Step *step = target();
    // A node the step added leaves and comes back with its last face.
    if (!step || node->m_bornIn == step->serial)
        return;
    // Copies the whole face at every call, even for a node the step has already kept; replay order
    // sorts the copies out.
    record(Look{node, std::make_unique<Face>(Face{node->caption, node->imageIndex, node->selectedImageIndex,
                                                  node->expanded, node->payload, node->knownPicture})},
           change);
}

bool TreeHistory::undo()
{
    return replayLast(m_undo, m_redo, true);
}

bool TreeHistory::redo()
{
    return replayLast(m_redo, m_undo, false);
}

bool TreeHistory::replayLast(std::deque<Step> &from, std::deque<Step> &to, bool backwards)
{
    // Files what the command has done so far, so an undo inside it takes that back first. A redo
    // after content changes in the open step finds its list cleared here and returns false.
    closeOpenStep();
    if (from.empty())
        return false;
    // Taken off its list only once replayed: until then its entries own what older steps point to.
    replay(from.back(), backwards);
    to.push_back(std::move(from.back()));
    from.pop_back();
    // Replayed, it holds what it held on the other list.
    if (backwards)
        m_undoBytes -= to.back().bytes;
    else
        admitLast();
    // Needed after an undo, which has not been through keepWithinLimits(); after a redo this finds
    // nothing new to tell.
    tellAvailability();
    return true;
}

void TreeHistory::replay(Step &step, bool backwards)
{
    replayEntries(step.entries.begin(), step.entries.end(), backwards);
    // Comes after the entries, when the nodes the selection points to stand in the tree again.
    swapSelection(step.selection);
}

void TreeHistory::replayEntries(std::vector<Entry>::iterator first, std::vector<Entry>::iterator last,
                                bool backwards)
{
    ScriptTree::BulkChange bulk(m_tree);
    m_replaying = true;
    // Clears the flag however the replay ends, an exception included.
    const auto done = qScopeGuard([this] { m_replaying = false; });
    if (last - first > ChangesFollowed)
        m_tree.manyChangesAhead();
    // Order matters where one node changed twice. For captions A, B, C the entries hold A and B;
    // backwards the second brings B and keeps C, then the first brings A and keeps B. Forwards
    // they give B, then C.
    if (backwards) {
        for (auto entry = last; entry != first;)
            apply(*--entry);
    } else {
        for (auto entry = first; entry != last; ++entry)
            apply(*entry);
    }
}

void TreeHistory::apply(Entry &entry)
{
    if (auto *presence = std::get_if<Presence>(&entry)) {
        // The entry's own state decides, not the direction: a held subtree goes in, which leaves
        // held null, and a null one is filled by taking the node out. Additions and removals thus
        // share one entry type.
        if (presence->held)
            m_tree.insertSubtree(std::move(presence->held), presence->owner, presence->row);
        else
            presence->held = m_tree.extractSubtree(presence->node);
    } else if (auto *place = std::get_if<Place>(&entry)) {
        // Read before relocate() overwrites it. For a node moved from row 1 to row 4, undo puts it
        // at row 1 and leaves row 4 in the entry for redo.
        TreeNode *owner = place->node->m_parent;
        const int row = place->node->m_row;
        m_tree.relocate(place->node, place->owner, place->row);
        place->owner = owner;
        place->row = row;
    } else if (auto *look = std::get_if<Look>(&entry)) {
        // Remembered because swapFace() trades this flag too; the tree hears of an expansion only
        // where it really differs.
        const bool expanded = look->node->expanded;
        swapFace(*look->node, *look->face);
        m_tree.changed(look->node);
        if (look->node->expanded != expanded)
            m_tree.expansionChanged(look->node);
    }
}

// Has to cover every field that keepFace() copies: one left out would keep its new value after an
// undo.
void TreeHistory::swapFace(TreeNode &node, Face &face)
{
    std::swap(node.caption, face.caption);
    std::swap(node.imageIndex, face.imageIndex);
    std::swap(node.selectedImageIndex, face.selectedImageIndex);
    std::swap(node.expanded, face.expanded);
    std::swap(node.payload, face.payload);
    std::swap(node.knownPicture, face.knownPicture);
}

TreeHistory::Selection TreeHistory::currentSelection() const
{
    return {m_tree.m_selected, m_tree.m_anchor, m_tree.m_selectionList};
}

void TreeHistory::swapSelection(Selection &selection)
{
    // Leaves the tree's former selection in the argument, so an undone step ends up holding the
    // one that redo restores.
    std::swap(m_tree.m_selected, selection.selected);
    std::swap(m_tree.m_anchor, selection.anchor);
    std::swap(m_tree.m_selectionList, selection.list);
}

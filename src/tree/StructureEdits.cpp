/*
 * Works out the target and placement of an edit from the selected node's place and leaves the
 * change itself to the tree. What cannot be done is reported through the prompts or passed over.
 * No history command is opened here, so one has to be open already.
 */
#include "tree/StructureEdits.h"

#include "tree/ScriptEditor.h"
#include "tree/ScriptTree.h"
#include "tree/StructurePrompts.h"

StructureEdits::StructureEdits(ScriptEditor &editor, StructurePrompts &prompts)
    : m_editor(editor), m_tree(editor.tree()), m_prompts(prompts)
{
}

StructureEdits::Focus StructureEdits::removeSelected()
{
    if (m_tree.isEmpty())
        return Focus::Unchanged;
    TreeNode *node = m_tree.selected();
    if (!node || (node->hasChildren() && !m_prompts.confirmDeleteAll()))
        return Focus::Tree;
    // Taken while the node is still in the tree. Removing the node at 5 with its subtree leaves
    // index 4 as it was, so nodeAt(4) is the node just before.
    const int index = m_tree.absoluteIndex(node);
    // The removal drops the selection without a commit, so the grid's pending
    // edits go with the node; the commit of the selection below stores nothing.
    m_tree.remove(node);
    if (TreeNode *before = m_tree.nodeAt(index - 1))
        m_editor.selectOnly(before);
    return Focus::Tree;
}

std::optional<int> StructureEdits::removeSelectionList()
{
    if (m_tree.isEmpty() || m_tree.selectionList().isEmpty())
        return std::nullopt;
    // Counts entries, not nodes: a listed parent and its listed child give 2, though the child may
    // go with the parent.
    const int listed = int(m_tree.selectionList().size());
    m_tree.removeSelectionList();
    return listed;
}

StructureEdits::Focus StructureEdits::indent()
{
    if (m_tree.isEmpty())
        return Focus::Unchanged;
    TreeNode *node = m_tree.selected();
    if (!node || node->row() == 0) {
        m_prompts.reportNothingToIndentBeneath();
        return Focus::Unchanged;
    }
    TreeNode *previous = node->parent() ? node->parent()->child(node->row() - 1) : m_tree.topLevel(node->row() - 1);
    if (!m_tree.move(node, previous, ScriptTree::Placement::LastChild)) {
        m_prompts.reportNothingToIndentBeneath();
        return Focus::Unchanged;
    }
    return Focus::Tree;
}

void StructureEdits::outdent()
{
    if (m_tree.isEmpty())
        return;
    TreeNode *node = m_tree.selected();
    // The checks run left to right, so the parent is known to exist when it becomes the target.
    if (!node || !node->parent() || !m_tree.move(node, node->parent(), ScriptTree::Placement::LastSibling))
        m_prompts.reportAlreadyFullyOutdented();
}

void StructureEdits::moveAmongSiblings(int direction)
{
    TreeNode *node = m_tree.selected();
    if (!node)
        return;
    // The sign alone counts: -3 goes up one row, and 0 goes down like 1. The sibling there becomes
    // the target, so from row 2 going up the node lands before row 1 and takes its place.
    const int row = node->row() + (direction < 0 ? -1 : 1);
    TreeNode *parent = node->parent();
    if (row < 0 || row >= (parent ? parent->childCount() : m_tree.topLevelCount()))
        return;
    TreeNode *sibling = parent ? parent->child(row) : m_tree.topLevel(row);
    m_tree.move(node, sibling, direction < 0 ? ScriptTree::Placement::Before : ScriptTree::Placement::After);
}

/*
 * Keeps nodes in a flat list, addressed by index, with the order of children in separate lists,
 * and one grid that is edited before it is copied into a node. A new node is selected at once, so
 * a caller adds it, fills the grid and then calls writeGridToNode, which gives the node its item
 * and caption. Nodes are never removed, so an index stays valid, and -1 stands for no parent or no
 * selection.
 */
#include "FakeInfTree.h"

#include "items/GridLayouts.h"

#include <algorithm>

void FakeInfTree::commitPendingEdits()
{
    log << QStringLiteral("commitPendingEdits");
}

void FakeInfTree::addGroup()
{
    // The name is read before the group layout is applied to the grid, then put back into it. The
    // node itself has no caption until writeGridToNode.
    QString name = m_grid.field(FieldRow::Text);
    if (name.isEmpty())
        name = QStringLiteral("G_120000.000");
    insertAfterSelected(false, true);
    GridLayouts::applyGroupLayout(m_grid);
    m_grid.setField(FieldRow::Text, name);
    m_grid.setField(FieldRow::Description, name);
    m_grid.setField(FieldRow::ItemType, QStringLiteral("1"));
    log << QStringLiteral("addGroup ") + name;
}

void FakeInfTree::outdent()
{
    log << QStringLiteral("outdent");
    // No selection and a top-level node both give -1 and end in the error.
    const int parent = m_selected < 0 ? -1 : m_nodes[m_selected].parent;
    if (parent < 0) {
        errors << QStringLiteral("this item is already fully outdented");
        return;
    }
    siblingsOf(parent).removeOne(m_selected);
    const int grandParent = m_nodes[parent].parent;
    // The node goes to the end of the outer list, not right behind its old parent.
    siblingsOf(grandParent).append(m_selected);
    m_nodes[m_selected].parent = grandParent;
}

void FakeInfTree::writeGridToNode()
{
    log << QStringLiteral("write ") + m_grid.field(FieldRow::Text);
    if (m_selected < 0)
        return;
    // Cleared before the copy, so the node's item is clean too and the next select does not commit
    // it again.
    m_grid.clearDirty();
    Node &node = m_nodes[m_selected];
    node.item = m_grid;
    node.caption = node.isGroup ? m_grid.field(FieldRow::Text) : m_grid.field(FieldRow::Description);
}

void FakeInfTree::updateNodeIcon()
{
    log << QStringLiteral("icon");
}

void FakeInfTree::addNode()
{
    insertAfterSelected(false, false);
    m_grid.setField(FieldRow::ItemType, QStringLiteral("2"));
    log << QStringLiteral("addNode");
}

void FakeInfTree::addChildNode()
{
    insertAfterSelected(true, false);
    m_grid.setField(FieldRow::ItemType, QStringLiteral("2"));
    log << QStringLiteral("addChildNode");
}

void FakeInfTree::applyStepLayout()
{
    GridLayouts::applyStepLayout(m_grid);
    log << QStringLiteral("stepLayout");
}

void FakeInfTree::applyInfStepTemplate()
{
    GridLayouts::applyInfStepTemplate(m_grid, pellMode);
    log << QStringLiteral("template");
}

QStringList FakeInfTree::rows() const
{
    QStringList result;
    appendRows(m_topLevel, result);
    return result;
}

int FakeInfTree::groupCount() const
{
    return int(std::count_if(m_nodes.begin(), m_nodes.end(), [](const Node &n) { return n.isGroup; }));
}

QList<int> &FakeInfTree::siblingsOf(int parent)
{
    return parent < 0 ? m_topLevel : m_children[parent];
}

void FakeInfTree::insertAfterSelected(bool asChild, bool isGroup)
{
    Node node;
    node.isGroup = isGroup;
    // As a child with nothing selected, the parent is -1 and the node lands at the top level.
    node.parent = asChild ? m_selected : (m_selected < 0 ? -1 : m_nodes[m_selected].parent);
    const int index = int(m_nodes.size());
    m_nodes.append(node);
    // The child list must exist for each node before select or appendRows uses the index; both
    // lists keep the same length.
    m_children.append(QList<int>());
    siblingsOf(node.parent).append(index);
    select(index);
}

void FakeInfTree::select(int index)
{
    // The commit on leave: pending grid edits go into the node being left.
    if (m_selected >= 0 && m_grid.isDirty()) {
        log << QStringLiteral("commitOnLeave");
        m_grid.clearDirty();
        // Only the item is stored here; the caption stays as the last writeGridToNode left it.
        m_nodes[m_selected].item = m_grid;
    }
    m_selected = index;
}

void FakeInfTree::appendRows(const QList<int> &children, QStringList &rows) const
{
    for (int index : children) {
        const Node &n = m_nodes[index];
        const QString parentCaption = n.parent < 0 ? QString() : m_nodes[n.parent].caption;
        rows << QStringLiteral("%1 | %2 | %3 | %4")
                    .arg(n.caption, n.isGroup ? QStringLiteral("group") : QStringLiteral("step"), parentCaption,
                         n.isGroup ? QString() : n.item.slotContent(3));
        appendRows(m_children[index], rows);
    }
}

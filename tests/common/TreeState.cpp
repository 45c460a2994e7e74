/*
 * Records a tree as a flat list of nodes plus its selection, and reports the first point where two
 * such records part. Captions, XML and pictures are copied, while nodes and parents are kept as
 * pointers that differenceFrom() compares but does not follow. A record can therefore be compared
 * after the tree has changed.
 */
#include "TreeState.h"

TreeState TreeState::of(const ScriptTree &tree)
{
    TreeState state;
    for (TreeNode *node = tree.isEmpty() ? nullptr : tree.topLevel(0); node; node = tree.next(node)) {
        state.nodes << Node{node,          node->parent(),          node->caption,  node->payload.XML_insdie.toString(),
                            node->imageIndex, node->selectedImageIndex, node->expanded};
    }
    state.selected = tree.selected();
    state.selectionList = tree.selectionList();
    return state;
}

QString TreeState::differenceFrom(const TreeState &other) const
{
    // Settled first, so that the loop below can use one index for both lists.
    if (nodes.size() != other.nodes.size())
        return QStringLiteral("%1 nodes, %2 expected").arg(nodes.size()).arg(other.nodes.size());
    for (int i = 0; i < nodes.size(); ++i) {
        const Node &a = nodes.at(i);
        const Node &b = other.nodes.at(i);
        const QString where = QStringLiteral("node #%1 (\"%2\")").arg(i).arg(b.caption);
        // Compares identity: a new node with the same caption and item still counts as a
        // difference. It comes before the contents, as those mean little once another node stands
        // at this index.
        if (a.node != b.node || a.parent != b.parent)
            return where + QStringLiteral(": another node or parent stands here");
        if (a.caption != b.caption)
            return where + QStringLiteral(": caption \"%1\"").arg(a.caption);
        if (a.xml != b.xml)
            return where + QStringLiteral(": item XML\n  %1\nexpected\n  %2").arg(a.xml, b.xml);
        if (a.imageIndex != b.imageIndex || a.selectedImageIndex != b.selectedImageIndex)
            return where + QStringLiteral(": picture %1, %2 expected").arg(a.imageIndex).arg(b.imageIndex);
        if (a.expanded != b.expanded)
            return where + (a.expanded ? QStringLiteral(": expanded") : QStringLiteral(": collapsed"));
    }
    if (selected != other.selected)
        return QStringLiteral("another node is selected");
    if (selectionList != other.selectionList)
        return QStringLiteral("another selection list");
    return {};
}

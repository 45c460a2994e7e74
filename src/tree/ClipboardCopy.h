#pragma once

#include <QStringView>
#include <functional>

class ItemReader;
class Progress;
class ScriptEditor;
class ScriptTree;
class TreeNode;

// The clipboard text of the selected node: its item XML and, for a group
// with children, the items of its whole subtree, each node's children in a
// SubItem of its own.
class ClipboardCopy
{
public:
    // Takes the text piece by piece, in order, "&amp;" already undone.
    using Sink = std::function<void(QStringView)>;

    // The walk tells the progress how many of its nodes it has taken.
    ClipboardCopy(ScriptEditor &editor, Progress &progress) : m_editor(editor), m_progress(progress) {}

    // False when there is nothing to copy (no node selected, or an empty
    // item XML): the sink then hears nothing. A group's walk selects each
    // node it takes, through the selection-change path, and hands each item
    // over as it takes it; loads into the grid that a later one replaces
    // unseen are skipped. Malformed item XML throws AppError, pieces before
    // it handed over already.
    bool copySelected(const Sink &sink);

    // Hands the piece of written item XML over as the clipboard carries it:
    // every "&amp;", in any letter case, undone. No escape may span two pieces.
    static void handOverRaw(const Sink &sink, QStringView piece);
    // Room for the text a copy of the node gives: enough unless the reading
    // writes some item longer than it is stored.
    static qsizetype lengthBound(const ScriptTree &tree, const TreeNode *node);

private:
    // The group's subtree, top to bottom, each item as the walk takes it.
    void copySubtree(const ItemReader &groupItem, TreeNode *group, const Sink &sink);

    ScriptEditor &m_editor;
    Progress &m_progress;
};

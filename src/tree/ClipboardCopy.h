#pragma once

#include <QDomElement>
#include <QString>
#include <optional>

class ScriptEditor;
class TreeNode;

// The clipboard text of the selected node: its item XML and, for a group
// with children, the nodes its walk takes, gathered in SubItem.
class ClipboardCopy
{
public:
    explicit ClipboardCopy(ScriptEditor &editor) : m_editor(editor) {}

    // nullopt when there is nothing to copy (no node selected, or an empty
    // item XML); the clipboard then keeps what it holds. A group's walk
    // selects each node it takes, through the selection-change path.
    // Malformed item XML throws AppError.
    std::optional<QString> copySelected();

private:
    // Appends to the group's root a SubItem with the items of the walk.
    void appendWalkedItems(QDomElement groupRoot, TreeNode *group);

    ScriptEditor &m_editor;
};

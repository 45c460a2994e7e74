#pragma once

#include <QString>
#include <functional>
#include <optional>

class ItemTree;

class Progress;
class ScriptEditor;
class TreeNode;

// The clipboard text of the selected node: its item XML and, for a group
// with children, the nodes its walk takes, gathered in SubItem.
class ClipboardCopy
{
public:
    // The walk tells the progress how many of its nodes it has taken.
    ClipboardCopy(ScriptEditor &editor, Progress &progress) : m_editor(editor), m_progress(progress) {}

    // nullopt when there is nothing to copy (no node selected, or an empty
    // item XML); the clipboard then keeps what it holds. A group's walk
    // selects each node it takes, through the selection-change path.
    // Malformed item XML throws AppError.
    std::optional<QString> copySelected();

private:
    // The group's item text with a SubItem of the items of the walk.
    QString withWalkedItems(const ItemTree &groupItem, TreeNode *group);
    // Selects each node of the group's walk in turn and hands over its item.
    void walk(TreeNode *group, const std::function<void(const ItemTree &)> &take);

    ScriptEditor &m_editor;
    Progress &m_progress;
};

#pragma once

#include <optional>

class ScriptEditor;
class ScriptTree;
class StructurePrompts;

// The structure edits of the script tree, free of widgets: removing the
// selected node or the listed nodes, indenting and outdenting.
// Removals select through the selection-change path; moves never run it.
class StructureEdits
{
public:
    // Whether the tree should get the keyboard focus afterwards.
    enum class Focus { Unchanged, Tree };

    StructureEdits(ScriptEditor &editor, StructurePrompts &prompts);

    // Removes the selected node with its subtree, asking first when it has
    // children, then selects the node that stood just before it.
    Focus removeSelected();
    // Removes the listed nodes from the last entry to the first. Returns how
    // many were listed, or nullopt when there was nothing to remove.
    std::optional<int> removeSelectionList();
    // Makes the selected node the last child of its previous sibling.
    Focus indent();
    // Makes the selected node the last child of its grandparent (the last
    // top-level node when its parent is top-level). The tree always gets the focus.
    void outdent();
    // Moves the selected node with its subtree one place among its siblings,
    // up (before the previous one) or down (after the next one). Nothing
    // happens at either end.
    void moveAmongSiblings(int direction);

private:
    ScriptEditor &m_editor;
    ScriptTree &m_tree;
    StructurePrompts &m_prompts;
};

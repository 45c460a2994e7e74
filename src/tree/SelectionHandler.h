#pragma once

class TreeNode;

// The two steps of the selection-change path.
class SelectionHandler
{
public:
    virtual ~SelectionHandler() = default;
    // Before the change, while the old node (maybe none) is still selected.
    virtual void TreeView1Changing() = 0;
    // After the change, with the new node selected.
    virtual void TreeView1Change() = 0;
};

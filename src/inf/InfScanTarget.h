#pragma once

#include "base/Progress.h"

class PropertyGrid;

// The window operations the section scanner drives, one per command it runs;
// the scanner decides their order. It tells how far it has come in
// characters of the selection, line by line.
class InfScanTarget : public Progress
{
public:
    virtual PropertyGrid &grid() = 0;
    // Stores grid edits still pending for the selected node, before the scan writes any cell.
    virtual void commitPendingEdits() = 0;
    // Adds a group named from cell (1,1) as the last sibling of the selected node and selects it.
    virtual void addGroup() = 0;
    // Moves the selected node one level out.
    virtual void outdent() = 0;
    // Writes the grid into the selected node's item XML.
    virtual void writeGridToNode() = 0;
    // Sets the selected node's picture from its item XML.
    virtual void updateNodeIcon() = 0;
};

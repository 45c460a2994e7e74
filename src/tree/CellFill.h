#pragma once

#include <QString>

class ScriptEditor;

// One value typed into a cell of the property grid, written into the same
// cell of every node in the tree's selection list.
namespace CellFill {

// The listed nodes left as they were, by reason.
struct Skipped
{
    int withoutItem = 0;
    int unreadable = 0; // the item does not load
    int withoutCell = 0; // the item's layout has no such cell
    int total() const { return withoutItem + unreadable + withoutCell; }
};

// Commits the grid into the selected node as a selection change would, then
// writes the cell's value into every other listed node whose item, loaded
// as a selection would load it, has a cell of the same label there; each
// goes through the codec's write, so its caption and picture follow. The
// grid ends showing the selected node's item, its dirty marker clear.
Skipped fillSelection(ScriptEditor &editor, int column, int row);

// What the engineer is told of the skipped nodes; empty when there were none.
QString skippedMessage(const Skipped &skipped, const QString &label);

} // namespace CellFill

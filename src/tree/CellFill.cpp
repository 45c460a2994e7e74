#include "tree/CellFill.h"

#include "base/AppError.h"
#include "items/GridLayouts.h"
#include "items/ItemCodec.h"
#include "items/PropertyGrid.h"
#include "tree/ScriptEditor.h"
#include "tree/ScriptTree.h"

#include <QStringList>

namespace CellFill {

namespace {

// The cells the write stores: the value of a labelled field, and both cells
// of a slot, but for the descriptions of i1 and i2, which the write's layout
// sets to "Min" and "Max".
bool isItemCell(int column, int row)
{
    if (row >= FieldRow::Text && row <= PropertyGrid::LastFieldRow)
        return column == PropertyGrid::ValueColumn;
    if (row < PropertyGrid::FirstSlotRow || row >= PropertyGrid::RowCount)
        return false;
    return column == PropertyGrid::ContentColumn
        || (column == PropertyGrid::ValueColumn && row > PropertyGrid::slotRow(2));
}

} // namespace

Skipped fillSelection(ScriptEditor &editor, int column, int row)
{
    PropertyGrid &grid = editor.grid();
    // Read before the commit: the write lays the step layout over the grid.
    const QString label = grid.cell(PropertyGrid::LabelColumn, row);
    const QString value = grid.cell(column, row);
    const bool storedCell = !label.isEmpty() && isItemCell(column, row);
    // The load empties the value cells before it reads anything into them:
    // emptied once here, the copy for each node shares no texts to count.
    PropertyGrid shown = grid;
    GridLayouts::clearValueCells(shown);
    editor.TreeView1Changing();

    ScriptTree &tree = editor.tree();
    Skipped skipped;
    for (TreeNode *node : tree.selectionList()) {
        if (node == tree.selected())
            continue;
        if (node->payload.XML_insdie.isEmpty()) {
            ++skipped.withoutItem;
            continue;
        }
        // Loaded over the grid as it was shown, as a click on the node would load it.
        PropertyGrid item = shown;
        try {
            if (!ItemCodec::loadLaidOut(item, node->payload.XML_insdie.toString())) {
                ++skipped.unreadable;
                continue;
            }
        } catch (const AppError &) {
            ++skipped.unreadable;
            continue;
        }
        if (!storedCell || item.cell(PropertyGrid::LabelColumn, row) != label) {
            ++skipped.withoutCell;
            continue;
        }
        item.setCell(column, row, value);
        editor.writeGridInto(node, item);
        editor.showPicture(node, node->knownPicture.picture);
    }
    editor.load({LoadMode::Restore, {}});
    return skipped;
}

QString skippedMessage(const Skipped &skipped, const QString &label)
{
    if (skipped.total() == 0)
        return {};
    QStringList reasons;
    if (skipped.withoutItem > 0)
        reasons << QStringLiteral("%1 without an item").arg(skipped.withoutItem);
    if (skipped.unreadable > 0)
        reasons << QStringLiteral("%1 whose item does not load").arg(skipped.unreadable);
    if (skipped.withoutCell > 0)
        reasons << QStringLiteral("%1 without the cell \"%2\"").arg(skipped.withoutCell).arg(label);
    return QStringLiteral("%1 of the selected nodes were left as they were: %2.")
        .arg(skipped.total())
        .arg(reasons.join(QStringLiteral(", ")));
}

} // namespace CellFill

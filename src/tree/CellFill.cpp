#include "tree/CellFill.h"

#include "base/AppError.h"
#include "base/CountText.h"
#include "items/GridCodec.h"
#include "items/GridLayouts.h"
#include "items/PropertyGrid.h"
#include "tree/ScriptEditor.h"
#include "tree/ScriptTree.h"

#include <QStringList>
#include <vector>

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

// One node's fill: its item loaded over the grid as it was shown, as a
// click on the node would load it, the value set and the item written.
// Touches no node, so nodes are filled on several threads at once.
class NodeFill
{
public:
    enum class Outcome { Written, Unreadable, WithoutCell };
    struct Result
    {
        Outcome outcome = Outcome::Unreadable;
        NodeWrite write;
    };

    NodeFill(const PropertyGrid &grid, const StoredItemPool &pool, int column, int row)
        : m_shown(grid), m_pool(pool), m_column(column), m_row(row), m_label(grid.cell(PropertyGrid::LabelColumn, row)),
          m_value(grid.cell(column, row)), m_storedCell(!m_label.isEmpty() && isItemCell(column, row))
    {
        // The load empties the value cells before it reads anything into
        // them: emptied once here, the copy for each node shares no texts.
        GridLayouts::clearValueCells(m_shown);
    }

    Result operator()(const StoredItem &xml) const
    {
        PropertyGrid item = m_shown;
        try {
            if (!GridCodec::loadLaidOut(item, xml.toString()))
                return {Outcome::Unreadable, {}};
        } catch (const AppError &) {
            return {Outcome::Unreadable, {}};
        }
        if (!m_storedCell || item.cell(PropertyGrid::LabelColumn, m_row) != m_label)
            return {Outcome::WithoutCell, {}};
        item.setCell(m_column, m_row, m_value);
        return {Outcome::Written, ScriptEditor::written(item, m_pool)};
    }

private:
    PropertyGrid m_shown;
    const StoredItemPool &m_pool;
    const int m_column;
    const int m_row;
    const QString m_label;
    const QString m_value;
    const bool m_storedCell;
};

} // namespace

Skipped fillSelection(ScriptEditor &editor, int column, int row)
{
    // Read before the commit: the write lays the step layout over the grid.
    const NodeFill fill(editor.grid(), editor.tree().textPool(), column, row);
    editor.TreeView1Changing();

    ScriptTree &tree = editor.tree();
    Skipped skipped;
    std::vector<TreeNode *> nodes;
    for (TreeNode *node : tree.selectionList()) {
        if (node == tree.selected())
            continue;
        if (node->payload.XML_insdie.isEmpty())
            ++skipped.withoutItem;
        else
            nodes.push_back(node);
    }
    std::vector<NodeFill::Result> results(nodes.size());
    editor.runInParallel(qsizetype(nodes.size()), [&](qsizetype begin, qsizetype end) {
        for (qsizetype at = begin; at < end; ++at)
            results[size_t(at)] = fill(nodes[size_t(at)]->payload.XML_insdie);
    });
    // Stored in the list's order, as the undo step records them.
    for (size_t at = 0; at < nodes.size(); ++at) {
        NodeFill::Result &result = results[at];
        switch (result.outcome) {
        case NodeFill::Outcome::Unreadable:
            ++skipped.unreadable;
            break;
        case NodeFill::Outcome::WithoutCell:
            ++skipped.withoutCell;
            break;
        case NodeFill::Outcome::Written:
            editor.store(nodes[at], std::move(result.write));
            editor.showPicture(nodes[at], nodes[at]->knownPicture.picture);
            break;
        }
    }
    editor.reload();
    return skipped;
}

QString skippedMessage(const Skipped &skipped, const QString &label)
{
    const int left = skipped.total();
    if (left == 0)
        return {};
    QStringList reasons;
    if (skipped.withoutItem > 0)
        reasons << QStringLiteral("%L1 without an item").arg(skipped.withoutItem);
    if (skipped.unreadable > 0)
        reasons << QStringLiteral("%L1 whose item does not load").arg(skipped.unreadable);
    if (skipped.withoutCell > 0)
        reasons << QStringLiteral("%L1 without the cell \"%2\"").arg(skipped.withoutCell).arg(label);
    return QStringLiteral("%1 %2: %3.")
        .arg(countOf(left, u"selected node", u"selected nodes"),
             left == 1 ? QStringLiteral("was left as it was") : QStringLiteral("were left as they were"),
             reasons.join(QStringLiteral(", ")));
}

} // namespace CellFill

#pragma once

#include "items/PropertyGrid.h"
#include "items/StoredItem.h"

#include <QString>
#include <QStringView>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// What the grid shows of the items kept against one reference, worked out
// once for them all: the reference's values as a click loads it, and, for
// each of its pieces that holds a plain text, the cells that text alone
// fills. An item that puts plain texts in such pieces, and changes nothing
// else, shows the reference's values with its own texts in their cells.
class ReferenceValues
{
public:
    // A value or content cell of a field or slot row, numbered from 0 to 63.
    static int cellNumber(int column, int row) { return 2 * row + column - PropertyGrid::ValueColumn; }
    // Calls take(cell, text) with each such cell of the grid that holds text.
    template <class Take>
    static void forEachValue(const PropertyGrid &grid, const Take &take);

    explicit ReferenceValues(std::shared_ptr<const StoredItem::Reference> reference);

    struct Value
    {
        int cell = 0;
        QString text;
    };
    // The reference's own values, cell by cell; none when it is not known.
    const std::vector<Value> &values() const { return m_values; }
    // For an item kept against the reference, the cells its own texts fill in
    // place of the reference's values, after calling take with each of those
    // texts. Nullopt, without a call, unless every piece it replaces is given
    // again as it stands or with another plain text: its own load alone tells
    // what it shows.
    std::optional<quint64> replacedCells(const StoredItem &item, const std::function<void(QStringView)> &take) const;

private:
    struct Piece
    {
        qsizetype tagLength = 0; // 0 when another text may change more than cells
        quint64 cells = 0;
    };

    std::shared_ptr<const StoredItem::Reference> m_reference;
    // False when the reference does not load, or is too large to work out:
    // then nothing is known of its items but what their own loads give.
    bool m_known = false;
    std::vector<Value> m_values;
    std::vector<Piece> m_pieces;
};

template <class Take>
void ReferenceValues::forEachValue(const PropertyGrid &grid, const Take &take)
{
    for (int row = FieldRow::Text; row < PropertyGrid::RowCount; ++row) {
        if (row == PropertyGrid::ParameterRow)
            continue;
        for (const int column : {PropertyGrid::ValueColumn, PropertyGrid::ContentColumn}) {
            const QString &text = grid.cell(column, row);
            if (!text.isEmpty())
                take(cellNumber(column, row), text);
        }
    }
}

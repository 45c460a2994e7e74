#pragma once

#include <QString>
#include <array>
#include <utility>

// Rows of the item's fields in the property grid; their labels double as
// the item XML's element names.
namespace FieldRow {
constexpr int Text = 1;
constexpr int Description = 2;
constexpr int ItemType = 3;
constexpr int Skip = 4;
constexpr int ItemSection1 = 5;
constexpr int ItemSection2 = 6;
constexpr int ItemCommand = 7;
constexpr int FailAction = 8;
constexpr int FieldName = 9;
constexpr int FieldNumber = 10;
constexpr int ErrorCode = 11;
constexpr int RetryTimes = 12;
constexpr int RetryDelay = 13;
constexpr int Process = 14;
constexpr int FieldType = 15;
} // namespace FieldRow

// The kinds of item, numbered as their ItemType field holds them.
enum class ItemKind { Group = 1, Step = 2, Type3 = 3 };

inline QString itemTypeCode(ItemKind kind)
{
    // Static texts: every load asks for codes.
    static const QString codes[] = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    return codes[int(kind) - int(ItemKind::Group)];
}

// The property grid's cells as plain data: 3 columns by 26 rows of text.
// Column 0 and row 0 are the fixed headers; (0,0) holds the dirty marker.
// A field's value stands in the value column of its row; parameter slot iN
// has its description in the value column and its content in the content
// column of row ParameterRow + N.
class PropertyGrid
{
public:
    static constexpr int ColumnCount = 3;
    static constexpr int RowCount = 26;
    static constexpr int LabelColumn = 0;
    static constexpr int ValueColumn = 1;
    static constexpr int ContentColumn = 2;
    static constexpr int LastFieldRow = FieldRow::FieldType;
    static constexpr int ParameterRow = 16; // the slots' header row
    static constexpr int SlotCount = 9;
    static constexpr int FirstSlotRow = ParameterRow + 1;
    static constexpr int slotRow(int slot) { return ParameterRow + slot; }

    const QString &cell(int column, int row) const { return m_cells[index(column, row)]; }
    // Texts taken by value and moved in: a text made for the cell goes in
    // without a count of its users kept, and a copy costs what it would.
    void setCell(int column, int row, QString text) { m_cells[index(column, row)] = std::move(text); }

    const QString &field(int row) const { return cell(ValueColumn, row); }
    void setField(int row, QString text) { setCell(ValueColumn, row, std::move(text)); }
    const QString &slotDescription(int slot) const { return cell(ValueColumn, slotRow(slot)); }
    void setSlotDescription(int slot, QString text) { setCell(ValueColumn, slotRow(slot), std::move(text)); }
    const QString &slotContent(int slot) const { return cell(ContentColumn, slotRow(slot)); }
    void setSlotContent(int slot, QString text) { setCell(ContentColumn, slotRow(slot), std::move(text)); }

    bool isDirty() const { return cell(0, 0) == QLatin1String("*"); }
    void setDirty() { setCell(0, 0, QStringLiteral("*")); }
    void clearDirty() { setCell(0, 0, QString()); }

private:
    static int index(int column, int row) { return row * ColumnCount + column; }
    std::array<QString, ColumnCount * RowCount> m_cells;
};

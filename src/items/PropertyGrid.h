#pragma once

#include <QString>
#include <array>

// The property grid's cells as plain data: 3 columns by 26 rows of text.
// Column 0 and row 0 are the fixed headers; (0,0) holds the dirty marker.
class PropertyGrid
{
public:
    static constexpr int ColumnCount = 3;
    static constexpr int RowCount = 26;
    static constexpr int FirstSlotRow = 17; // rows 17..25 hold the slots i1..i9
    static constexpr int LastFieldRow = 15;

    const QString &cell(int column, int row) const { return m_cells[index(column, row)]; }
    void setCell(int column, int row, const QString &text) { m_cells[index(column, row)] = text; }

    bool isDirty() const { return cell(0, 0) == QLatin1String("*"); }
    void setDirty() { setCell(0, 0, QStringLiteral("*")); }
    void clearDirty() { setCell(0, 0, QString()); }

private:
    static int index(int column, int row) { return row * ColumnCount + column; }
    std::array<QString, ColumnCount * RowCount> m_cells;
};

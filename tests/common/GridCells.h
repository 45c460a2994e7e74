#pragma once

#include "items/PropertyGrid.h"

#include <QStringList>

// Every cell of the grid, row by row, the dirty marker first.
inline QStringList gridCells(const PropertyGrid &grid)
{
    QStringList cells;
    for (int row = 0; row < PropertyGrid::RowCount; ++row) {
        for (int column = 0; column < PropertyGrid::ColumnCount; ++column)
            cells << grid.cell(column, row);
    }
    return cells;
}

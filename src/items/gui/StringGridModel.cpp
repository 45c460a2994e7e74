/*
 * Presents a PropertyGrid held by reference, which must outlive the model, to Qt's views, turning
 * row-and-column indexes into the grid's column-first calls. Reads go to the live m_grid;
 * refresh() compares it with m_shown to find the cells to announce. An edit through setData()
 * writes to both, so the next refresh() does not announce it again.
 */
#include "items/gui/StringGridModel.h"

#include "base/gui/ShownText.h"

#include <QColor>

namespace {
bool isFixed(const QModelIndex &index) { return index.column() == 0 || index.row() == 0; }
}

StringGridModel::StringGridModel(PropertyGrid &grid, QObject *parent)
    : QAbstractTableModel(parent), m_grid(grid)
{
}

int StringGridModel::rowCount(const QModelIndex &parent) const
{
    // Cells have no children, so only the invalid root index has rows.
    return parent.isValid() ? 0 : PropertyGrid::RowCount;
}

int StringGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : PropertyGrid::ColumnCount;
}

QVariant StringGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return ShownText::of(m_grid.cell(index.column(), index.row()));
    case Qt::EditRole:
        // The editor gets the cell's own text, not the form made for display, since setData()
        // stores what it returns.
        return m_grid.cell(index.column(), index.row());
    case Qt::BackgroundRole:
        // the fixed cells in the gradient-active-caption colour
        return isFixed(index) ? QVariant(QColor(185, 209, 234)) : QVariant();
    case Qt::ForegroundRole:
        return isFixed(index) ? QVariant(QColor(Qt::black)) : QVariant();
    default:
        return {};
    }
}

bool StringGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Checked here too, as a direct call does not pass through flags().
    if (!index.isValid() || role != Qt::EditRole || isFixed(index))
        return false;
    m_grid.setCell(index.column(), index.row(), value.toString());
    // Set before the signals, so a refresh() called from a cellEdited handler finds this cell
    // already shown.
    m_shown.setCell(index.column(), index.row(), value.toString());
    emit cellEdited(index.column(), index.row());
    emit dataChanged(index, index);
    emit dataChanged(this->index(0, 0), this->index(0, 0));
    return true;
}

Qt::ItemFlags StringGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (isFixed(index))
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

void StringGridModel::refresh()
{
    for (int row = 0; row < PropertyGrid::RowCount; ++row) {
        for (int column = 0; column < PropertyGrid::ColumnCount; ++column) {
            if (m_shown.cell(column, row) == m_grid.cell(column, row))
                continue;
            m_shown.setCell(column, row, m_grid.cell(column, row));
            emit dataChanged(index(row, column), index(row, column));
        }
    }
}

#pragma once

#include "items/PropertyGrid.h"

#include <QAbstractTableModel>

// Table face of the property grid. Only an edit through the cell editor
// reports cellEdited; text the program writes into the grid never does.
class StringGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit StringGridModel(PropertyGrid &grid, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Shows what the program wrote into the grid since the last refresh.
    // Only changed cells are announced, so an open cell editor keeps what
    // is typed in it unless the program wrote that very cell.
    void refresh();

signals:
    void cellEdited(int column, int row);

private:
    PropertyGrid &m_grid;
    PropertyGrid m_shown; // the cells as last announced
};

#pragma once

#include "document/TreeCheck.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <vector>

// The check's rows for a list: one row a problem, its step's caption and
// what is wrong, with a picture by severity.
class CheckListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { StepColumn, ProblemColumn, ColumnCount };

    explicit CheckListModel(QObject *parent = nullptr);

    void setRows(std::vector<CheckRow> rows);
    const std::vector<CheckRow> &rows() const { return m_rows; }
    const CheckRow &row(int row) const { return m_rows[size_t(row)]; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<CheckRow> m_rows;
    QIcon m_pictures[3];
};

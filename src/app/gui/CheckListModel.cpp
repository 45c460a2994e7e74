/*
 * Serves a check's rows to a view as a flat table of two columns. setRows() replaces the whole
 * list inside a model reset, after which the view asks for the sizes and then for each cell
 * through data().
 */
#include "app/gui/CheckListModel.h"

#include <QApplication>
#include <QStyle>

// Needs the QApplication to exist, since its style supplies the icons. A severity's number is its
// index into m_pictures, so a fourth severity would need a larger array.
CheckListModel::CheckListModel(QObject *parent) : QAbstractTableModel(parent)
{
    const QStyle *style = QApplication::style();
    m_pictures[int(CheckSeverity::Error)] = style->standardIcon(QStyle::SP_MessageBoxCritical);
    m_pictures[int(CheckSeverity::Warning)] = style->standardIcon(QStyle::SP_MessageBoxWarning);
    m_pictures[int(CheckSeverity::Note)] = style->standardIcon(QStyle::SP_MessageBoxInformation);
}

void CheckListModel::setRows(std::vector<CheckRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int CheckListModel::rowCount(const QModelIndex &parent) const
{
    // Cells have no children: only the invalid root index has rows, otherwise a tree view would
    // find rows beneath rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CheckListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CheckListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // row() does not check its range, so the index must belong to the current rows.
    const CheckRow &shown = row(index.row());
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return index.column() == StepColumn ? shown.caption : shown.message;
    if (role == Qt::DecorationRole && index.column() == StepColumn)
        return m_pictures[int(shown.severity)];
    return {};
}

QVariant CheckListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == StepColumn ? QStringLiteral("Step") : QStringLiteral("Problem");
}

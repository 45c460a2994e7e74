#include "items/GridLayouts.h"

#include "items/PropertyGrid.h"

#include <QStringList>

namespace GridLayouts {

namespace {
const QStringList &fieldLabels()
{
    static const QStringList labels = {
        QStringLiteral("Text"),         QStringLiteral("Description"),  QStringLiteral("ItemType"),
        QStringLiteral("Skip"),         QStringLiteral("ItemSection1"), QStringLiteral("ItemSection2"),
        QStringLiteral("ItemCommand"),  QStringLiteral("FailAction"),   QStringLiteral("FieldName"),
        QStringLiteral("FieldNumber"),  QStringLiteral("ErrorCode"),    QStringLiteral("RetryTimes"),
        QStringLiteral("RetryDelay"),   QStringLiteral("Process"),      QStringLiteral("FieldType"),
    };
    return labels;
}
} // namespace

void applyStepLayout(PropertyGrid &grid)
{
    const QStringList &labels = fieldLabels();
    for (int row = 1; row <= PropertyGrid::LastFieldRow; ++row)
        grid.setCell(0, row, labels.at(row - 1));
    grid.setCell(0, 16, QStringLiteral("-Parameter-"));
    grid.setCell(1, 16, QStringLiteral("Description"));
    grid.setCell(2, 16, QStringLiteral("Content"));
    for (int slot = 1; slot <= 9; ++slot)
        grid.setCell(0, 16 + slot, QStringLiteral("i%1").arg(slot));
    grid.setCell(1, 17, QStringLiteral("Min"));
    grid.setCell(1, 18, QStringLiteral("Max"));
}

void applyGroupLayout(PropertyGrid &grid)
{
    const QStringList &labels = fieldLabels();
    for (int row = 1; row <= 4; ++row)
        grid.setCell(0, row, labels.at(row - 1));
    grid.setCell(1, 4, QStringLiteral("1"));
    for (int row = 5; row <= PropertyGrid::LastFieldRow; ++row)
        grid.setCell(0, row, QString());
    for (int row = 5; row <= PropertyGrid::LastFieldRow; ++row)
        grid.setCell(1, row, QString());
    for (int row = PropertyGrid::FirstSlotRow; row < PropertyGrid::RowCount; ++row)
        for (int column = 0; column < PropertyGrid::ColumnCount; ++column)
            grid.setCell(column, row, QString());
}

void applyInfStepTemplate(PropertyGrid &grid, bool pellMode)
{
    if (grid.cell(1, 3) == QLatin1String("1"))
        return;
    struct Cell { int column; int row; const char *text; };
    static const Cell cells[] = {
        {1, 1, ""}, {1, 2, "read int"}, {1, 3, "2"}, {1, 4, "1"}, {1, 5, "DLL"}, {1, 6, "EXECUTE"},
        {1, 7, nullptr}, // the station library, by mode
        {1, 8, ""}, {1, 9, ""}, {1, 11, "err_inf"}, {1, 12, "0"}, {1, 13, "0"}, {1, 14, ""}, {1, 15, ""},
        {1, 17, "Min"}, {2, 17, ""}, {1, 18, "Max"}, {2, 18, ""},
        {1, 19, "P3 Command"}, {2, 19, "11:ReadInteger"},
        {1, 20, "P4 FileName"}, {2, 20, "['&var:file_name']"},
        {1, 21, "P5 Section Name"}, {2, 21, "Section?"},
        {1, 22, "P6 Item"}, {2, 22, "Ind?"},
        {1, 23, "P7 value"}, {2, 23, ""},
        {1, 24, "P8 default_V"}, {2, 24, "-1"},
        {1, 25, "P9 StrProc"}, {2, 25, ""},
    };
    for (const Cell &c : cells) {
        const QString text = c.text ? QString::fromLatin1(c.text)
                                    : QString::fromLatin1(pellMode ? "KRX_INF.dll" : "VOXA_INF.dll");
        grid.setCell(c.column, c.row, text);
    }
    grid.setDirty();
}

void clearValueCells(PropertyGrid &grid)
{
    for (int row = 1; row <= PropertyGrid::LastFieldRow; ++row)
        grid.setCell(1, row, QString());
    for (int row = PropertyGrid::FirstSlotRow; row < PropertyGrid::RowCount; ++row) {
        grid.setCell(1, row, QString());
        grid.setCell(2, row, QString());
    }
}

} // namespace GridLayouts

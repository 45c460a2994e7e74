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
    for (int row = FieldRow::Text; row <= PropertyGrid::LastFieldRow; ++row)
        grid.setCell(PropertyGrid::LabelColumn, row, labels.at(row - 1));
    grid.setCell(PropertyGrid::LabelColumn, PropertyGrid::ParameterRow, QStringLiteral("-Parameter-"));
    grid.setCell(PropertyGrid::ValueColumn, PropertyGrid::ParameterRow, QStringLiteral("Description"));
    grid.setCell(PropertyGrid::ContentColumn, PropertyGrid::ParameterRow, QStringLiteral("Content"));
    for (int slot = 1; slot <= PropertyGrid::SlotCount; ++slot)
        grid.setCell(PropertyGrid::LabelColumn, PropertyGrid::slotRow(slot), QStringLiteral("i%1").arg(slot));
    grid.setSlotDescription(1, QStringLiteral("Min"));
    grid.setSlotDescription(2, QStringLiteral("Max"));
}

void applyGroupLayout(PropertyGrid &grid)
{
    const QStringList &labels = fieldLabels();
    for (int row = FieldRow::Text; row <= FieldRow::Skip; ++row)
        grid.setCell(PropertyGrid::LabelColumn, row, labels.at(row - 1));
    grid.setField(FieldRow::Skip, QStringLiteral("1"));
    for (int row = FieldRow::ItemSection1; row <= PropertyGrid::LastFieldRow; ++row)
        grid.setCell(PropertyGrid::LabelColumn, row, QString());
    for (int row = FieldRow::ItemSection1; row <= PropertyGrid::LastFieldRow; ++row)
        grid.setField(row, QString());
    for (int row = PropertyGrid::FirstSlotRow; row < PropertyGrid::RowCount; ++row)
        for (int column = 0; column < PropertyGrid::ColumnCount; ++column)
            grid.setCell(column, row, QString());
}

void applyInfStepTemplate(PropertyGrid &grid, bool pellMode)
{
    if (grid.field(FieldRow::ItemType) == itemTypeCode(ItemKind::Group))
        return;
    struct Field { int row; const char *text; };
    static const Field fields[] = {
        {FieldRow::Text, ""}, {FieldRow::Description, "read int"}, {FieldRow::ItemType, "2"}, {FieldRow::Skip, "1"},
        {FieldRow::ItemSection1, "DLL"}, {FieldRow::ItemSection2, "EXECUTE"},
        {FieldRow::ItemCommand, nullptr}, // the station library, by mode
        {FieldRow::FailAction, ""}, {FieldRow::FieldName, ""}, {FieldRow::ErrorCode, "err_inf"},
        {FieldRow::RetryTimes, "0"}, {FieldRow::RetryDelay, "0"}, {FieldRow::Process, ""}, {FieldRow::FieldType, ""},
    };
    struct Slot { const char *description; const char *content; };
    static const Slot slotCells[] = {
        {"Min", ""}, {"Max", ""}, {"P3 Command", "11:ReadInteger"}, {"P4 FileName", "['&var:file_name']"},
        {"P5 Section Name", "Section?"}, {"P6 Item", "Ind?"}, {"P7 value", ""}, {"P8 default_V", "-1"},
        {"P9 StrProc", ""},
    };
    for (const Field &f : fields) {
        grid.setField(f.row, f.text ? QString::fromLatin1(f.text)
                                    : QString::fromLatin1(pellMode ? "KRX_INF.dll" : "VOXA_INF.dll"));
    }
    for (int slot = 1; slot <= PropertyGrid::SlotCount; ++slot) {
        grid.setSlotDescription(slot, QString::fromLatin1(slotCells[slot - 1].description));
        grid.setSlotContent(slot, QString::fromLatin1(slotCells[slot - 1].content));
    }
    grid.setDirty();
}

void clearValueCells(PropertyGrid &grid)
{
    for (int row = FieldRow::Text; row <= PropertyGrid::LastFieldRow; ++row)
        grid.setField(row, QString());
    for (int slot = 1; slot <= PropertyGrid::SlotCount; ++slot) {
        grid.setSlotDescription(slot, QString());
        grid.setSlotContent(slot, QString());
    }
}

} // namespace GridLayouts

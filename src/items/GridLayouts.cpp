/*
 * Fills the property grid with fixed labels and preset values. The labels matter beyond display:
 * the item write takes its element names from them, and the load matches child elements against
 * them. A load empties the value cells first and lays the kind out afterwards, because the layouts
 * set some values of their own. The layouts keep no state except constant texts, so everything
 * they change is in the grid passed in.
 */
#include "items/GridLayouts.h"

#include "items/PropertyGrid.h"

#include <QStringList>

namespace GridLayouts {

namespace {
// A label's position is its row less one: row 3 takes labels.at(2), ItemType. Reordering the list
// therefore changes which XML element a row is written as.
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

// Slots count from 1, so slot 1 reads labels[0]; the caller must keep to 1..SlotCount, as the
// index is not checked.
const QString &slotLabel(int slot)
{
    static const QString labels[PropertyGrid::SlotCount] = {
        QStringLiteral("i1"), QStringLiteral("i2"), QStringLiteral("i3"), QStringLiteral("i4"), QStringLiteral("i5"),
        QStringLiteral("i6"), QStringLiteral("i7"), QStringLiteral("i8"), QStringLiteral("i9"),
    };
    return labels[slot - 1];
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
        grid.setCell(PropertyGrid::LabelColumn, PropertyGrid::slotRow(slot), slotLabel(slot));
    // In a load the item's slots are read after this, so their own descriptions replace these two.
    // A write lays the grid out just before reading it, so there Min and Max are what gets
    // written.
    grid.setSlotDescription(1, QStringLiteral("Min"));
    grid.setSlotDescription(2, QStringLiteral("Max"));
}

void applyGroupLayout(PropertyGrid &grid)
{
    const QStringList &labels = fieldLabels();
    for (int row = FieldRow::Text; row <= FieldRow::Skip; ++row)
        grid.setCell(PropertyGrid::LabelColumn, row, labels.at(row - 1));
    grid.setField(FieldRow::Skip, QStringLiteral("1"));
    // The load's field pass stops at the first empty label, so emptying row 5 limits a group to
    // rows 1 to 4.
    for (int row = FieldRow::ItemSection1; row <= PropertyGrid::LastFieldRow; ++row)
        grid.setCell(PropertyGrid::LabelColumn, row, QString());
    for (int row = FieldRow::ItemSection1; row <= PropertyGrid::LastFieldRow; ++row)
        grid.setField(row, QString());
    for (int row = PropertyGrid::FirstSlotRow; row < PropertyGrid::RowCount; ++row)
        for (int column = 0; column < PropertyGrid::ColumnCount; ++column)
            grid.setCell(column, row, QString());
}

void applyKindLayout(PropertyGrid &grid, ItemKind kind)
{
    // Neither layout writes the ItemType value, so this code stays until a load puts the item's
    // own text over it.
    grid.setField(FieldRow::ItemType, itemTypeCode(kind));
    if (kind == ItemKind::Step)
        applyStepLayout(grid);
    else
        applyGroupLayout(grid);
}

void applyInfStepTemplate(PropertyGrid &grid, bool pellMode)
{
    // The whole text is compared, so "12" does not count as a group here. A group keeps its cells,
    // and the dirty marker is not set.
    if (grid.field(FieldRow::ItemType) == itemTypeCode(ItemKind::Group))
        return;
    // Static texts: every converted key line lays this template out again.
    struct Field { int row; QString text; };
    // ItemCommand is absent because it depends on pellMode and is set after the loop. FieldNumber
    // is not set at all and keeps its value.
    static const Field fields[] = {
        {FieldRow::Text, QString()}, {FieldRow::Description, QStringLiteral("read int")},
        {FieldRow::ItemType, QStringLiteral("2")}, {FieldRow::Skip, QStringLiteral("1")},
        {FieldRow::ItemSection1, QStringLiteral("DLL")}, {FieldRow::ItemSection2, QStringLiteral("EXECUTE")},
        {FieldRow::FailAction, QString()}, {FieldRow::FieldName, QString()},
        {FieldRow::ErrorCode, QStringLiteral("err_inf")}, {FieldRow::RetryTimes, QStringLiteral("0")},
        {FieldRow::RetryDelay, QStringLiteral("0")}, {FieldRow::Process, QString()}, {FieldRow::FieldType, QString()},
    };
    struct Slot { QString description; QString content; };
    // Read by slot - 1, so the entries must stay in slot order, one for each slot.
    static const Slot slotCells[] = {
        {QStringLiteral("Min"), QString()},
        {QStringLiteral("Max"), QString()},
        {QStringLiteral("P3 Command"), QStringLiteral("11:ReadInteger")},
        {QStringLiteral("P4 FileName"), QStringLiteral("['&var:file_name']")},
        {QStringLiteral("P5 Section Name"), QStringLiteral("Section?")},
        {QStringLiteral("P6 Item"), QStringLiteral("Ind?")},
        {QStringLiteral("P7 value"), QString()},
        {QStringLiteral("P8 default_V"), QStringLiteral("-1")},
        {QStringLiteral("P9 StrProc"), QString()},
    };
    for (const Field &f : fields)
        grid.setField(f.row, f.text);
    grid.setField(FieldRow::ItemCommand, pellMode ? QStringLiteral("KRX_INF.dll") : QStringLiteral("VOXA_INF.dll"));
    for (int slot = 1; slot <= PropertyGrid::SlotCount; ++slot) {
        grid.setSlotDescription(slot, slotCells[slot - 1].description);
        grid.setSlotContent(slot, slotCells[slot - 1].content);
    }
    grid.setDirty();
}

void clearValueCells(PropertyGrid &grid)
{
    // Labels stay, because an item that names no known kind is still matched against the labels
    // already in the grid.
    for (int row = FieldRow::Text; row <= PropertyGrid::LastFieldRow; ++row)
        grid.setField(row, QString());
    for (int slot = 1; slot <= PropertyGrid::SlotCount; ++slot) {
        grid.setSlotDescription(slot, QString());
        grid.setSlotContent(slot, QString());
    }
}

} // namespace GridLayouts

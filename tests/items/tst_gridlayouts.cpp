/*
 * Checks which cells of a PropertyGrid the layout functions write, clear or leave alone. The grid
 * is the state the calls share: a step or group layout goes over whatever an earlier call left,
 * and the test then reads cells, fields and slots. Two further tests cover applyInfStepTemplate:
 * the item type that stops it, and the command that its flag selects.
 */
#include "items/GridLayouts.h"
#include "items/PropertyGrid.h"

#include <QtTest>

class TestGridLayouts : public QObject
{
    Q_OBJECT
private slots:
    void stepLayoutWritesLabelsAndMinMax();
    void groupLayoutKeepsFourFieldsAndRow16();
    void stepLayoutAfterGroupRestoresLabels();
    void infTemplateGuard_data();
    void infTemplateGuard();
    void infTemplateStationLibrary();
};

void TestGridLayouts::stepLayoutWritesLabelsAndMinMax()
{
    PropertyGrid grid;
    grid.setField(FieldRow::ItemSection1, "kept");
    GridLayouts::applyStepLayout(grid);
    QCOMPARE(grid.cell(0, 1), "Text");
    QCOMPARE(grid.cell(0, 15), "FieldType");
    QCOMPARE(grid.cell(0, 16), "-Parameter-");
    QCOMPARE(grid.cell(1, 16), "Description");
    QCOMPARE(grid.cell(2, 16), "Content");
    // Slot n has its label in row 16 + n: i1 in row 17, i9 in row 25. Cells are addressed column
    // first.
    QCOMPARE(grid.cell(0, 17), "i1");
    QCOMPARE(grid.cell(0, 25), "i9");
    QCOMPARE(grid.slotDescription(1), "Min");
    QCOMPARE(grid.slotDescription(2), "Max");
    QCOMPARE(grid.field(FieldRow::ItemSection1), "kept");
    // Neither setField nor the step layout may mark the grid as changed.
    QVERIFY(!grid.isDirty());
}

void TestGridLayouts::groupLayoutKeepsFourFieldsAndRow16()
{
    PropertyGrid grid;
    GridLayouts::applyInfStepTemplate(grid, false);
    // Fills the labels of rows 17 to 25 first, so that the empty cells checked below show clearing
    // and not a grid that was never filled.
    GridLayouts::applyStepLayout(grid);
    grid.setField(FieldRow::Text, "name");
    GridLayouts::applyGroupLayout(grid);
    QCOMPARE(grid.cell(0, 4), "Skip");
    QCOMPARE(grid.field(FieldRow::Skip), "1");
    QCOMPARE(grid.field(FieldRow::Text), "name");
    for (int row = 5; row <= 15; ++row) {
        QVERIFY(grid.cell(0, row).isEmpty());
        QVERIFY(grid.cell(1, row).isEmpty());
    }
    for (int row = 17; row <= 25; ++row)
        for (int column = 0; column < 3; ++column)
            QVERIFY(grid.cell(column, row).isEmpty());
    QCOMPARE(grid.cell(0, 16), "-Parameter-");
    QCOMPARE(grid.cell(2, 16), "Content");
}

void TestGridLayouts::stepLayoutAfterGroupRestoresLabels()
{
    PropertyGrid grid;
    GridLayouts::applyGroupLayout(grid);
    GridLayouts::applyStepLayout(grid);
    QCOMPARE(grid.cell(0, 5), "ItemSection1");
    QVERIFY(grid.field(FieldRow::ItemSection1).isEmpty());
}

void TestGridLayouts::infTemplateGuard_data()
{
    QTest::addColumn<QString>("itemType");
    QTest::addColumn<bool>("applies");
    // Just the exact text "1" stops the template. The type is compared as text, not as a number,
    // so "1 " and "01" let it through.
    QTest::newRow("group") << "1" << false;
    QTest::newRow("trailing blank") << "1 " << true;
    QTest::newRow("leading zero") << "01" << true;
    QTest::newRow("empty") << "" << true;
}

void TestGridLayouts::infTemplateGuard()
{
    QFETCH(QString, itemType);
    QFETCH(bool, applies);
    PropertyGrid grid;
    grid.setField(FieldRow::ItemType, itemType);
    GridLayouts::applyInfStepTemplate(grid, false);
    QCOMPARE(grid.isDirty(), applies);
    QCOMPARE(grid.field(FieldRow::Description), applies ? QString("read int") : QString());
    if (applies) {
        QCOMPARE(grid.slotContent(4), "['&var:file_name']");
        QCOMPARE(grid.slotContent(8), "-1");
        QCOMPARE(grid.slotDescription(9), "P9 StrProc");
    }
}

void TestGridLayouts::infTemplateStationLibrary()
{
    PropertyGrid grid;
    GridLayouts::applyInfStepTemplate(grid, true);
    QCOMPARE(grid.field(FieldRow::ItemCommand), "KRX_INF.dll");
    // The second call must replace the command that the first one wrote, although the template has
    // already filled this grid.
    GridLayouts::applyInfStepTemplate(grid, false);
    QCOMPARE(grid.field(FieldRow::ItemCommand), "VOXA_INF.dll");
}

QTEST_APPLESS_MAIN(TestGridLayouts)
#include "tst_gridlayouts.moc"

#include "inf/InfScanState.h"
#include "inf/InfStepBuilder.h"

#include "FakeInfTree.h"
#include "TestRunner.h"

#include <QtTest>

namespace {

void addGroupNamed(FakeInfTree &tree, const QString &name)
{
    tree.grid().setField(FieldRow::Text, name);
    tree.addGroup();
    tree.writeGridToNode();
    tree.log.clear();
}

} // namespace

class TestInfStepBuilder : public QObject
{
    Q_OBJECT
private slots:
    void lineWithoutEqualsChangesNothing();
    void firstStepIsChildThenSiblings();
    void stationModeAndSeparatorComeFromTheWindow();
};

void TestInfStepBuilder::lineWithoutEqualsChangesNothing()
{
    FakeInfTree tree;
    addGroupNamed(tree, QStringLiteral("g"));
    const PropertyGrid before = tree.grid();
    InfScanState state{QStringLiteral("g"), true};
    BuildReadStep(tree, state.SectionName, QStringLiteral("; a comment"), state);
    BuildWriteStep(tree, state.SectionName, QStringLiteral("[g]"), state);
    QVERIFY(tree.log.isEmpty());
    QVERIFY(state.NextStepAsChild);
    QCOMPARE(tree.nodeCount(), 1);
    for (int row = 0; row < PropertyGrid::RowCount; ++row)
        for (int column = 0; column < PropertyGrid::ColumnCount; ++column)
            QCOMPARE(tree.grid().cell(column, row), before.cell(column, row));
}

void TestInfStepBuilder::firstStepIsChildThenSiblings()
{
    FakeInfTree tree;
    addGroupNamed(tree, QStringLiteral("g"));
    InfScanState state{QStringLiteral("g"), true};

    BuildReadStep(tree, state.SectionName, QStringLiteral("a=1"), state);
    QCOMPARE(tree.log, (QStringList{"addChildNode", "stepLayout", "template", "write "}));
    QVERIFY(!state.NextStepAsChild);
    QVERIFY(!tree.grid().isDirty());

    tree.log.clear();
    BuildWriteStep(tree, state.SectionName, QStringLiteral("b=x"), state);
    QCOMPARE(tree.log, (QStringList{"addNode", "stepLayout", "template", "write "}));

    QCOMPARE(tree.rows(), (QStringList{"g | group |  | ", "g:a | step | g | 11:ReadInteger",
                                       "g:b | step | g | 03:WriteString"}));
    QCOMPARE(tree.node(1).item.field(FieldRow::FieldName), "g_a");
    QCOMPARE(tree.node(2).item.slotContent(7), "x");
}

void TestInfStepBuilder::stationModeAndSeparatorComeFromTheWindow()
{
    FakeInfTree tree;
    tree.pellMode = true;
    tree.separator = u',';
    addGroupNamed(tree, QStringLiteral("g"));
    InfScanState state{QStringLiteral("g"), true};
    BuildReadStep(tree, state.SectionName, QStringLiteral("v=1,5"), state);
    QCOMPARE(tree.node(1).item.field(FieldRow::ItemCommand), "KRX_INF.dll");
    QCOMPARE(tree.node(1).item.slotContent(3), "12:ReadFloat");
}

VELBROOK_TEST_CLASS(TestInfStepBuilder)
#include "tst_infstepbuilder.moc"

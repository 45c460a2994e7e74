/*
 * Checks the two step builders, BuildReadStep and BuildWriteStep, which turn one key line into one
 * step node below the current group. Some tests pass an InfCallLog to see the order of calls,
 * others a ConvertedDocument to see the resulting tree and grid. A group must exist first, and the
 * InfScanState handed from call to call tells a builder whether its node becomes a child of the
 * group or a sibling of the last step.
 */
#include "inf/InfScanState.h"
#include "inf/InfStepBuilder.h"

#include "ConvertedDocument.h"
#include "InfCallLog.h"

#include <QtTest>

namespace {

// Neither call takes the name, so it has to be in the grid's Text cell before the group is added
// and written.
void addGroupNamed(InfScanTarget &target, const QString &name)
{
    target.grid().setField(FieldRow::Text, name);
    target.addGroup();
    target.writeGridToNode();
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
    ConvertedDocument converted;
    ScriptDocument &document = converted.document;
    // Declared after the document, so it is destroyed first, while the history it was given still
    // exists.
    TreeHistory::Command command(document.tree().history());
    addGroupNamed(document, QStringLiteral("g"));
    // A copy, not a reference; otherwise the loop below would compare the grid with itself.
    const PropertyGrid before = document.grid();
    InfScanState state{QStringLiteral("g"), true};
    BuildReadStep(document, state.SectionName, QStringLiteral("; a comment"), state);
    BuildWriteStep(document, state.SectionName, QStringLiteral("[g]"), state);
    QVERIFY(state.NextStepAsChild);
    // Only the group is there: a comment and a header hold no "=", so neither builder adds a node,
    // and the flag stays set for the first real step.
    QCOMPARE(document.tree().count(), 1);
    for (int row = 0; row < PropertyGrid::RowCount; ++row)
        for (int column = 0; column < PropertyGrid::ColumnCount; ++column)
            QCOMPARE(document.grid().cell(column, row), before.cell(column, row));
}

void TestInfStepBuilder::firstStepIsChildThenSiblings()
{
    InfCallLog calls;
    InfScanState callState{QStringLiteral("g"), true};
    BuildReadStep(calls, callState.SectionName, QStringLiteral("a=1"), callState);
    // The node is added before the grid gets layout and template, and the write comes last, so the
    // cells go to the new node.
    QCOMPARE(calls.log, (QStringList{"addChildNode", "stepLayout", "template", "write "}));
    QVERIFY(!callState.NextStepAsChild);
    calls.log.clear();
    BuildWriteStep(calls, callState.SectionName, QStringLiteral("b=x"), callState);
    // The read step cleared the flag and the write step obeys it, since both builders share the
    // state.
    QCOMPARE(calls.log, (QStringList{"addNode", "stepLayout", "template", "write "}));

    ConvertedDocument converted;
    TreeHistory::Command command(converted.document.tree().history());
    addGroupNamed(converted.document, QStringLiteral("g"));
    InfScanState state{QStringLiteral("g"), true};
    BuildReadStep(converted.document, state.SectionName, QStringLiteral("a=1"), state);
    QVERIFY(!converted.document.grid().isDirty());
    BuildWriteStep(converted.document, state.SectionName, QStringLiteral("b=x"), state);
    // Both steps name g as parent, so the second one stands beside the first and not below it.
    QCOMPARE(converted.rows(), (QStringList{"g | group |  | ", "g:a | step | g | 11:ReadInteger",
                                            "g:b | step | g | 03:WriteString"}));
    QCOMPARE(converted.item(1).field(FieldRow::FieldName), "g_a");
    QCOMPARE(converted.item(2).slotContent(7), "x");
}

void TestInfStepBuilder::stationModeAndSeparatorComeFromTheWindow()
{
    ConvertedDocument converted(u',');
    converted.document.setPellMode(true);
    TreeHistory::Command command(converted.document.tree().history());
    addGroupNamed(converted.document, QStringLiteral("g"));
    InfScanState state{QStringLiteral("g"), true};
    // With the comma as separator "1,5" is a number with decimals, hence ReadFloat.
    BuildReadStep(converted.document, state.SectionName, QStringLiteral("v=1,5"), state);
    QCOMPARE(converted.item(1).field(FieldRow::ItemCommand), "KRX_INF.dll");
    QCOMPARE(converted.item(1).slotContent(3), "12:ReadFloat");
}

QTEST_MAIN(TestInfStepBuilder)
#include "tst_infstepbuilder.moc"

// A conversion, paste or copy cancelled part way, on the script document
// alone: the host cancels at the report the test chooses, and nothing of the
// command stays.
#include "ConvertedDocument.h"
#include "GridCells.h"
#include "ItemTexts.h"
#include "TreeState.h"
#include "TreeWalk.h"
#include "base/Progress.h"
#include "inf/CrLfPaneText.h"
#include "inf/InfStepBuilder.h"

#include <QtTest>

namespace {

using namespace ItemTexts;

// Cancels at the chosen report, counting from 1.
struct CancellingDocument : ConvertedDocument
{
    qint64 cancelAt = 0;
    qint64 reports = 0;

    void advance(qint64, qint64) override
    {
        if (++reports == cancelAt)
            throw CommandCancelled();
    }
};

enum class Command { Convert, Paste, Copy };

const QString FirstText = QStringLiteral("[one]\na=1\nb=2\n[two]\nc=3\n");
const QString SecondText = QStringLiteral("[three]\nd=4\n");

} // namespace

Q_DECLARE_METATYPE(Command)

class TestDocumentCancel : public QObject
{
    Q_OBJECT
private slots:
    void cancelLeavesNoTrace_data();
    void cancelLeavesNoTrace();
};

void TestDocumentCancel::cancelLeavesNoTrace_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<int>("cancelAt");

    QTest::newRow("conversion, first line") << Command::Convert << 1;
    QTest::newRow("conversion, a later section") << Command::Convert << 5;
    QTest::newRow("paste, first item") << Command::Paste << 1;
    QTest::newRow("paste, inside a nested group") << Command::Paste << 4;
    QTest::newRow("paste, after an outdent") << Command::Paste << 6;
    QTest::newRow("copy, first node") << Command::Copy << 1;
    QTest::newRow("copy, last node") << Command::Copy << 2;
}

void TestDocumentCancel::cancelLeavesNoTrace()
{
    QFETCH(Command, command);
    QFETCH(int, cancelAt);

    CancellingDocument editing;
    ScriptDocument &document = editing.document;
    ScriptTree &tree = document.tree();
    editing.convert(FirstText);
    const QStringList firstRows = editing.rows();
    editing.convert(SecondText);
    const QStringList bothRows = editing.rows();
    QVERIFY(document.undo());
    {
        // The group "one", with an edit typed but not yet stored.
        TreeHistory::Command click(tree.history());
        document.editor().selectOnly(TreeWalk::find(tree, "one"));
    }
    document.grid().setField(FieldRow::Description, QStringLiteral("typed"));
    document.grid().setDirty();
    document.setPasteDepth(1);

    const TreeState before = TreeState::of(tree);
    const QStringList cellsBefore = gridCells(document.grid());
    const int undoCount = tree.history().undoCount();
    const int redoCount = tree.history().redoCount();

    editing.reports = 0;
    editing.cancelAt = cancelAt;
    {
        TreeHistory::Command run(tree.history());
        switch (command) {
        case Command::Convert: {
            const CrLfPaneText pane = toCrLfPaneText(QStringLiteral("[new]\nx=1\ny=2\n[newer]\nz=3\nw=4\n"), 0, 0);
            document.convertInf(pane.text, pane.selectionStart, pane.selectionLength, BuildReadStep);
            break;
        }
        case Command::Paste:
            document.paste(group("P", subItem({step("S1"), group("G", subItem({step("G1"), step("G2")})), step("S2")})));
            break;
        case Command::Copy:
            QCOMPARE(document.copySelected(), std::nullopt);
            break;
        }
    }
    QCOMPARE(editing.reports, qint64(cancelAt));
    QCOMPARE(TreeState::of(tree).differenceFrom(before), QString());
    QCOMPARE(gridCells(document.grid()), cellsBefore);
    QCOMPARE(document.pasteDepth(), qint8(1));
    QCOMPARE(tree.history().undoCount(), undoCount);
    QCOMPARE(tree.history().redoCount(), redoCount);

    // The steps around the cancelled command still replay.
    document.grid().clearDirty();
    QVERIFY(document.redo());
    QCOMPARE(editing.rows(), bothRows);
    QVERIFY(document.undo());
    QCOMPARE(editing.rows(), firstRows);
}

QTEST_GUILESS_MAIN(TestDocumentCancel)
#include "tst_documentcancel.moc"

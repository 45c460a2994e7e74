// The check of converted steps against an INF text, and its mend, on the
// script document alone.
#include "ConvertedDocument.h"
#include "document/TreeCheck.h"
#include "inf/CrLfPaneText.h"
#include "inf/InfKeyLines.h"
#include "items/GridCodec.h"
#include "items/PropertyGrid.h"
#include "tree/ScriptEditor.h"
#include "tree/ScriptTree.h"

#include <QtTest>

namespace {

// Converts an INF text into steps, checks them against the same or a changed text, and compares
// the problems found and their summary. Each data row of check() may alter steps between
// conversion and check, as an engineer would in the grid, and the check must leave the document
// untouched. mend() goes on from the check's rows: it hands their nodes to the mend, checks again
// and undoes. Both tests get their rows through checkAll(), and edit() and itemOf() reach single
// cells by loading a node's stored item into a grid of their own.
const QString Sample = QStringLiteral("[section 1]\nitem_1= 111\nitem_2= 222.456\nitem_3= this is a string\n"
                                      "group_cnt=3\n\n[section 2]\nitem_21= 111.123\nitem_22= 222\n");

// mend() needs the InfCheck itself, while checkAll() leaves building it to TreeCheck. Both pass
// the whole text through toCrLfPaneText first, so they work from the same keys.
InfCheck checkOf(const QString &paneText, QChar decimalSeparator)
{
    const CrLfPaneText pane = toCrLfPaneText(paneText, 0, paneText.size());
    return InfCheck(ReadInfKeys(pane.text), decimalSeparator);
}

// Captions can repeat, as a:k does when a key comes twice; the first in tree order is returned,
// and null if there is none.
TreeNode *nodeCaptioned(const ScriptTree &tree, const QString &caption)
{
    for (int index = 0; index < tree.count(); ++index) {
        if (tree.nodeAt(index)->caption == caption)
            return tree.nodeAt(index);
    }
    return nullptr;
}

// Rows as "severity | caption | message".
QStringList shown(const std::vector<CheckRow> &rows)
{
    // Indexed by the severity's number, so the order here has to match the enumerators of
    // CheckRow's severity.
    static const char *const Severities[] = {"error", "warning", "note"};
    QStringList lines;
    // A key without a step has no caption, which is why such rows read "note |  | ..." in the
    // expected lists.
    for (const CheckRow &row : rows)
        lines << QStringLiteral("%1 | %2 | %3").arg(QLatin1String(Severities[int(row.severity)]), row.caption, row.message);
    return lines;
}

// A cell of a node's item as the engineer might change it in the grid:
// "caption|row|value" for a field, "caption|iN|value" for a slot's content.
void edit(ScriptEditor &editor, const QString &change)
{
    // Splits at each bar, so neither the caption nor the new value may contain one.
    const QStringList parts = change.split(u'|');
    TreeNode *node = nodeCaptioned(editor.tree(), parts[0]);
    // Leaves only edit() on failure; the calling test carries on with the step unchanged.
    QVERIFY(node);
    PropertyGrid grid;
    QVERIFY(GridCodec::loadLaidOut(grid, node->payload.XML_insdie.toString()));
    // The prefix tells apart two cells with the same number: "i3" is the content of slot 3, "3" is
    // field row 3. For "section 1:item_1|i6|item_2", slot 6 becomes item_2.
    if (parts[1].startsWith(u'i'))
        grid.setSlotContent(parts[1].mid(1).toInt(), parts[2]);
    else
        grid.setField(parts[1].toInt(), parts[2]);
    // Both callers hold a TreeHistory::Command open around this write, so that it belongs to an
    // undo step.
    editor.writeGridInto(node, grid);
}

// The caption must belong to a node in the tree, as the node found is used directly.
PropertyGrid itemOf(const ScriptTree &tree, const QString &caption)
{
    PropertyGrid grid;
    GridCodec::loadLaidOut(grid, nodeCaptioned(tree, caption)->payload.XML_insdie.toString());
    return grid;
}

// The summary needs the step count besides the rows, because a check without problems has no rows
// to count.
struct Checked
{
    std::vector<CheckRow> rows;
    qsizetype steps;
};

Checked checkAll(ConvertedDocument &converted, const QString &text, QChar decimalSeparator)
{
    const CrLfPaneText pane = toCrLfPaneText(text, 0, text.size());
    std::vector<CheckRow> rows;
    // Fills rows as it goes through the tree; the returned object is needed only for its count of
    // steps.
    const TreeCheck check = TreeCheck::ofTree(pane.text, decimalSeparator, converted.document.editor(), rows);
    return {std::move(rows), check.stepCount()};
}

} // namespace

class tst_InfCheck : public QObject
{
    Q_OBJECT

private slots:
    // The text is converted under "separator" and checked under "checkedUnder", with the edits
    // made in between. Expected rows follow the order of the steps, and keys without a step come
    // last.
    void check_data()
    {
        QTest::addColumn<QString>("converted");
        QTest::addColumn<bool>("write");
        QTest::addColumn<bool>("krx");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QChar>("checkedUnder");
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("summary");

        const QChar dot = u'.';
        // Sample has four keys in section 1, group_cnt among them, and two in section 2, which
        // makes the six steps.
        QTest::newRow("the text converted") << Sample << false << false << dot << dot << QStringList() << Sample
                                            << QStringList() << "No problems in 6 steps";
        QTest::newRow("krx write steps") << Sample << true << true << dot << dot << QStringList() << Sample << QStringList()
                                         << "No problems in 6 steps";
        // Three keys are gone, which gives the errors. The warnings are a section in other letter
        // case and a number turned into text. The notes are 222 becoming 223, still an integer,
        // and new_key in two sections, counted once for each.
        QTest::newRow("every kind of problem")
            << Sample << true << false << dot << dot << QStringList()
            << "[Section 1]\nitem_1= 111\n[section 2]\nitem_21= text now\nitem_22= 223\nnew_key=1\n"
                   "[delta]\nnew_key=2\n"
            << QStringList{"warning | section 1:item_1 | found only as [Section 1] item_1, in other letter case",
                           "error | section 1:item_2 | [section 1] has no key item_2",
                           "error | section 1:item_3 | [section 1] has no key item_3",
                           "error | section 1:group_cnt | [section 1] has no key group_cnt",
                           "warning | section 2:item_21 | writes a floating-point number, but the value is now text",
                           "note | section 2:item_22 | writes 222, the text now holds 223",
                           "note |  | [section 2] new_key has no step", "note |  | [delta] new_key has no step"}
            << "3 errors, 2 warnings, 3 notes in 6 steps";
        // Error 2 comes before a case warning; the steps' read of a key in
        // other letter case names the key, which then needs no step.
        QTest::newRow("a key in other case, and one gone")
            << Sample << false << false << dot << dot << QStringList() << "[section 1]\nITEM_1= 111\nitem_2= 222.456\n"
            << QStringList{"warning | section 1:item_1 | found only as [section 1] ITEM_1, in other letter case",
                           "error | section 1:item_3 | [section 1] has no key item_3",
                           "error | section 1:group_cnt | [section 1] has no key group_cnt",
                           "error | section 2:item_21 | the INF text has no section [section 2]",
                           "error | section 2:item_22 | the INF text has no section [section 2]"}
            << "4 errors, 1 warning in 6 steps";
        // The first line of a key counts, also where the section comes again.
        QTest::newRow("repeated sections and keys")
            << "[a]\nk=1\nk=text\n[b]\nj=1\n[a]\nk=2.5\n" << false << false << dot << dot << QStringList()
            << "[a]\nk=1\nk=text\n[b]\nj=1\n[a]\nk=2.5\n"
            << QStringList{"warning | a:k | reads text, but the value is now an integer",
                           "warning | a:k | reads a floating-point number, but the value is now an integer"}
            << "2 warnings in 4 steps";
        // Under a comma 1,5 is a number and 2.5 is text. Conversion and check agree on that, so
        // nothing is reported.
        QTest::newRow("decimal comma") << "[m]\nv=1,5\nw=2.5\n" << false << false << QChar(u',') << QChar(u',') << QStringList()
                                       << "[m]\nv=1,5\nw=2.5\n" << QStringList() << "No problems in 2 steps";
        // Under a full stop v=1,5 became a text read and w=2.5 a floating-point read. The check
        // under a comma sees both the other way round, so each step gets a warning although the
        // text did not change.
        QTest::newRow("decimal comma, converted under a full stop")
            << "[m]\nv=1,5\nw=2.5\n" << false << false << dot << QChar(u',') << QStringList() << "[m]\nv=1,5\nw=2.5\n"
            << QStringList{"warning | m:v | reads text, but the value is now a floating-point number",
                           "warning | m:w | reads a floating-point number, but the value is now text"}
            << "2 warnings in 2 steps";
        // An edited key is looked up as edited; a step that no longer calls
        // the library, or whose sub-command is not one of the six, is none.
        QTest::newRow("slots the engineer edited")
            << Sample << false << false << dot << dot
            << QStringList{"section 1:item_1|i6|item_2", "section 1:item_2|7|OTHER.dll",
                           "section 1:item_3|i3|13:ReadStrings", "section 2:item_21|i5|section 1",
                           "section 2:item_22|3|3"}
            << Sample
            << QStringList{"warning | section 1:item_1 | reads an integer, but the value is now a floating-point number",
                           "error | section 2:item_21 | [section 1] has no key item_21",
                           "note |  | [section 1] item_1 has no step", "note |  | [section 1] item_3 has no step",
                           "note |  | [section 2] item_21 has no step", "note |  | [section 2] item_22 has no step"}
            << "1 error, 1 warning, 4 notes in 3 steps";
    }

    void check()
    {
        QFETCH(QString, converted);
        QFETCH(bool, write);
        QFETCH(bool, krx);
        QFETCH(QChar, separator);
        QFETCH(QChar, checkedUnder);
        QFETCH(QStringList, edits);
        QFETCH(QString, text);

        ConvertedDocument document(separator);
        // Set before the conversion, so that the steps are made in this mode.
        document.document.setPellMode(krx);
        document.convert(converted, 0, 0, write ? InfStepKind::Write : InfStepKind::Read);
        {
            // In the row with edited slots, item_1's step now reads item_2, whose 222.456 is no
            // integer. That also covers item_2, whose own step went to another library, so item_2
            // gets no note. Three of the six steps drop out, which leaves three in the summary.
            TreeHistory::Command command(document.document.tree().history());
            for (const QString &change : edits)
                edit(document.document.editor(), change);
        }
        const QStringList before = document.rows();
        // Taken after the edits. It also catches a check that writes to the tree and then restores
        // the same rows, which comparing the rows alone would miss.
        const std::uint64_t revision = document.document.tree().revision();

        const Checked checked = checkAll(document, text, checkedUnder);
        QFETCH(QStringList, rows);
        QFETCH(QString, summary);
        QCOMPARE(shown(checked.rows), rows);
        QCOMPARE(summaryOf(checked.rows, checked.steps), summary);
        // The check changes nothing.
        QCOMPARE(document.rows(), before);
        QCOMPARE(document.document.tree().revision(), revision);
    }

    // The mend rewrites the cells that follow from the value and nothing
    // else, and leaves what it cannot mend alone.
    void mend()
    {
        ConvertedDocument document;
        // Makes three read steps: r an integer, t a text, gone an integer. The next call adds a
        // write step for w to the same document.
        document.convert("[s]\nr=111\nt=abc\ngone=1\n");
        document.convert("[s]\nw=111\n", 0, 0, InfStepKind::Write);
        {
            TreeHistory::Command command(document.document.tree().history());
            // A cell that does not follow from the value; the mend has to leave it as the engineer
            // set it.
            edit(document.document.editor(), "s:r|11|err_mine");
        }
        // Each step gets one problem: r turns from integer to text, t from text to 2.5, gone is
        // missing, and w holds 112 instead of 111.
        const QString text = QStringLiteral("[s]\nr=a \"b\"\nt=2.5\nw=112\n");
        const Checked checked = checkAll(document, text, u'.');
        // The cast is needed because QCOMPARE wants both sides to have the same type.
        QCOMPARE(checked.rows.size(), size_t(4));

        std::vector<TreeNode *> nodes;
        // The node of the missing key is handed over too, to show that the mend passes over what
        // the text cannot answer.
        for (const CheckRow &row : checked.rows)
            nodes.push_back(row.node);
        ScriptTree &tree = document.document.tree();
        const QStringList before = document.rows();
        {
            // One command around the whole mend, so the single undo below takes back all the
            // mended steps together.
            TreeHistory::Command command(tree.history());
            TreeCheck::mend(document.document.editor(), checkOf(text, u'.'), nodesInTree(tree, nodes));
        }

        // A fresh check of the same text shows that the three mended steps now agree with it and
        // that gone is still an error.
        QCOMPARE(shown(checkAll(document, text, u'.').rows), QStringList{"error | s:gone | [s] has no key gone"});
        const PropertyGrid r = itemOf(tree, "s:r");
        QCOMPARE(r.slotContent(3), "13:ReadString");
        // The value a "b" goes between [" and "] with its own quotes left as they are, neither
        // doubled nor escaped.
        QCOMPARE(r.slotContent(1), "[\"a \"b\"\"]");
        QCOMPARE(r.field(11), "err_mine");
        const PropertyGrid t = itemOf(tree, "s:t");
        QCOMPARE(t.slotContent(3), "12:ReadFloat");
        // A floating-point read has no bracketed text in slot 1, so the change from text must
        // leave the slot empty.
        QCOMPARE(t.slotContent(1), "");
        const PropertyGrid w = itemOf(tree, "s:w");
        // 112 is still an integer, so the sub-command stays and only the value in slot 7 changes.
        QCOMPARE(w.slotContent(3), "01:WriteInteger");
        QCOMPARE(w.slotContent(7), "112");

        QVERIFY(document.document.undo());
        QCOMPARE(document.rows(), before);
        // r was an integer read before the mend, so the undo has to empty slot 1 again.
        QCOMPARE(itemOf(tree, "s:r").slotContent(1), "");
    }
};

// Runs on a QCoreApplication, without a GUI, so nothing in these tests may need a window.
QTEST_GUILESS_MAIN(tst_InfCheck)
#include "tst_infcheck.moc"

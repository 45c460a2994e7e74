// The clipboard through the window: copy and paste with the real keys, the
// text panes' own clipboard, and the error box of a failed paste.
#include "ItemTexts.h"
#include "ModalAnswer.h"
#include "TreeWalk.h"
#include "app/gui/Unit_velbrook.h"
#include "items/GridLayouts.h"
#include "items/PropertyGrid.h"
#include "tree/ScriptEditor.h"
#include "tree/ScriptTree.h"
#include "tree/gui/ScriptTreeModel.h"
#include "tree/gui/ScriptTreeView.h"

#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTableView>
#include <QtTest>

namespace {

using namespace ItemTexts;

// The tree as captions, children in parentheses: "P(X,G(S1)),Q".
QString shapeOf(const ScriptTree &tree)
{
    return TreeWalk::outline(tree, QStringLiteral(","));
}

// The main window, shown and active, so focus and shortcuts are real.
struct Window
{
    TForm_Velbrook form;
    // The clipboard belongs to the application, not to this window, so its text outlives a test.
    // Each test therefore sets it, or copies into it, before reading it.
    QClipboard *clipboard = QApplication::clipboard();

    bool show()
    {
        form.show();
        form.activateWindow();
        // False when the window does not become active in time. Callers stop there, because a
        // control in an inactive window cannot take the focus that press() asks for.
        return QTest::qWaitForWindowActive(&form);
    }

    // Ctrl+key pressed in the given control; false when it could not take the focus.
    [[nodiscard]] bool press(QWidget *focus, Qt::Key key)
    {
        focus->setFocus();
        // QTest sends the key to the given control whether or not it has the focus. Without this
        // check a test could pass through a path that no user can reach.
        if (!focus->hasFocus())
            return false;
        QTest::keyClick(focus, key, Qt::ControlModifier);
        return true;
    }

    // A step added the way the INF conversion adds one, then written.
    void addStep(bool asChild, const QString &description, const QString &value)
    {
        form.runHandler([&] {
            ScriptEditor &editor = form.editor();
            // A child goes under the selected node, anything else beside it. The new step is then
            // selected, so after a group the first step is added with true and the next ones with
            // false: "SectionA(read A,read B)".
            if (asChild)
                editor.addChildNode();
            else
                editor.addNode();
            // The template goes in before the two fields below, so that the description and value
            // given here are what the grid holds when it is written.
            GridLayouts::applyInfStepTemplate(form.grid(), false);
            form.grid().setField(FieldRow::Description, description);
            form.grid().setSlotContent(7, value);
            // Edits stay in the grid until they are written. Without this call the node's item
            // would lack the description and the value.
            editor.writeGridToNode();
        });
    }

    // Selected as a click selects, committing what the grid holds.
    void select(TreeNode *node)
    {
        form.runHandler([&] { form.editor().selectOnly(node); });
    }

    // Adds a group beside the selected node and leaves it selected. The name is put into the grid
    // before the group exists, the other way round from addStep(), and is written to the group at
    // the end.
    void addGroup(const QString &name)
    {
        form.runHandler([&] {
            form.grid().setField(FieldRow::Text, name);
            form.editor().addGroup();
            form.editor().writeGridToNode();
        });
    }
};

// The node's item and those of its whole subtree, top to bottom.
QStringList itemsOf(const ScriptTree &tree, const TreeNode *top)
{
    QStringList items;
    // A subtree is one unbroken run in this order, so the walk ends at the first node outside it,
    // or at null after the tree's last node. A null top gives an empty list.
    for (const TreeNode *node = top; node && node->isInSubtreeOf(top); node = tree.next(node))
        items << node->payload.XML_insdie.toString();
    return items;
}

} // namespace

// Each test, and each data row of a test, builds its own Window and so starts with an empty tree.
// Nothing but the clipboard is carried from one to the next.
class TestClipboard : public QObject
{
    Q_OBJECT
private slots:
    void copiedGroupPastesElsewhereUnchanged();
    void nestedPasteThroughTheWindow();
    void copyStepLeavesPendingEditsAndSelection();
    void gridCellEditorIgnoresCopyAndPaste();
    void textPaneCopy_data();
    void textPaneCopy();
    void textPanePasteAppendsLines_data();
    void textPanePasteAppendsLines();
    void treePasteWithoutText_data();
    void treePasteWithoutText();
    void treePasteErrorsShowErrorBox_data();
    void treePasteErrorsShowErrorBox();
};

// Copies a group with a nested group and pastes it into another group. The pasted items must equal
// the originals exactly, although the text on the clipboard is not written the way the items are
// stored.
void TestClipboard::copiedGroupPastesElsewhereUnchanged()
{
    Window window;
    QVERIFY(window.show());
    ScriptTree &tree = window.form.tree();
    window.addGroup("Panel");
    window.addStep(true, "X", "1");
    // Adding X left it selected. With Panel selected instead, SectionA becomes a second top-level
    // group rather than a neighbour of X.
    window.select(TreeWalk::find(tree, "Panel"));
    window.addGroup("SectionA");
    window.addStep(true, "read A", "Tom & Jerry");
    window.addStep(false, "read B", "plain");
    window.addStep(false, "read C", "");
    window.addGroup("Inner");
    window.addStep(true, "read D", "d");
    window.addStep(false, "read E", "e");
    TreeNode *section = TreeWalk::find(tree, "SectionA");
    const QStringList originals = itemsOf(tree, section);

    window.select(section);
    QVERIFY(window.press(window.form.TreeView1, Qt::Key_C));

    const QString copied = window.clipboard->text();
    // The stored item escapes the ampersand and the clipboard text carries it bare. The paste has
    // to take such text back and restore the escaped form, which the comparison with the originals
    // below proves.
    QVERIFY(copied.contains("<Content>Tom & Jerry</Content>"));
    QVERIFY(copied.contains("['&var:file_name']"));
    QVERIFY(!copied.contains("&amp;"));
    // Seven items are the two groups, SectionA and Inner, and the five steps read A to read E.
    QCOMPARE(copied.count("<Item>"), 7);
    // Copying a group moves the selection to the last node copied: child 3 of SectionA is Inner,
    // and child 1 of Inner is read E. A single step copied stays selected, as
    // copyStepLeavesPendingEditsAndSelection() shows.
    TreeNode *lastCopied = section->child(3)->child(1);
    QCOMPARE(tree.selected(), lastCopied);

    // The paste goes beside the selected node, so selecting X puts the copy inside Panel, right
    // after X.
    window.select(TreeWalk::find(tree, "X"));
    QVERIFY(window.press(window.form.TreeView1, Qt::Key_V));

    const QString sectionShape = "SectionA(read A,read B,read C,Inner(read D,read E))";
    QCOMPARE(shapeOf(tree), "Panel(X," + sectionShape + ")," + sectionShape);
    // Top-level node 0 is Panel. Its child 0 is X, so the pasted group is child 1.
    const TreeNode *pasted = tree.topLevel(0)->child(1);
    QCOMPARE(itemsOf(tree, pasted), originals);
    const TreeNode *lastPasted = pasted->child(3)->child(1);
    QCOMPARE(tree.selected(), lastPasted);
    QCOMPARE(window.form.grid().field(FieldRow::Description), "read E");
    // the view follows the selection once the command ends
    QCOMPARE(ScriptTreeModel::nodeOf(window.form.TreeView1->currentIndex()), lastPasted);
}

void TestClipboard::nestedPasteThroughTheWindow()
{
    Window window;
    QVERIFY(window.show());
    ScriptTree &tree = window.form.tree();
    window.addGroup("P");
    window.addStep(true, "X", "1");
    window.clipboard->setText(
        group("G", subItem({step("S1"), group("H", subItem({group("K", subItem({step("T")}))})), step("S2")})));
    QVERIFY(window.press(window.form.TreeView1, Qt::Key_V));
    // In the text S2 comes after H, as its neighbour in G. The expected tree has it inside H,
    // beside K: after T the paste steps out by one level, from K to H, though two groups end
    // there.
    QCOMPARE(shapeOf(tree), "P(X,G(S1,H(K(T),S2)))");
    // the flag carried over: a step pasted now lands one level out, after H
    window.clipboard->setText(step("A"));
    QVERIFY(window.press(window.form.TreeView1, Qt::Key_V));
    QCOMPARE(shapeOf(tree), "P(X,G(S1,H(K(T),S2),A))");
}

void TestClipboard::copyStepLeavesPendingEditsAndSelection()
{
    Window window;
    QVERIFY(window.show());
    window.addStep(false, "read A", "a && b");
    TreeNode *stepNode = window.form.tree().selected();
    // Read before the grid is edited, so it shows below that the copy took the stored item and not
    // the pending description.
    const QString stored = stepNode->payload.XML_insdie.toString();
    QAbstractItemModel *gridModel = window.form.StringGrid1->model();
    // Set through the model, the text changes the grid alone: the grid becomes dirty while the
    // node keeps its item.
    QVERIFY(gridModel->setData(gridModel->index(FieldRow::Description, PropertyGrid::ValueColumn), "pending"));
    QVERIFY(window.form.grid().isDirty());

    QVERIFY(window.press(window.form.TreeView1, Qt::Key_C));

    // The stored "a &amp;&amp; b" reaches the clipboard as "a && b"; apart from the ampersands the
    // text is the stored item.
    QCOMPARE(window.clipboard->text(), QString(stored).replace("&amp;", "&"));
    QVERIFY(window.clipboard->text().contains("a && b"));
    QCOMPARE(window.form.tree().selected(), stepNode);
    QCOMPARE(stepNode->payload.XML_insdie.toString(), stored);
    // Still dirty, with the stored item unchanged: the copy neither wrote the pending edit to the
    // node nor dropped it.
    QVERIFY(window.form.grid().isDirty());
}

void TestClipboard::gridCellEditorIgnoresCopyAndPaste()
{
    Window window;
    QVERIFY(window.show());
    window.addStep(false, "read A", "1");
    const int nodes = window.form.tree().count();
    QTableView *grid = window.form.StringGrid1;
    const QModelIndex cell = grid->model()->index(FieldRow::Description, PropertyGrid::ValueColumn);
    grid->setFocus();
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    // The editor opened in the cell takes the focus, which is how it is found here. If none
    // opened, the cast gives null and the test stops.
    auto *cellEditor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(cellEditor);
    cellEditor->setText("typed");
    // With all its text selected the editor has something to copy, so an unchanged clipboard means
    // that the key was ignored.
    cellEditor->selectAll();

    window.clipboard->setText("before");
    QTest::keyClick(cellEditor, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(window.clipboard->text(), "before");
    QCOMPARE(cellEditor->text(), "typed");

    // A complete step, so that a paste which reached the tree would add a node and change the
    // count.
    window.clipboard->setText(step("pasted"));
    QTest::keyClick(cellEditor, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(window.form.tree().count(), nodes);
    QCOMPARE(cellEditor->text(), "typed");
}

void TestClipboard::textPaneCopy_data()
{
    QTest::addColumn<QString>("pane");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionEnd");
    QTest::addColumn<QString>("expected");

    // Positions 1 to 9 of "one\ntwo\nthree" take in eight characters, from the n of "one" to the t
    // of "three". The line breaks must arrive as plain newlines.
    QTest::newRow("INF pane, lines") << "Memo1" << 1 << 9 << "ne\ntwo\nt";
    // Copying with nothing selected empties the clipboard; the "before" put there by the test does
    // not survive.
    QTest::newRow("selection pane, nothing selected") << "Memo_temp_area" << 3 << 3 << "";
}

void TestClipboard::textPaneCopy()
{
    QFETCH(QString, pane);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionEnd);
    Window window;
    QVERIFY(window.show());
    auto *edit = window.form.findChild<QPlainTextEdit *>(pane);
    edit->setPlainText("one\ntwo\nthree");
    QTextCursor cursor = edit->textCursor();
    // The first call moves anchor and position together, the second moves the position alone, and
    // the text between them is selected.
    cursor.setPosition(selectionStart);
    cursor.setPosition(selectionEnd, QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
    window.clipboard->setText("before");

    QVERIFY(window.press(edit, Qt::Key_C));

    QTEST(window.clipboard->text(), "expected");
}

void TestClipboard::textPanePasteAppendsLines_data()
{
    QTest::addColumn<QString>("pane");
    QTest::addColumn<QString>("clipboardText");
    QTest::addColumn<QString>("expected");

    // The CR LF of the clipboard text becomes a single newline in the pane, and the pasted text
    // starts on a new line.
    QTest::newRow("INF pane") << "Memo1" << "[S]\r\nk=1" << "one\ntwo\n[S]\nk=1";
    QTest::newRow("selection pane") << "Memo_temp_area" << "k=2" << "one\ntwo\nk=2";
}

void TestClipboard::textPanePasteAppendsLines()
{
    QFETCH(QString, pane);
    QFETCH(QString, clipboardText);
    Window window;
    QVERIFY(window.show());
    auto *edit = window.form.findChild<QPlainTextEdit *>(pane);
    edit->setPlainText("one\ntwo");
    QTextCursor cursor = edit->textCursor();
    // The cursor stands inside "one", before its e. Text inserted at the cursor would split that
    // word, so the expected result shows that the paste goes to the end.
    cursor.setPosition(2);
    edit->setTextCursor(cursor);
    window.clipboard->setText(clipboardText);
    const int nodes = window.form.tree().count();

    QVERIFY(window.press(edit, Qt::Key_V));

    QTEST(edit->toPlainText(), "expected");
    QCOMPARE(window.form.tree().count(), nodes);
}

void TestClipboard::treePasteWithoutText_data()
{
    QTest::addColumn<bool>("textOnClipboard");
    QTest::newRow("empty text") << true;
    QTest::newRow("no text") << false;
}

void TestClipboard::treePasteWithoutText()
{
    QFETCH(bool, textOnClipboard);
    Window window;
    QVERIFY(window.show());
    // Stands ready before the key is pressed, since a modal box that nobody answers would hold up
    // the test.
    MessageBoxAnswers answers;
    if (textOnClipboard) {
        window.clipboard->setText(QString());
    } else {
        // The bytes look like an item but are not offered as text, so the paste must find nothing
        // to take. The clipboard takes ownership of the data object.
        auto *data = new QMimeData;
        data->setData("application/octet-stream", "<Item/>");
        window.clipboard->setMimeData(data);
    }

    QVERIFY(window.press(window.form.TreeView1, Qt::Key_V));

    QCOMPARE(window.form.tree().count(), 0);
    QCOMPARE(answers.texts, QStringList());
}

void TestClipboard::treePasteErrorsShowErrorBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shape");

    // Two items side by side have no common root. Nothing is pasted, not even the first of them,
    // and X stays alone.
    QTest::newRow("not well-formed") << step("A") + step("B") << "X";
    // The stray text comes after S1, so G and S1 are already in the tree when the error is met,
    // and they stay.
    QTest::newRow("text in SubItem") << group("G", "<SubItem>" + step("S1") + "loose</SubItem>") << "X,G(S1)";
    // More items than the view follows one by one: the failed command still
    // ends its bulk change, and the view shows every item it pasted.
    QStringList steps;
    QStringList names;
    for (int i = 1; i <= 70; ++i) {
        steps << step(QStringLiteral("S%1").arg(i));
        names << QStringLiteral("S%1").arg(i);
    }
    QTest::newRow("text after many items") << group("G", subItem(steps).replace("</SubItem>", "loose</SubItem>"))
                                           << "X,G(" + names.join(',') + ")";
}

void TestClipboard::treePasteErrorsShowErrorBox()
{
    QFETCH(QString, text);
    Window window;
    QVERIFY(window.show());
    window.addStep(false, "X", "1");
    window.clipboard->setText(text);
    MessageBoxAnswers answers;

    QVERIFY(window.press(window.form.TreeView1, Qt::Key_V));

    QCOMPARE(answers.texts.size(), 1);
    // The start of the message is enough here; the details after it depend on the kind of error.
    QVERIFY2(answers.texts.first().startsWith("XML error:"), qPrintable(answers.texts.first()));
    QTEST(shapeOf(window.form.tree()), "shape");
    // A paste that fails must still leave the view's current row on the node that the tree has
    // selected.
    QCOMPARE(ScriptTreeModel::nodeOf(window.form.TreeView1->currentIndex()), window.form.tree().selected());
}

QTEST_MAIN(TestClipboard)
#include "tst_clipboardwindow.moc"

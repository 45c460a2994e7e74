// Undo, redo and the keyboard moves worked as an engineer works them: keys
// pressed in the tree or the grid after commands run from their controls.
#include "GridTyping.h"
#include "ModalAnswer.h"
#include "TreeRowPoints.h"
#include "TreeState.h"
#include "TreeWalk.h"
#include "app/gui/Unit_velbrook.h"
#include "tree/gui/ScriptTreeModel.h"
#include "tree/gui/ScriptTreeView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

// Two sections with three keys convert to five nodes: the groups first and second, and the steps
// first:alpha, first:beta and second:gamma. The captions and the counts of 5 in the tests rest on
// this text.
const QString Inf = QStringLiteral("[first]\nalpha=1\nbeta=two\n[second]\ngamma=3.5\n");

} // namespace

// Qt Test runs init before and cleanup after each test function, and again for each data row. So
// each one starts with a new window, an empty tree and no history, and a count of undo steps holds
// only what that test did. The helpers drive the window through its own widgets, and the tests
// compare snapshots taken before and after.
class TestUndo : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void undoOfAConversion();
    void undoOfAClear();
    void undoOfAPaste();
    void redoAfterUndo_data();
    void redoAfterUndo();
    void typedCellIsAStepOfItsOwn();
    void undoneTypingInANewNodeLeavesTheGrid();
    void gridKeysUndoButTheCellEditorKeepsItsOwn();
    void undoAddsNoCommand();
    void nodeMovesAmongSiblings_data();
    void nodeMovesAmongSiblings();
    void altArrowsIndentAndOutdent();
    void captionEditedInPlaceIsAStep();
    void deleteKeyRemovesAsTheToolBarDoes_data();
    void deleteKeyRemovesAsTheToolBarDoes();
    void deleteKeyInTheCaptionEditorEditsTheText();
    void collapseThatCommitsUndoesWithTheCommit();

private:
    // Replaces the pane's text, so a second call converts only its own text. The nodes of an
    // earlier conversion stay in the tree.
    void convert(const QString &inf = Inf)
    {
        m_window->Memo_temp_area->setPlainText(inf);
        QTest::mouseClick(m_window->Button1, Qt::LeftButton);
    }
    // Modifiers pass through to the click, so Ctrl can add a node to those already picked.
    void clickNode(const TreeNode *node, Qt::KeyboardModifiers modifiers = {})
    {
        const QModelIndex index = m_window->treeModel()->indexOf(node);
        // Without scrolling, the row could lie outside the viewport and the click would miss it.
        // The rectangle is in viewport coordinates, which is why the click goes to the viewport
        // and not to the view.
        m_window->TreeView1->scrollTo(index);
        QTest::mouseClick(m_window->TreeView1->viewport(), Qt::LeftButton, modifiers,
                          m_window->TreeView1->visualRect(index).center());
    }
    // A failed QVERIFY here returns from this helper only. The failure is recorded and the key is
    // not sent, but the calling test goes on to its next line.
    void press(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        // A closed message box may leave no window active.
        if (QApplication::activeWindow() != m_window.get()) {
            m_window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        }
        widget->setFocus();
        QVERIFY(widget->hasFocus());
        QTest::keyClick(widget, key, modifiers);
    }
    // Ctrl is the default because the history and clipboard keys use it. A bare key such as F2 or
    // Delete must pass Qt::NoModifier.
    void pressOnTree(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        press(m_window->TreeView1, key, modifiers);
    }
    // Opens the caption editor on the node with F2; null when none opens.
    QLineEdit *editCaption(const TreeNode *node)
    {
        clickNode(node);
        pressOnTree(Qt::Key_F2, Qt::NoModifier);
        // An editor that opens takes the focus. If none opened, the tree still has it and the cast
        // gives null.
        return qobject_cast<QLineEdit *>(QApplication::focusWidget());
    }
    TreeNode *find(const char *caption) const { return TreeWalk::find(m_window->tree(), QLatin1String(caption)); }
    // Order and nesting as one line, children in brackets after their parent: "first(first:alpha
    // first:beta) second(second:gamma)". It shows neither the selection nor the stored XML;
    // treeState is for comparing more than the shape.
    QString state() const { return TreeWalk::outline(m_window->tree(), QStringLiteral(" ")); }
    // The tests compare differenceFrom with an empty string, so a failing QCOMPARE prints the text
    // that it returned.
    TreeState treeState() const { return TreeState::of(m_window->tree()); }

    std::unique_ptr<TForm_Velbrook> m_window;
};

// Keys and focus checks need an active window. If the wait fails here, Qt Test skips the test
// function.
void TestUndo::init()
{
    m_window = std::make_unique<TForm_Velbrook>();
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestUndo::cleanup()
{
    m_window.reset();
}

void TestUndo::undoOfAConversion()
{
    convert();
    // A selected step gives the undo a selection to restore, and the grid an item to load again.
    clickNode(find("first:alpha"));
    const TreeState before = treeState();
    MessageBoxAnswers boxes;
    convert("[third]\ndelta=4\n[fourth]\nepsilon=5\n");
    // The second conversion adds two groups and two steps to the five nodes already there.
    QCOMPARE(m_window->tree().count(), 5 + 4);
    const TreeState after = treeState();

    pressOnTree(Qt::Key_Z);
    QCOMPARE(treeState().differenceFrom(before), QString());
    // The grid shows the item of the node selected again, as a selection change loads it.
    QCOMPARE(m_window->grid().field(FieldRow::Description), QStringLiteral("first:alpha"));
    // rowCount without a parent counts top-level rows only. Two are the groups first and second;
    // four would mean that third and fourth were still in the model.
    QCOMPARE(m_window->treeModel()->rowCount(), 2);
    QCOMPARE(ScriptTreeModel::nodeOf(m_window->TreeView1->currentIndex()), before.selected);

    pressOnTree(Qt::Key_Y);
    QCOMPARE(treeState().differenceFrom(after), QString());
    // after.selected was taken before the undo removed that node and is followed here after the
    // redo. The check relies on the redo bringing back the same node object and not a copy.
    QCOMPARE(m_window->grid().field(FieldRow::Description), after.selected->caption);
}

void TestUndo::undoOfAClear()
{
    convert();
    clickNode(find("second"));
    // One group closed and the other open tells a true restore from one that opens or closes
    // everything. The selection is on second, so closing first does not hide the selected node.
    m_window->TreeView1->collapse(m_window->treeModel()->indexOf(find("first")));
    const TreeState before = treeState();
    m_window->action("Action_TreeView_Clear")->trigger();
    QVERIFY(m_window->tree().isEmpty());

    pressOnTree(Qt::Key_Z);
    QCOMPARE(treeState().differenceFrom(before), QString());
    // The view shows the nodes back, open and closed as they were.
    QCOMPARE(m_window->treeModel()->rowCount(), 2);
    QVERIFY(!m_window->TreeView1->isExpanded(m_window->treeModel()->indexOf(find("first"))));
    QVERIFY(m_window->TreeView1->isExpanded(m_window->treeModel()->indexOf(find("second"))));
    QCOMPARE(ScriptTreeModel::nodeOf(m_window->TreeView1->currentIndex()), find("second"));
}

void TestUndo::undoOfAPaste()
{
    convert();
    clickNode(find("first"));
    pressOnTree(Qt::Key_C);
    clickNode(find("second"));
    const TreeState before = treeState();
    MessageBoxAnswers boxes;
    pressOnTree(Qt::Key_V);
    // Copying a group takes its steps along: first, first:alpha and first:beta make three more
    // nodes.
    QCOMPARE(m_window->tree().count(), 5 + 3);
    const TreeState after = treeState();

    pressOnTree(Qt::Key_Z);
    QCOMPARE(treeState().differenceFrom(before), QString());
    pressOnTree(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(treeState().differenceFrom(after), QString());
}

// Both redo keys run through the same test. Key and modifiers travel as int columns and are cast
// back when the key is pressed.
void TestUndo::redoAfterUndo_data()
{
    QTest::addColumn<int>("redoKey");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Ctrl+Y") << int(Qt::Key_Y) << int(Qt::ControlModifier);
    QTest::newRow("Ctrl+Shift+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::ShiftModifier);
}

void TestUndo::redoAfterUndo()
{
    QFETCH(int, redoKey);
    QFETCH(int, modifiers);
    const auto redo = [&] { pressOnTree(Qt::Key(redoKey), Qt::KeyboardModifiers(modifiers)); };
    // Index i holds the tree after i commands, with the tree before any command at 0. Five clicks
    // make six states.
    QList<TreeState> states{treeState()};
    QToolButton *addGroup = m_window->ToolBar1->findChild<QToolButton *>("ToolButton1");
    QToolButton *addNode = m_window->ToolBar1->findChild<QToolButton *>("ToolButton2");
    QToolButton *remove = m_window->ToolBar1->findChild<QToolButton *>("ToolButton3");
    // A removal among the additions makes the undo bring a node back as well as take nodes away.
    for (QToolButton *button : {addGroup, addNode, addNode, remove, addGroup}) {
        QTest::mouseClick(button, Qt::LeftButton);
        states << treeState();
    }
    // The tree already stands at the last state, index 5, so the first undo must reach index 4 and
    // the fifth must reach 0.
    for (int i = int(states.size()) - 2; i >= 0; --i) {
        pressOnTree(Qt::Key_Z);
        QCOMPARE(treeState().differenceFrom(states.at(i)), QString());
    }
    pressOnTree(Qt::Key_Z); // nothing left to undo
    QCOMPARE(treeState().differenceFrom(states.first()), QString());
    // Starts at 1, since the tree stands at state 0 and the first redo must give the state after
    // the first command.
    for (int i = 1; i < states.size(); ++i) {
        redo();
        QCOMPARE(treeState().differenceFrom(states.at(i)), QString());
    }
    redo(); // nothing left to redo
    QCOMPARE(treeState().differenceFrom(states.last()), QString());
}

void TestUndo::typedCellIsAStepOfItsOwn()
{
    convert();
    TreeNode *step = find("first:alpha");
    QVERIFY(step);
    clickNode(step);
    // Taken before the typing, so that the undo can be compared with what the node and the grid
    // held.
    const QString xml = step->payload.XML_insdie.toString();
    const QString description = m_window->grid().field(FieldRow::Description);
    QVERIFY(GridTyping::type(m_window->StringGrid1, PropertyGrid::ValueColumn, FieldRow::Description, "typed"));

    // The typed text is still pending in the grid when this key arrives. It is put into the node
    // as a step first and that step is then undone, which is why the redo below can bring the text
    // back.
    pressOnTree(Qt::Key_Z);
    QCOMPARE(step->payload.XML_insdie.toString(), xml);
    QCOMPARE(m_window->grid().field(FieldRow::Description), description);
    // A grid still marked as changed could write the undone text into the node later.
    QVERIFY(!m_window->grid().isDirty());
    QCOMPARE(m_window->tree().count(), 5); // the conversion is still there

    pressOnTree(Qt::Key_Y);
    QVERIFY(step->payload.XML_insdie.toString().contains("<Description>typed</Description>"));
    // The caption follows the Description field, so the redo has to restore both.
    QCOMPARE(step->caption, QStringLiteral("typed"));
    QCOMPARE(m_window->grid().field(FieldRow::Description), QStringLiteral("typed"));
}

void TestUndo::undoneTypingInANewNodeLeavesTheGrid()
{
    QTest::mouseClick(m_window->ToolBar1->findChild<QToolButton *>("ToolButton2"), Qt::LeftButton);
    TreeNode *node = m_window->tree().selected();
    // A node just added has no stored XML, unlike a converted one. The undo must return it to that
    // empty state and also blank the grid, with no earlier item to load.
    QVERIFY(node && node->payload.XML_insdie.isEmpty());
    QVERIFY(GridTyping::type(m_window->StringGrid1, PropertyGrid::ValueColumn, FieldRow::Description, "typed"));

    pressOnTree(Qt::Key_Z);
    QVERIFY(node->payload.XML_insdie.isEmpty());
    QVERIFY(m_window->grid().field(FieldRow::Description).isEmpty());
    QVERIFY(!m_window->grid().isDirty());

    pressOnTree(Qt::Key_Y);
    QVERIFY(node->payload.XML_insdie.toString().contains("<Description>typed</Description>"));
    QCOMPARE(m_window->grid().field(FieldRow::Description), QStringLiteral("typed"));

    // Nothing undone comes back with the next write of the grid.
    pressOnTree(Qt::Key_Z);
    QTest::mouseClick(m_window->ToolBar1->findChild<QToolButton *>("ToolButton1"), Qt::LeftButton);
    // The write may store XML for the blank item, so this rules out the undone text and does not
    // ask for an empty payload.
    QVERIFY(!node->payload.XML_insdie.toString().contains("typed"));
}

void TestUndo::gridKeysUndoButTheCellEditorKeepsItsOwn()
{
    // Taken before the conversion, to compare with the tree once the grid's Ctrl+Z has undone it.
    const TreeState empty = treeState();
    convert();
    const TreeState converted = treeState();
    QLineEdit *editor = GridTyping::openEditor(m_window->StringGrid1, PropertyGrid::ValueColumn, FieldRow::Text);
    QVERIFY(editor);
    const QString cell = editor->text();
    QTest::keyClicks(editor, "xy");
    // With a cell editor open, Ctrl+Z belongs to the line edit. It takes back both letters as one
    // run of typing and leaves the tree's history alone.
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor->text(), cell);
    QCOMPARE(treeState().differenceFrom(converted), QString());

    // Escape closes the editor without keeping its text. A kept edit would be a step of its own,
    // and the next Ctrl+Z would undo that instead of the conversion.
    QTest::keyClick(editor, Qt::Key_Escape);
    QVERIFY(m_window->StringGrid1->hasFocus());
    QTest::keyClick(m_window->StringGrid1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(treeState().differenceFrom(empty), QString());
    QTest::keyClick(m_window->StringGrid1, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(treeState().differenceFrom(converted), QString());
}

// The keys must work without a command that shows them: no action owned directly by the window may
// have one as its shortcut, and neither popup menu may have an entry with "undo" in its text, in
// upper or lower case.
void TestUndo::undoAddsNoCommand()
{
    const QList<QKeySequence> historyKeys{QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y),
                                          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)};
    for (QAction *action : m_window->findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly))
        QVERIFY2(!historyKeys.contains(action->shortcut()), qPrintable(action->objectName()));
    for (QMenu *menu : {m_window->PopupMenu1, m_window->PopupMenu2}) {
        for (QAction *entry : menu->actions())
            QVERIFY(!entry->text().contains("Undo", Qt::CaseInsensitive));
    }
}

// With only two groups, moving second up and moving first down give the same outline. The two rows
// at the edges expect the start outline, which also tells the test that there is no move to undo.
void TestUndo::nodeMovesAmongSiblings_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("outline");
    const QString start = "first(first:alpha first:beta) second(second:gamma)";
    QTest::newRow("second up") << "second" << int(Qt::Key_Up) << "second(second:gamma) first(first:alpha first:beta)";
    QTest::newRow("first down") << "first" << int(Qt::Key_Down) << "second(second:gamma) first(first:alpha first:beta)";
    QTest::newRow("first up, at the top") << "first" << int(Qt::Key_Up) << start;
    QTest::newRow("second down, at the bottom") << "second" << int(Qt::Key_Down) << start;
}

void TestUndo::nodeMovesAmongSiblings()
{
    QFETCH(QString, caption);
    QFETCH(int, key);
    QFETCH(QString, outline);
    convert();
    TreeNode *node = find(qPrintable(caption));
    clickNode(node);
    // Taken before the typing and the move, so it matches only when both have been undone.
    const TreeState before = treeState();
    const QString startOutline = state();
    const QString xml = node->payload.XML_insdie.toString();
    // A pending edit stays pending: a move runs no selection change.
    QVERIFY(GridTyping::type(m_window->StringGrid1, PropertyGrid::ValueColumn, FieldRow::Text, "pending"));

    pressOnTree(Qt::Key(key), Qt::AltModifier);
    QCOMPARE(state(), outline);
    QCOMPARE(m_window->tree().selected(), node);
    QCOMPARE(node->payload.XML_insdie.toString(), xml);
    QVERIFY(m_window->grid().isDirty());
    QCOMPARE(m_window->grid().field(FieldRow::Text), QStringLiteral("pending"));

    pressOnTree(Qt::Key_Z);
    // The pending edit went into its node as a step, which this undo took back.
    QCOMPARE(state(), outline);
    QCOMPARE(node->payload.XML_insdie.toString(), xml);
    QVERIFY(!m_window->grid().isDirty());
    // Only the rows that moved a node have a move left to take back. In the others the conversion
    // is what remains, and a second undo would remove the nodes under test.
    if (outline != startOutline) {
        pressOnTree(Qt::Key_Z);
        QCOMPARE(treeState().differenceFrom(before), QString());
    }
}

void TestUndo::altArrowsIndentAndOutdent()
{
    convert();
    const QString start = QStringLiteral("first(first:alpha first:beta) second(second:gamma)");
    const QString indented = QStringLiteral("first(first:alpha first:beta second(second:gamma))");
    clickNode(find("second"));
    // Alt+Right puts second beneath the group above it, after that group's own steps. Alt+Left
    // brings it back out to follow first.
    pressOnTree(Qt::Key_Right, Qt::AltModifier);
    QCOMPARE(state(), indented);
    pressOnTree(Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(state(), start);
    {
        MessageBoxAnswers boxes;
        // second is at the top level again, so this outdent is refused with a message.
        pressOnTree(Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(boxes.texts, QStringList{"this item is already fully outdented"});
    }
    // The refused outdent left no step. This undo takes back the earlier outdent and gives the
    // indented tree, and the next one takes back the indent.
    pressOnTree(Qt::Key_Z);
    QCOMPARE(state(), indented);
    pressOnTree(Qt::Key_Z);
    QCOMPARE(state(), start);
    pressOnTree(Qt::Key_Y);
    QCOMPARE(state(), indented);

    // first is the topmost node, so no node above it can take it as a child.
    clickNode(find("first"));
    MessageBoxAnswers boxes;
    pressOnTree(Qt::Key_Right, Qt::AltModifier);
    QCOMPARE(boxes.texts, QStringList{"There is nothing to indent this item beneath!"});
}

void TestUndo::captionEditedInPlaceIsAStep()
{
    convert();
    TreeNode *node = find("second");
    QLineEdit *editor = editCaption(node);
    QVERIFY(editor);
    // With the whole caption selected, the typed text replaces it and is not added to it.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("renamed"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor commits from the event loop, once it has handled the key itself.
    QTRY_COMPARE(node->caption, QStringLiteral("renamed"));
    QVERIFY(!m_window->TreeView1->isPersistentEditorOpen(m_window->treeModel()->indexOf(node)));

    pressOnTree(Qt::Key_Z);
    QCOMPARE(node->caption, QStringLiteral("second"));
    pressOnTree(Qt::Key_Y);
    QCOMPARE(node->caption, QStringLiteral("renamed"));
}

// Rows that expect no question pass NoButton and an empty list, so any box that opens fails the
// comparison of texts. The last row picks second before first, so the picking order differs from
// the tree order, and both go with their steps.
void TestUndo::deleteKeyRemovesAsTheToolBarDoes_data()
{
    QTest::addColumn<QStringList>("picked");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QString>("left");
    const QStringList deleteAll{"Delete them all?"};
    QTest::newRow("a step") << QStringList{"first:beta"} << QMessageBox::NoButton << QStringList()
                            << "first(first:alpha) second(second:gamma)";
    QTest::newRow("a group, asked first") << QStringList{"first"} << QMessageBox::Yes << deleteAll
                                          << "second(second:gamma)";
    QTest::newRow("a group, kept") << QStringList{"first"} << QMessageBox::No << deleteAll
                                   << "first(first:alpha first:beta) second(second:gamma)";
    // The listed nodes go without a question, groups with their steps.
    QTest::newRow("several listed steps") << QStringList{"first:alpha", "first:beta"} << QMessageBox::NoButton
                                          << QStringList() << "first second(second:gamma)";
    QTest::newRow("several listed groups") << QStringList{"second", "first"} << QMessageBox::NoButton
                                           << QStringList() << "";
}

void TestUndo::deleteKeyRemovesAsTheToolBarDoes()
{
    QFETCH(QStringList, picked);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QStringList, asked);
    QFETCH(QString, left);
    convert();
    const QString start = state();
    // The plain click on the first caption starts a new selection, and the Ctrl clicks add the
    // others to it.
    for (const QString &caption : picked)
        clickNode(find(qPrintable(caption)), caption == picked.first() ? Qt::NoModifier : Qt::ControlModifier);
    const TreeState before = treeState();
    const int undoSteps = m_window->tree().history().undoCount();
    {
        MessageBoxAnswers boxes({answer});
        pressOnTree(Qt::Key_Delete, Qt::NoModifier);
        QCOMPARE(boxes.texts, asked);
    }
    QCOMPARE(state(), left);
    // In the row answered with No nothing was deleted, so the history must not have grown. Undoing
    // here would take back the conversion.
    if (left == start) {
        QCOMPARE(m_window->tree().history().undoCount(), undoSteps);
        return;
    }
    // A deletion is one step however many nodes go. Picking both groups removes all five nodes,
    // and a single Ctrl+Z brings them back.
    QCOMPARE(m_window->tree().history().undoCount(), undoSteps + 1);
    pressOnTree(Qt::Key_Z);
    QCOMPARE(treeState().differenceFrom(before), QString());
}

void TestUndo::deleteKeyInTheCaptionEditorEditsTheText()
{
    convert();
    TreeNode *node = find("second");
    QLineEdit *editor = editCaption(node);
    QVERIFY(editor);
    // Home drops any selection and puts the cursor before the first letter, so Delete takes just
    // the "s" of "second".
    QTest::keyClick(editor, Qt::Key_Home);
    QTest::keyClick(editor, Qt::Key_Delete);
    QCOMPARE(editor->text(), QStringLiteral("econd"));
    // Still five nodes: the key went to the text and did not also remove the node being edited.
    QCOMPARE(m_window->tree().count(), 5);
    QTest::keyClick(editor, Qt::Key_Return);
    // The commit comes later from the event loop, so the comparison has to be retried.
    QTRY_COMPARE(node->caption, QStringLiteral("econd"));
    QCOMPARE(m_window->tree().count(), 5);
}

void TestUndo::collapseThatCommitsUndoesWithTheCommit()
{
    convert();
    clickNode(find("first:alpha"));
    // Taken before the typing, so the single undo below has to reverse the text, the selection and
    // the closing together.
    const TreeState before = treeState();
    QVERIFY(GridTyping::type(m_window->StringGrid1, PropertyGrid::ValueColumn, FieldRow::Text, "pending"));
    // Closing the group hides the selected step: the group takes the
    // selection, and the typed text goes into the step.
    const QModelIndex first = m_window->treeModel()->indexOf(find("first"));
    QTest::mouseClick(m_window->TreeView1->viewport(), Qt::LeftButton, {},
                      TreeRowPoints::branch(m_window->TreeView1, first));
    // Closing the row in the view must also reach the node's own flag.
    QVERIFY(!find("first")->expanded);
    QCOMPARE(m_window->tree().selected(), find("first"));
    const TreeState collapsed = treeState();

    // The commit and the collapse share one step. If they were two, this key would undo only the
    // later one and the comparison with the state before the typing would fail.
    pressOnTree(Qt::Key_Z);
    QCOMPARE(treeState().differenceFrom(before), QString());
    pressOnTree(Qt::Key_Y);
    QCOMPARE(treeState().differenceFrom(collapsed), QString());
}

QTEST_MAIN(TestUndo)
#include "tst_undo.moc"

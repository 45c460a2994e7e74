/*
 * Drives the real main window through its actions, mouse and keyboard, and checks that the tree,
 * the view, the grid, the XML stored in the nodes and the text pane stay in step. The cases turn
 * on one path: when the selection leaves a node, pending grid edits are committed to that node's
 * XML, and then the grid loads the node arrived at. Window builds the form, fixes its clock and
 * offers helpers that type, click and add steps the way a user would. A test that needs a window
 * makes its own, so no tree or grid state passes from one test to the next. Tests that expect a
 * message box create a MessageBoxAnswers before the step that raises it.
 */
#include "ModalAnswer.h"
#include "TreeRowPoints.h"
#include "app/gui/Unit_velbrook.h"
#include "items/GridCodec.h"
#include "items/gui/StringGridModel.h"
#include "tree/NodeIcon.h"
#include "tree/gui/ScriptTreeModel.h"
#include "tree/gui/ScriptTreeView.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QTextBlock>
#include <QPlainTextEdit>
#include <QTableView>
#include <QtTest>

namespace {

// Holds the form by value, so the window and its tree go away at the end of the test. Node
// pointers taken from it must not outlive it.
struct Window
{
    TForm_Velbrook form;
    Window()
    {
        // Names of new nodes come from this clock. With 9:30:05 and 42 ms a group becomes
        // G_093005.042 and a node Node_093005.042, which the tests can compare exactly.
        form.editor().setClock([] { return QTime(9, 30, 5, 42); });
        form.show();
    }
    // The action is looked up by object name. QAction::trigger() does nothing on a disabled
    // action, so a step that seems to have no effect may mean that the action was disabled.
    void run(const char *action) { form.action(QLatin1String(action))->trigger(); }
    ScriptTree &tree() { return form.tree(); }
    PropertyGrid &grid() { return form.grid(); }
    // Types into a cell through the grid's own model, as the cell editor does.
    void editField(int row, const QString &text)
    {
        QAbstractItemModel *model = form.StringGrid1->model();
        model->setData(model->index(row, PropertyGrid::ValueColumn), text, Qt::EditRole);
    }
    QPoint pointOf(const TreeNode *node)
    {
        // Pending layout and expand events are handled first, because visualRect() of a row added
        // a moment ago could otherwise give an outdated or empty rectangle.
        QApplication::processEvents();
        return form.TreeView1->visualRect(form.treeModel()->indexOf(node)).center();
    }
    QToolButton *toolButton(const char *name) { return form.ToolBar1->findChild<QToolButton *>(QLatin1String(name)); }
    // The nodes the view shows selected, top to bottom.
    QList<TreeNode *> shownSelection()
    {
        QModelIndexList rows = form.TreeView1->selectionModel()->selectedRows();
        // selectedRows() promises no order, so the rows are sorted by their position in the whole
        // tree before they are compared with an expected list.
        std::sort(rows.begin(), rows.end(), [this](const QModelIndex &x, const QModelIndex &y) {
            return tree().absoluteIndex(ScriptTreeModel::nodeOf(x)) < tree().absoluteIndex(ScriptTreeModel::nodeOf(y));
        });
        QList<TreeNode *> nodes;
        for (const QModelIndex &row : rows)
            nodes << ScriptTreeModel::nodeOf(row);
        return nodes;
    }
    // The event goes to the viewport, since the row rectangles are in viewport coordinates and the
    // viewport is what receives mouse input in an item view.
    void click(const TreeNode *node, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(form.TreeView1->viewport(), Qt::LeftButton, modifiers, pointOf(node));
    }
    // Adds a written step under parent (nullptr: top level) and returns it.
    TreeNode *writtenStep(TreeNode *parent, const QString &description)
    {
        // The add actions work relative to the selected node, so the parent is selected first. A
        // null parent clears the selection, and Action_Add_Node then appends at the top level.
        form.runHandler([&] { form.editor().selectOnly(parent); });
        run(parent ? "Action_Add_child_Node" : "Action_Add_Node");
        editField(FieldRow::Description, description);
        // Skip is set to 1 so that the item has a picture: type 2 with Skip 1 gives picture 2,
        // while an empty Skip gives none.
        editField(FieldRow::Skip, "1");
        // Adding leaves the node's XML empty; this action writes the grid into it. The new node is
        // still the selected one, which is why tree().selected() can be returned.
        run("Action_create_node_from_table_to_xml");
        return tree().selected();
    }
};

} // namespace

// Qt Test runs the private slots in the order of declaration and calls a slot with the _data
// suffix first to fill the table for its test.
class TestTree : public QObject
{
    Q_OBJECT
private slots:
    void addOperations_data();
    void addOperations();
    void addGroupUsesCellTextExactly();
    void addCommitsPendingEditsOfTheNodeLeft();
    void typeChangeAloneStoresNothing();
    void iconRule_data();
    void iconRule();
    void iconRefreshErrorKeepsPicture();
    void iconRefreshReadsTheStoredText();
    void groupNodeAutoWalksNodesWithChildren();
    void showXmlWithNothingSelectedKeepsThePane();
    void showXmlIsOneEditOfThePane();
    void showXmlOfNewNode();
    void mouseSelectionRunsThePathOncePerChange();
    void keyboardSelectionLoadsTheItem();
    void keyReachesARowCutOffAtTheRightEdge();
    void ctrlAndShiftSelectSiblingsOnly();
    void absoluteIndexCountsCollapsedNodes();
    void loadErrorKeepsGridAndWindowUsable();
    void selectingKeysLeaveTheSelectionToTheTree_data();
    void selectingKeysLeaveTheSelectionToTheTree();
    void collapsingMovesTheSelectionToTheCollapsedNode();
};

// The group actions differ in the Text cell: a top-level group gets its generated name there too,
// while a child group leaves the cell empty. Both show the name in Description.
void TestTree::addOperations_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("child");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("itemType");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("description");
    QTest::newRow("group") << "Action_Add_Group" << false << "G_093005.042" << "1" << "G_093005.042" << "G_093005.042";
    QTest::newRow("child group") << "Action_Add_child_Group" << true << "G_093005.042" << "1" << "" << "G_093005.042";
    QTest::newRow("node") << "Action_Add_Node" << false << "Node_093005.042" << "2" << "" << "Node_093005.042";
    QTest::newRow("child node") << "Action_Add_child_Node" << true << "Node_093005.042" << "2" << ""
                                << "Node_093005.042";
}

// Checks one add action per table row against the same starting tree. A new node must be selected,
// loaded into the grid without pending edits, and have no XML until it is written.
void TestTree::addOperations()
{
    QFETCH(QString, action);
    QFETCH(bool, child);
    QFETCH(QString, caption);
    QFETCH(QString, itemType);
    QFETCH(QString, text);
    QFETCH(QString, description);
    Window w;
    // first, second (with a child) and third at the top level; second selected
    TreeNode *first = w.writtenStep(nullptr, "first");
    TreeNode *second = w.writtenStep(nullptr, "second");
    w.writtenStep(second, "inner");
    w.writtenStep(nullptr, "third");
    w.form.runHandler([&] { w.form.editor().selectOnly(second); });
    // An empty Text cell makes the group actions fall back to the clock name. A filled cell would
    // become the caption, as addGroupUsesCellTextExactly checks.
    w.grid().setField(FieldRow::Text, QString());

    w.run(qPrintable(action));
    TreeNode *added = w.tree().selected();
    QCOMPARE(added->caption, caption);
    QCOMPARE(added->parent(), child ? second : nullptr);
    // The top level already has first, second and third in rows 0 to 2, so a sibling lands in row
    // 3. Under second, inner has row 0, so a child lands in row 1.
    QCOMPARE(added->row(), child ? 1 : 3); // after the last sibling, not after the selected node
    QCOMPARE(added->imageIndex, 0);
    QVERIFY(added->payload.XML_insdie.isEmpty());
    QCOMPARE(w.grid().field(FieldRow::ItemType), itemType);
    QCOMPARE(w.grid().field(FieldRow::Text), text);
    QCOMPARE(w.grid().field(FieldRow::Description), description);
    QVERIFY(!w.grid().isDirty());
    QCOMPARE(w.tree().selectionList(), QList<TreeNode *>{added});
    QCOMPARE(w.form.TreeView1->currentIndex(), w.form.treeModel()->indexOf(added));
    QCOMPARE(first->caption, "first");
}

// The blanks at both ends must survive in the caption and in Description, so the cell text may not
// be trimmed on the way.
void TestTree::addGroupUsesCellTextExactly()
{
    Window w;
    w.grid().setField(FieldRow::Text, " Power Supply ");
    w.run("Action_Add_Group");
    QCOMPARE(w.tree().selected()->caption, " Power Supply ");
    QCOMPARE(w.grid().field(FieldRow::Description), " Power Supply ");
    QCOMPARE(w.tree().topLevelCount(), 1); // nothing selected: a top-level node
}

// The edit is typed but not written by the action. Adding a group moves the selection off step,
// and that move has to store the edit in step, not in the new group.
void TestTree::addCommitsPendingEditsOfTheNodeLeft()
{
    Window w;
    TreeNode *step = w.writtenStep(nullptr, "step");
    w.editField(FieldRow::FailAction, "stop");
    QVERIFY(w.grid().isDirty());
    w.run("Action_Add_Group");
    QVERIFY(step->payload.XML_insdie.toString().contains("<FailAction>stop</FailAction>"));
    QVERIFY(step->payload.XML_insdie.toString().contains("<ItemType>2</ItemType>"));
    QVERIFY(!w.grid().isDirty());
    QCOMPARE(w.grid().cell(0, 5), ""); // the grid shows the new group
}

// Changing the type puts 1 in the grid's ItemType cell without marking the grid dirty. Leaving the
// node therefore commits nothing, and both the stored XML and picture 2 stay as they were.
void TestTree::typeChangeAloneStoresNothing()
{
    Window w;
    TreeNode *step = w.writtenStep(nullptr, "step");
    w.run("Action_update_node_icon");
    const QString stored = step->payload.XML_insdie.toString();
    w.run("Action_change_to_group");
    QCOMPARE(w.grid().field(FieldRow::ItemType), "1");
    QVERIFY(!w.grid().isDirty());
    w.writtenStep(nullptr, "other");
    QCOMPARE(step->payload.XML_insdie.toString(), stored);
    QCOMPARE(step->imageIndex, 2);
}

// Types 1 and 2 have one picture for Skip 1 and another for Skip 2, and type 3 has 18 for both. A
// blank before the type is accepted but one after it is not, and 12 must not pass for type 1 or 2.
void TestTree::iconRule_data()
{
    QTest::addColumn<QString>("itemType");
    QTest::addColumn<QString>("skip");
    QTest::addColumn<int>("picture"); // -1: unchanged
    QTest::newRow("group") << "1" << "1" << 0;
    QTest::newRow("skipped group") << "1" << "2" << 1;
    QTest::newRow("step") << "2" << "1" << 2;
    QTest::newRow("skipped step") << "2" << "2" << 3;
    QTest::newRow("type 3") << "3" << "1" << 18;
    QTest::newRow("skipped type 3") << "3" << "2" << 18;
    QTest::newRow("step skip 3") << "2" << "3" << -1;
    QTest::newRow("leading blank") << " 2" << "1" << 2;
    QTest::newRow("trailing blank") << "2 " << "1" << -1;
    QTest::newRow("twelve") << "12" << "1" << -1;
    QTest::newRow("empty skip") << "1" << "" << -1;
}

void TestTree::iconRule()
{
    QFETCH(QString, itemType);
    QFETCH(QString, skip);
    QFETCH(int, picture);
    const std::optional<int> found =
        nodePictureForItem("<Item><ItemType>" + itemType + "</ItemType><Skip>" + skip + "</Skip></Item>");
    // An empty optional means that the picture is left alone. It becomes -1 here, which is no
    // picture number in the table, so it can't be confused with a real result.
    QCOMPARE(found.value_or(-1), picture);
}

void TestTree::iconRefreshErrorKeepsPicture()
{
    Window w;
    TreeNode *step = w.writtenStep(nullptr, "step");
    w.run("Action_update_node_icon");
    // ItemType now holds an element where text is expected, so reading it fails. One message must
    // appear, and the earlier picture 2 must remain both in the node and in what the model
    // reports.
    step->payload.XML_insdie = QString("<Item><ItemType><x/></ItemType></Item>");
    MessageBoxAnswers answers;
    w.run("Action_update_node_icon");
    QCOMPARE(answers.texts.size(), 1);
    QCOMPARE(step->imageIndex, 2);
    QCOMPARE(w.form.treeModel()->data(w.form.treeModel()->indexOf(step), ScriptTreeModel::ImageIndexRole), 2);
}

void TestTree::iconRefreshReadsTheStoredText()
{
    Window w;
    TreeNode *step = w.writtenStep(nullptr, "step");
    w.run("Action_update_node_icon");
    QCOMPARE(step->imageIndex, 2);
    // text stored by other means than the write is read as stored
    step->payload.XML_insdie = QString("<Item><ItemType>2</ItemType><Skip>2</Skip></Item>");
    w.run("Action_update_node_icon");
    QCOMPARE(step->imageIndex, 3);
    // a value XML cannot carry is written as U+FFFD, so the stored text still parses
    w.editField(FieldRow::FailAction, QString(QChar(1)));
    w.run("Action_create_node_from_table_to_xml");
    QVERIFY(step->payload.XML_insdie.toString().contains(QChar(QChar::ReplacementCharacter)));
    QCOMPARE(nodePictureForItem(step->payload.XML_insdie.toString()), std::optional<int>(2));
    w.run("Action_update_node_icon");
    QCOMPARE(step->imageIndex, 2);
}

// The tree has five nodes, of which a and b have children. The walk ends with b selected and shown
// in the grid, since c has no children, and the last line of the pane reads 5.
void TestTree::groupNodeAutoWalksNodesWithChildren()
{
    Window w;
    TreeNode *a = w.writtenStep(nullptr, "a");
    w.writtenStep(a, "a1");
    TreeNode *b = w.writtenStep(nullptr, "b");
    w.writtenStep(b, "b1");
    w.writtenStep(nullptr, "c");
    w.run("Action_Group_Node_auto");
    QCOMPARE(w.form.Memo1->document()->lastBlock().text(), "5");
    QCOMPARE(w.tree().selected(), b);
    QCOMPARE(w.grid().field(FieldRow::Skip), "1");
    QCOMPARE(w.grid().cell(0, 5), "");
    QVERIFY(b->payload.XML_insdie.toString().contains("<ItemType>2</ItemType>")); // the walk writes nothing
}

void TestTree::showXmlWithNothingSelectedKeepsThePane()
{
    Window w;
    w.run("Action_Add_Group");
    w.run("Action_Add_Group");
    w.click(w.tree().topLevel(0));
    w.run("Action_delete"); // the first node has none before it: nothing stays selected
    QVERIFY(!w.tree().selected());
    // Typing gives the pane an undo history. Replacing the text with setPlainText() would clear
    // that history even if the text were the same, so the undo check at the end catches a needless
    // rewrite.
    QTest::keyClicks(w.form.Memo1, "typed");
    const QString text = w.form.Memo1->toPlainText();
    QMenu *popup = w.form.PopupMenu1;
    popup->popup(w.form.mapToGlobal(QPoint(20, 20)));
    // The menu has to be on screen before it is clicked, because the click is aimed at the entry's
    // place within the popup.
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    QAction *entry = w.form.action("Action_show_treenode_xml_str");
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(entry).center());
    QCOMPARE(w.form.Memo1->toPlainText(), text);
    QVERIFY(w.form.Memo1->document()->isUndoAvailable());
}

void TestTree::showXmlIsOneEditOfThePane()
{
    Window w;
    const QString loaded = w.form.Memo1->toPlainText();
    // The ampersand has to be escaped in XML, so the comparison below also shows that the pane
    // gets the stored text as it is, not a decoded form.
    w.writtenStep(nullptr, "a & b");
    w.run("Action_show_treenode_xml_str");
    QCOMPARE(w.form.Memo1->toPlainText(), w.tree().selected()->payload.XML_insdie.toString());
    // The pane's own undo brings the text back that it replaced.
    w.form.Memo1->setFocus();
    // A single Ctrl+Z must restore the whole former text. If clearing and inserting were separate
    // undo steps, one undo would leave the pane empty.
    QTest::keyClick(w.form.Memo1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.form.Memo1->toPlainText(), loaded);
}

void TestTree::showXmlOfNewNode()
{
    Window w;
    w.run("Action_show_treenode_xml_str");
    QVERIFY(w.form.Memo1->toPlainText().startsWith("[section 1]")); // empty tree: nothing
    w.run("Action_Add_Node");
    w.run("Action_show_treenode_xml_str");
    QCOMPARE(w.form.Memo1->toPlainText(), "");
    // An empty text document still has one block, so 1 is the lowest count possible and means that
    // no stray line break was added.
    QCOMPARE(w.form.Memo1->blockCount(), 1);
}

void TestTree::mouseSelectionRunsThePathOncePerChange()
{
    Window w;
    TreeNode *a = w.writtenStep(nullptr, "a");
    TreeNode *b = w.writtenStep(nullptr, "b");
    w.click(a);
    QCOMPARE(w.tree().selected(), a);
    QCOMPARE(w.grid().field(FieldRow::Description), "a");
    w.editField(FieldRow::FailAction, "edited");
    // Clicking the node that is already selected is no change of selection, so the edit stays
    // pending in the grid and a's XML is untouched until b is clicked.
    w.click(a); // re-selection: no commit
    QVERIFY(w.grid().isDirty());
    QVERIFY(!a->payload.XML_insdie.toString().contains("edited"));
    // The order matters here: a's edit must be stored before b is loaded. In the reverse order the
    // edit would be lost or end up in b.
    w.click(b);
    QVERIFY(a->payload.XML_insdie.toString().contains("<FailAction>edited</FailAction>"));
    QCOMPARE(w.grid().field(FieldRow::Description), "b");
    QCOMPARE(w.grid().field(FieldRow::FailAction), ""); // b's own (empty) value, not a's
    QVERIFY(!b->payload.XML_insdie.toString().contains("edited"));
}

// The Down key must go the same way as a click: the tree's selected node changes and the grid
// loads it, not just the view's highlight.
void TestTree::keyboardSelectionLoadsTheItem()
{
    Window w;
    TreeNode *a = w.writtenStep(nullptr, "a");
    w.writtenStep(nullptr, "b");
    w.click(a);
    w.form.TreeView1->setFocus();
    QTest::keyClick(w.form.TreeView1, Qt::Key_Down);
    QCOMPARE(w.tree().selected()->caption, "b");
    QCOMPARE(w.grid().field(FieldRow::Description), "b");
}

void TestTree::keyReachesARowCutOffAtTheRightEdge()
{
    Window w;
    // Nested deeper than the tree is wide: the last rows start beyond its right edge.
    QList<TreeNode *> chain{nullptr};
    for (int depth = 0; depth < 12; ++depth)
        chain << w.writtenStep(chain.last(), QString::number(depth));
    ScriptTreeView *view = w.form.TreeView1;
    TreeNode *last = chain.last();
    TreeNode *beforeLast = chain.at(chain.size() - 2);
    // Guards the premise: the last row must really start outside the viewport, or the key press
    // below would prove nothing about cut-off rows.
    QVERIFY(view->visualRect(w.form.treeModel()->indexOf(last)).left() >= view->viewport()->width());
    w.form.runHandler([&] { w.form.editor().selectOnly(beforeLast); });
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Down);
    QCOMPARE(w.tree().selected(), last);
    QCOMPARE(w.grid().field(FieldRow::Description), "11");
    QCOMPARE(ScriptTreeModel::nodeOf(view->currentIndex()), last);
}

void TestTree::ctrlAndShiftSelectSiblingsOnly()
{
    Window w;
    TreeNode *a = w.writtenStep(nullptr, "a");
    TreeNode *a1 = w.writtenStep(a, "a1");
    TreeNode *b = w.writtenStep(nullptr, "b");
    TreeNode *c = w.writtenStep(nullptr, "c");
    w.click(a);
    w.click(c, Qt::ControlModifier);
    // The list has the node clicked last at the front, hence c before a. The extra parentheses
    // keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(w.tree().selectionList(), (QList<TreeNode *>{c, a}));
    w.click(a1, Qt::ControlModifier); // another parent: only a1 stays
    QCOMPARE(w.tree().selectionList(), QList<TreeNode *>{a1});
    w.click(a);
    // The range runs from a to c and takes in b. The row a1 lies between them in the view but has
    // another parent, so the count is 3 and not 4.
    w.click(c, Qt::ShiftModifier);
    QCOMPARE(w.tree().selectionList().first(), c);
    QCOMPARE(w.tree().selectionList().size(), 3);
    QVERIFY(w.tree().selectionList().contains(b));
    w.click(c, Qt::ControlModifier); // toggles c out
    QVERIFY(!w.tree().selectionList().contains(c));
    w.click(c, Qt::ControlModifier);
    // Leaves a1 as the only selected node, as above, so that collapsing a hides the whole
    // selection.
    w.click(a1, Qt::ControlModifier);
    w.form.TreeView1->collapse(w.form.treeModel()->indexOf(a));
    // hidden nodes drop out, and the selection moves to the collapsed node
    QCOMPARE(w.tree().selectionList(), QList<TreeNode *>{a});
}

// Positions count the tree in depth-first order whether or not a row is visible: a is 0, a1 is 1,
// a11 is 2 and b is 3. From a11, next() has to climb two levels to reach b.
void TestTree::absoluteIndexCountsCollapsedNodes()
{
    Window w;
    TreeNode *a = w.writtenStep(nullptr, "a");
    TreeNode *a1 = w.writtenStep(a, "a1");
    TreeNode *a11 = w.writtenStep(a1, "a11");
    TreeNode *b = w.writtenStep(nullptr, "b");
    w.form.TreeView1->collapse(w.form.treeModel()->indexOf(a));
    QCOMPARE(w.tree().absoluteIndex(b), 3);
    QCOMPARE(w.tree().absoluteIndex(a11), 2);
    QCOMPARE(w.tree().nodeAt(3), b);
    QCOMPARE(w.tree().nodeAt(1), a1);
    QCOMPARE(w.tree().next(a11), b);
}

void TestTree::loadErrorKeepsGridAndWindowUsable()
{
    Window w;
    TreeNode *a = w.writtenStep(nullptr, "a");
    TreeNode *bad = w.writtenStep(nullptr, "bad");
    // The Text element is still open when Item closes, so parsing fails on the first and only
    // line, which is the line the message must name.
    bad->payload.XML_insdie = QString("<Item><Text>unclosed</Item>");
    w.click(a);
    const QPoint badPoint = w.pointOf(bad);
    MessageBoxAnswers answers;
    QTest::mouseClick(w.form.TreeView1->viewport(), Qt::LeftButton, {}, badPoint);
    QCOMPARE(answers.texts.size(), 1);
    QVERIFY2(answers.texts.first().contains("line 1"), qPrintable(answers.texts.first()));
    // The failed load leaves a's values in the grid although bad is now the selected node, so the
    // grid and the selection differ at this point.
    QCOMPARE(w.grid().field(FieldRow::Description), "a");
    QCOMPARE(w.tree().selected(), bad);
    // The tree, its list and the view agree on the clicked node, so the
    // multi-delete removes what the engineer sees selected.
    QCOMPARE(w.tree().selectionList(), QList<TreeNode *>{bad});
    QCOMPARE(w.shownSelection(), QList<TreeNode *>{bad});
    QTest::mouseClick(w.toolButton("ToolButton11"), Qt::LeftButton);
    QCOMPARE(w.tree().count(), 1);
    QCOMPARE(w.tree().topLevel(0), a);
    w.click(a);
    QCOMPARE(w.tree().selected(), a);
}

// These are keys that an item view may handle by itself, changing its own selection without the
// tree's list taking part.
void TestTree::selectingKeysLeaveTheSelectionToTheTree_data()
{
    QTest::addColumn<QKeyCombination>("key");
    QTest::newRow("Ctrl+A") << QKeyCombination(Qt::ControlModifier, Qt::Key_A);
    QTest::newRow("Ctrl+Space") << QKeyCombination(Qt::ControlModifier, Qt::Key_Space);
    QTest::newRow("Shift+Down") << QKeyCombination(Qt::ShiftModifier, Qt::Key_Down);
}

void TestTree::selectingKeysLeaveTheSelectionToTheTree()
{
    QFETCH(QKeyCombination, key);
    Window w;
    TreeNode *a = w.writtenStep(nullptr, "a");
    TreeNode *b = w.writtenStep(nullptr, "b");
    w.writtenStep(nullptr, "c");
    w.click(a);
    w.click(b, Qt::ControlModifier);
    QTest::keyClick(w.form.TreeView1, key.key(), key.keyboardModifiers());
    QList<TreeNode *> listed = w.tree().selectionList();
    // The tree's list is in order of selection and shownSelection() runs from top to bottom, so
    // the list is sorted by position before the two are compared.
    std::sort(listed.begin(), listed.end(), [&w](TreeNode *x, TreeNode *y) {
        return w.tree().absoluteIndex(x) < w.tree().absoluteIndex(y);
    });
    QCOMPARE(w.shownSelection(), listed);
    QTest::mouseClick(w.toolButton("ToolButton11"), Qt::LeftButton);
    // The test does not fix which nodes a key selects, only that the list and the view agree and
    // that the button deletes just those. With two of the three listed, one node is left.
    QCOMPARE(w.tree().count(), 3 - int(listed.size()));
}

void TestTree::collapsingMovesTheSelectionToTheCollapsedNode()
{
    Window w;
    TreeNode *group = w.writtenStep(nullptr, "group");
    TreeNode *inner = w.writtenStep(group, "inner");
    w.click(inner);
    w.editField(FieldRow::FailAction, "pending");
    // The click lands on the branch mark of the group and not on its text, so it collapses the row
    // instead of going through a normal click on the node.
    QTest::mouseClick(w.form.TreeView1->viewport(), Qt::LeftButton, {},
                      TreeRowPoints::branch(w.form.TreeView1, w.form.treeModel()->indexOf(group)));
    QVERIFY(!group->expanded);
    QCOMPARE(w.tree().selected(), group);
    QCOMPARE(w.tree().selectionList(), QList<TreeNode *>{group});
    QCOMPARE(w.shownSelection(), QList<TreeNode *>{group});
    // Hiding inner counts as leaving it, so its pending edit is stored before the grid loads the
    // group.
    QVERIFY(inner->payload.XML_insdie.toString().contains("<FailAction>pending</FailAction>")); // committed on leave
    QCOMPARE(w.grid().field(FieldRow::Description), "group");
    // The group still has a child, so deleting asks first, and the prepared Yes lets both nodes
    // go.
    MessageBoxAnswers answers({QMessageBox::Yes});
    w.run("Action_delete");
    QCOMPARE(answers.texts, QStringList{"Delete them all?"});
    QCOMPARE(w.tree().count(), 0); // no node that nobody sees is left
}

// QTEST_MAIN creates the QApplication that widgets need and runs the tests. The moc include has to
// follow because a class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(TestTree)
#include "tst_treewindow.moc"

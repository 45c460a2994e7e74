// The property grid worked as an engineer works it: cells typed into through
// their editor, commands run from the tool bar while an editor is open,
// column borders dragged in the top row, the status bar under the pointer.
#include "GridTyping.h"
#include "app/gui/Unit_velbrook.h"
#include "tree/gui/ScriptTreeModel.h"
#include "tree/gui/ScriptTreeView.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <memory>

// Qt Test runs init() before and cleanup() after every test function and every data row, so each
// row works on a newly built window. No selection, typed text or column width carries over from
// one row to the next.
class TestGridEditing : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void typedTextSurvivesAToolButton_data();
    void typedTextSurvivesAToolButton();
    void escapePutsTheCellBack();
    void columnBorderDragsInTheTopRow();
    void statusBarStaysEmptyUnderThePointer_data();
    void statusBarStaysEmptyUnderThePointer();

private:
    // Finds the button by its object name among the children of ToolBar1. findChild() gives null
    // when nothing of that type has the name, so the names in the data rows must match the form's
    // exactly.
    QToolButton *button(const char *name) const
    {
        return m_window->ToolBar1->findChild<QToolButton *>(QLatin1String(name));
    }
    // Clicks the middle of the node's row as a user would, which moves the selection through the
    // view. The click goes to the viewport because item views take their mouse input there and
    // visualRect() is in its coordinates. Nothing is scrolled, so the row must already be in view.
    void clickNode(const TreeNode *node)
    {
        const QModelIndex index = m_window->treeModel()->indexOf(node);
        QTest::mouseClick(m_window->TreeView1->viewport(), Qt::LeftButton, {},
                          m_window->TreeView1->visualRect(index).center());
    }
    // Every node whose item XML holds the text.
    QList<TreeNode *> holders(const QString &text) const;

    std::unique_ptr<TForm_Velbrook> m_window;
};

void TestGridEditing::init()
{
    m_window = std::make_unique<TForm_Velbrook>();
    m_window->show();
    m_window->activateWindow();
    // Key presses need a window that can hold the focus. If this check fails, Qt Test skips the
    // test function.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestGridEditing::cleanup()
{
    m_window.reset();
}

// Follows tree.next() from the first top-level node until it gives null. An empty tree starts at
// null and gives an empty list.
QList<TreeNode *> TestGridEditing::holders(const QString &text) const
{
    QList<TreeNode *> found;
    ScriptTree &tree = m_window->tree();
    for (TreeNode *node = tree.isEmpty() ? nullptr : tree.topLevel(0); node; node = tree.next(node)) {
        if (node->payload.XML_insdie.toString().contains(text))
            found << node;
    }
    return found;
}

void TestGridEditing::typedTextSurvivesAToolButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("Add Group") << "ToolButton1";
    QTest::newRow("Add Node") << "ToolButton2";
    QTest::newRow("Read inf") << "ToolButton12";
    QTest::newRow("Indent") << "ToolButton4";
    QTest::newRow("Copy") << "ToolButton6";
    QTest::newRow("idle button") << "ToolButton7";
}

void TestGridEditing::typedTextSurvivesAToolButton()
{
    QFETCH(QString, button);
    m_window->Memo_temp_area->setPlainText("[section]\nkey=1\n");
    m_window->action("Action_Add_Group")->trigger();
    TreeNode *group = m_window->tree().selected();
    m_window->action("Action_Add_Node")->trigger();
    TreeNode *step = m_window->tree().selected();
    QVERIFY(GridTyping::type(m_window->StringGrid1, PropertyGrid::ValueColumn, FieldRow::Description, "Typed by hand"));

    // The local variable from QFETCH hides the member function of the same name, hence "this->".
    QTest::mouseClick(this->button(qPrintable(button)), Qt::LeftButton);
    // Whatever the command did, the text is the step's: stored already, or
    // still in the grid and stored when the engineer moves on.
    if (m_window->tree().selected() == step) {
        QCOMPARE(m_window->grid().field(FieldRow::Description), "Typed by hand");
        QVERIFY(m_window->grid().isDirty());
    }
    // Moving to another node is what makes the grid store text that is still pending.
    clickNode(group);
    // Comparing whole lists proves two things at once: the step has the text, and no other node,
    // such as one the command just added, received it too.
    QCOMPARE(holders("Typed by hand"), QList<TreeNode *>{step});
    QVERIFY(step->payload.XML_insdie.toString().contains("<Description>Typed by hand</Description>"));
    // The editor went with the command: nothing left to commit elsewhere later.
    for (const QLineEdit *editor : m_window->StringGrid1->viewport()->findChildren<QLineEdit *>())
        QVERIFY(!editor->isVisible());
    QVERIFY(!m_window->grid().isDirty());
}

void TestGridEditing::escapePutsTheCellBack()
{
    m_window->action("Action_Add_Node")->trigger();
    // Read from the grid rather than written out here, so the test doesn't depend on what a new
    // node starts with.
    const QString before = m_window->grid().field(FieldRow::Description);
    QLineEdit *editor = GridTyping::openEditor(m_window->StringGrid1, PropertyGrid::ValueColumn, FieldRow::Description);
    QVERIFY(editor);
    QTest::keyClicks(editor, "half typed");
    // Home puts the cursor before "half typed", so the next keys land in front of it. A grid that
    // merely appended keys would show "half typedthe ".
    QTest::keyClick(editor, Qt::Key_Home);
    QTest::keyClicks(editor, "the ");
    QCOMPARE(m_window->grid().field(FieldRow::Description), "the half typed"); // each key reaches the grid where it is typed
    QVERIFY(m_window->grid().isDirty());
    QTest::keyClick(editor, Qt::Key_Escape);
    QCOMPARE(m_window->grid().field(FieldRow::Description), before);
    // The field and the cell's model data are checked separately, since one could go back without
    // the other.
    QCOMPARE(m_window->StringGrid1->model()->index(FieldRow::Description, PropertyGrid::ValueColumn).data().toString(), before);
}

void TestGridEditing::columnBorderDragsInTheTopRow()
{
    QTableView *grid = m_window->StringGrid1;
    QWidget *viewport = grid->viewport();
    // The right edge of column 1 in viewport coordinates: where the column starts plus its width.
    const int border = grid->columnViewportPosition(1) + grid->columnWidth(1);
    const int topRow = grid->rowViewportPosition(0) + grid->rowHeight(0) / 2;
    const int secondRow = grid->rowViewportPosition(1) + grid->rowHeight(1) / 2;

    QTest::mouseMove(viewport, QPoint(border, topRow));
    QCOMPARE(viewport->cursor().shape(), Qt::SplitHCursor);
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(border, topRow));
    QTest::mouseMove(viewport, QPoint(border + 40, topRow));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(border + 40, topRow));
    // The pointer moved 40 to the right, so 160 means the column began at 120.
    QCOMPARE(grid->columnWidth(1), 160);
    QVERIFY(grid->horizontalHeader()->isHidden());

    // Below the top row a border is only a cell's edge.
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(border + 40, secondRow));
    // The border now lies at border + 40, so this press is right on it, one row lower. Had it been
    // taken for a drag, the width would become 200.
    QTest::mouseMove(viewport, QPoint(border + 80, secondRow));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(border + 80, secondRow));
    QCOMPARE(grid->columnWidth(1), 160);
}

void TestGridEditing::statusBarStaysEmptyUnderThePointer_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("ToolButton12") << "ToolButton12";
    QTest::newRow("ToolButton13") << "ToolButton13";
}

void TestGridEditing::statusBarStaysEmptyUnderThePointer()
{
    QFETCH(QString, button);
    QToolButton *tool = this->button(qPrintable(button));
    const QPoint centre = tool->rect().center();
    // Qt shows a widget's status tip when the pointer enters it, so the enter event is sent
    // directly, with the same point in button, window and screen coordinates.
    QEnterEvent enter(centre, tool->mapTo(m_window.get(), centre), tool->mapToGlobal(centre));
    QApplication::sendEvent(tool, &enter);
    QTest::mouseMove(tool, centre);
    QCOMPARE(m_window->statusBar()->currentMessage(), QString());
}

QTEST_MAIN(TestGridEditing)
#include "tst_gridediting.moc"

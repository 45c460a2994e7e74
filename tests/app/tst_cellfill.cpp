// Ctrl+Enter in a grid cell worked as an engineer works it: nodes picked with
// Ctrl-click in the tree, the cell clicked and typed into, then Ctrl+Enter.
#include "GridTyping.h"
#include "ModalAnswer.h"
#include "TreeState.h"
#include "TreeWalk.h"
#include "app/gui/Unit_velbrook.h"
#include "items/PropertyGrid.h"
#include "tree/gui/ScriptTreeModel.h"
#include "tree/gui/ScriptTreeView.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

// The caption of the node that ToolButton2 adds. It is the time init sets on the editor's clock,
// 9:30:05.042, so the two must change together.
const QString EmptyNode = QStringLiteral("Node_093005.042");

// What the tree holds before the nodes are picked.
enum class Setup { Converted, SecondIndented, EmptyNodeAdded };

} // namespace

// Lets the enum serve as a column of test data. The macro specialises a template of Qt's, so it
// has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Setup)

class TestCellFill : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init and cleanup around each test and each data row, so every row starts with
    // a new window and a newly converted tree.
    void init();
    void cleanup();

    void fillsTheListedNodesThatHaveTheCell_data();
    void fillsTheListedNodesThatHaveTheCell();
    void fillIsOneUndoStep();
    void longValuesAreKeptWhole();

private:
    TreeNode *find(const QString &caption) const { return TreeWalk::find(m_window->tree(), caption); }
    // A failed QVERIFY in this helper leaves only the helper: the failure is recorded, but the
    // calling test goes on with its next statement. The same holds for typeAndFill.
    void clickNode(const QString &caption, Qt::KeyboardModifiers modifiers = {})
    {
        const QModelIndex index = m_window->treeModel()->indexOf(find(caption));
        QVERIFY(index.isValid());
        // The scroll has to come first, since visualRect is measured in the viewport and a click
        // on a row out of view would miss it.
        m_window->TreeView1->scrollTo(index);
        QTest::mouseClick(m_window->TreeView1->viewport(), Qt::LeftButton, modifiers,
                          m_window->TreeView1->visualRect(index).center());
    }
    // Clicks the first node, Ctrl-clicks the others: the last is the selected node.
    void pick(const QStringList &captions)
    {
        for (int i = 0; i < captions.size(); ++i)
            clickNode(captions.at(i), i == 0 ? Qt::NoModifier : Qt::ControlModifier);
    }
    // Works on the nodes already picked. Where the fill may raise a box, the caller puts a
    // MessageBoxAnswers in place beforehand.
    void typeAndFill(int column, int row, const QString &text)
    {
        QVERIFY(GridTyping::type(m_window->StringGrid1, column, row, text));
        // The editor closes, and goes once an event loop runs (a box's, for one).
        const QPointer<QLineEdit> editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
        // The QPointer turns null if the editor is deleted while the key is handled, so an editor
        // that is gone and one that is only hidden both pass.
        QVERIFY(!editor || !editor->isVisible());
    }
    // Captions of the nodes whose item contains the text. This is a plain substring search, so the
    // tests pass an element with both its tags: "<RetryTimes>7</RetryTimes>" does not match a
    // value of 70.
    QStringList holders(const QString &text) const
    {
        QStringList captions;
        for (const TreeNode *node : TreeWalk::nodes(m_window->tree())) {
            if (node->payload.XML_insdie.toString().contains(text))
                captions << node->caption;
        }
        return captions;
    }

    std::unique_ptr<TForm_Velbrook> m_window;
};

void TestCellFill::init()
{
    m_window = std::make_unique<TForm_Velbrook>();
    m_window->editor().setClock([] { return QTime(9, 30, 5, 42); });
    m_window->show();
    m_window->activateWindow();
    // Key events and focusWidget depend on an active window, so the test waits for it before any
    // input.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_window->Memo_temp_area->setPlainText(QStringLiteral("[first]\nalpha=1\nbeta=two\n[second]\ngamma=3.5\n"));
    // The click converts the INF text into groups such as "second" and steps such as
    // "first:alpha", the captions the tests pick by.
    QTest::mouseClick(m_window->Button1, Qt::LeftButton);
}

void TestCellFill::cleanup()
{
    m_window.reset();
}

// "written" is the XML searched for after the fill, "filled" the captions of the nodes that must
// hold it, and "boxes" the texts of the message boxes expected. An empty "filled" means that no
// node may hold that XML.
void TestCellFill::fillsTheListedNodesThatHaveTheCell_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QStringList>("picked");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QStringList>("filled");
    QTest::addColumn<QStringList>("boxes");
    const int value = PropertyGrid::ValueColumn;
    const QStringList steps{"first:alpha", "first:beta"};
    QTest::newRow("a step field over steps")
        << Setup::Converted << steps << value << FieldRow::RetryTimes << "<RetryTimes>7</RetryTimes>" << steps
        << QStringList();
    QTest::newRow("a parameter slot")
        << Setup::Converted << steps << PropertyGrid::ContentColumn << PropertyGrid::slotRow(4)
        << "<Content>['&amp;var:other']</Content>" << steps << QStringList();
    QTest::newRow("groups among steps are skipped")
        << Setup::SecondIndented << QStringList{"first:alpha", "second", "first:beta"} << value
        << FieldRow::RetryTimes << "<RetryTimes>7</RetryTimes>" << steps
        << QStringList{"1 selected node was left as it was: 1 without the cell \"RetryTimes\"."};
    QTest::newRow("a node without item is skipped")
        << Setup::EmptyNodeAdded << QStringList{"first:alpha", EmptyNode, "first:beta"} << value
        << FieldRow::RetryTimes << "<RetryTimes>7</RetryTimes>" << steps
        << QStringList{"1 selected node was left as it was: 1 without an item."};
    // The typed 7 does not last in this cell, so no node may hold it as its description. The box
    // counts one of the two picked steps, not both.
    QTest::newRow("a cell the write lays out itself")
        << Setup::Converted << steps << value << PropertyGrid::slotRow(1) << "<Description>7</Description>"
        << QStringList()
        << QStringList{"1 selected node was left as it was: 1 without the cell \"i1\"."};
    // Two of the three picked nodes are counted, each under a single reason, and the reasons share
    // one box.
    QTest::newRow("several nodes skipped for several reasons")
        << Setup::EmptyNodeAdded << QStringList{"first:alpha", EmptyNode, "first:beta"} << value
        << PropertyGrid::slotRow(1) << "<Description>7</Description>" << QStringList()
        << QStringList{"2 selected nodes were left as they were: 1 without an item, 1 without the cell \"i1\"."};
    QTest::newRow("one node alone is a plain commit")
        << Setup::Converted << QStringList{"first:beta"} << value << FieldRow::RetryTimes
        << "<RetryTimes>7</RetryTimes>" << QStringList{"first:beta"} << QStringList();
}

void TestCellFill::fillsTheListedNodesThatHaveTheCell()
{
    QFETCH(Setup, setup);
    QFETCH(QStringList, picked);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QString, written);
    QFETCH(QStringList, filled);
    QFETCH(QStringList, boxes);
    if (setup == Setup::SecondIndented) {
        clickNode("second");
        QTest::keyClick(m_window->TreeView1, Qt::Key_Right, Qt::AltModifier);
    } else if (setup == Setup::EmptyNodeAdded) {
        clickNode("first:beta");
        QTest::mouseClick(m_window->ToolBar1->findChild<QToolButton *>("ToolButton2"), Qt::LeftButton);
        // Guards the setup: if the new node had another caption or already an item, the row would
        // not test a node without one.
        QVERIFY(find(EmptyNode) && find(EmptyNode)->payload.XML_insdie.isEmpty());
    }
    pick(picked);
    // The text as typed. In the item's XML the ampersand is escaped, which is why the table looks
    // for "&amp;var:other".
    const QString text = column == PropertyGrid::ContentColumn ? QStringLiteral("['&var:other']") : QStringLiteral("7");
    // Must exist before the typing, since Ctrl+Enter is what raises the box.
    MessageBoxAnswers answers;
    typeAndFill(column, row, text);
    QCOMPARE(answers.texts, boxes);
    QCOMPARE(holders(written), filled);
    // The grid shows the selected node's item as written, nothing pending.
    QCOMPARE(m_window->tree().selected(), find(picked.last()));
    // The cell shows the typed text exactly in those rows where a node was filled; in the two "i1"
    // rows it must show something else.
    QCOMPARE(m_window->grid().cell(column, row) == text, !filled.isEmpty());
    QVERIFY(!m_window->grid().isDirty());
    // The picked nodes stay picked, and the view shows them so.
    QCOMPARE(m_window->tree().selectionList().size(), picked.size());
    QCOMPARE(m_window->TreeView1->selectionModel()->selectedRows().size(), picked.size());
}

// One Ctrl+Z has to take the value back from both steps, and one Ctrl+Y has to bring it back to
// both. An empty difference means equal states.
void TestCellFill::fillIsOneUndoStep()
{
    pick({"first:alpha", "first:beta"});
    // Taken after the picking, so that the selection made by the clicks is not part of what is
    // compared.
    const TreeState before = TreeState::of(m_window->tree());
    typeAndFill(PropertyGrid::ValueColumn, FieldRow::Skip, QStringLiteral("0"));
    const TreeState after = TreeState::of(m_window->tree());
    // Shows that the fill changed the tree at all; otherwise the comparisons below would say
    // nothing about it.
    QVERIFY(!after.differenceFrom(before).isEmpty());

    // The focus moves from the grid to the tree, where the undo and redo keys are sent.
    m_window->TreeView1->setFocus();
    QTest::keyClick(m_window->TreeView1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(TreeState::of(m_window->tree()).differenceFrom(before), QString());
    QTest::keyClick(m_window->TreeView1, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(TreeState::of(m_window->tree()).differenceFrom(after), QString());
}

void TestCellFill::longValuesAreKeptWhole()
{
    // A step whose description is far longer than a line edit takes by
    // default, pasted in as the station's editor would give it.
    const QString longText(100000, u'd');
    clickNode("first:alpha");
    QTest::keyClick(m_window->TreeView1, Qt::Key_C, Qt::ControlModifier);
    QClipboard *clipboard = QApplication::clipboard();
    // The copied step lies on the clipboard as XML text, so swapping its Description element
    // yields a step with the long text. 100000 characters are well past the 32767 that a QLineEdit
    // accepts by default.
    clipboard->setText(clipboard->text().replace("<Description>first:alpha</Description>",
                                                 "<Description>" + longText + "</Description>"));
    QTest::keyClick(m_window->TreeView1, Qt::Key_V, Qt::ControlModifier);
    // The pasted step is captioned by its description, so the long text itself finds it.
    QVERIFY(find(longText));

    // Opened in the real editor, one character typed at its end, and filled.
    pick({"first:beta", longText});
    // The long step was picked last and is therefore the selected node, whose description the
    // editor opens with.
    QLineEdit *editor = GridTyping::openEditor(m_window->StringGrid1, PropertyGrid::ValueColumn, FieldRow::Description);
    QVERIFY(editor);
    // A smaller size would mean that the editor had cut the value before anything was typed.
    QCOMPARE(editor->text().size(), longText.size());
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClick(editor, Qt::Key_X);
    QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
    // The added x shows that typing still worked at the very end, and the closing tag right after
    // it that nothing was cut or appended.
    const QString filled = "<Description>" + longText + "x</Description>";
    // Both steps take it whole, as their caption too.
    QCOMPARE(holders(filled), (QStringList{longText + "x", longText + "x"}));
}

QTEST_MAIN(TestCellFill)
#include "tst_cellfill.moc"

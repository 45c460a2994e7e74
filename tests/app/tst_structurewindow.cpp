// The structure edits through the window: actions, boxes and their answers,
// focus, the INF pane's count of a multi-delete, and drags in the view.
#include "ModalAnswer.h"
#include "TreeOutline.h"
#include "TreeRowPoints.h"
#include "TreeWalk.h"
#include "app/gui/Unit_velbrook.h"
#include "tree/gui/ScriptTreeModel.h"
#include "tree/gui/ScriptTreeView.h"

#include <QAction>
#include <QDrag>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// A box as "kind buttons: text", e.g. "error OK: text".
QString describe(const QMessageBox *box)
{
    // A box with any icon but these two reads "other", so a row that expects "warning" or "error"
    // also checks the icon.
    const QString kind = box->icon() == QMessageBox::Warning    ? QStringLiteral("warning")
                       : box->icon() == QMessageBox::Critical ? QStringLiteral("error")
                                                              : QStringLiteral("other");
    QStringList buttons;
    // The names come out in the order of this list, not in the order the box lays its buttons out,
    // which keeps the expected strings stable. A box with Yes, No and Cancel gives
    // "Yes/No/Cancel". A button outside these four leaves no trace in the text. The first entry
    // spells out std::pair so that the others can take their type from it.
    for (const auto &[button, name] : {std::pair{QMessageBox::Yes, "Yes"}, {QMessageBox::No, "No"},
                                       {QMessageBox::Cancel, "Cancel"}, {QMessageBox::Ok, "OK"}}) {
        if (box->standardButtons().testFlag(button))
            buttons << QLatin1String(name);
    }
    return kind + ' ' + buttons.join('/') + QStringLiteral(": ") + box->text();
}

} // namespace

// Qt Test calls init() and cleanup() around each data row, so a row starts with a new window and
// inherits no tree, selection or pending edit. Trees are written as outlines, children in brackets
// after their parent, both for building and for comparing. The helpers find nodes by caption, so
// the captions within one outline have to differ.
class TestStructure : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void deleteSelected_data();
    void deleteSelected();
    void deleteOnEmptyTreeOrWithNothingSelected();
    void removedSelectedNodeTakesItsEditsAlong_data();
    void removedSelectedNodeTakesItsEditsAlong();
    void multiDeleteCtrlClickedSiblings();
    void multiDeleteSkipsEntriesAlreadyGone();
    void multiDeleteWithEmptyList();
    void indent_data();
    void indent();
    void outdent_data();
    void outdent();
    void moveKeepsPendingEditsWithTheNode();
    void clearWhileDirtyThenAddStoresNothing();
    void drop_data();
    void drop();
    void dropIndicatorFollowsTheRule_data();
    void dropIndicatorFollowsTheRule();
    void otherDragsAreNotTheTrees_data();
    void otherDragsAreNotTheTrees();

private:
    // In "A-(A1 A2) B" the minus makes A a collapsed group with two children, followed by B. Marks
    // such as "-" or "#2" are input only: outline() gives back captions and nesting, so the
    // expected strings are written without them.
    void build(const QString &outline);
    QString outline() const;
    // Null when no node has the caption; the deletion tests use that to see that a node is gone.
    TreeNode *node(const QString &caption) const;
    QModelIndex indexOf(const QString &caption) const;
    void select(const QString &caption);
    // Triggers the action; a message box it shows is answered with the button
    // (or closed when it has none such) and described in the list returned.
    QStringList trigger(const char *action, QMessageBox::StandardButton answer = QMessageBox::Ok);
    // Builds the tree, selects the node (none for an empty caption), puts the
    // focus in the INF pane and triggers the action as trigger() does.
    QStringList triggerOn(const QString &tree, const QString &selected, const char *action,
                          QMessageBox::StandardButton answer = QMessageBox::Ok);
    void focusMemo();
    QStringList memoLines() const;

    // Points of a node's row, from the view's geometry.
    QPoint captionPoint(const QString &caption) const;
    QPoint pointOf(const QString &caption, const QString &where) const;
    // Presses at the point and moves the pointer; returns what the drag carries.
    static std::unique_ptr<QMimeData> startDrag(ScriptTreeView *view, const QPoint &from);
    // Drags the node by its caption and drops it at the point.
    void dragAndDrop(const QString &caption, const QPoint &dropPoint);

    std::unique_ptr<TForm_Velbrook> m_form;
    // Belongs to the form. It is set again in init() and must not be used once cleanup() has
    // destroyed the form.
    ScriptTreeView *m_view = nullptr;
};

void TestStructure::init()
{
    m_form = std::make_unique<TForm_Velbrook>();
    m_view = m_form->TreeView1;
    m_form->show();
    m_form->activateWindow();
    // A widget reports focus only while its window is active, so the focus checks in the tests
    // depend on this wait. If it fails, Qt Test does not run the test function for that row.
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void TestStructure::cleanup()
{
    m_form.reset();
}

void TestStructure::build(const QString &outline)
{
    TreeOutline::build(m_form->tree(), outline);
}

QString TestStructure::outline() const
{
    return TreeWalk::outline(m_form->tree(), QStringLiteral(" "));
}

TreeNode *TestStructure::node(const QString &caption) const
{
    return TreeWalk::find(m_form->tree(), caption);
}

QModelIndex TestStructure::indexOf(const QString &caption) const
{
    return m_form->treeModel()->indexOf(node(caption));
}

void TestStructure::select(const QString &caption)
{
    // A failed check returns from this helper only; the test is marked as failed, but the calling
    // function goes on.
    TreeNode *n = node(caption);
    QVERIFY(n);
    // This takes the selection-change path, which stores pending grid edits in the node being
    // left. Tests call select() on a second node precisely to make that storing happen.
    m_form->runHandler([&] { m_form->editor().selectOnly(n); });
}

QStringList TestStructure::trigger(const char *action, QMessageBox::StandardButton answer)
{
    QStringList boxes;
    // The answering object has to exist before the action is triggered: a modal box keeps
    // trigger() from returning until a button is clicked. The list is filled through the
    // reference, so it is complete by the time trigger() returns.
    ModalAnswer<QMessageBox> answering([&](QMessageBox *box) {
        // The box is described before the click, while it is still open with its text and buttons.
        boxes << describe(box);
        QAbstractButton *button = box->button(answer);
        (button ? button : box->escapeButton())->click();
    });
    m_form->action(QLatin1String(action))->trigger();
    return boxes;
}

QStringList TestStructure::triggerOn(const QString &tree, const QString &selected, const char *action,
                                     QMessageBox::StandardButton answer)
{
    build(tree);
    if (!selected.isEmpty())
        select(selected);
    // The focus is put outside the tree as the last step before the action. If the tree view has
    // it afterwards, the action moved it there; if the memo still has it, the action left it
    // alone.
    focusMemo();
    return trigger(action, answer);
}

void TestStructure::focusMemo()
{
    m_form->Memo1->setFocus();
    QTRY_VERIFY(m_form->Memo1->hasFocus());
}

QStringList TestStructure::memoLines() const
{
    // An empty text still counts as one line, because splitting an empty string gives one empty
    // part. Callers therefore compare against a count or a text taken beforehand, or look at the
    // last lines.
    return m_form->Memo1->toPlainText().split('\n');
}

QPoint TestStructure::captionPoint(const QString &caption) const
{
    return TreeRowPoints::caption(m_view, indexOf(caption), caption);
}

QPoint TestStructure::pointOf(const QString &caption, const QString &where) const
{
    // This case ignores the caption, so callers may pass an empty one. It has to come before the
    // index lookup further down, which needs a real node.
    if (where == QLatin1String("below")) {
        const QModelIndex last = m_view->indexAt(QPoint(m_view->viewport()->width() / 2, 0));
        QModelIndex bottom = last;
        // Starts at the row at the top of the viewport and steps down through the rows on display,
        // children of expanded nodes included, until there is none below. The last valid index is
        // the lowest row, and the point lies 12 pixels under its bottom edge.
        for (QModelIndex i = last; i.isValid(); i = m_view->indexBelow(i))
            bottom = i;
        return QPoint(m_view->viewport()->width() / 2, m_view->visualRect(bottom).bottom() + 12);
    }
    const QModelIndex index = indexOf(caption);
    if (where == QLatin1String("caption"))
        return captionPoint(caption);
    if (where == QLatin1String("picture"))
        return TreeRowPoints::picture(m_view, index);
    if (where == QLatin1String("indent"))
        return TreeRowPoints::indent(m_view, index);
    if (where == QLatin1String("branch"))
        return TreeRowPoints::branch(m_view, index);
    if (where == QLatin1String("rightOfCaption")) {
        // Aims 40 pixels past the end of the text but stays 2 pixels inside the viewport. With a
        // viewport 300 wide, a text ending at 100 gives x = 140, and one ending at 280 gives 298
        // instead of 320.
        const int textEnd = TreeRowPoints::captionEnd(m_view, index, caption);
        return QPoint(qMin(textEnd + 40, m_view->viewport()->width() - 2), m_view->visualRect(index).center().y());
    }
    // A misspelt place name in a data row ends the whole run here instead of testing some other
    // point.
    qFatal("unknown point %s", qPrintable(where));
}

std::unique_ptr<QMimeData> TestStructure::startDrag(ScriptTreeView *view, const QPoint &from)
{
    QWidget *viewport = view->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    // The pointer moves 3 pixels across and 2 down, 5 in all, so the view must start its drag on a
    // movement that small.
    QTest::mouseMove(viewport, from + QPoint(3, 2));
    // Without a display the drag ends at once; what it carries is delivered
    // here the way the platform delivers it.
    auto data = std::make_unique<QMimeData>();
    // When no drag object is found under the view, the returned data stays empty. Callers check
    // that there are formats, so a drag that never started shows up there and not as a refused
    // drop.
    if (auto *drag = view->findChild<QDrag *>()) {
        // The bytes of each format are copied because the drag owns its own data object, while the
        // result has to outlive it for the events sent later.
        for (const QString &format : drag->mimeData()->formats())
            data->setData(format, drag->mimeData()->data(format));
    }
    // Ends the press, so the view is not left with a button held down when the drop events arrive.
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, from);
    return data;
}

void TestStructure::dragAndDrop(const QString &caption, const QPoint &dropPoint)
{
    QWidget *viewport = m_view->viewport();
    const std::unique_ptr<QMimeData> data = startDrag(m_view, captionPoint(caption));
    // Pressing on a row also selects it, so the dragged node is the selected one before anything
    // is dropped.
    QCOMPARE(m_form->tree().selected(), node(caption));
    QVERIFY(!data->formats().isEmpty());
    // Enter, move and drop follow in the order of a real drag, and the view must accept each one.
    // Acceptance does not mean the node will move: the rows of drop_data() that leave the tree
    // unchanged, such as a drop onto itself, pass through these same checks.
    QDragEnterEvent enter(dropPoint, Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(viewport, &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(dropPoint, Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(viewport, &move);
    QVERIFY(move.isAccepted());
    QDropEvent drop(QPointF(dropPoint), Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(viewport, &drop);
    QVERIFY(drop.isAccepted());
}

// Where each edit leaves the tree is tested on the document alone; these
// rows keep the window's part: its boxes, the answers, focus and view.
void TestStructure::deleteSelected_data()
{
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("selectedAfter");

    const QStringList asks{"warning Yes/No/Cancel: Delete them all?"};
    // A2 has no children, so no box appears and the answer in this row goes unused. The selection
    // passes to the sibling before it, A1. In the next row A goes with its whole subtree and X,
    // the node before it, is selected.
    QTest::newRow("leaf asks nothing") << "A(A1 A2) B" << "A2" << QMessageBox::Ok << QStringList() << "A(A1) B" << "A1";
    QTest::newRow("children, Yes") << "X A(A1(A1a)) B" << "A" << QMessageBox::Yes << asks << "X B" << "X";
    QTest::newRow("children, No") << "X A(A1) B" << "A" << QMessageBox::No << asks << "X A(A1) B" << "A";
    QTest::newRow("children, Cancel") << "X A(A1) B" << "A" << QMessageBox::Cancel << asks << "X A(A1) B" << "A";
}

void TestStructure::deleteSelected()
{
    QFETCH(QString, tree);
    QFETCH(QString, selected);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QStringList, boxes);
    QFETCH(QString, expected);
    QFETCH(QString, selectedAfter);

    QCOMPARE(triggerOn(tree, selected, "Action_delete", answer), boxes);
    QCOMPARE(outline(), expected);
    QCOMPARE(m_form->tree().selected(), node(selectedAfter));
    if (!selectedAfter.isEmpty()) {
        // Selected through the selection-change path: the grid shows it.
        QCOMPARE(m_form->grid().field(FieldRow::Text), selectedAfter);
        QCOMPARE(m_view->currentIndex(), indexOf(selectedAfter));
    }
    // This holds for the No and Cancel rows too: the tree gets the focus even when nothing was
    // deleted. The check retries because focus can arrive a little later, through the event loop.
    QTRY_COMPARE(m_form->focusWidget(), m_view);
}

void TestStructure::deleteOnEmptyTreeOrWithNothingSelected()
{
    focusMemo();
    QCOMPARE(trigger("Action_delete"), QStringList());
    // With an empty tree the action leaves the focus where it was. Further down, with nodes
    // present but none selected, it still deletes nothing and shows no box, yet the focus goes to
    // the tree.
    QCOMPARE(m_form->focusWidget(), m_form->Memo1);

    build("A B");
    QCOMPARE(trigger("Action_delete"), QStringList());
    QCOMPARE(outline(), QStringLiteral("A B"));
    QTRY_COMPARE(m_form->focusWidget(), m_view);
}

void TestStructure::removedSelectedNodeTakesItsEditsAlong_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("removed");
    QTest::addColumn<QString>("selectedLater");

    QTest::newRow("delete, node before is selected") << "Action_delete" << "B" << "C";
    QTest::newRow("delete of the first node") << "Action_delete" << "A" << "C";
    QTest::newRow("multi-delete") << "Action_multi_delete" << "B" << "C";
}

void TestStructure::removedSelectedNodeTakesItsEditsAlong()
{
    QFETCH(QString, action);
    QFETCH(QString, removed);
    QFETCH(QString, selectedLater);

    build("A B C");
    // The stored items are recorded before the edit, so that an edit written into the wrong
    // neighbour can be told from an untouched item.
    QMap<QString, QString> items;
    for (const char *caption : {"A", "B", "C"})
        items[caption] = node(caption)->payload.XML_insdie.toString();
    select(removed);
    m_form->grid().setField(FieldRow::Description, QStringLiteral("pending edit"));
    m_form->grid().setDirty();

    trigger(qPrintable(action));
    QVERIFY(!node(removed));
    // Changing the selection would store edits that were still pending. After B is deleted, A is
    // selected; if the grid were still dirty, going on to C would write B's edit into A, and the
    // comparison below would catch it.
    select(selectedLater);

    for (const char *caption : {"A", "B", "C"}) {
        // The removed node is no longer found and is passed over, leaving the two survivors to
        // compare.
        if (TreeNode *n = node(caption))
            QCOMPARE(n->payload.XML_insdie.toString(), items[caption]);
    }
    // The built nodes carry their caption as their description, so the grid showing the caption
    // here means it has loaded the newly selected node and dropped the pending text.
    QCOMPARE(m_form->grid().field(FieldRow::Description), selectedLater);
    QVERIFY(!m_form->grid().isDirty());
}

void TestStructure::multiDeleteCtrlClickedSiblings()
{
    build("G(C1 C2 C3 C4) H");
    QWidget *viewport = m_view->viewport();
    // Each click with Ctrl held adds to the selection list. C3 is left out so that the deleted
    // nodes are not one unbroken run.
    for (const char *caption : {"C1", "C2", "C4"})
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, captionPoint(caption));
    QCOMPARE(m_form->tree().selectionList().size(), 3);
    focusMemo();
    const int linesBefore = memoLines().size();

    QCOMPARE(trigger("Action_multi_delete"), QStringList());
    QCOMPARE(outline(), QStringLiteral("G(C3) H"));
    // The action adds exactly two lines to the memo, and the second is the number of list entries,
    // 3 here. Unlike the single delete, it leaves nothing selected and does not take the focus.
    QCOMPARE(memoLines().size(), linesBefore + 2);
    QCOMPARE(memoLines().mid(linesBefore), (QStringList{"0", "3"}));
    QVERIFY(!m_form->tree().selected());
    QCOMPARE(m_form->focusWidget(), m_form->Memo1);
}

void TestStructure::multiDeleteSkipsEntriesAlreadyGone()
{
    build("A(A1 A2) B");
    // The child is the most recent entry; its parent, removed first, takes it along.
    m_form->tree().setSelectionList({node("A1"), node("A"), node("B")});
    trigger("Action_multi_delete");
    QCOMPARE(outline(), QString());
    // The count is still 3, although A1 had already gone along with A when its turn came: it
    // follows the length of the list, not the number of separate removals.
    QCOMPARE(memoLines().mid(memoLines().size() - 2), (QStringList{"0", "3"}));
}

void TestStructure::multiDeleteWithEmptyList()
{
    build("A B");
    // The full text is kept because an empty list must add no lines at all, not even a count of
    // zero.
    const QString memo = m_form->Memo1->toPlainText();
    trigger("Action_multi_delete");
    QCOMPARE(outline(), QStringLiteral("A B"));
    QCOMPARE(m_form->Memo1->toPlainText(), memo);
}

void TestStructure::indent_data()
{
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("boxes");

    const QStringList error{"error OK: There is nothing to indent this item beneath!"};
    // B goes under the sibling before it, A, as its last child, and the collapsed A is opened so
    // that B stays visible. A1 in the next row has no sibling before it, which is what brings up
    // the error box.
    QTest::newRow("into a collapsed group") << "A-(A1 A2) B" << "B" << "A(A1 A2 B)" << QStringList();
    QTest::newRow("first child") << "A(A1 A2)" << "A1" << "A(A1 A2)" << error;
}

void TestStructure::indent()
{
    QFETCH(QString, tree);
    QFETCH(QString, selected);
    QFETCH(QString, expected);
    QFETCH(QStringList, boxes);

    QCOMPARE(triggerOn(tree, selected, "Action_Indent"), boxes);
    QCOMPARE(outline(), expected);
    // An unchanged outline marks the refused case. There the focus stays in the memo, whereas a
    // successful indent hands it to the tree.
    if (expected == tree) {
        QCOMPARE(m_form->focusWidget(), m_form->Memo1);
        return;
    }
    TreeNode *moved = node(selected);
    QCOMPARE(m_form->tree().selected(), moved);
    // The expanded state lives both in the node and in the view, and the two must agree after the
    // move.
    QVERIFY(moved->parent()->expanded);
    QVERIFY(m_view->isExpanded(indexOf(moved->parent()->caption)));
    QCOMPARE(m_view->currentIndex(), indexOf(selected));
    QTRY_COMPARE(m_form->focusWidget(), m_view);
}

void TestStructure::outdent_data()
{
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("boxes");

    const QStringList error{"error OK: this item is already fully outdented"};
    // C1 does not land right after its old parent G but behind H, at the end of the top level.
    QTest::newRow("first of three, to the last top-level place")
        << "G(C1 C2 C3) H" << "C1" << "G(C2 C3) H C1" << QStringList();
    QTest::newRow("top-level node") << "A(A1) B" << "A" << "A(A1) B" << error;
}

void TestStructure::outdent()
{
    QFETCH(QString, tree);
    QFETCH(QString, selected);
    QFETCH(QString, expected);
    QFETCH(QStringList, boxes);

    QCOMPARE(triggerOn(tree, selected, "Action_Outdent"), boxes);
    QCOMPARE(outline(), expected);
    // Checked before the early return because outdent gives the tree the focus even when it
    // refuses, which indent does not.
    QTRY_COMPARE(m_form->focusWidget(), m_view);
    if (expected == tree)
        return;
    QCOMPARE(m_form->tree().selected(), node(selected));
    QCOMPARE(m_view->currentIndex(), indexOf(selected));
    // A node without children must not stay marked as expanded after the move, be it the moved
    // node or one that lost its children. The message names the node that breaks this.
    for (const TreeNode *n : TreeWalk::nodes(m_form->tree())) {
        if (!n->hasChildren())
            QVERIFY2(!n->expanded, qPrintable(n->caption));
    }
}

void TestStructure::moveKeepsPendingEditsWithTheNode()
{
    build("A(A1) B C");
    const QString itemOfA = node("A")->payload.XML_insdie.toString();
    const QString itemOfC = node("C")->payload.XML_insdie.toString();
    select("B");
    m_form->grid().setField(FieldRow::Description, QStringLiteral("pending edit"));
    m_form->grid().setDirty();

    trigger("Action_Indent");
    QCOMPARE(outline(), QStringLiteral("A(A1 B) C"));
    // B is already the selected node, so the press that begins this drag does not change the
    // selection and its edits stay pending in the grid.
    dragAndDrop("B", pointOf(QString(), "below"));
    QCOMPARE(outline(), QStringLiteral("A(A1) C B"));
    // Neither move ran the selection-change path.
    QVERIFY(m_form->grid().isDirty());
    QVERIFY(!node("B")->payload.XML_insdie.toString().contains("pending edit"));

    // Leaving B is what finally stores the edit. It must land in B at its new place, while A,
    // which was its parent for a while, and C keep their items unchanged.
    select("C");
    QVERIFY(node("B")->payload.XML_insdie.toString().contains("<Description>pending edit</Description>"));
    QCOMPARE(node("A")->payload.XML_insdie.toString(), itemOfA);
    QCOMPARE(node("C")->payload.XML_insdie.toString(), itemOfC);
}

void TestStructure::clearWhileDirtyThenAddStoresNothing()
{
    build("A(A1) B");
    select("A1");
    m_form->grid().setField(FieldRow::Description, QStringLiteral("pending edit"));
    m_form->grid().setDirty();

    trigger("Action_TreeView_Clear");
    QCOMPARE(m_form->tree().count(), 0);
    QVERIFY(!m_form->tree().selected());
    QCOMPARE(m_form->treeModel()->rowCount(), 0);
    // The grid is left as it was.
    QVERIFY(m_form->grid().isDirty());
    QCOMPARE(m_form->grid().field(FieldRow::Description), QStringLiteral("pending edit"));

    // Adding a node moves the selection on while the grid is still dirty from the cleared tree.
    // The new node's item must stay empty, so the old edit is dropped, not stored in it.
    trigger("Action_Add_Node");
    QCOMPARE(m_form->tree().count(), 1);
    QCOMPARE(m_form->tree().topLevel(0)->payload.XML_insdie.toString(), QString());
    QVERIFY(!m_form->grid().isDirty());
}

void TestStructure::drop_data()
{
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QString>("dragged");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("expected");

    // The rows cover the places a drop can lead to. On a group's caption or picture the node
    // becomes the last child, on a step it goes just behind that step, in the indentation just
    // before the node, and below all rows to the end of the top level.
    QTest::newRow("step onto a group's caption: last child, expanded")
        << "Group-(Inner) Step#2" << "Step" << "Group" << "caption" << "Group(Inner Step)";
    QTest::newRow("onto a group's picture") << "Group Other" << "Other" << "Group" << "picture" << "Group(Other)";
    QTest::newRow("onto a skipped group") << "Skipped#1(Inner) Other" << "Other" << "Skipped" << "caption"
                                          << "Skipped(Inner Other)";
    QTest::newRow("onto a type-3 item") << "Notice#18 Other" << "Other" << "Notice" << "caption" << "Notice(Other)";
    QTest::newRow("onto a step: just after it") << "First#2 Second#2(Sub) Third#2" << "First" << "Second"
                                                << "caption" << "Second(Sub) First Third";
    QTest::newRow("onto a skipped step, from another level")
        << "Group(Inner#3 Last#2) Top" << "Top" << "Inner" << "picture" << "Group(Inner Top Last)";
    QTest::newRow("below the last row: last top-level node")
        << "Group(Inner Last) Other" << "Inner" << "" << "below" << "Group(Last) Other Inner";
    QTest::newRow("into the indentation: before the node")
        << "Group(One Two Three)" << "Three" << "Two" << "indent" << "Group(One Three Two)";
    QTest::newRow("into a childless node's branch cell: before it")
        << "Group(One) Other Last" << "Last" << "Other" << "branch" << "Group(One) Last Other";
    QTest::newRow("onto its own descendant") << "Group(Inner(Deep)) Other" << "Group" << "Deep" << "caption"
                                             << "Group(Inner(Deep)) Other";
    QTest::newRow("onto itself") << "Group Other" << "Group" << "Group" << "caption" << "Group Other";
    QTest::newRow("onto its parent as last child already") << "Group(One Two)" << "Two" << "Group" << "caption"
                                                           << "Group(One Two)";
    // The same cell counts differently once the node has children: it then holds the expand
    // button, and a drop there changes nothing. For a childless node, as in the "Other" row above,
    // it means "before".
    QTest::newRow("on the expand button") << "Group(Inner) Other" << "Other" << "Group" << "branch"
                                          << "Group(Inner) Other";
    QTest::newRow("right of the caption") << "Group(Inner) Other" << "Other" << "Group" << "rightOfCaption"
                                          << "Group(Inner) Other";
}

void TestStructure::drop()
{
    QFETCH(QString, tree);
    QFETCH(QString, dragged);
    QFETCH(QString, target);
    QFETCH(QString, where);
    QFETCH(QString, expected);

    build(tree);
    const QString itemOfDragged = node(dragged)->payload.XML_insdie.toString();
    dragAndDrop(dragged, pointOf(target, where));
    QCOMPARE(outline(), expected);
    TreeNode *moved = node(dragged);
    // Also holds when the drop changed nothing, since the press alone selected the node.
    QCOMPARE(m_form->tree().selected(), moved);
    QCOMPARE(moved->payload.XML_insdie.toString(), itemOfDragged);
    if (moved->parent()) {
        QVERIFY(moved->parent()->expanded);
        QVERIFY(m_view->isExpanded(indexOf(moved->parent()->caption)));
    }
}

void TestStructure::dropIndicatorFollowsTheRule_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("shape"); // frame, above, below or none, on the target's row

    QTest::newRow("last child: a frame") << "Group" << "caption" << "frame";
    QTest::newRow("after a step: a line under it") << "Step" << "caption" << "below";
    QTest::newRow("before: a line over it") << "Step" << "indent" << "above";
    QTest::newRow("below the last row: a line under it") << "Last" << "below" << "below";
    QTest::newRow("on the expand button: none") << "Group" << "branch" << "none";
}

void TestStructure::dropIndicatorFollowsTheRule()
{
    QFETCH(QString, target);
    QFETCH(QString, where);
    QFETCH(QString, shape);

    build("Dragged Group(Inner Step#2) Last");
    const std::unique_ptr<QMimeData> data = startDrag(m_view, captionPoint("Dragged"));
    QWidget *viewport = m_view->viewport();
    const QPoint point = pointOf(target, where);
    // Taken after the press has selected the dragged row, because a selected row may be painted in
    // the same highlight colour. An earlier picture would make that look like part of the
    // indicator.
    const QImage before = viewport->grab().toImage();
    QDragEnterEvent enter(point, Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(viewport, &enter);
    QVERIFY(enter.isAccepted());
    const QImage during = viewport->grab().toImage();

    // Whether the indicator's colour appeared near y, inside the target's picture and caption.
    const QColor highlight = m_view->palette().color(QPalette::Highlight);
    const QRect row = m_view->visualRect(indexOf(target));
    const int x = row.left() + m_view->iconSize().width() + 4;
    // Looks at five pixel rows, from y - 2 to y + 2, and counts a pixel only if it has the
    // highlight colour now and did not before the drag. Grabbed images are in device pixels, hence
    // the scaling: at a ratio of 2, the point (30, 40) is read at (60, 80).
    auto marked = [&](const QImage &image, int y) {
        for (int dy = -2; dy <= 2; ++dy) {
            const QPoint pixel = QPoint(x, y + dy) * image.devicePixelRatio();
            if (image.pixelColor(pixel) == highlight && before.pixelColor(pixel) != highlight)
                return true;
        }
        return false;
    };
    // A frame marks both edges of the row, a line over or under it just one, and "none" neither,
    // so two checks tell the four shapes apart.
    QCOMPARE(marked(during, row.top()), shape == "frame" || shape == "above");
    QCOMPARE(marked(during, row.bottom()), shape == "frame" || shape == "below");

    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(viewport, &leave);
    const QImage after = viewport->grab().toImage();
    QVERIFY(!marked(after, row.top()) && !marked(after, row.bottom()));
}

void TestStructure::otherDragsAreNotTheTrees_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("text") << "text";
    QTest::newRow("node of another window") << "other window";
}

void TestStructure::otherDragsAreNotTheTrees()
{
    QFETCH(QString, kind);
    build("Group Other");
    // With Other selected, a drop mistaken for the tree's own would have a node to move, and the
    // final outline would show it.
    select("Other");
    TForm_Velbrook otherWindow;
    otherWindow.show();
    TreeNode *otherNode = nullptr;
    otherWindow.runHandler([&] { otherNode = otherWindow.tree().append(nullptr, QStringLiteral("Other window's node")); });
    const QPoint otherPoint = otherWindow.TreeView1->visualRect(otherWindow.treeModel()->indexOf(otherNode)).center();
    const std::unique_ptr<QMimeData> data =
        kind == "text" ? std::make_unique<QMimeData>() : startDrag(otherWindow.TreeView1, otherPoint);
    if (kind == "text")
        data->setText(QStringLiteral("dragged"));
    // The data must not be empty, so that the refusal below is due to where the drag comes from
    // and not to a missing payload.
    QVERIFY(!data->formats().isEmpty());
    const QPoint point = captionPoint("Group");
    QDragEnterEvent enter(point, Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(m_view->viewport(), &enter);
    QVERIFY(!enter.isAccepted());
    // The drop is sent although the enter was refused, so the view has to turn it down on its own
    // and not rely on the earlier answer.
    QDropEvent drop(QPointF(point), Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(m_view->viewport(), &drop);
    QVERIFY(!drop.isAccepted());
    QCOMPARE(outline(), QStringLiteral("Group Other"));
}

QTEST_MAIN(TestStructure)
#include "tst_structurewindow.moc"

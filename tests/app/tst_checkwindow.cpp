// The check against the INF text worked as an engineer works it: F7, F8 and
// Shift+F8 by keys, a row opened by a double-click, the update by its button,
// then Ctrl+Z.
#include "TreeWalk.h"
#include "app/gui/CheckListModel.h"
#include "app/gui/CheckPanel.h"
#include "app/gui/Unit_velbrook.h"
#include "items/GridCodec.h"
#include "tree/gui/ScriptTreeModel.h"
#include "tree/gui/ScriptTreeView.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeView>
#include <QtTest>
#include <memory>

namespace {

// Gives five nodes: the groups "first" and "second" and the steps first:alpha, first:beta and
// second:gamma.
const QString Converted = QStringLiteral("[first]\nalpha=1\nbeta=two\n[second]\ngamma=3.5\n");
// alpha is text now, beta is gone, delta is new.
const QString Changed = QStringLiteral("[first]\nalpha=one\n[second]\ngamma=3.5\ndelta=4\n");

} // namespace

// Each test starts with the tree built from the first text and the second text in Memo1. A check
// then has three known findings: an error for beta, which is gone, a warning for alpha, whose type
// changed, and a note for delta, which has no step.
class TestCheckWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void f7ChecksAndF8WalksTheProblems();
    void marksStayUntilTheNodeChanges();
    void doubleClickOnARowSelectsItsStep();
    void updateByTheButtonIsOneUndoStep();

private:
    TreeNode *find(const QString &caption) const { return TreeWalk::find(m_window->tree(), caption); }
    QModelIndex indexOf(const QString &caption) const { return m_window->treeModel()->indexOf(find(caption)); }
    QString selected() const
    {
        const TreeNode *node = m_window->tree().selected();
        return node ? node->caption : QString();
    }
    // Does not scroll, so the row must already be in view and its group expanded.
    void clickNode(const QString &caption)
    {
        QTest::mouseClick(m_window->TreeView1->viewport(), Qt::LeftButton, {},
                          m_window->TreeView1->visualRect(indexOf(caption)).center());
    }
    // Runs the check and leaves the panel open. The tree is focused first so that the key has a
    // fixed starting point.
    void pressF7()
    {
        m_window->TreeView1->setFocus();
        QTest::keyClick(m_window->TreeView1, Qt::Key_F7);
        QVERIFY(panel()->isVisible());
    }
    // Loads the item into a grid of its own, so reading a slot leaves the window's grid and
    // selection alone. The caption must exist, because the node found is used without a check.
    QString slotOf(const QString &caption, int slot) const
    {
        PropertyGrid grid;
        GridCodec::loadLaidOut(grid, find(caption)->payload.XML_insdie.toString());
        return grid.slotContent(slot);
    }
    // Whether the row's picture carries a mark of the colour.
    bool isMarked(const QString &caption, QColor colour) const
    {
        QTreeView *view = m_window->TreeView1;
        // Takes the row as it is painted, so the test sees the mark itself and not just data of
        // the model.
        const QImage image = view->viewport()->grab().toImage();
        const QRect row = view->visualRect(indexOf(caption)) & image.rect();
        for (int y = row.top(); y <= row.bottom(); ++y) {
            for (int x = row.left(); x <= row.right(); ++x) {
                // Scales widget coordinates to image pixels, which differ on dense screens: at a
                // ratio of 2, x = 10 reads pixel 20. The colour must match exactly, so one fully
                // painted pixel is enough and blended edges do not count.
                if (image.pixelColor(x * image.width() / view->viewport()->width(),
                                     y * image.height() / view->viewport()->height()) == colour)
                    return true;
            }
        }
        return false;
    }
    CheckPanel *panel() const { return m_window->Panel_check; }

    std::unique_ptr<TForm_Velbrook> m_window;
};

void TestCheckWindow::init()
{
    m_window = std::make_unique<TForm_Velbrook>();
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // The panel has to start hidden, or its being visible after F7 would prove nothing.
    QVERIFY(!panel()->isVisible());
    m_window->Memo_temp_area->setPlainText(Converted);
    QTest::mouseClick(m_window->Button1, Qt::LeftButton);
    // Set only after the conversion: the tree comes from the old text, and the check compares it
    // with this one.
    m_window->Memo1->setPlainText(Changed);
}

void TestCheckWindow::cleanup()
{
    m_window.reset();
}

void TestCheckWindow::f7ChecksAndF8WalksTheProblems()
{
    clickNode(QStringLiteral("first"));
    // Read after the click, so that a later difference could only come from the check.
    const std::uint64_t revision = m_window->tree().revision();
    pressF7();
    QCOMPARE(panel()->Label_check_summary->text(), QStringLiteral("1 error, 1 warning, 1 note in 3 steps"));
    const CheckListModel *rows = panel()->model();
    // The rows follow the order of the steps, not the severity: alpha's warning stands before
    // beta's error, and the key without a step comes last.
    QCOMPARE(rows->rowCount(), 3);
    QCOMPARE(rows->index(0, CheckListModel::StepColumn).data().toString(), QStringLiteral("first:alpha"));
    QCOMPARE(rows->index(0, CheckListModel::ProblemColumn).data().toString(),
             QStringLiteral("reads an integer, but the value is now text"));
    QCOMPARE(rows->index(1, CheckListModel::ProblemColumn).data().toString(), QStringLiteral("[first] has no key beta"));
    QCOMPARE(rows->index(2, CheckListModel::ProblemColumn).data().toString(), QStringLiteral("[second] delta has no step"));
    // The check changes nothing.
    QCOMPARE(m_window->tree().revision(), revision);
    QCOMPARE(selected(), QStringLiteral("first"));

    // F8 works wherever the focus is, the INF pane included.
    m_window->Memo1->setFocus();
    // From the group, F8 goes to alpha and then to beta. The third press wraps round to alpha,
    // because delta has no node to stop at, and Shift+F8 wraps back from alpha to beta.
    const QList<std::pair<QKeyCombination, QString>> steps = {
        {QKeyCombination(Qt::Key_F8), "first:alpha"},
        {QKeyCombination(Qt::Key_F8), "first:beta"},
        {QKeyCombination(Qt::Key_F8), "first:alpha"},
        {QKeyCombination(Qt::ShiftModifier, Qt::Key_F8), "first:beta"},
    };
    for (const auto &[key, caption] : steps) {
        // The focus is looked up anew for each key, so the walk also has to work from wherever the
        // previous step left it.
        QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
        QCOMPARE(selected(), caption);
    }

    // Esc in the panel closes it; F8 then does nothing, and the check left
    // no step: Ctrl+Z takes the conversion back.
    panel()->List_check->setFocus();
    QTest::keyClick(panel()->List_check, Qt::Key_Escape);
    QVERIFY(!panel()->isVisible());
    QTest::keyClick(m_window->TreeView1, Qt::Key_F8);
    QCOMPARE(selected(), QStringLiteral("first:beta"));
    QTest::keyClick(m_window->TreeView1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_window->tree().count(), 0);
}

void TestCheckWindow::marksStayUntilTheNodeChanges()
{
    // These two must equal the colours the tree paints, since isMarked accepts no near match.
    const QColor error(215, 25, 25);
    const QColor warning(235, 140, 0);
    pressF7();
    QVERIFY(isMarked(QStringLiteral("first:beta"), error));
    QVERIFY(isMarked(QStringLiteral("first:alpha"), warning));
    // gamma has the same value in both texts, so its row must stay without a mark.
    QVERIFY(!isMarked(QStringLiteral("second:gamma"), error) && !isMarked(QStringLiteral("second:gamma"), warning));
    // The mark is drawn in addition to the node's picture: beta, with an error, keeps the same
    // image index as gamma, without one.
    QCOMPARE(indexOf(QStringLiteral("first:beta")).data(ScriptTreeModel::ImageIndexRole),
             indexOf(QStringLiteral("second:gamma")).data(ScriptTreeModel::ImageIndexRole));

    // A caption edited in place changes the node.
    clickNode(QStringLiteral("first:beta"));
    QTest::keyClick(m_window->TreeView1, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("x"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor commits from the event loop, once it has handled the key itself.
    QTRY_VERIFY(find(QStringLiteral("x")));
    // Only the renamed node loses its mark. alpha was not touched and keeps its own, with no new
    // check in between.
    QVERIFY(!isMarked(QStringLiteral("x"), error));
    QVERIFY(isMarked(QStringLiteral("first:alpha"), warning));
}

void TestCheckWindow::doubleClickOnARowSelectsItsStep()
{
    clickNode(QStringLiteral("second:gamma"));
    // The group is folded beforehand, so the double-click has to open it again to show first:beta.
    m_window->runHandler([&] { m_window->tree().setExpanded(find(QStringLiteral("first")), false); });
    pressF7();
    QTreeView *list = panel()->List_check;
    const QPoint row = list->visualRect(panel()->model()->index(1, CheckListModel::ProblemColumn)).center();
    // A double-click as the platform delivers it: press, release, then the double-click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
    QCOMPARE(selected(), QStringLiteral("first:beta"));
    QVERIFY(m_window->TreeView1->isExpanded(indexOf(QStringLiteral("first"))));
    // A row of a key without step has no node to go to.
    const QPoint keyRow = list->visualRect(panel()->model()->index(2, CheckListModel::ProblemColumn)).center();
    // The selection must stay on first:beta from the double-click before, not be cleared.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, keyRow);
    QCOMPARE(selected(), QStringLiteral("first:beta"));
}

void TestCheckWindow::updateByTheButtonIsOneUndoStep()
{
    pressF7();
    QCOMPARE(slotOf(QStringLiteral("first:alpha"), 3), QStringLiteral("11:ReadInteger"));
    QTest::mouseClick(panel()->Button_check_update, Qt::LeftButton);
    // alpha now reads "one", so its reader changes from integer to string and slot 1, empty
    // before, receives the new value.
    QCOMPARE(slotOf(QStringLiteral("first:alpha"), 3), QStringLiteral("13:ReadString"));
    QCOMPARE(slotOf(QStringLiteral("first:alpha"), 1), QStringLiteral("[\"one\"]"));
    // The check ran again; what the update does not mend stays.
    QCOMPARE(panel()->Label_check_summary->text(), QStringLiteral("1 error, 1 note in 3 steps"));

    m_window->TreeView1->setFocus();
    QTest::keyClick(m_window->TreeView1, Qt::Key_Z, Qt::ControlModifier);
    // A single Ctrl+Z must bring back both slots together; were they separate undo steps, one of
    // them would still hold its new value.
    QCOMPARE(slotOf(QStringLiteral("first:alpha"), 3), QStringLiteral("11:ReadInteger"));
    QCOMPARE(slotOf(QStringLiteral("first:alpha"), 1), QString());
    // Two groups and three steps are still there, so the undo went no further back than the update
    // and left the conversion in place.
    QCOMPARE(m_window->tree().count(), 5);
}

QTEST_MAIN(TestCheckWindow)
#include "tst_checkwindow.moc"

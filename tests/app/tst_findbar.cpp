// Find in the tree worked as an engineer works it: Ctrl+F on the tree,
// typing into the find box, Enter and F3, a click on the filter, Esc.
#include "TreeState.h"
#include "TreeWalk.h"
#include "app/gui/FindBar.h"
#include "app/gui/Unit_velbrook.h"
#include "tree/gui/ScriptTreeModel.h"
#include "tree/gui/ScriptTreeView.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <memory>

// Drives the tree's find bar through real key presses and mouse clicks and checks the tree, its
// view and the bar against each other. QtTest runs init() and cleanup() around each test and each
// data row, so a case starts with a new window, two converted groups and "first" selected. Most
// tests open the bar with openAndType(), may switch the filter with clickFilter(), then compare
// captions, hidden rows and the count label. Steps called "first" in a test's text have captions
// such as "first:alpha". Where a search should change nothing, a TreeState or undo count taken
// beforehand is compared afterwards.
class TestFindBar : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void findsAsTyped_data();
    void findsAsTyped();
    void filterHidesTheRestAndGivesTheTreeBack();
    void commandsWorkOnTheRealTreeWhileFiltered();
    void captionEditedInPlaceIsFound();
    void escClearsThenCloses();
    void findBoxKeepsItsOwnPaste();
    void matchesAreMarkedAndHoldersDimmed();

private:
    // Adds to the tree and does not replace it: groups converted by init() are still there after a
    // test converts its own text.
    void convert(const QString &text)
    {
        m_window->Memo_temp_area->setPlainText(text);
        QTest::mouseClick(m_window->Button1, Qt::LeftButton);
    }
    TreeNode *find(const QString &caption) const { return TreeWalk::find(m_window->tree(), caption); }
    QModelIndex indexOf(const QString &caption) const { return m_window->treeModel()->indexOf(find(caption)); }
    // Does not scroll or expand, so the row must already be in view. An invalid index has an empty
    // rectangle, and a click at its centre would not land on the wanted row.
    void clickNode(const QString &caption, Qt::KeyboardModifiers modifiers = {})
    {
        const QModelIndex index = indexOf(caption);
        QVERIFY(index.isValid());
        QTest::mouseClick(m_window->TreeView1->viewport(), Qt::LeftButton, modifiers,
                          m_window->TreeView1->visualRect(index).center());
    }
    // The letters arrive one at a time, so the search runs on every prefix and an early match can
    // move the selection before the full text is in. An empty text just opens the bar.
    void openAndType(const QString &text)
    {
        m_window->TreeView1->setFocus();
        QTest::keyClick(m_window->TreeView1, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(bar()->isVisible());
        QCOMPARE(QApplication::focusWidget(), bar()->Edit_find);
        QTest::keyClicks(bar()->Edit_find, text);
    }
    // Each call toggles the filter. The click may take the focus from the find box, so tests that
    // type afterwards set the focus back first.
    void clickFilter()
    {
        QTest::mouseClick(bar()->CheckBox_find_filter, Qt::LeftButton, {},
                          bar()->CheckBox_find_filter->rect().center());
    }
    // Reads the row's own hidden flag. A row inside a collapsed group does not count as hidden:
    // "third:delta" passes as shown while "third" is collapsed.
    bool isHidden(const QString &caption) const
    {
        const QModelIndex index = indexOf(caption);
        return m_window->TreeView1->isRowHidden(index.row(), index.parent());
    }
    // Sorted, so that comparisons do not depend on the order in which nodes joined the selection
    // list.
    QStringList selectedCaptions() const
    {
        QStringList captions;
        for (const TreeNode *node : m_window->tree().selectionList())
            captions << node->caption;
        captions.sort();
        return captions;
    }
    FindBar *bar() const { return m_window->Panel_find; }
    QString count() const { return bar()->Label_find_count->text(); }

    std::unique_ptr<TForm_Velbrook> m_window;
};

void TestFindBar::init()
{
    m_window = std::make_unique<TForm_Velbrook>();
    m_window->show();
    m_window->activateWindow();
    // The later checks of QApplication::focusWidget() need an active window; without one it
    // returns null.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // The bar is there from the start, hidden and taking no room.
    QVERIFY(bar() && !bar()->isVisible());
    QCOMPARE(m_window->TreeView1->height(), m_window->TreeView1->parentWidget()->height());
    convert(QStringLiteral("[first]\nalpha=1\nbeta=two\n[second]\ngamma=3.5\n"));
    clickNode(QStringLiteral("first"));
}

void TestFindBar::cleanup()
{
    // Destroys the old window before the next init() builds one, so two windows never exist side
    // by side.
    m_window.reset();
}

void TestFindBar::findsAsTyped_data()
{
    QTest::addColumn<bool>("collapseSecond");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<QKeyCombination>>("keys");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("label");
    // Typing "first_" selects first:alpha, 1 of 2. Enter then goes to first:beta, and a second
    // Enter wraps back to first:alpha.
    const QKeyCombination enter(Qt::Key_Return);
    const QKeyCombination shiftEnter(Qt::ShiftModifier, Qt::Key_Return);
    const QKeyCombination f3(Qt::Key_F3);
    const QKeyCombination shiftF3(Qt::ShiftModifier, Qt::Key_F3);
    QTest::newRow("a match in a collapsed group")
        << true << "GAMMA" << QList<QKeyCombination>() << "second:gamma" << "1 of 1";
    // "13:ReadString" is the read sub-command in the item's slot i3; the caption lacks it.
    QTest::newRow("a match on a grid value")
        << false << "readstring" << QList<QKeyCombination>() << "first:beta" << "1 of 1";
    // The field names first_alpha and first_beta.
    QTest::newRow("Enter goes on, wrapping around")
        << false << "first_" << QList<QKeyCombination>{enter, enter} << "first:alpha" << "1 of 2";
    QTest::newRow("Shift+Enter goes back, wrapping around")
        << false << "first_" << QList<QKeyCombination>{shiftEnter} << "first:beta" << "2 of 2";
    // From first:alpha, F3 goes to first:beta, Shift+F3 back to first:alpha, and the second
    // Shift+F3 wraps to first:beta, hence "2 of 2".
    QTest::newRow("F3 and Shift+F3")
        << false << "first_" << QList<QKeyCombination>{f3, shiftF3, shiftF3} << "first:beta" << "2 of 2";
    QTest::newRow("no match leaves the selection")
        << false << "zzz" << QList<QKeyCombination>{enter, shiftF3} << "first" << "No matches";
}

void TestFindBar::findsAsTyped()
{
    QFETCH(bool, collapseSecond);
    QFETCH(QString, typed);
    QFETCH(QList<QKeyCombination>, keys);
    QFETCH(QString, selected);
    QFETCH(QString, label);
    if (collapseSecond) {
        // Collapses the group in the tree itself; the check that follows makes sure the view has
        // followed, or the row would not test a hidden match.
        m_window->runHandler([&] { m_window->tree().setExpanded(find(QStringLiteral("second")), false); });
        QVERIFY(!m_window->TreeView1->isExpanded(indexOf(QStringLiteral("second"))));
    }
    const int undoSteps = m_window->tree().history().undoCount();
    // Taken before typing, as the box's base colour must differ from it exactly when nothing
    // matches.
    const QColor plainBase = bar()->Edit_find->palette().color(QPalette::Base);

    openAndType(typed);
    for (const QKeyCombination key : keys)
        QTest::keyClick(bar()->Edit_find, key.key(), key.keyboardModifiers());

    QCOMPARE(m_window->tree().selected()->caption, selected);
    QCOMPARE(selectedCaptions(), QStringList{selected});
    QCOMPARE(m_window->TreeView1->currentIndex(), indexOf(selected));
    QVERIFY(m_window->TreeView1->visualRect(indexOf(selected)).isValid());
    // Every ancestor of the match must be expanded. For a top-level node such as "first" the loop
    // has nothing to check.
    for (const TreeNode *parent = find(selected)->parent(); parent; parent = parent->parent())
        QVERIFY(parent->expanded);
    QCOMPARE(count(), label);
    QCOMPARE(bar()->Edit_find->palette().color(QPalette::Base) != plainBase, label == QLatin1String("No matches"));
    // Finding is no change to undo.
    QCOMPARE(m_window->tree().history().undoCount(), undoSteps);
    QCOMPARE(QApplication::focusWidget(), bar()->Edit_find);
}

void TestFindBar::filterHidesTheRestAndGivesTheTreeBack()
{
    convert(QStringLiteral("[third]\ndelta=4\n"));
    // A collapsed group without a match shows whether switching the filter off restores the
    // expansion as well as the rows.
    m_window->runHandler([&] { m_window->tree().setExpanded(find(QStringLiteral("third")), false); });
    // Typed letter by letter, "g" would first find ReadInteger inside "third".
    clickNode(QStringLiteral("first"));
    openAndType(QStringLiteral("gamma"));
    QCOMPARE(m_window->tree().selected(), find(QStringLiteral("second:gamma")));
    // Taken after the search and before the filter, so the later comparison covers the filter
    // alone and not the selection the search moved.
    const TreeState found = TreeState::of(m_window->tree());
    const int undoSteps = m_window->tree().history().undoCount();

    clickFilter();
    QVERIFY(bar()->CheckBox_find_filter->isChecked());
    QVERIFY(isHidden(QStringLiteral("first")));
    QVERIFY(isHidden(QStringLiteral("third")));
    QVERIFY(!isHidden(QStringLiteral("second")));
    QVERIFY(!isHidden(QStringLiteral("second:gamma")));
    QCOMPARE(count(), QStringLiteral("1 of 1"));

    clickFilter();
    QVERIFY(!bar()->CheckBox_find_filter->isChecked());
    for (const QString caption : {"first", "first:alpha", "second", "third", "third:delta"})
        QVERIFY2(!isHidden(caption), qPrintable(caption));
    QCOMPARE(TreeState::of(m_window->tree()).differenceFrom(found), QString());
    QVERIFY(!m_window->TreeView1->isExpanded(indexOf(QStringLiteral("third"))));
    QCOMPARE(m_window->tree().history().undoCount(), undoSteps);
}

void TestFindBar::commandsWorkOnTheRealTreeWhileFiltered()
{
    convert(QStringLiteral("[keys]\nkey_a=1\nother=2\nkey_b=3\n"));
    openAndType(QStringLiteral("key_"));
    clickFilter();
    QVERIFY(isHidden(QStringLiteral("keys:other")));
    QVERIFY(isHidden(QStringLiteral("first")));

    // A Shift-click run takes only the rows it shows.
    clickNode(QStringLiteral("keys:key_a"));
    clickNode(QStringLiteral("keys:key_b"), Qt::ShiftModifier);
    QCOMPARE(selectedCaptions(), (QStringList{"keys:key_a", "keys:key_b"}));

    // A move acts on the real tree; its undo puts the tree back, filter and all.
    const TreeState before = TreeState::of(m_window->tree());
    m_window->TreeView1->setFocus();
    QTest::keyClick(m_window->TreeView1, Qt::Key_Up, Qt::AltModifier);
    // key_b starts at row 2, behind the hidden "keys:other" at row 1. One step up brings it to row
    // 1 of the real tree, past a row the user cannot see.
    QCOMPARE(find(QStringLiteral("keys:key_b"))->row(), 1);
    QVERIFY(isHidden(QStringLiteral("keys:other")));
    QTest::keyClick(m_window->TreeView1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(TreeState::of(m_window->tree()).differenceFrom(before), QString());
    QVERIFY(isHidden(QStringLiteral("keys:other")));
    QVERIFY(!isHidden(QStringLiteral("keys:key_b")));

    // A node added while filtered shows as the selected node, matching or not.
    QTest::mouseClick(m_window->ToolBar1->findChild<QToolButton *>(QStringLiteral("ToolButton2")), Qt::LeftButton);
    QVERIFY(!m_window->tree().selected()->caption.contains(QLatin1String("key_")));
    QVERIFY(!isHidden(m_window->tree().selected()->caption));
    // The added node is selected but is not a match, so the position reads 0 while the two key_
    // steps still count.
    QCOMPARE(count(), QStringLiteral("0 of 2"));

    // Rows the filter comes to hide leave the selection list: a command on
    // the list must not reach rows out of sight.
    clickNode(QStringLiteral("keys:key_a"));
    clickNode(QStringLiteral("keys:key_b"), Qt::ShiftModifier);
    bar()->Edit_find->setFocus();
    // End drops any selected text and puts the cursor last, so "b" extends "key_" to "key_b" and
    // does not replace it.
    QTest::keyClick(bar()->Edit_find, Qt::Key_End);
    QTest::keyClicks(bar()->Edit_find, QStringLiteral("b"));
    QVERIFY(isHidden(QStringLiteral("keys:key_a")));
    QCOMPARE(selectedCaptions(), QStringList{"keys:key_b"});
}

void TestFindBar::captionEditedInPlaceIsFound()
{
    openAndType(QStringLiteral("zz"));
    QCOMPARE(count(), QStringLiteral("No matches"));
    m_window->TreeView1->setFocus();
    QTest::keyClick(m_window->TreeView1, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    // Without this check the typing below could go into the find box and make the search match for
    // the wrong reason.
    QVERIFY(editor && editor != bar()->Edit_find);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("zz top"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor commits from the event loop, once it has handled the key itself.
    QTRY_COMPARE(m_window->tree().selected()->caption, QStringLiteral("zz top"));
    // The renamed node is counted without the search text being typed again.
    QCOMPARE(count(), QStringLiteral("1 of 1"));
}

void TestFindBar::escClearsThenCloses()
{
    openAndType(QStringLiteral("alpha"));
    clickFilter();
    bar()->Edit_find->setFocus();
    QTest::keyClick(bar()->Edit_find, Qt::Key_Escape);
    QVERIFY(bar()->isVisible());
    QCOMPARE(bar()->Edit_find->text(), QString());
    QVERIFY(!bar()->CheckBox_find_filter->isChecked());
    QCOMPARE(count(), QString());
    QVERIFY(!isHidden(QStringLiteral("second")));

    // Ctrl+F in the open bar selects its text.
    QTest::keyClicks(bar()->Edit_find, QStringLiteral("beta"));
    // Clears the selection first, so that the selected text checked below can only come from
    // Ctrl+F.
    bar()->Edit_find->deselect();
    QTest::keyClick(bar()->Edit_find, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(bar()->Edit_find->selectedText(), QStringLiteral("beta"));
    // The first Esc empties the box again; the second finds it empty and closes the bar.
    QTest::keyClick(bar()->Edit_find, Qt::Key_Escape);
    QTest::keyClick(bar()->Edit_find, Qt::Key_Escape);
    QVERIFY(!bar()->isVisible());
    QCOMPARE(QApplication::focusWidget(), m_window->TreeView1);
    // Retried, because the layout may give the bar's room back to the tree only once events are
    // processed.
    QTRY_COMPARE(m_window->TreeView1->height(), m_window->TreeView1->parentWidget()->height());
}

void TestFindBar::findBoxKeepsItsOwnPaste()
{
    // The same key pastes items when the tree has the focus. Here the node count must stay the
    // same, while the pasted word is searched for as if typed.
    const int nodes = m_window->tree().count();
    QApplication::clipboard()->setText(QStringLiteral("beta"));
    openAndType(QString());
    QTest::keyClick(bar()->Edit_find, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(bar()->Edit_find->text(), QStringLiteral("beta"));
    QCOMPARE(m_window->tree().count(), nodes);
    QCOMPARE(m_window->tree().selected()->caption, QStringLiteral("first:beta"));
}

void TestFindBar::matchesAreMarkedAndHoldersDimmed()
{
    // Grabs just the row's pixels and looks up its rectangle on each call, as the filter moves
    // rows when it hides those above them.
    const auto row = [this](const QString &caption) {
        return m_window->TreeView1->viewport()->grab(m_window->TreeView1->visualRect(indexOf(caption))).toImage();
    };
    const QImage beta = row(QStringLiteral("first:beta"));
    const QImage second = row(QStringLiteral("second"));
    // Both steps of "first" match; the search selects the first of them.
    openAndType(QStringLiteral("FIRST:"));
    QCOMPARE(m_window->tree().selected()->caption, QStringLiteral("first:alpha"));
    // first:beta is a match but not the selected one, so the change in its pixels comes from the
    // mark and not from the selection.
    QVERIFY(row(QStringLiteral("first:beta")) != beta);
    QCOMPARE(row(QStringLiteral("second")), second);

    // "second" holds the match "gamma" but does not match itself.
    bar()->Edit_find->selectAll();
    QTest::keyClicks(bar()->Edit_find, QStringLiteral("gamma"));
    // Taken with the search already done, so the filter is the one thing that differs between the
    // two pictures.
    const QImage holder = row(QStringLiteral("second"));
    clickFilter();
    QVERIFY(row(QStringLiteral("second")) != holder);
}

// The .moc include after this is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestFindBar)
#include "tst_findbar.moc"

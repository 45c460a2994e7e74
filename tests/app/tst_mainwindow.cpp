/*
 * Holds the main window to fixed lists of what it must show and do. Each test gets a
 * TForm_Velbrook of its own, built in init() and destroyed in cleanup(), and either reads its
 * actions, menus, buttons and panes or triggers them and watches the effect. The application's
 * palette and style outlive the windows, so the look tests share them: initTestCase() keeps the
 * palette from before the first window, and the last look test compares with it. Look entries are
 * found by caption through lookEntry(), clicked through choose() and read back through
 * checkedLooks().
 */
#include "ModalAnswer.h"
#include "about/VersionStamp.h"
#include "app/gui/LookManager.h"
#include "app/gui/Unit_velbrook.h"
#include "base/gui/ImageList.h"
#include "tree/gui/ScriptTreeView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTimer>
#include <QTreeView>
#include <QtTest>
#include <memory>

// Qt Test calls the private slots in the order they are declared, with init() before and cleanup()
// after each one, so lookMenuStartsNative() runs ahead of the tests that switch the application's
// look. A slot whose name ends in _data fills the table for the slot of the same name without the
// ending.
class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void actionsInOrder();
    void everyActionRuns();
    void action_data();
    void action();
    void toolBarOrder();
    void toolButtonsShowTheirActions();
    void toolTipsOnlyWhereAHintIs();
    void idleToolButtonsDoNothing();
    void paneButtonsRunTheConversions();
    void popupMenuEntries();
    void titleCarriesVersionStamp();
    void statusBarPanelsEmpty();
    void infPaneHoldsSample();
    void copyPasteKeysRunActions_data();
    void copyPasteKeysRunActions();
    void closesWithACaptionEditorOpen();

    void lookMenuStartsNative();
    void choosingLookChecksOnlyIt();
    void acceleratorMarkerStillSelects();
    void unknownLookShowsErrorAndKeepsMarks();
    void treeKeepsItsOwnLook();

private:
    // Read from the menu at each call, so marks and captions changed during a test are seen.
    QList<QAction *> lookEntries() const { return m_window->StyleMenu->actions(); }
    QAction *lookEntry(const QString &caption) const;
    QStringList checkedLooks() const;
    // Clicks a look menu entry and lets the widgets take up the new palette.
    void choose(QAction *entry);

    std::unique_ptr<TForm_Velbrook> m_window;
    // The application's palette before any window was made; the tests only read it afterwards.
    QPalette m_nativePalette;
};

namespace {

// Keeps the order of the list. Comparing names rather than pointers lets a failed QCOMPARE print
// which entry differs.
QStringList objectNames(const QList<QAction *> &actions)
{
    QStringList names;
    for (const QAction *a : actions)
        names << a->objectName();
    return names;
}

// Counts the key presses that reach a widget itself.
class KeyPressCounter : public QObject
{
public:
    explicit KeyPressCounter(int key) : key(key) {}
    // Compared with the key alone, so modifiers such as Ctrl make no difference to the count.
    const int key;
    int count = 0;
    // Watches without interfering: false lets the event go on to the widget. Qt offers a key to
    // the focus widget as a ShortcutOverride first; that is another event type and is not counted,
    // so the count tells whether the key press itself arrived.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            count += static_cast<QKeyEvent *>(event)->key() == key;
        return false;
    }
};

} // namespace

// Passes when the window can be destroyed while a caption is being edited in the tree. The reset
// here does the destroying, and the one in cleanup() then finds an empty pointer and does nothing.
void TestMainWindow::closesWithACaptionEditorOpen()
{
    m_window->show();
    m_window->activateWindow();
    // A widget takes the keyboard focus only in an active window; without the wait F2 could go
    // nowhere.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // Gives the tree a row whose caption F2 can edit.
    m_window->action("Action_Add_Group")->trigger();
    m_window->TreeView1->setFocus();
    QTest::keyClick(m_window->TreeView1, Qt::Key_F2);
    // Proves that the editor is open, else the reset below would test an ordinary close.
    QVERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
    // The editor closes as the tree goes, with no window left to show what it did.
    m_window.reset();
}

void TestMainWindow::initTestCase()
{
    m_nativePalette = QApplication::palette();
}

void TestMainWindow::init()
{
    m_window = std::make_unique<TForm_Velbrook>();
}

void TestMainWindow::cleanup()
{
    m_window.reset();
}

// The caption must match exactly, an ampersand included: an entry renamed with setText() is no
// longer found under its old name. Gives null where no entry matches, which choose() turns into a
// failure.
QAction *TestMainWindow::lookEntry(const QString &caption) const
{
    for (QAction *entry : lookEntries())
        if (entry->text() == caption)
            return entry;
    return nullptr;
}

void TestMainWindow::choose(QAction *entry)
{
    // A failed check returns from this helper only; the calling test is marked as failed but
    // carries on with its next line.
    QVERIFY(entry);
    entry->trigger();
    QCoreApplication::processEvents();
}

QStringList TestMainWindow::checkedLooks() const
{
    QStringList names;
    for (const QAction *entry : lookEntries())
        if (entry->isChecked())
            names << entry->text();
    return names;
}

void TestMainWindow::actionsInOrder()
{
    const QStringList expected = {
        "Action_Add_Group", "Action_Add_Node", "Action_Add_child_Group", "Action_Add_child_Node",
        "Action_change_to_group", "Action_change_to_Node", "Action_delete", "Action_Outdent", "Action_Indent",
        "Action_create_node_from_table_to_xml", "Action_exract_node_xml", "Action_build_inf_node_tmp",
        "Action_Build_basic_node", "Action_Group_Node_auto", "Action_Build_Group_node", "Action_TreeView_Clear",
        "Action_show_treenode_xml_str", "Action_copy_node", "Action_update_node_icon", "Action_process_inf",
        "Action_paste_form_testScrip", "Action_multi_delete", "Action_load_inf_from_file", "Action_about",
        "Action_process_write_inf"};
    // The window's own actions come first; the check's follow them.
    const QList<QAction *> actions = m_window->actions();
    // The table has 25 names, so this compares the first 25 actions and the next line whatever
    // follows them. An action added in between shifts the rest and fails here.
    QCOMPARE(objectNames(actions.first(expected.size())), expected);
    QCOMPARE(objectNames(actions.sliced(expected.size())),
             QStringList({"Action_check_inf", "Action_update_from_inf", "Action_check_next", "Action_check_previous"}));
    // Only the window's own actions must be enabled from the start; the state of the four check
    // actions is left open.
    for (const QAction *a : actions.first(expected.size()))
        QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
}

// Triggers every action once, in order, on one window, so each works on the tree that the ones
// before it left. Passing means that none of them hides the window or hangs.
void TestMainWindow::everyActionRuns()
{
    // Whatever window an action opens (message box, file dialog, About box)
    // is closed as Esc would.
    QTimer closer;
    // A modal window runs an event loop of its own inside trigger(), and the timer keeps firing
    // there. That is what lets trigger() return at all.
    QObject::connect(&closer, &QTimer::timeout, &closer, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    // The timer repeats, so an action that opens one window after another gets each of them
    // closed.
    closer.start(10);
    m_window->show();
    // A group with a child, so that the first actions have something to work on.
    m_window->action("Action_Add_Group")->trigger();
    m_window->action("Action_Add_child_Node")->trigger();
    for (QAction *a : m_window->actions()) {
        a->trigger();
        QVERIFY2(m_window->isVisible(), qPrintable(a->objectName()));
    }
}

void TestMainWindow::action_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<int>("picture");
    QTest::addColumn<QKeySequence>("shortcut");
    // The row's name is the action's object name, which action() uses for its lookup. A picture of
    // -1 means that the action has no icon, and leaving out the keys means that it has no
    // shortcut.
    auto row = [](const char *name, const char *caption, const char *hint, int picture, QKeySequence keys = {}) {
        QTest::newRow(name) << caption << hint << picture << keys;
    };
    row("Action_Add_Group", "Action_Add_Group", "", 7);
    row("Action_Add_Node", "Action_Add_Node", "", 6);
    row("Action_Add_child_Group", "Action_Add_child_Group", "", -1);
    row("Action_change_to_group", "Action_change_to_group", "", 0);
    row("Action_change_to_Node", "Action_change_to_Node", "", 2);
    row("Action_delete", "Action_delete", "", 14);
    row("Action_Outdent", "Action_Outdent", "", 4);
    row("Action_Indent", "Action_Indent", "", 5);
    row("Action_create_node_from_table_to_xml", "Create XML String form a table", "", -1);
    row("Action_copy_node", "Action_copy_node", "", 8, QKeySequence(Qt::CTRL | Qt::Key_C));
    row("Action_update_node_icon", "Action_update_node_icon", "", 15);
    // Caption and hint are compared letter by letter, so the two spaces in the hint count.
    row("Action_process_inf", "Read inf Function", "Process Inf format  to test Scrip", 17);
    row("Action_paste_form_testScrip", "Action_paste_form_testScrip", "", 9, QKeySequence(Qt::CTRL | Qt::Key_V));
    row("Action_multi_delete", "Action_multi_delete", "", 16);
    row("Action_load_inf_from_file", "Action_load_inf_from_file", "load inf file", 19);
    row("Action_about", "Action_about", "", 20);
    row("Action_process_write_inf", "Write inf Function", "", 17);
}

void TestMainWindow::action()
{
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QFETCH(int, picture);
    QFETCH(QKeySequence, shortcut);
    // The tag of the current row doubles as the object name to look up.
    const QAction *a = m_window->action(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(a);
    QCOMPARE(a->text(), caption);
    QCOMPARE(a->statusTip(), hint);
    QCOMPARE(a->shortcut(), shortcut);
    if (picture < 0) {
        QVERIFY(a->icon().isNull());
    } else {
        QVERIFY(!a->icon().isNull());
        // Two icons have the same cache key only when they share their data, so this holds as long
        // as ImageList hands out one icon per number instead of building a new one at each call.
        QCOMPARE(a->icon().cacheKey(), ImageList::icon(picture).cacheKey());
    }
}

void TestMainWindow::toolBarOrder()
{
    QStringList names;
    // Goes through the items as they are laid out and takes the widget of each, so the check box
    // is covered in its place among the buttons.
    for (QAction *item : m_window->ToolBar1->actions())
        names << m_window->ToolBar1->widgetForAction(item)->objectName();
    const QStringList expected = {"ToolButton1", "ToolButton2", "ToolButton3", "ToolButton11", "ToolButton4",
                                  "ToolButton5", "ToolButton6", "ToolButton10", "ToolButton7", "ToolButton9",
                                  "ToolButton12", "ToolButton13", "CheckBox_pell", "ToolButton8"};
    QCOMPARE(names, expected);
    QCOMPARE(m_window->CheckBox_pell->text(), QStringLiteral("Pell KRX mode"));
    QVERIFY(!m_window->CheckBox_pell->isChecked());
}

// Compares pointers: a button must carry the window's own action, not a copy with the same text.
// ToolButton7 and ToolButton9 are left out because they have no action; idleToolButtonsDoNothing()
// covers them.
void TestMainWindow::toolButtonsShowTheirActions()
{
    const std::pair<const char *, const char *> links[] = {
        {"ToolButton1", "Action_Add_Group"}, {"ToolButton2", "Action_Add_Node"},
        {"ToolButton3", "Action_delete"}, {"ToolButton11", "Action_multi_delete"},
        {"ToolButton4", "Action_Indent"}, {"ToolButton5", "Action_Outdent"},
        {"ToolButton6", "Action_copy_node"}, {"ToolButton10", "Action_paste_form_testScrip"},
        {"ToolButton12", "Action_process_inf"}, {"ToolButton13", "Action_load_inf_from_file"},
        {"ToolButton8", "Action_about"}};
    for (const auto &[buttonName, actionName] : links) {
        auto *button = m_window->findChild<QToolButton *>(buttonName);
        QVERIFY(button);
        QCOMPARE(button->defaultAction(), m_window->action(actionName));
        QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
    }
}

// A tool button takes its tip from its default action, and an action without a tip of its own
// offers its text instead. The empty cases make sure that such captions do not turn up as tips.
void TestMainWindow::toolTipsOnlyWhereAHintIs()
{
    auto tip = [this](const char *name) { return m_window->findChild<QAbstractButton *>(name)->toolTip(); };
    QCOMPARE(tip("ToolButton12"), QStringLiteral("Process Inf format  to test Scrip"));
    QCOMPARE(tip("ToolButton13"), QStringLiteral("load inf file"));
    QCOMPARE(tip("Button1"), QStringLiteral("Process Inf format  to test Scrip"));
    for (const char *name :
         {"ToolButton1", "ToolButton3", "ToolButton6", "ToolButton7", "ToolButton9", "ToolButton8", "Button2"})
        QVERIFY2(tip(name).isEmpty(), name);
}

void TestMainWindow::idleToolButtonsDoNothing()
{
    // A spy is a QObject and cannot be copied into a list, hence the shared pointers.
    QList<std::shared_ptr<QSignalSpy>> spies;
    for (QAction *a : m_window->actions())
        spies << std::make_shared<QSignalSpy>(a, &QAction::triggered);
    const QString memo = m_window->Memo1->toPlainText();
    const QString title = m_window->windowTitle();

    for (const auto &[name, picture] : {std::pair{"ToolButton7", 13}, {"ToolButton9", 15}}) {
        auto *button = m_window->findChild<QToolButton *>(name);
        QVERIFY(button);
        QVERIFY(!button->defaultAction());
        QCOMPARE(button->icon().cacheKey(), ImageList::icon(picture).cacheKey());
        button->click();
    }
    // Gives anything the clicks may have queued a chance to run before the counts are read.
    QCoreApplication::processEvents();

    for (const auto &spy : spies)
        QCOMPARE(spy->count(), 0);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(m_window->Memo1->toPlainText(), memo);
    QCOMPARE(m_window->windowTitle(), title);
}

// Both buttons show picture 17 and take their text from the action they belong to. One click must
// trigger that action exactly once; a second connection would show as a count of 2.
void TestMainWindow::paneButtonsRunTheConversions()
{
    for (const auto &[button, actionName] : {std::pair{m_window->Button1, "Action_process_inf"},
                                             {m_window->Button2, "Action_process_write_inf"}}) {
        QAction *linked = m_window->action(actionName);
        QCOMPARE(button->text(), linked->text());
        QCOMPARE(button->icon().cacheKey(), ImageList::icon(17).cacheKey());
        QSignalSpy triggered(linked, &QAction::triggered);
        button->click();
        QCOMPARE(triggered.count(), 1);
    }
}

void TestMainWindow::popupMenuEntries()
{
    const QStringList expected = {
        "Action_Add_Group", "Action_Add_Node", "Action_change_to_group", "Action_change_to_Node",
        "Action_delete", "Action_Indent", "Action_Outdent", "Action_Add_child_Group", "Action_Add_child_Node",
        "Action_Group_Node_auto", "Action_TreeView_Clear", "Action_exract_node_xml", "Action_copy_node",
        "Action_update_node_icon", "Action_show_treenode_xml_str"};
    const QList<QAction *> entries = m_window->PopupMenu1->actions();
    QCOMPARE(objectNames(entries), expected);
    for (const QAction *entry : entries) {
        // In this menu the captions are the bare object names, so an action given a readable
        // caption fails here.
        QCOMPARE(entry->text(), entry->objectName());
        QVERIFY(entry->isIconVisibleInMenu());
    }
    // Entry 12, counted from 0, is Action_copy_node.
    QCOMPARE(entries.at(12)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));

    QCOMPARE(m_window->PopupMenu2->actions().size(), 1);
    QCOMPARE(m_window->PopupMenu2->actions().first()->text(), QStringLiteral("Style"));
    // The submenu must be the very menu that lookEntries() reads.
    QCOMPARE(m_window->PopupMenu2->actions().first()->menu(), m_window->StyleMenu);
}

void TestMainWindow::titleCarriesVersionStamp()
{
    const QString title = m_window->windowTitle();
    QVERIFY(title.startsWith(QStringLiteral("Velbrook Generator  Rev:")));
    // The stamp is read from the running program's own file, which here is the test program, so
    // the expected title follows each build.
    QCOMPARE(title, "Velbrook Generator  Rev:" + ReadVersionStamp(QCoreApplication::applicationFilePath()));
}

void TestMainWindow::statusBarPanelsEmpty()
{
    QStatusBar *status = m_window->statusBar();
    QCOMPARE(status->objectName(), QStringLiteral("StatusBar1"));
    QVERIFY(status->currentMessage().isEmpty());
    // Only the direct children are looked at. The status bar may own helper widgets besides the
    // panels, so panels are told apart by a width or minimum width of 100 rather than by counting
    // the children.
    const QList<QWidget *> panels = status->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    int panelCount = 0;
    for (const QWidget *panel : panels)
        panelCount += panel->width() == 100 || panel->minimumWidth() == 100;
    QCOMPARE(panelCount, 4);
}

void TestMainWindow::infPaneHoldsSample()
{
    // The two empty strings at the end stand for two line ends after the last group_cnt line.
    const QStringList lines = {"[section 1]", "item_1= 111", "item_2= 222.456", "item_3= this is a string",
                               "group_cnt=3", "", "[section 2]", "item_21= 111.123", "item_22= 222",
                               "item_23= 333.567", "group_cnt=3", "", ""};
    QCOMPARE(m_window->Memo1->toPlainText().split(QLatin1Char('\n')), lines);
    QVERIFY(m_window->Memo_temp_area->toPlainText().isEmpty());
}

void TestMainWindow::copyPasteKeysRunActions_data()
{
    QTest::addColumn<QString>("pane");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("actionName");
    QTest::newRow("Ctrl+C in the selection pane") << "Memo_temp_area" << int(Qt::Key_C) << "Action_copy_node";
    QTest::newRow("Ctrl+V in the selection pane") << "Memo_temp_area" << int(Qt::Key_V)
                                                  << "Action_paste_form_testScrip";
    QTest::newRow("Ctrl+C in the INF pane") << "Memo1" << int(Qt::Key_C) << "Action_copy_node";
}

// A text edit would handle Ctrl+C and Ctrl+V by itself. The action must fire once instead and the
// edit must see no key press, or the text would be copied or pasted in the edit as well.
void TestMainWindow::copyPasteKeysRunActions()
{
    QFETCH(QString, pane);
    QFETCH(int, key);
    QFETCH(QString, actionName);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    auto *edit = m_window->findChild<QPlainTextEdit *>(pane);
    edit->setPlainText(QStringLiteral("[s]\nkey=1"));
    // With text selected the edit has something of its own to copy, so a key that reached it would
    // matter.
    edit->selectAll();
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    KeyPressCounter reachedEdit(key);
    edit->installEventFilter(&reachedEdit);
    QSignalSpy triggered(m_window->action(actionName), &QAction::triggered);

    QTest::keyClick(edit, Qt::Key(key), Qt::ControlModifier);

    QCOMPARE(triggered.count(), 1);
    QCOMPARE(reachedEdit.count, 0);
    edit->removeEventFilter(&reachedEdit);
}

void TestMainWindow::lookMenuStartsNative()
{
    QStringList captions;
    for (const QAction *entry : lookEntries()) {
        captions << entry->text();
        QVERIFY(entry->isCheckable());
    }
    // Pinned apart from the comparison below, which would still hold if the menu and the manager
    // lost the same look.
    QCOMPARE(captions.size(), 40);
    QCOMPARE(captions, LookManager().names());
    QCOMPARE(checkedLooks(), QStringList{"Windows"});
    // The attribute is set on a widget that was given a palette of its own; unset, the tree simply
    // follows the application.
    QVERIFY(!m_window->TreeView1->testAttribute(Qt::WA_SetPalette));
}

void TestMainWindow::choosingLookChecksOnlyIt()
{
    QAction *carbon = lookEntry("Carbon");
    choose(carbon);
    QCOMPARE(checkedLooks(), QStringList{"Carbon"});
    // Triggering a checkable action that is already checked would normally clear its mark.
    // Choosing the same look again has to leave it checked.
    choose(carbon);
    QCOMPARE(checkedLooks(), QStringList{"Carbon"});
    QCOMPARE(QApplication::palette(), LookManager().palette("Carbon"));
    choose(lookEntry("Windows"));
    QCOMPARE(checkedLooks(), QStringList{"Windows"});
}

// An ampersand in a menu text marks the access key. The look must be found without it, while the
// entry keeps its text, so checkedLooks() still reports the ampersand.
void TestMainWindow::acceleratorMarkerStillSelects()
{
    QAction *entry = lookEntry("Ruby Graphite");
    entry->setText(QStringLiteral("Ruby &Graphite"));
    choose(entry);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(checkedLooks(), QStringList{"Ruby &Graphite"});
    QCOMPARE(QApplication::palette(), LookManager().palette("Ruby Graphite"));
}

void TestMainWindow::unknownLookShowsErrorAndKeepsMarks()
{
    // Starting from a look other than the native one shows that the failed choice leaves things
    // alone rather than falling back to the start.
    choose(lookEntry("Sky"));
    QAction *entry = lookEntry("Glow");
    entry->setText(QStringLiteral("Gl&ower"));
    // Has to exist before the entry is chosen, since the message box is shown and answered inside
    // that call.
    MessageBoxAnswers answers({QMessageBox::Ok});

    choose(entry);

    QCOMPARE(answers.texts, QStringList{"Style 'Glower' not found"});
    QCOMPARE(checkedLooks(), QStringList{"Sky"});
    QCOMPARE(QApplication::palette(), LookManager().palette("Sky"));
}

// Under Carbon the tree shows the base and text colours of Slate Classico, while the grid, the INF
// pane and the window follow Carbon. Back on the native look the tree must give up its own palette
// and match the grid in the four roles compared.
void TestMainWindow::treeKeepsItsOwnLook()
{
    const QPalette slate = LookManager().palette("Slate Classico");
    const QPalette carbon = LookManager().palette("Carbon");
    choose(lookEntry("Carbon"));
    QCOMPARE(QApplication::style()->name(), QStringLiteral("fusion"));
    QCOMPARE(m_window->TreeView1->palette().color(QPalette::Base), slate.color(QPalette::Base));
    QCOMPARE(m_window->TreeView1->palette().color(QPalette::Text), slate.color(QPalette::Text));
    QCOMPARE(m_window->StringGrid1->palette().color(QPalette::Base), carbon.color(QPalette::Base));
    QCOMPARE(m_window->Memo1->palette().color(QPalette::Base), carbon.color(QPalette::Base));
    QCOMPARE(m_window->palette().color(QPalette::Window), carbon.color(QPalette::Window));

    choose(lookEntry("Windows"));
    QVERIFY(!m_window->TreeView1->testAttribute(Qt::WA_SetPalette));
    QCOMPARE(m_window->StringGrid1->palette().color(QPalette::Base), m_nativePalette.color(QPalette::Base));
    for (const auto role : {QPalette::Base, QPalette::Text, QPalette::Highlight, QPalette::Window})
        QCOMPARE(m_window->TreeView1->palette().color(role), m_window->StringGrid1->palette().color(role));
}

QTEST_MAIN(TestMainWindow)

#include "tst_mainwindow.moc"

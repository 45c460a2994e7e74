// The journal as an engineer meets it: a window's process killed after a
// conversion and an edit, and the next window's offer; a window closed
// normally and brought back with Ctrl+Shift+T.
#include "GridTyping.h"
#include "ModalAnswer.h"
#include "ScopedEnvironment.h"
#include "TreeWalk.h"
#include "app/gui/CommandProgress.h"
#include "app/gui/RecoverBar.h"
#include "app/gui/Unit_velbrook.h"
#include "document/TreeJournal.h"
#include "items/PropertyGrid.h"
#include "tree/gui/ScriptTreeModel.h"
#include "tree/gui/ScriptTreeView.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <new>
#include <QtTest>
#include <cstdio>
#include <memory>

namespace {

// Run as a child: converts, edits, waits for its journal, says what it
// holds, then works on until killed.
constexpr const char *ChildVariable = "JOURNAL_TEST_CHILD";
// Two sections with three keys between them convert to five nodes, the count that the recover
// bar's text and the expected rows rely on.
const QString Inf = QStringLiteral("[first]\nalpha=1\nbeta=two\n[second]\ngamma=3.5\n");
// Set both in the child and in init(), so that paths Qt derives from the application name are the
// same in both processes.
const QString AppName = QStringLiteral("Velbrook Generator");


// Scrolls first, because a row outside the viewport can't be hit by a click at its visualRect().
void clickNode(TForm_Velbrook &window, const char *caption)
{
    const QModelIndex index = window.treeModel()->indexOf(TreeWalk::find(window.tree(), QLatin1String(caption)));
    window.TreeView1->scrollTo(index);
    QTest::mouseClick(window.TreeView1->viewport(), Qt::LeftButton, {}, window.TreeView1->visualRect(index).center());
}

// Returns the outcome instead of checking it, since the child has no running test to fail: it
// exits with 1, while startWindow() wraps the call in QVERIFY.
bool showActive(TForm_Velbrook &window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// The child talks to the test through standard output: one line for each tree row, then "kept"
// once the wait for the journal is over. It never ends by itself in the test, which kills it while
// exec() runs.
int runChild()
{
    QCoreApplication::setApplicationName(AppName);
    TForm_Velbrook window;
    window.startJournal();
    if (!showActive(window))
        return 1;
    window.Memo_temp_area->setPlainText(Inf);
    QTest::mouseClick(window.Button1, Qt::LeftButton);
    clickNode(window, "first:alpha");
    GridTyping::type(window.StringGrid1, PropertyGrid::ValueColumn, FieldRow::Description, "edited");
    // Leaving the edited node stores its description, so the edit is in the tree before the rows
    // are printed.
    clickNode(window, "second");
    const QDeadlineTimer deadline(60000);
    // qWait() keeps the event loop running between looks, so timers and queued work go on; a plain
    // sleep would hold them up.
    while (!window.journal()->isUpToDate() && !deadline.hasExpired())
        QTest::qWait(20);
    for (const QString &node : TreeWalk::rows(window.tree()))
        std::printf("%s\n", qUtf8Printable(node));
    std::printf("kept\n");
    // Output to a pipe is buffered, so without the flush the parent could wait for a "kept" that
    // never left this process.
    std::fflush(stdout);
    return QApplication::exec();
}

} // namespace

// Each test has a data folder of its own, so no journal from one test is offered in another. The
// window isn't made in init(), because some tests must first put files in the folder or set a
// variable.
class TestJournalWindow : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_data = std::make_unique<QTemporaryDir>();
        m_dataHome = std::make_unique<ScopedEnvironment>("XDG_DATA_HOME", m_data->path().toUtf8());
        QCoreApplication::setApplicationName(AppName);
    }
    void cleanup()
    {
        // The window goes first, while its data folder and the variable naming it are still in
        // place. The folder is deleted last.
        m_window.reset();
        m_dataHome.reset();
        m_data.reset();
    }

    void killedWindowsTreeIsOfferedAndRestored()
    {
        QProcess child;
        // Starting from this process's environment hands the child the XDG_DATA_HOME set in
        // init(), so both use one recovery folder. The extra variable makes main() take the
        // child's branch.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QLatin1String(ChildVariable), QStringLiteral("1"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        QByteArray said;
        // Output may arrive in pieces, so it is gathered until the last word is there. The wait
        // also gives up when the child ends or stays silent for 60 seconds.
        while (!said.endsWith("kept\n") && child.waitForReadyRead(60000))
            said += child.readAllStandardOutput();
        QVERIFY2(said.endsWith("kept\n"), said.constData());
        // A killed process runs no destructors or close handling, so its journal is left as after
        // a crash.
        child.kill();
        QVERIFY(child.waitForFinished());
        // The five rows come first; the cut drops the "kept" line after them.
        const QStringList expected = QString::fromUtf8(said).split(u'\n', Qt::SkipEmptyParts).mid(0, 5);
        QCOMPARE(expected.size(), 5);
        QVERIFY(expected.join(u'\n').contains(QStringLiteral("<Description>edited</Description>")));

        startWindow();
        // The offer may come after startJournal() has returned, so the check is repeated until it
        // holds or times out.
        QTRY_VERIFY(m_window->Widget_recover->isVisible());
        QCOMPARE(m_window->Widget_recover->Label_recover->text(),
                 QStringLiteral("The last window ended without closing; it held 5 items."));
        // Typing works while the bar shows.
        m_window->Memo1->setFocus();
        QTest::keyClicks(m_window->Memo1, "x");
        QVERIFY(m_window->Memo1->toPlainText().contains(u'x'));
        // Nothing enters the tree until Restore is pressed.
        QVERIFY(m_window->tree().isEmpty());

        QTest::mouseClick(m_window->Widget_recover->Button_recover_restore, Qt::LeftButton);
        QCOMPARE(TreeWalk::rows(m_window->tree()), expected);
        QVERIFY(!m_window->Widget_recover->isVisible());
        // The INF pane was typed into: it keeps what was typed. The other held what it held at start.
        QVERIFY(m_window->Memo1->toPlainText().contains(u'x'));
        QCOMPARE(m_window->Memo_temp_area->toPlainText(), Inf);
        // The restored journal is gone; only this window's own may be there.
        for (const QFileInfo &file : QDir(RecoveryFolder().path()).entryInfoList({"*.journal"}))
            QCOMPARE(file.absoluteFilePath(), m_window->journal()->path());

        m_window->TreeView1->setFocus();
        // One undo empties the tree, so the whole restore counts as a single step.
        QTest::keyClick(m_window->TreeView1, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(m_window->tree().isEmpty());
    }

    void discardRemovesTheJournal()
    {
        const RecoveryFolder folder;
        QVERIFY(QDir().mkpath(folder.path()));
        // A journal with no lock: its window is gone.
        QFile journal(folder.journalPath(QStringLiteral("gone")));
        QVERIFY(journal.open(QIODevice::WriteOnly));
        journal.write(JournalText::header() + "E 0 0 1\n 1 7\n<Item/>\n");
        // Closing writes out the buffered text, so the window finds the complete file.
        journal.close();

        startWindow();
        QTRY_VERIFY(m_window->Widget_recover->isVisible());
        QTest::mouseClick(m_window->Widget_recover->Button_recover_discard, Qt::LeftButton);
        QVERIFY(!m_window->Widget_recover->isVisible());
        QVERIFY(!QFile::exists(journal.fileName()));
        QVERIFY(m_window->tree().isEmpty());
    }

    void closedWindowsTreeComesBackWithCtrlShiftT()
    {
        QStringList closedTree;
        closeConvertedWindow(closedTree);
        // A failed QVERIFY in the helper returns only from the helper, so the test has to look for
        // the failure itself.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(QDir(RecoveryFolder().path()).entryList({"*.closed"}).size(), 1);

        startWindow();
        // Its look for dead windows' journals ends with its first write.
        m_window->journal()->writeNow();
        QVERIFY(!m_window->Widget_recover->isVisible());
        QVERIFY(m_window->tree().isEmpty());
        m_window->TreeView1->setFocus();
        QTest::keyClick(m_window->TreeView1, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(TreeWalk::rows(m_window->tree()), closedTree);
        // Bringing the tree back uses up its file, so it can't come back twice.
        QCOMPARE(QDir(RecoveryFolder().path()).entryList({"*.closed"}).size(), 0);
    }

    void restoreTakenBackKeepsTheJournal()
    {
        QStringList closedTree;
        closeConvertedWindow(closedTree);
        if (QTest::currentTestFailed())
            return;
        // Left without a lock, as by a window that died.
        const RecoveryFolder folder;
        const QString closed = QDir(folder.path()).entryInfoList({"*.closed"}).value(0).absoluteFilePath();
        const QString dead = folder.journalPath(QStringLiteral("dead"));
        // Under the journal's name, the closed window's file passes for one whose window died.
        // With no .closed file, value(0) gives an empty entry, the rename fails and the test stops
        // here.
        QVERIFY(QFile::rename(closed, dead));

        startWindow();
        QTRY_VERIFY(m_window->Widget_recover->isVisible());
        // Throws at a progress report, which stands for memory running out partway through the
        // restore.
        m_window->commandProgress().setReportWatcher([](QProgressDialog &, qint64) { throw std::bad_alloc(); });
        {
            // Answers the message box and keeps its text; a modal box would otherwise hold up the
            // click.
            MessageBoxAnswers boxes;
            QTest::mouseClick(m_window->Widget_recover->Button_recover_restore, Qt::LeftButton);
            QCOMPARE(boxes.texts, QStringList{QStringLiteral("Out of memory")});
        }
        QVERIFY(m_window->tree().isEmpty());
        // The file and the bar outlive the failed attempt, so the second click below can restore
        // the same tree.
        QVERIFY(QFile::exists(dead));
        QVERIFY(m_window->Widget_recover->isVisible());

        m_window->commandProgress().setReportWatcher({});
        QTest::mouseClick(m_window->Widget_recover->Button_recover_restore, Qt::LeftButton);
        QCOMPARE(TreeWalk::rows(m_window->tree()), closedTree);
        QVERIFY(!QFile::exists(dead));
        QVERIFY(!m_window->Widget_recover->isVisible());
    }

    void turnedOffKeepsNoJournal()
    {
        // Lives until the test function returns, so it covers the window's start and its close.
        const ScopedEnvironment off(RecoveryFolder::TurnOffVariable, "1");
        startWindow();
        QVERIFY(!m_window->journal());
        QTest::mouseClick(m_window->Button1, Qt::LeftButton);
        QVERIFY(m_window->close());
        // Not even the folder is created, though startJournal() was called.
        QVERIFY(!QDir(RecoveryFolder().path()).exists());
    }

private:
    // A window that converted the INF text and was closed; its tree's rows.
    void closeConvertedWindow(QStringList &rows)
    {
        startWindow();
        m_window->Memo_temp_area->setPlainText(Inf);
        QTest::mouseClick(m_window->Button1, Qt::LeftButton);
        // Taken before the window goes. The rows leave through a reference because QVERIFY needs a
        // function that returns void.
        rows = TreeWalk::rows(m_window->tree());
        QVERIFY(m_window->close());
        m_window.reset();
    }

    void startWindow()
    {
        m_window = std::make_unique<TForm_Velbrook>();
        m_window->startJournal();
        QVERIFY(showActive(*m_window));
    }

    // Members are destroyed in reverse order, which gives the same sequence as cleanup(): window,
    // variable, folder.
    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<ScopedEnvironment> m_dataHome;
    std::unique_ptr<TForm_Velbrook> m_window;
};

// Written out instead of QTEST_MAIN so that this program can also be the child. Both roles need
// the QApplication, so it is made before the branch.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(ChildVariable))
        return runChild();
    TestJournalWindow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_journalwindow.moc"

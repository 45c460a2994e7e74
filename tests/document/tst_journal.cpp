// The journal on its own: written by the real writer, read back, restored
// into a document of its own; locks of live and dead processes; a folder
// that cannot be written.
#include "ItemTexts.h"
#include "TreeWalk.h"
#include "base/AppError.h"
#include "document/JournalWriter.h"
#include "document/RecoveryFolder.h"
#include "document/SilentPrompts.h"
#include "document/TreeJournal.h"
#include "items/ItemNesting.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <cstdio>

namespace {

using namespace ItemTexts;

// Run as a child: holds the lock given in the variable until killed.
constexpr const char *HoldLockVariable = "JOURNAL_TEST_HOLD_LOCK";

// The base is constructed before the members, so document can take *this for its prompts. The
// member order matters: tree and unrecorded are built from document, and unrecorded is destroyed
// before the document whose history it was given.
struct Document : SilentPrompts
{
    ScriptDocument document{*this};
    ScriptTree &tree = document.tree();
    TreeHistory::Unrecorded unrecorded{tree.history()};
};


// Items nested one in another, each in the SubItem of the one before.
QString chain(int levels)
{
    QString text;
    // chopped(7) takes off the seven characters of the closing "</Item>", so the next level lands
    // inside the open one. The second loop closes as many levels as were opened: chain(2) opens
    // L0, then L1 in it, then adds two closings. Zero levels give an empty text.
    for (int level = 0; level < levels; ++level)
        text += group(QStringLiteral("L%1").arg(level)).chopped(7) + QStringLiteral("<SubItem>");
    for (int level = 0; level < levels; ++level)
        text += QStringLiteral("</SubItem></Item>");
    return text;
}

// A file that cannot be opened reads as empty, the same as an empty file, so a missing journal
// shows up in the comparisons of the caller.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// WriteOnly drops what the file held before. The file is closed when the function returns, so a
// reader or another process sees the bytes at once.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The journal's bytes restored into an empty document: its nodes, and the error if any.
std::pair<QStringList, QString> restored(const QByteArray &bytes)
{
    Document fresh;
    QString error;
    try {
        fresh.document.restoreJournal(JournalText::Contents(bytes));
    } catch (const AppError &e) {
        error = e.message();
    }
    // The rows are read after a failure too, because a journal can fail halfway: the "not XML"
    // case expects G and S1 together with an error.
    return {TreeWalk::rows(fresh.tree), error};
}

// One node as it stands in a journal: a line with depth and size, the text, a line break. The size
// counts UTF-8 bytes and not characters, so it is taken after the conversion. entry(1, "ab") gives
// " 1 2", a break, "ab", a break.
QByteArray entry(int depth, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    return QStringLiteral(" %1 %2\n").arg(depth).arg(bytes.size()).toUtf8() + bytes + '\n';
}

} // namespace

class TestJournal : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // A child process of this test that holds the lock of the stem.
    std::unique_ptr<QProcess> holdLock(const RecoveryFolder &folder, const QString &stem)
    {
        // The child is this same program, which main turns into a lock holder when it finds the
        // variable. The variable goes into a copy of the environment, so this process stays a test
        // run. The caller owns the child and has to keep the pointer as long as the lock is
        // needed.
        auto child = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QLatin1String(HoldLockVariable), folder.lockPath(stem));
        child->setProcessEnvironment(environment);
        child->start(QCoreApplication::applicationFilePath(), {});
        // Waiting for the word makes sure that the lock is held before the test goes on. A child
        // that cannot get the lock exits without printing, which gives null here, as does a wait
        // of more than 30 seconds.
        if (!child->waitForReadyRead(30000) || !child->readAll().startsWith("locked"))
            return nullptr;
        return child;
    }

    // The tree as a journal written whole for it would restore it.
    QStringList restoredWhole(const ScriptTree &tree)
    {
        // Both sides of a comparison go through the same restore, so a difference can come only
        // from how the journal was written: in one piece here, in appended records there.
        JournalWriter writer(m_dir.filePath(QStringLiteral("whole.journal")));
        writer.write(JournalText::entriesOf(tree), {});
        return restored(readFile(writer.path())).first;
    }

private slots:
    void writtenJournalRestoresTheTree_data()
    {
        QTest::addColumn<QString>("clipboardText");
        QTest::addColumn<int>("nodes");
        QTest::newRow("unicode and ampersand")
            << group("Grüße & 日本 🙂", subItem({step("a & b"), step("Ω &amp; ≠")})) << 3;
        // The deepest nesting that must still restore; damagedJournal goes one level further and
        // expects a refusal.
        QTest::newRow("1000 levels deep") << chain(ItemNesting::DeepestItem) << ItemNesting::DeepestItem;
        QTest::newRow("empty tree") << QString() << 0;
    }
    void writtenJournalRestoresTheTree()
    {
        QFETCH(QString, clipboardText);
        QFETCH(int, nodes);
        Document source;
        source.document.paste(clipboardText);
        // A step more than the data row counts, so 3 nodes become 4. The empty text gets none, so
        // that a tree without nodes is written as well.
        if (!clipboardText.isEmpty())
            source.document.paste(step("after"));
        QCOMPARE(source.tree.count(), nodes + (clipboardText.isEmpty() ? 0 : 1));

        const QString path = m_dir.filePath(QStringLiteral("written.journal"));
        JournalWriter writer(path);
        // The first pane has a line break, an ampersand and a letter outside ASCII, the second is
        // empty; both have to come back unchanged.
        JournalText::Panes panes{QStringLiteral("[Säction]\nkey=a&b"), QString()};
        writer.write(JournalText::entriesOf(source.tree), panes);

        const JournalText::Contents contents(readFile(path));
        QCOMPARE(contents.itemCount(), qsizetype(source.tree.count()));
        QCOMPARE(contents.pane(0), panes[0]);
        QCOMPARE(contents.pane(1), panes[1]);
        const auto [restoredNodes, error] = restored(readFile(path));
        QCOMPARE(error, QString());
        QCOMPARE(restoredNodes, TreeWalk::rows(source.tree));
    }

    // The target has M1 selected, a node inside "Mine". The journal's group must still land beside
    // "Mine" and not at the selection, and a single undo must take it away with its children.
    void restoreGoesAfterTheLastTopLevelNodeAsOneStep()
    {
        Document source;
        source.document.paste(group("G", subItem({step("S1"), step("S2")})));
        JournalWriter writer(m_dir.filePath(QStringLiteral("after.journal")));
        writer.write(JournalText::entriesOf(source.tree), {});

        // The Document helper does not fit here, since it keeps a TreeHistory::Unrecorded on the
        // history for its whole life and this test needs undo.
        SilentPrompts prompts;
        ScriptDocument target(prompts);
        target.runCommand([&] { target.paste(group("Mine", subItem({step("M1")}))); });
        target.runCommand([&] {
            target.editor().selectOnly(TreeWalk::find(target.tree(), QStringLiteral("M1")));
            target.restoreJournal(JournalText::Contents(readFile(writer.path())));
        });
        QCOMPARE(TreeWalk::outline(target.tree(), QStringLiteral(" ")), QStringLiteral("Mine(M1) G(S1 S2)"));
        QVERIFY(target.undo());
        QCOMPARE(TreeWalk::outline(target.tree(), QStringLiteral(" ")), QStringLiteral("Mine(M1)"));
    }

    void changesAreAppendedAndCompacted()
    {
        Document source;
        source.document.paste(group("G", subItem({step("S1"), step("S2"), step("S3")})));
        source.document.paste(group("H", subItem({step("T1")})));
        // This makes 22 nodes: 4 for G, 2 for H and 16 for the P groups. Against that size a
        // record of one node is clearly smaller than the whole.
        for (int more = 0; more < 8; ++more)
            source.document.paste(group(QStringLiteral("P%1").arg(more), subItem({step("Q")})));
        const QString path = m_dir.filePath(QStringLiteral("appended.journal"));
        JournalWriter writer(path);
        writer.write(JournalText::entriesOf(source.tree), {});
        const QByteArray whole = readFile(path);

        // A change of one node adds a record of that node alone.
        TreeNode *s2 = TreeWalk::find(source.tree, QStringLiteral("S2"));
        // The payload is set directly and not through the document, so the test announces the
        // change itself, while the old content is still there.
        source.tree.willChange(s2, TreeHistory::Change::Content);
        s2->payload.XML_insdie = step("S2 changed");
        writer.write(JournalText::entriesOf(source.tree), {});
        QByteArray appended = readFile(path);
        // The old bytes must stand unchanged at the front, which proves that the writer appended
        // and did not write the file again.
        QVERIFY(appended.startsWith(whole));
        QVERIFY(appended.size() - whole.size() < 200);
        // Changes far apart add their nodes alone too.
        for (const char *caption : {"S3", "P7"}) {
            // A single record reaching from S3 to P7 would carry 18 nodes. The bound of 400 bytes
            // asks for little more than the two changed ones.
            TreeNode *node = TreeWalk::find(source.tree, QLatin1String(caption));
            source.tree.willChange(node, TreeHistory::Change::Content);
            node->payload.XML_insdie = step(QStringLiteral("far"));
        }
        writer.write(JournalText::entriesOf(source.tree), {});
        QVERIFY(readFile(path).startsWith(appended));
        QVERIFY(readFile(path).size() - appended.size() < 400);
        appended = readFile(path);
        // Removed and moved nodes too.
        source.tree.remove(TreeWalk::find(source.tree, QStringLiteral("S1")));
        source.tree.move(TreeWalk::find(source.tree, QStringLiteral("T1")), TreeWalk::find(source.tree, QStringLiteral("S3")),
                         ScriptTree::Placement::LastChild);
        // A removal, a move and a new pane text go into one write, so one append has to carry the
        // three together.
        writer.write(JournalText::entriesOf(source.tree), {QStringLiteral("pane")});
        QVERIFY(readFile(path).startsWith(appended));
        QCOMPARE(restored(readFile(path)).first, restoredWhole(source.tree));

        // However many records, the file starts anew once they are too many.
        for (int round = 0; round <= JournalWriter::MostRecords; ++round) {
            // The loop runs MostRecords + 1 times, enough to pass the limit. The text differs in
            // each round, so that each write has a change to record.
            source.tree.willChange(s2, TreeHistory::Change::Content);
            s2->payload.XML_insdie = step(QStringLiteral("S2 round %1").arg(round));
            writer.write(JournalText::entriesOf(source.tree), {});
        }
        // A file that only grew would hold a record for each round; the bound holds because the
        // old records are dropped on the new start.
        QVERIFY(readFile(path).size() < 20 * whole.size());
        QCOMPARE(restored(readFile(path)).first, restoredWhole(source.tree));
        // The writes in the loop passed no pane text, yet the text given before them must survive
        // the new start of the file.
        QCOMPARE(JournalText::Contents(readFile(path)).pane(0), QStringLiteral("pane"));
    }

    void damagedJournal_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QString>("error");
        const QByteArray head = JournalText::header();
        const QByteArray g = entry(1, group("G")) + entry(2, step("S1"));
        const QByteArray h = entry(1, group("H")) + entry(2, step("T1"));
        // The last number of the E line is the count of entries that follow it, here the 2 of g
        // and the 2 of h.
        const QByteArray both = head + "E 0 0 4\n" + g + h;
        QTest::newRow("whole") << both << QStringList{"G", "S1", "H", "T1"} << QString();
        // The cut leaves T1 with fewer bytes than its line promises. That entry is dropped, the
        // three before it stay, and no error is raised.
        QTest::newRow("cut in the last item") << both.chopped(10) << QStringList{"G", "S1", "H"} << QString();
        QTest::newRow("cut in a record's line") << QByteArray(head + "E 0 0") << QStringList{} << QString();
        QTest::newRow("cut in the header") << head.first(5) << QStringList{} << QString();
        // Reading ends at the damage: the well-formed entry "lost" after it must not be picked up,
        // and what came before is kept.
        QTest::newRow("garbage after a record")
            << both + "\x01\xff E -3 x\n" + entry(1, step("lost")) << QStringList{"G", "S1", "H", "T1"} << QString();
        // There are 4 entries, so place 9 does not exist. The record is passed over without an
        // error and changes nothing.
        QTest::newRow("a splice beyond the entries")
            << both + "E 9 1 0\n" << QStringList{"G", "S1", "H", "T1"} << QString();
        // Here the sizes are right, so the journal itself reads well and the failure comes from
        // the item's text. G and S1 are already in the tree by then and stay.
        QTest::newRow("not XML")
            << head + "E 0 0 3\n" + g + entry(1, QStringLiteral("<Item><Text>broken")) << QStringList{"G", "S1"}
            << QStringLiteral("XML error");
        // Each entry is one deeper than the last, one level past the limit. Unlike the case
        // before, nothing at all may be restored.
        QByteArray deep = head + "E 0 0 " + QByteArray::number(ItemNesting::DeepestItem + 1) + '\n';
        for (int level = 1; level <= ItemNesting::DeepestItem + 1; ++level)
            deep += entry(level, group(QStringLiteral("L%1").arg(level)));
        QTest::newRow("nested too deep") << deep << QStringList{} << ItemNesting::tooDeepItems();
    }
    void damagedJournal()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, captions);
        QFETCH(QString, error);
        const auto [nodes, message] = restored(bytes);
        QStringList restoredCaptions;
        // The caption is the second field of a row, between the first and second bar.
        for (const QString &node : nodes)
            restoredCaptions << node.section(u'|', 1, 1);
        QCOMPARE(restoredCaptions, captions);
        // A row without an expected error demands an empty message, not just a missing match,
        // since any text contains the empty string.
        QVERIFY2(error.isEmpty() ? message.isEmpty() : message.contains(error), qPrintable(message));
    }

    // Both journals have the same content, so the locks alone decide which one may be taken.
    void onlyDeadWindowsJournalsAreTaken()
    {
        const RecoveryFolder folder(m_dir.filePath(QStringLiteral("locks")));
        QVERIFY(QDir().mkpath(folder.path()));
        const QByteArray journal = JournalText::header() + "E 0 0 1\n" + entry(1, step("kept"));
        writeFile(folder.journalPath(QStringLiteral("live")), journal);
        writeFile(folder.journalPath(QStringLiteral("dead")), journal);
        std::unique_ptr<QProcess> live = holdLock(folder, QStringLiteral("live"));
        std::unique_ptr<QProcess> dead = holdLock(folder, QStringLiteral("dead"));
        QVERIFY(live && dead);
        // A killed process cannot tidy up, so its lock file is left behind as after a crash. The
        // wait makes sure that the process is gone before its lock is judged.
        dead->kill();
        QVERIFY(dead->waitForFinished());

        // The result stays in scope to the end of the test; the second takeDead has to find
        // nothing while this one is held.
        std::optional<RecoveryFolder::Left> left = folder.takeDead();
        QVERIFY(left);
        QCOMPARE(left->path, folder.journalPath(QStringLiteral("dead")));
        QCOMPARE(left->contents->itemCount(), 1);
        // Taken: no other window takes it meanwhile, and the live one's stays untouched.
        QVERIFY(!folder.takeDead());
        QVERIFY(QFile::exists(folder.journalPath(QStringLiteral("live"))));
        live->kill();
        live->waitForFinished();
    }

    void closedJournalsButTheNewestGo()
    {
        const RecoveryFolder folder(m_dir.filePath(QStringLiteral("closed")));
        QVERIFY(QDir().mkpath(folder.path()));
        Document source;
        TreeJournal first(source.tree, folder, [](int) { return QString(); });
        source.document.paste(step("older"));
        // No writeNow follows, so close itself has to bring the noted change into the file.
        first.noteChange();
        first.close();
        // The pause sets the two closes apart in time, so that one of them is clearly the newer.
        QThread::msleep(20);
        TreeJournal second(source.tree, folder, [](int) { return QString(); });
        source.document.paste(step("newer"));
        second.noteChange();
        second.close();
        folder.removeOlderClosed();
        QCOMPARE(QDir(folder.path()).entryList({"*.closed"}).size(), 1);
        // The count tells which journal was kept: both follow the same tree, which had 1 item when
        // the first closed and 2 when the second did.
        QCOMPARE(folder.newestClosed()->contents->itemCount(), 2);
    }

    void unwritableFolderSaysSoOnceAndTriesAgain()
    {
        // A file where the folder would be: no one may write there, not even root.
        const QString blocker = m_dir.filePath(QStringLiteral("blocker"));
        writeFile(blocker, "a file");
        // The path leads through a plain file, so the folder cannot be created.
        const RecoveryFolder folder(blocker + QStringLiteral("/recovery"));
        Document source;
        TreeJournal journal(source.tree, folder, [](int) { return QString(); });
        QSignalSpy failed(&journal, &TreeJournal::failed);
        QSignalSpy written(&journal, &TreeJournal::written);
        source.document.paste(step("S"));
        journal.noteChange();
        journal.writeNow();
        source.document.paste(step("T"));
        journal.noteChange();
        journal.writeNow();
        // Two writes failed, but the second must stay silent so that the user is not told the same
        // thing again.
        QCOMPARE(failed.size(), 1);
        QVERIFY(failed.first().first().toString().contains(folder.path()));
        QCOMPARE(written.size(), 0);

        // With the file gone the path can be made. The test creates no folder, so the journal has
        // to do so itself.
        QVERIFY(QFile::remove(blocker));
        source.document.paste(step("U"));
        journal.noteChange();
        journal.writeNow();
        QCOMPARE(written.size(), 1);
        // S and T were noted while writing failed; the first write that succeeds must hold them
        // along with U.
        QCOMPARE(JournalText::Contents(readFile(journal.path())).itemCount(), 3);
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // This comes before the TestJournal object, so a child runs no tests, starts no children of
    // its own and makes no temporary folder.
    if (qEnvironmentVariableIsSet(HoldLockVariable)) {
        QLockFile lock(qEnvironmentVariable(HoldLockVariable));
        // Zero keeps the lock from ever counting as stale by its age, so a slow test run cannot
        // lose it.
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0))
            return 1;
        std::printf("locked\n");
        // Output to a pipe is buffered, and the child never exits by itself; without the flush the
        // parent would wait in vain.
        std::fflush(stdout);
        for (;;)
            QThread::sleep(60);
    }
    TestJournal test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_journal.moc"

// The program run from a shell, without a display: --help, --version and
// "convert", whose output is held to what the window's own copy gives.
#include "TestFiles.h"
#include "TreeWalk.h"
#include "about/VersionStamp.h"
#include "app/gui/Unit_velbrook.h"
#include "base/TextFile.h"
#include "tree/gui/ScriptTreeModel.h"
#include "tree/gui/ScriptTreeView.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sections with values the item XML escapes, lines ending in CR LF and in a lone CR.
const QString Inf = QStringLiteral("[first]\r\nalpha=1\r\nbeta=two & <three>\r\n[second]\rgamma=3.5\n\n[third]\ndelta=\"x\"\n");

struct Run
{
    // Stays -1 when the program did not finish in time or ended by a signal. A normal exit code is
    // never negative, so the two cannot be confused.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Where the program's standard input and output come from and go, when not the test's pipes.
struct Redirection
{
    // An empty name leaves that stream on the test's pipe.
    QString input;
    QString output;
};

// Runs the program with no display and no platform named; with a shell
// prefix (such as a ulimit), through the shell.
Run velbrook(const QStringList &arguments, const QByteArray &input = {}, const Redirection &redirection = {},
             const QString &shellPrefix = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The rest of the environment is passed on. QT_QPA_PLATFORM goes too, because a platform such
    // as offscreen set for the tests would let a window start without a display.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    process.setProcessEnvironment(environment);
    if (!redirection.input.isEmpty())
        process.setStandardInputFile(redirection.input);
    if (!redirection.output.isEmpty())
        process.setStandardOutputFile(redirection.output);
    if (shellPrefix.isEmpty()) {
        process.start(QStringLiteral(VELBROOK_EXECUTABLE), arguments);
    } else {
        // The shell takes the first argument after the script as $0 and the rest as "$@", so names
        // with spaces stay whole. With "ulimit -c 0" the script reads: ulimit -c 0; exec "$0"
        // "$@". The exec puts the program in the shell's place, so the limit and the exit status
        // are its own.
        process.start(QStringLiteral("/bin/sh"),
                      QStringList{"-c", shellPrefix + QStringLiteral("; exec \"$0\" \"$@\""),
                                  QStringLiteral(VELBROOK_EXECUTABLE)}
                          + arguments);
    }
    // Closing the channel gives the program an end of input, even when there is nothing to write.
    // Without it a program reading from "-" would wait until the time limit.
    if (redirection.input.isEmpty()) {
        process.write(input);
        process.closeWriteChannel();
    }
    // After a minute, or if the program could not be started, the caller gets a default Run: exit
    // code -1 and no output.
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

// Key lines past what a conversion takes: the last two lines lie beyond it.
QByteArray beyondAConversion()
{
    // The line a=1 still fits. The k line alone has 10,000,002 characters, so neither it nor the z
    // line after it does.
    return "[s]\r\na=1\r\nk=" + QByteArray(10000000, 'v') + "\r\nz=1\r\n";
}

} // namespace

// Apart from the window that convertGivesTheWindowsCopies() opens for comparison, the tests see
// the program from outside: its exit code, its two output streams and the files it leaves.
class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void helpAndVersionNeedNoDisplay_data();
    void helpAndVersionNeedNoDisplay();
    void convertGivesTheWindowsCopies_data();
    void convertGivesTheWindowsCopies();
    void standardInputAndOutputFile();
    void failures_data();
    void failures();
    void optionsOfTheWindowStillStartIt();
    void unwritableOutputIsNamedAlone();
    void outputOntoAPipeIsWrittenInPlace();
    void failedWritesToStandardOutput_data();
    void failedWritesToStandardOutput();
    void inputBeyondAConversionIsRefused();
    void outOfMemory();
    void checkNamesWhereStepsAndKeysStand();

private:
    // One folder serves all tests of the class, so each test uses file names of its own. It is
    // removed together with the test object.
    QTemporaryDir m_dir;
};

void TestCommandLine::helpAndVersionNeedNoDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("printed");
    // The version is read from the executable under test, so this expectation needs no change when
    // the version does.
    const QString version = "Velbrook Generator " + ReadVersionStamp(QStringLiteral(VELBROOK_EXECUTABLE)) + "\n";
    QTest::newRow("--help") << QStringList{"--help"} << "Velbrook convert [--write] [--krx] [-o FILE] INPUT";
    QTest::newRow("-h") << QStringList{"-h"} << "for f in inf/*.inf";
    QTest::newRow("--version") << QStringList{"--version"} << version;
    QTest::newRow("-v") << QStringList{"-v"} << version;
}

void TestCommandLine::helpAndVersionNeedNoDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, printed);
    const Run run = velbrook(arguments);
    QCOMPARE(run.exitCode, 0);
    // The expected text is a piece of what is printed, since the help is longer than the line
    // looked for.
    QVERIFY2(QString::fromUtf8(run.out).contains(printed), run.out.constData());
    QCOMPARE(run.err, QByteArray());
}

void TestCommandLine::convertGivesTheWindowsCopies_data()
{
    QTest::addColumn<bool>("write");
    QTest::addColumn<bool>("krx");
    QTest::addColumn<QString>("inf");
    QTest::newRow("read") << false << false << Inf;
    QTest::newRow("--write") << true << false << Inf;
    QTest::newRow("--krx") << false << true << Inf;
    QTest::newRow("--write --krx") << true << true << Inf;
    // One group whose text runs to megabytes, written out piece by piece.
    QString large = QStringLiteral("[gro\u00DFe]\n");
    // The sharp s and the accented e take two bytes in UTF-8 and the emoji four, or two units in a
    // QString. A piece that ended inside a character would spoil the output.
    for (int key = 0; key < 2000; ++key)
        large += QStringLiteral("k\u00E9y%1=v & \U0001F600 %1\n").arg(key);
    QTest::newRow("one large section") << false << false << large;
}

void TestCommandLine::convertGivesTheWindowsCopies()
{
    QFETCH(bool, write);
    QFETCH(bool, krx);
    QFETCH(QString, inf);
    const QString path = m_dir.filePath(QStringLiteral("sections.inf"));
    QVERIFY(TestFiles::write(path, inf.toUtf8()));

    // The window: the text in the selection pane, nothing selected, the
    // button pressed, then every top-level group clicked and copied.
    TForm_Velbrook window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The pane gets the file through TextFile::read, not the test's own string, so the line
    // endings arrive as that reader gives them.
    window.Memo_temp_area->setPlainText(TextFile::read(path));
    // The box is ticked before the button is pressed, because the conversion runs on that press.
    if (krx)
        QTest::mouseClick(window.CheckBox_pell, Qt::LeftButton);
    QTest::mouseClick(write ? window.Button2 : window.Button1, Qt::LeftButton);
    QByteArray copies;
    for (int row = 0; row < window.tree().topLevelCount(); ++row) {
        const QModelIndex index = window.treeModel()->indexOf(window.tree().topLevel(row));
        // The click is aimed at the row's place in the viewport, so the row must be scrolled into
        // sight first. The comparison after the click makes sure that it hit this group.
        window.TreeView1->scrollTo(index);
        QTest::mouseClick(window.TreeView1->viewport(), Qt::LeftButton, {}, window.TreeView1->visualRect(index).center());
        QCOMPARE(window.tree().selected(), window.tree().topLevel(row));
        // Ctrl+C serves whatever has the focus: the tree, and nothing opened in it.
        window.TreeView1->setFocus();
        QCOMPARE(QApplication::focusWidget(), window.TreeView1);
        QTest::keyClick(window.TreeView1, Qt::Key_C, Qt::ControlModifier);
        // The clipboard text has no line break at its end, while convert ends each group with one,
        // so it is added here.
        copies += QApplication::clipboard()->text().toUtf8() + '\n';
    }
    // Guards the comparison below: with no groups in the tree the copies would be empty. Inf has
    // three sections, the large text one.
    QCOMPARE(window.tree().topLevelCount(), inf == Inf ? 3 : 1);

    QStringList arguments{"convert"};
    if (write)
        arguments << "--write";
    if (krx)
        arguments << "--krx";
    const Run run = velbrook(arguments << path);
    // Compared before the exit code, so that when a run fails the report shows the program's own
    // message.
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, copies);
}

void TestCommandLine::standardInputAndOutputFile()
{
    const QString path = m_dir.filePath(QStringLiteral("in.inf"));
    QVERIFY(TestFiles::write(path, Inf.toUtf8()));
    const Run fromFile = velbrook({"convert", path});
    QCOMPARE(fromFile.exitCode, 0);
    // One line for each of the three sections, which also shows that no line break is left inside
    // a group.
    QCOMPARE(fromFile.out.count('\n'), 3);

    const Run fromInput = velbrook({"convert", "-"}, Inf.toUtf8());
    QCOMPARE(fromInput.exitCode, 0);
    QCOMPARE(fromInput.out, fromFile.out);

    // An earlier file is replaced, and keeps its permissions.
    const QString output = m_dir.filePath(QStringLiteral("out.xml"));
    QVERIFY(TestFiles::write(output, "earlier"));
    QVERIFY(QFile::setPermissions(output, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    // Read back from the file rather than repeated from the call above, so the later comparison
    // uses what the file system really stored.
    const QFile::Permissions permissions = QFile::permissions(output);
    const Run toFile = velbrook({"convert", "-o", output, path});
    QCOMPARE(toFile.exitCode, 0);
    QCOMPARE(toFile.out, QByteArray());
    QCOMPARE(TestFiles::read(output), fromFile.out);
    QCOMPARE(QFile::permissions(output), permissions);
}

// The code is 2 when the arguments themselves are refused and 1 when a named input cannot be read.
// OUT, no-such.inf and a lone dot are placeholders that failures() replaces with paths in the
// temporary folder.
void TestCommandLine::failures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said");
    QTest::newRow("unknown option") << QStringList{"convert", "--bogus", "x.inf"} << 2 << "Unknown option 'bogus'";
    QTest::newRow("no input") << QStringList{"convert"} << 2 << "convert takes one INPUT file";
    QTest::newRow("missing -o file name") << QStringList{"convert", "x.inf", "-o"} << 2 << "Missing value after '-o'";
    QTest::newRow("empty -o file name") << QStringList{"convert", "-o", "", "x.inf"} << 2 << "-o takes a FILE name";
    QTest::newRow("missing file") << QStringList{"convert", "-o", "OUT", "no-such.inf"} << 1 << "no-such.inf: ";
    QTest::newRow("a folder") << QStringList{"convert", "-o", "OUT", "."} << 1 << "it is not a regular file";
    QTest::newRow("check without items") << QStringList{"check", "x.inf"} << 2
                                         << "check takes an INF file and at least one ITEMS file";
    QTest::newRow("check with an option") << QStringList{"check", "--write", "x.inf", "y.xml"} << 2
                                          << "check takes no options";
    QTest::newRow("check of a missing file") << QStringList{"check", "no-such.inf", "x.xml"} << 1 << "no-such.inf: ";
    const QString notACommand = QStringLiteral("Velbrook: '%1' is neither a command nor an option; see Velbrook --help\n");
    QTest::newRow("mistyped command") << QStringList{"conver", "-o", "OUT", "x.inf"} << 2 << notACommand.arg("conver");
    QTest::newRow("a file alone") << QStringList{"x.inf"} << 2 << notACommand.arg("x.inf");
    QTest::newRow("an empty argument") << QStringList{""} << 2 << notACommand.arg("");
}

void TestCommandLine::failures()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    // An earlier output stays as it was.
    const QString output = m_dir.filePath(QStringLiteral("earlier.xml"));
    QVERIFY(TestFiles::write(output, "earlier"));
    arguments.replaceInStrings(QStringLiteral("OUT"), output);
    arguments.replaceInStrings(QStringLiteral("no-such.inf"), m_dir.filePath(QStringLiteral("no-such.inf")));
    // The pattern matches an argument that is just a dot. A plain text replacement would also hit
    // the dots in names such as x.inf.
    arguments.replaceInStrings(QRegularExpression(QStringLiteral("^\\.$")), m_dir.path());
    const Run run = velbrook(arguments);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(QString::fromUtf8(run.err).contains(said), run.err.constData());
    // For the rows that name OUT this shows that a failed call neither empties nor replaces the
    // output file.
    QCOMPARE(TestFiles::read(output), QByteArray("earlier"));
}

void TestCommandLine::optionsOfTheWindowStillStartIt()
{
    // With no display the window cannot start: Qt says so, not the command
    // line, and aborts, leaving no core file.
    const Run run = velbrook({"-style", "Fusion"}, {}, {}, QStringLiteral("ulimit -c 0"));
    // Code 2 would mean that the command line refused -style as an unknown option. An abort is
    // reported by velbrook() as -1, which passes here.
    QVERIFY(run.exitCode != 0 && run.exitCode != 2);
    QVERIFY2(run.err.contains("platform plugin"), run.err.constData());
}

void TestCommandLine::unwritableOutputIsNamedAlone()
{
    // INPUT is fine, so the message names FILE and why, and INPUT nowhere.
    const QString input = m_dir.filePath(QStringLiteral("fine.inf"));
    QVERIFY(TestFiles::write(input, Inf.toUtf8()));
    const QString output = m_dir.filePath(QStringLiteral("no-such-folder/out.xml"));
    const Run run = velbrook({"convert", "-o", output, input});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    // The whole message is compared, so a mention of INPUT anywhere in it would fail the test.
    QCOMPARE(QString::fromUtf8(run.err), QStringLiteral("Velbrook: %1: No such file or directory\n").arg(output));
}

void TestCommandLine::outputOntoAPipeIsWrittenInPlace()
{
    // A device or a pipe named by -o stays what it is, as with cp: renaming
    // a temporary file over /dev/null would replace the system's.
    const QString input = m_dir.filePath(QStringLiteral("pipe.inf"));
    QVERIFY(TestFiles::write(input, Inf.toUtf8()));
    const QString fifo = m_dir.filePath(QStringLiteral("fifo"));
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Open for reading first and without waiting, so that the writer's open never blocks.
    const int reader = open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(reader >= 0);
    // QVERIFY and QCOMPARE leave the function when they fail; the guard closes the descriptor on
    // those paths too.
    const auto closeReader = qScopeGuard([reader] { close(reader); });

    // Nothing reads the pipe until the program has ended, so its output must fit into the pipe's
    // buffer. A longer one would block the program until the time limit. The open reader keeps the
    // data after the writer has closed.
    const Run run = velbrook({"convert", "-o", fifo, input});
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    QByteArray piped(65536, '\0');
    // The output is complete by now and smaller than the array, so one read takes it all.
    const ssize_t size = read(reader, piped.data(), size_t(piped.size()));
    QVERIFY(size > 0);
    piped.truncate(size);
    QCOMPARE(piped, velbrook({"convert", input}).out);
    struct stat status = {};
    QCOMPARE(stat(QFile::encodeName(fifo).constData(), &status), 0);
    // Still a pipe, so the program wrote into it and did not put a regular file in its place.
    QVERIFY(S_ISFIFO(status.st_mode));
}

void TestCommandLine::failedWritesToStandardOutput_data()
{
    QTest::addColumn<int>("sections");
    // Fits the output buffer, so only the final flush fails; and far beyond it.
    QTest::newRow("small") << 1;
    QTest::newRow("large") << 2000;
}

void TestCommandLine::failedWritesToStandardOutput()
{
    QFETCH(int, sections);
    QByteArray inf;
    for (int section = 0; section < sections; ++section)
        inf += "[s" + QByteArray::number(section) + "]\r\nkey=value\r\n";
    const QString input = m_dir.filePath(QStringLiteral("full.inf"));
    QVERIFY(TestFiles::write(input, inf));
    // The device /dev/full can be opened, but each write to it fails for lack of space, so the
    // error comes while writing and not on opening.
    const Run run = velbrook({"convert", input}, {}, {{}, QStringLiteral("/dev/full")});
    QCOMPARE(run.exitCode, 1);
    const QString said = QString::fromUtf8(run.err);
    QVERIFY2(said.startsWith(QLatin1String("Velbrook: standard output: ")), run.err.constData());
    QVERIFY2(said.contains(QLatin1String("No space left on device")), run.err.constData());
    // One line however much was to be written: the large output must not report its failure again
    // for later pieces.
    QCOMPARE(run.err.count('\n'), 1);
}

void TestCommandLine::inputBeyondAConversionIsRefused()
{
    const QString input = m_dir.filePath(QStringLiteral("beyond.inf"));
    QVERIFY(TestFiles::write(input, beyondAConversion()));
    const QString output = m_dir.filePath(QStringLiteral("beyond.xml"));
    QVERIFY(TestFiles::write(output, "earlier"));
    // The refusal must be the same with and without -o. The file named by -o is checked after both
    // runs.
    for (const QStringList &arguments : {QStringList{"convert", input}, QStringList{"convert", "-o", output, input}}) {
        const Run run = velbrook(arguments);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(QString::fromUtf8(run.err),
                 QStringLiteral("Velbrook: %1: 2 lines lie beyond what a conversion takes: at most 10,000,000 "
                                "characters after the first line break, and a last line of at most 100,000 "
                                "characters\n")
                     .arg(input));
    }
    QCOMPARE(TestFiles::read(output), QByteArray("earlier"));
}

void TestCommandLine::outOfMemory()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("The address sanitizer reserves more address space than the limit leaves.");
#endif
    // Endless input under a bound on memory: one line, and no output file.
    const QString output = m_dir.filePath(QStringLiteral("oom/out.xml"));
    // A folder of its own, so that the listing at the end shows what this run left and not the
    // files of other tests.
    QVERIFY(QDir().mkpath(QFileInfo(output).path()));
    // The "-" reads /dev/zero, which never ends, so the input grows until the limit stops it. The
    // shell counts the limit in units of 1024 bytes, which makes it about one gigabyte of address
    // space.
    const Run run = velbrook({"convert", "-o", output, "-"}, {}, {QStringLiteral("/dev/zero"), {}},
                             QStringLiteral("ulimit -v 1000000"));
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, QByteArray("Velbrook: out of memory\n"));
    // The listing must be empty, so a temporary file left beside the output would fail the test as
    // well.
    QCOMPARE(QDir(QFileInfo(output).path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}


void TestCommandLine::checkNamesWhereStepsAndKeysStand()
{
    const QString old = m_dir.filePath(QStringLiteral("old.inf"));
    QVERIFY(TestFiles::write(old, "[s]\nk=1\nj=two\n[t]\nm=2.5\n"));
    const QString now = m_dir.filePath(QStringLiteral("now.inf"));
    QVERIFY(TestFiles::write(now, "[s]\r\nk=one\r\n\r\n[t]\r\nm=2.5\r\nn=1\r\n"));
    const Run converted = velbrook({"convert", old});
    QCOMPARE(converted.exitCode, 0);
    const QString items = m_dir.filePath(QStringLiteral("items.xml"));
    QVERIFY(TestFiles::write(items, converted.out));

    // Items checked against the INF file they came from give no findings. The summary goes to
    // standard error, so standard output stays empty; the three steps are k, j and m.
    const Run same = velbrook({"check", old, items});
    QCOMPARE(same.exitCode, 0);
    QCOMPARE(same.out, QByteArray());
    QCOMPARE(same.err, QByteArray("No problems in 3 steps\n"));

    // Each group of convert's output stands on a line of its own.
    const Run changed = velbrook({"check", now, items});
    QCOMPARE(changed.exitCode, 1);
    QCOMPARE(changed.out, (items + ":1: warning: s:k: reads an integer, but the value is now text\n"
                           + items + ":1: error: s:j: [s] has no key j\n"
                           + now + ":6: note: [t] n has no step\n").toUtf8());
    QCOMPARE(changed.err, QByteArray("1 error, 1 warning, 1 note in 3 steps\n"));

    // A clipboard text of items over several lines, from standard input,
    // beside a file that names the new key: no step has an error.
    const QByteArray lines = converted.out.split('\n').first();
    const QString more = m_dir.filePath(QStringLiteral("more.xml"));
    // This file is converted from the new INF and so has a step for n, which removes the "has no
    // step" note. The XML declaration and the comment in front must not disturb the reading.
    QVERIFY(TestFiles::write(more, "<?xml version=\"1.0\"?>\n<!-- n -->\n" + velbrook({"convert", now}).out));
    const Run fromInput = velbrook({"check", now, "-", more}, "\n\n" + lines.left(20) + "\n" + lines.mid(20) + "\n");
    QCOMPARE(fromInput.exitCode, 1);
    QCOMPARE(fromInput.out.split('\n').first(),
             QByteArray("-:3: warning: s:k: reads an integer, but the value is now text"));
    QVERIFY2(!fromInput.out.contains("has no step"), fromInput.out.constData());

    // Text that is not items is a file that cannot be read.
    const Run broken = velbrook({"check", now, "-"}, "<Item><Text>t</Item>");
    // The Text element is closed by the wrong tag, so the input is not well-formed. The message
    // names the input as "-" and gives the line, and no findings are printed.
    QCOMPARE(broken.exitCode, 1);
    QCOMPARE(broken.out, QByteArray());
    QVERIFY2(broken.err.startsWith("Velbrook: -: line 1: "), broken.err.constData());
}

QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"

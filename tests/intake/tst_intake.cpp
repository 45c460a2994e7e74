/*
 * Checks how a file's text gets into the main window, from decoding raw bytes to the drop and the
 * open dialog. The lower tests call TextFile directly; the others send drag events or trigger the
 * menu action and then look at Memo1, the message boxes and the action the drop returned. Each
 * test runs on a fresh window and a fresh temporary folder, which init builds and cleanup removes.
 * A message box or dialog holds up the call that opens it, so its answer object is set up before
 * the drop or the trigger.
 */
#include "ModalAnswer.h"
#include "TestFiles.h"
#include "base/TextFile.h"
#include "app/gui/Unit_velbrook.h"
#include "base/AppError.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The encoder is made without a flag for a byte-order mark, so the bytes carry none and the
// callers put the mark in front themselves.
QByteArray encoded(QStringConverter::Encoding encoding, const QString &text)
{
    QStringEncoder encoder(encoding);
    return encoder.encode(text);
}

// Three lines ended by CR LF, with characters inside Latin-1 (ü, ß) and outside it (Ω, €), so a
// wrong encoding or a lost line end changes the text.
const QString sampleText = QStringLiteral("[Grüße]\r\nitem_1= 111\r\nname=Ωmega €\r\n");

} // namespace

// Qt Test runs init and cleanup around each data row, not just around each test function, so rows
// can't see one another's files or window state.
class TestIntake : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void decode_data();
    void decode();
    void readWholeFile();
    void readErrors_data();
    void readErrors();
    void readUnreadableFile();

    void dropOneFile_data();
    void dropOneFile();
    void dropTwoFiles();
    void dropFailures_data();
    void dropFailures();
    void dropRefused_data();
    void dropRefused();
    void dragsWithoutFilesStayTheControls();
    void otherEventsPassThrough();

    void openDialog_data();
    void openDialog();

private:
    QString writeFile(const QString &name, const QByteArray &bytes);
    QWidget *dropTarget(const QString &controlName);
    Qt::DropAction dropUrls(QWidget *target, const QList<QUrl> &urls);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TForm_Velbrook> m_window;
};

void TestIntake::init()
{
    // A failed QVERIFY here ends init early and Qt Test does not run the test body, so the bodies
    // can rely on both pointers being set.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_window = std::make_unique<TForm_Velbrook>();
}

void TestIntake::cleanup()
{
    // The window goes first, in reverse of init, so it is gone before the folder and the files in
    // it are deleted.
    m_window.reset();
    m_dir.reset();
}

QString TestIntake::writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir->filePath(name);
    // QVERIFY returns without a value and can't be used in a function that returns a string, so a
    // failed write stops the whole run.
    if (!TestFiles::write(path, bytes))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The widget a file manager's drag over the named control reaches; the
// window itself for an empty name.
QWidget *TestIntake::dropTarget(const QString &controlName)
{
    if (controlName.isEmpty())
        return m_window.get();
    // The name has to belong to a scroll area inside the window. Any other name gives null, which
    // dropUrls would dereference at once.
    auto *area = m_window->findChild<QAbstractScrollArea *>(controlName);
    return area ? area->viewport() : nullptr;
}

// Drags the URLs over target as a file manager does, offering copy and move,
// and drops them. Returns the action the drop was taken with, or
// IgnoreAction when nothing took it.
Qt::DropAction TestIntake::dropUrls(QWidget *target, const QList<QUrl> &urls)
{
    QMimeData data;
    data.setUrls(urls);
    // The middle of the target, in the target's own coordinates, which is how a widget receives
    // drag positions.
    const QPoint pos(target->width() / 2, target->height() / 2);
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
    // Shift makes the drag propose a move.
    QDragEnterEvent enter(pos, offered, &data, Qt::LeftButton, Qt::ShiftModifier);
    // sendEvent returns only after the handlers have run, so data and urls may live on this stack,
    // and a message box shown by the drop has been answered by the next line.
    QApplication::sendEvent(target, &enter);
    // A real drag delivers no drop to a widget that refused the enter, so the helper stops here as
    // well.
    if (!enter.isAccepted())
        return Qt::IgnoreAction;
    QDropEvent drop(QPointF(pos), offered, &data, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(target, &drop);
    // The drop action starts as the proposed one, a move because of Shift. A result of CopyAction
    // therefore means that the receiver set it itself.
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

void TestIntake::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    const QString text = sampleText;
    QTest::newRow("UTF-8 mark") << "\xEF\xBB\xBF" + text.toUtf8() << text;
    QTest::newRow("UTF-16 LE mark") << "\xFF\xFE" + encoded(QStringConverter::Utf16LE, text) << text;
    QTest::newRow("UTF-16 BE mark") << "\xFE\xFF" + encoded(QStringConverter::Utf16BE, text) << text;
    // A mark with nothing after it is an empty text, not an error, and the mark itself doesn't
    // show up in the result.
    QTest::newRow("mark only") << QByteArray("\xFF\xFE") << QString();
    // Without a mark the bytes are read in the local encoding. The expected text is computed the
    // same way, so the row holds under whatever locale the test runs in.
    QTest::newRow("unmarked") << text.toUtf8() << QString::fromLocal8Bit(text.toUtf8());
    // Seven bytes are just "[Grüße]" in Latin-1. The cut leaves out Ω and €, which Latin-1 can't
    // hold.
    QTest::newRow("unmarked Latin-1") << text.toLatin1().left(7) << QString::fromLocal8Bit(text.toLatin1().left(7));
    // The literal is split because A is a hex digit and would join the escape before it. C3 opens
    // a two-byte sequence that never ends, which gives one replacement character.
    QTest::newRow("UTF-8 cut short") << QByteArray("\xEF\xBB\xBF" "A\xC3") << QStringLiteral("A\uFFFD");
    // The length is given because the literal holds a NUL. After the mark, 41 00 is "A" and the
    // single byte 42 is half a unit, so it becomes a replacement character.
    QTest::newRow("UTF-16 odd byte") << QByteArray("\xFF\xFE" "A\0B", 5) << QStringLiteral("A\uFFFD");
}

void TestIntake::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(TextFile::decode(bytes), text);
}

void TestIntake::readWholeFile()
{
    // Binary bytes of every value, tens of megabytes of them.
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    // 256 bytes repeated 131072 times make 33554432 bytes, or 32 MiB. The block starts with 00 01,
    // so it isn't taken for a marked text.
    bytes = bytes.repeated(32 * 1024 * 4);
    const QString path = writeFile("binary.inf", bytes);

    const QString text = TextFile::read(path);
    QCOMPARE(text, QString::fromLocal8Bit(bytes));
    // Needs a local encoding with invalid byte values, such as UTF-8. The NUL checked next shows
    // that the text isn't cut at the first zero byte.
    QVERIFY(text.contains(QChar::ReplacementCharacter));
    QVERIFY(text.contains(QChar(0)));
}

void TestIntake::readErrors_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("folder") << "folder";
    // A plain open for reading waits until someone writes to the pipe, so this row also shows that
    // read comes back at all.
    QTest::newRow("pipe") << "pipe";
}

void TestIntake::readErrors()
{
    QFETCH(QString, kind);
    // For "missing" nothing is created below, so the path simply doesn't exist.
    const QString path = m_dir->filePath("x_" + kind + ".inf");
    if (kind == "folder")
        QVERIFY(QDir().mkdir(path));
    if (kind == "pipe")
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);

    try {
        TextFile::read(path);
        QFAIL("no error");
    } catch (const AppError &error) {
        // The user sees this message, so it has to name the file concerned.
        QVERIFY2(error.message().contains(path), qPrintable(error.message()));
    }
}

void TestIntake::readUnreadableFile()
{
    // Permission bits don't stop the superuser, so the read would succeed and the test would fail
    // for no reason.
    if (geteuid() == 0)
        QSKIP("the superuser reads every file");
    const QString path = writeFile("locked.inf", "[s]\n");
    QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    QVERIFY_THROWS_EXCEPTION(AppError, TextFile::read(path));
}

void TestIntake::dropOneFile_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("window") << QString();
    QTest::newRow("Memo1") << "Memo1";
    QTest::newRow("Memo_temp_area") << "Memo_temp_area";
    QTest::newRow("TreeView1") << "TreeView1";
    QTest::newRow("StringGrid1") << "StringGrid1";
}

void TestIntake::dropOneFile()
{
    QFETCH(QString, control);
    // A marked UTF-16 file, so the drop has to go through the decoding and not just copy bytes.
    const QString path = writeFile("dropped.inf", "\xFF\xFE" + encoded(QStringConverter::Utf16LE, sampleText));
    const QString tempArea = m_window->Memo_temp_area->toPlainText();

    // Offered a move, the window copies: a file manager deletes what is moved.
    QCOMPARE(dropUrls(dropTarget(control), {QUrl::fromLocalFile(path)}), Qt::CopyAction);

    // The memo stores lines as blocks and gives them back joined by a line feed, so the carriage
    // returns are gone.
    QCOMPARE(m_window->Memo1->toPlainText(), QString(sampleText).remove('\r'));
    // Three ended lines give three blocks plus the empty one after the last line end.
    QCOMPARE(m_window->Memo1->document()->blockCount(), 4);
    // The file goes to Memo1 even when it is dropped on this memo, whose own text must stay as it
    // was.
    QCOMPARE(m_window->Memo_temp_area->toPlainText(), tempArea);
    QVERIFY(QFile::exists(path));
}

void TestIntake::dropTwoFiles()
{
    const QString before = m_window->Memo1->toPlainText();
    const QList<QUrl> urls = {QUrl::fromLocalFile(writeFile("a.inf", "[a]\n")),
                              QUrl::fromLocalFile(writeFile("b.inf", "[b]\n"))};
    MessageBoxAnswers boxes({QMessageBox::Ok});
    // The window takes the drop and then refuses the content, so the action is still a copy and
    // not IgnoreAction.
    QCOMPARE(dropUrls(dropTarget("Memo1"), urls), Qt::CopyAction);
    QCOMPARE(boxes.texts, QStringList{"Only one test scrip drop allowed!"});
    // A plain notice without an icon, unlike the Critical box of a file that can't be read.
    QCOMPARE(boxes.icons.first(), QMessageBox::NoIcon);
    QCOMPARE(m_window->Memo1->toPlainText(), before);
}

void TestIntake::dropFailures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isFolder");
    QTest::newRow("folder") << "folder.inf" << true;
    QTest::newRow("missing file") << "missing.inf" << false;
}

void TestIntake::dropFailures()
{
    QFETCH(QString, name);
    QFETCH(bool, isFolder);
    const QString path = m_dir->filePath(name);
    if (isFolder)
        QVERIFY(QDir().mkdir(path));

    MessageBoxAnswers boxes({QMessageBox::Ok});
    QCOMPARE(dropUrls(dropTarget("Memo1"), {QUrl::fromLocalFile(path)}), Qt::CopyAction);
    QCOMPARE(boxes.texts.size(), 1);
    QCOMPARE(boxes.icons.first(), QMessageBox::Critical);
    QVERIFY2(boxes.texts.first().contains(path), qPrintable(boxes.texts.first()));
    QCOMPARE(m_window->Memo1->toPlainText(), QString());

    // The window still takes the next drop.
    const QString file = writeFile("next.inf", "[next]\n");
    QCOMPARE(dropUrls(dropTarget("Memo1"), {QUrl::fromLocalFile(file)}), Qt::CopyAction);
    QCOMPARE(m_window->Memo1->toPlainText(), "[next]\n");
}

void TestIntake::dropRefused_data()
{
    // A size of zero or more asks for an empty file stretched to that length; -1 asks for the file
    // with an overlong line instead.
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("said");
    // Sparse: nothing of it is read.
    QTest::newRow("300 MB") << qint64(300) * 1000 * 1000 << "is larger than 64 MiB, more than the INF pane can hold.";
    QTest::newRow("beyond a conversion") << qint64(-1)
                                         << "holds more than a conversion takes: 2 lines lie beyond what a conversion "
                                            "takes";
}

void TestIntake::dropRefused()
{
    QFETCH(qint64, size);
    QFETCH(QString, said);
    QString path;
    if (size >= 0) {
        path = m_dir->filePath("large.ini");
        QFile large(path);
        // resize sets the length without writing data: 300000000 bytes against a limit of
        // 67108864.
        QVERIFY(large.open(QIODevice::WriteOnly) && large.resize(size));
    } else {
        path = writeFile("long.ini", "[s]\r\nk=" + QByteArray(10000000, 'v') + "\r\na=1\r\n");
    }
    m_window->show();
    // The tree is filled first, as an empty one couldn't show whether the refused drop had cleared
    // it.
    m_window->Memo_temp_area->setPlainText("[a]\nk=1");
    QTest::mouseClick(m_window->findChild<QPushButton *>("Button1"), Qt::LeftButton);
    const int nodes = m_window->tree().topLevelCount();
    QVERIFY(nodes > 0);
    const QString before = m_window->Memo1->toPlainText();

    MessageBoxAnswers boxes({QMessageBox::Ok});
    QCOMPARE(dropUrls(dropTarget("Memo1"), {QUrl::fromLocalFile(path)}), Qt::CopyAction);
    QCOMPARE(boxes.texts.size(), 1);
    QCOMPARE(boxes.icons.first(), QMessageBox::Critical);
    QVERIFY2(boxes.texts.first().contains(path) && boxes.texts.first().contains(said), qPrintable(boxes.texts.first()));
    QCOMPARE(m_window->Memo1->toPlainText(), before);
    QCOMPARE(m_window->tree().topLevelCount(), nodes);
    // A busy cursor set during the load must not outlive the refusal.
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestIntake::dragsWithoutFilesStayTheControls()
{
    QMimeData data;
    data.setText(QStringLiteral("dragged "));
    QWidget *viewport = dropTarget("Memo_temp_area");
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    // Dragged text is left to the control's own handling, which inserts it. The window takes over
    // only drags that bring files.
    QCOMPARE(m_window->Memo_temp_area->toPlainText(), "dragged ");

    // A web link is no file either.
    const QString before = m_window->Memo1->toPlainText();
    // The link isn't a local file, so the enter event is refused and dropUrls never sends the
    // drop.
    QCOMPARE(dropUrls(m_window.get(), {QUrl("http://127.0.0.1/a.inf")}), Qt::IgnoreAction);
    QCOMPARE(m_window->Memo1->toPlainText(), before);
}

void TestIntake::otherEventsPassThrough()
{
    m_window->show();
    // Some platforms show a window only after a delay, and the resize, the focus and the keys
    // below need it on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->resize(640, 480);
    QCOMPARE(m_window->size(), QSize(640, 480));

    m_window->Memo1->clear();
    m_window->Memo1->setFocus();
    QTest::keyClicks(m_window->Memo1, "typed");
    QCOMPARE(m_window->Memo1->toPlainText(), "typed");

    QVERIFY(m_window->close());
    QVERIFY(!m_window->isVisible());
}

void TestIntake::openDialog_data()
{
    QTest::addColumn<QString>("chosen"); // empty: cancel
    QTest::addColumn<QString>("memo");   // what Memo1 holds after
    QTest::addColumn<bool>("error");

    QTest::newRow("cancel") << QString() << QString() << false;
    QTest::newRow("file") << "chosen.ini" << "[Grüße]\nitem_1= 111\nname=Ωmega €\n" << false;
    QTest::newRow("missing file") << "missing.ini" << QString() << true;
}

void TestIntake::openDialog()
{
    QFETCH(QString, chosen);
    QFETCH(QString, memo);
    QFETCH(bool, error);
    // Written for each row, so in the "missing file" row the folder has a file but not the chosen
    // one.
    writeFile("chosen.ini", "\xEF\xBB\xBF" + sampleText.toUtf8());
    const QString path = chosen.isEmpty() ? QString() : m_dir->filePath(chosen);
    // Cancelling must leave the memo alone, so the expected text is what it holds now and the
    // row's own value is not used.
    if (chosen.isEmpty())
        memo = m_window->Memo1->toPlainText();

    QString objectName;
    QStringList filters;
    // Starts at a value other than the expected one, so the check below can't pass by default.
    QFileDialog::FileMode mode = QFileDialog::ExistingFile;
    // The function runs while trigger is still waiting for the dialog. It fills the locals by
    // reference, so they have to be declared before it and outlive the trigger.
    ModalAnswer<QFileDialog> dialogAnswer([&](QFileDialog *dialog) {
        objectName = dialog->objectName();
        filters = dialog->nameFilters();
        mode = dialog->fileMode();
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(path);
        // Clicks the real button, so the dialog's own check of the file name runs as it would for
        // a user.
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Open)->click();
    });
    MessageBoxAnswers boxes({QMessageBox::Ok});
    m_window->action("Action_load_inf_from_file")->trigger();

    QVERIFY(dialogAnswer.answered());
    QCOMPARE(objectName, "OpenDialog1");
    QCOMPARE(filters, QStringList{"ini file (*.ini *.inf)"});
    // With ExistingFile the dialog itself would reject a missing name. AnyFile lets it through,
    // and the window reports the error with the path.
    QCOMPARE(mode, QFileDialog::AnyFile);
    QCOMPARE(m_window->Memo1->toPlainText(), memo);
    QCOMPARE(boxes.texts.size(), error ? 1 : 0);
    if (error) {
        QCOMPARE(boxes.icons.first(), QMessageBox::Critical);
        QVERIFY2(boxes.texts.first().contains(path), qPrintable(boxes.texts.first()));
    }
}

// Widgets need a QApplication, which this macro creates.
QTEST_MAIN(TestIntake)
#include "tst_intake.moc"

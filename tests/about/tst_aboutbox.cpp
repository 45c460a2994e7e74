/*
 * Drives the about box against a fake update server on this machine and a program copied into a
 * temporary folder. Before each test init() builds the folder, server, settings and blank unit
 * values, and cleanup() takes them down. Building a TAboutBox already fetches index.json, so a
 * test sets the server's content and the settings first. It then clicks a button while a helper
 * answers the message boxes. The results are read from four places: the box texts, the server's
 * request list, the URLs handed to the shell and the exact list of files left in the folder.
 */
#include "tst_aboutbox.h"

#include "ModalAnswer.h"
#include "TestFiles.h"
#include "TricklingServer.h"
#include "about/AboutSettings.h"
#include "about/AboutTexts.h"
#include "about/AboutUnitValues.h"
#include "about/UpdateIndex.h"
#include "about/gui/About.h"
#include "app/gui/Unit_velbrook.h"

#include <QAction>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QTcpServer>
#include <QToolButton>
#include <QtTest>

namespace {

const QString NotAvailable = "Web site upgrade not available.";
const QString DefaultPage = "https://example.com/velbrook-test/";

QByteArray fixture(const QString &name)
{
    return TestFiles::read(QStringLiteral(ABOUT_TEST_DATA "/") + name);
}

// QJsonObject keeps its keys sorted, so equal arguments give equal bytes, and a test can compare
// the downloaded file with a second call of this function.
QByteArray index(const QString &fileName, const QString &version, const QString &website = "https://velbrook.test/")
{
    return QJsonDocument(QJsonObject{{"file_name", fileName}, {"version", version}, {"website", website}}).toJson();
}

QString question(const QString &fileName, const QString &version)
{
    // Compared as a whole with the text of the message box, so the line ends and an empty version
    // count too.
    return "File: " + fileName + "\r\nVersion: " + version + "\r\ndownload online?";
}

// An address on this machine where nothing listens.
QString deadServerBase()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    // The system picked this port as a free one; once the probe is closed, a connection to it is
    // refused at once instead of waiting for a timeout.
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1/NAS_file_Share/").arg(port);
}

} // namespace

// Qt Test calls this before every test function and again for every data row, so no row sees the
// files or requests of another.
void TestAboutBox::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    const QString program = folderPath("Velbrook");
    QVERIFY(QFile::copy(STAMP_20_22_3_15, program));
    QFile file(program);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // The copy would otherwise carry the time of copying. The box shows this date as the release
    // date, and a fixed one lets creationShowsNameVersionAndDate() expect 2021, 03 and 04.
    QVERIFY(file.setFileTime(QDateTime(QDate(2021, 3, 4), QTime(12, 0)), QFileDevice::FileModificationTime));

    m_server = std::make_unique<FakeUpdateServer>();
    QVERIFY(m_server->isListening());
    // The offered version equals the program's own, so a test that leaves the index alone sees the
    // up-to-date caption.
    m_server->put("index.json", index("release.bin", "20.22.3.15"));

    m_settings = AboutSettings::fromBuild();
    m_settings.executablePath = program;
    m_settings.UpdateServerBase = m_server->base();
    m_settings.DefaultWebPage = DefaultPage;
    m_settings.ReleasePublicKey = QString::fromUtf8(fixture("test.pub"));
    // The unit values are shared by all boxes and outlive them, so what the last test read from
    // its index would otherwise still be there.
    aboutUnit() = AboutUnitValues();

    m_opened.clear();
    // Records the targets instead of opening them. The opener that was in place is kept, and
    // cleanup() puts it back.
    m_shellOpen = ShellOpen::replace([this](const QUrl &target) { m_opened.append(target); });

    // The user's data folder, where an installed program downloads.
    m_dataHome = std::make_unique<QTemporaryDir>();
    m_dataHomeSetting = std::make_unique<ScopedEnvironment>("XDG_DATA_HOME", QFile::encodeName(m_dataHome->path()));
}

void TestAboutBox::cleanup()
{
    // The setting goes before the folder it names, so the variable does not point at a deleted
    // folder. The opener is put back too, because the recording one writes into this object.
    m_dataHomeSetting.reset();
    m_dataHome.reset();
    ShellOpen::replace(m_shellOpen);
    m_server.reset();
    m_folder.reset();
}

QString TestAboutBox::folderPath(const QString &fileName) const
{
    return m_folder->filePath(fileName);
}

QStringList TestAboutBox::folderFiles() const
{
    // Hidden files and folders are listed as well, so a temporary file left by a download makes
    // the comparison fail. The order is by character code: "Velbrook" comes before "index.json"
    // because capitals sort before small letters.
    return QDir(m_folder->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

void TestAboutBox::creationShowsNameVersionAndDate()
{
    // Stands ready before the box is built, so that a message box raised during creation is
    // recorded and closed; the empty list then shows that there was none.
    MessageBoxAnswers answers;
    TAboutBox box(m_settings);
    QCOMPARE(answers.texts, QStringList());
    QCOMPARE(box.windowTitle(), "About Velbrook");
    QCOMPARE(box.minimumSize(), QSize(666, 165));
    QCOMPARE(box.maximumSize(), QSize(666, 165));
    QCOMPARE(box.palette().color(QPalette::Window), QColor(Qt::white));
    QCOMPARE(box.Image1->pixmap().size(), QSize(128, 128));
    QCOMPARE(box.Label1->text(), "Velbrook");
    QCOMPARE(box.Label1->toolTip(), folderPath("Velbrook"));
    // The separator depends on the machine's locale, so the expected text is built with it: with
    // "/" it ends in "2021/03/04".
    const QString separator = AboutTexts::dateSeparator(QLocale::system());
    QCOMPARE(box.UpdateDate->text(),
             "Ver: 20.22.3.15, Released on 2021" + separator + "03" + separator + "04");
    QCOMPARE(box.SpeedButton_web->text(), "More Online information ");
    QVERIFY(!box.Copyright->text().isEmpty());
    for (const char *name : {"Image1", "Label1", "UpdateDate", "SpeedButton_web", "SpeedButton_download", "Copyright"})
        QVERIFY2(box.findChild<QWidget *>(name), name);
    QCOMPARE(box.SpeedButton_download->defaultAction(), box.findChild<QAction *>("Action_check_for_update"));

    QCOMPARE(aboutUnit().UpdateFolderUrl, m_server->base() + "Velbrook/");
    QCOMPARE(aboutUnit().IndexLocalPath, folderPath("index.json"));
    // Creation alone has fetched the index and stored it beside the program, byte for byte as
    // served.
    QCOMPARE(TestFiles::read(folderPath("index.json")), index("release.bin", "20.22.3.15"));
    QCOMPARE(folderFiles(), QStringList({"Velbrook", "index.json"}));
}

void TestAboutBox::checksCompareTheOnlineVersion_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("caption");
    QTest::newRow("same") << "20.22.3.15" << "version up-to-date (20.22.3.15)";
    // As numbers 03 and 3 are equal, yet this row expects a different version: the versions are
    // compared as text.
    QTest::newRow("leading zero") << "20.22.03.15" << "Different Version:  20.22.03.15\r\navailable online";
}

void TestAboutBox::checksCompareTheOnlineVersion()
{
    QFETCH(QString, version);
    QFETCH(QString, caption);
    m_server->put("index.json", index("release.bin", version, "https://velbrook.test/notes"));
    const QString status = "Version:  " + version + "\r\navailable online";

    TAboutBox box(m_settings);
    QCOMPARE(box.SpeedButton_download->text(), caption);
    // The check at creation sets the bare version as the tool tip. get_onlin_info2() then replaces
    // it with the status and the download hint, while the caption stays the same.
    QCOMPARE(box.SpeedButton_download->toolTip(), version);
    QCOMPARE(aboutUnit().UpdateStatusText, status);

    QVERIFY(box.get_onlin_info2());
    QCOMPARE(box.SpeedButton_download->text(), caption);
    QCOMPARE(box.SpeedButton_download->toolTip(), status + "\r\nClick to Download");
    QCOMPARE(box.SpeedButton_web->toolTip(), "https://velbrook.test/notes");
    // One request comes from building the box and one from get_onlin_info2(), so the second check
    // does not reuse the stored file.
    QCOMPARE(m_server->requests(), QStringList({"index.json", "index.json"}));
}

void TestAboutBox::noServerLeavesUpgradeNotAvailable()
{
    m_settings.UpdateServerBase = deadServerBase();
    MessageBoxAnswers answers;
    TAboutBox box(m_settings);
    QCOMPARE(box.SpeedButton_download->text(), NotAvailable);
    QVERIFY(!box.get_onlin_info2());
    QCOMPARE(box.SpeedButton_download->text(), NotAvailable);
    QCOMPARE(aboutUnit().UpdateStatusText, NotAvailable);
    // The failed check leaves no empty or partial index.json behind.
    QCOMPARE(folderFiles(), QStringList({"Velbrook"}));

    // No website has been read, so the button falls back to the default page.
    box.SpeedButton_web->click();
    QCOMPARE(m_opened, QList<QUrl>({QUrl(DefaultPage)}));
    QCOMPARE(answers.texts, QStringList());
}

void TestAboutBox::badIndexAtCreationReachesTheErrorBox_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    // The file name expected in the unit values afterwards, which shows how far reading got. Text
    // that is not JSON leaves the program's own name, while an index without a website has already
    // handed over "new.bin" when it fails.
    QTest::addColumn<QString>("fileName");
    QTest::newRow("not JSON") << QByteArray("<html>404</html>")
                              << "The update index is not valid JSON: illegal value" << "Velbrook";
    QTest::newRow("no website") << QByteArray(R"({"file_name":"new.bin","version":"9"})")
                                << "The update index has no member \"website\"." << "new.bin";
}

void TestAboutBox::badIndexAtCreationReachesTheErrorBox()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    QFETCH(QString, fileName);
    m_server->put("index.json", body);
    // A marker from an earlier reading: it has to survive, as neither body supplies a website to
    // replace it.
    aboutUnit().OnlineWebsite = "https://old.test/";

    MessageBoxAnswers answers;
    TAboutBox box(m_settings);
    QCOMPARE(answers.texts, QStringList({message}));
    QCOMPARE(box.windowTitle(), "About Velbrook");
    QCOMPARE(aboutUnit().OnlineFileName, fileName);
    QCOMPARE(aboutUnit().OnlineWebsite, "https://old.test/");

    // The HTTP check only changes the caption.
    QVERIFY(!box.get_onlin_info2());
    QCOMPARE(box.SpeedButton_download->text(), NotAvailable);
    // Still the single box from creation, so the second check failed without raising another.
    QCOMPARE(answers.texts.size(), 1);
}

void TestAboutBox::failedDownloadKeepsThePreviousIndex()
{
    // The content is no JSON on purpose: the old file has to stay as it is, and the caption shows
    // that it does not stand in for the index that could not be fetched.
    QVERIFY(TestFiles::write(folderPath("index.json"), "previous"));
    m_server->remove("index.json");
    TAboutBox box(m_settings);
    QCOMPARE(box.SpeedButton_download->text(), NotAvailable);
    QCOMPARE(TestFiles::read(folderPath("index.json")), QByteArray("previous"));
    QCOMPARE(folderFiles(), QStringList({"Velbrook", "index.json"}));
}

void TestAboutBox::silentServerTimesOut()
{
    // Takes connections and never answers them.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    m_settings.UpdateServerBase = QStringLiteral("http://127.0.0.1:%1/NAS_file_Share/").arg(silent.serverPort());
    // The connection itself succeeds, so only this limit ends the wait. The check at creation and
    // get_onlin_info2() each run into it, and a longer value would slow the test twice over.
    m_settings.transferTimeout = std::chrono::milliseconds(200);

    TAboutBox box(m_settings);
    QCOMPARE(box.SpeedButton_download->text(), NotAvailable);
    QVERIFY(!box.get_onlin_info2());
    QCOMPARE(folderFiles(), QStringList({"Velbrook"}));
}

void TestAboutBox::oversizedIndexIsRefused()
{
    QByteArray huge = index("release.bin", "20.22.3.15");
    // JSON allows trailing blanks, so the text stays valid and only its size can be the reason for
    // the refusal. With the index in front, MaxBytes blanks put it over the limit.
    huge.append(QByteArray(UpdateIndex::MaxBytes, ' '));
    m_server->put("index.json", huge);
    TAboutBox box(m_settings);
    QCOMPARE(box.SpeedButton_download->text(), NotAvailable);
    QVERIFY(!box.get_onlin_info2());
    QCOMPARE(folderFiles(), QStringList({"Velbrook"}));
}

void TestAboutBox::unansweredQuestionDownloadsNothing_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("No") << QMessageBox::No;
    QTest::newRow("Cancel") << QMessageBox::Cancel;
}

void TestAboutBox::unansweredQuestionDownloadsNothing()
{
    QFETCH(QMessageBox::StandardButton, answer);
    // The release and its signature are both there to be fetched, so the answer alone is what
    // stops the download.
    m_server->put("release.bin", fixture("release.bin"));
    m_server->put("release.bin.minisig", fixture("release.bin.minisig"));
    TAboutBox box(m_settings);
    // Created after the box, so it records only the message boxes that the click brings up.
    MessageBoxAnswers answers({answer});
    box.SpeedButton_download->click();
    QCOMPARE(answers.texts, QStringList({question("release.bin", "20.22.3.15")}));
    QCOMPARE(m_server->requests(), QStringList({"index.json"}));
    QCOMPARE(folderFiles(), QStringList({"Velbrook", "index.json"}));
    QVERIFY(m_opened.isEmpty());
}

void TestAboutBox::blankNameDoesNothing_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << " \t ";
}

void TestAboutBox::blankNameDoesNothing()
{
    QFETCH(QString, fileName);
    m_server->put("index.json", index(fileName, "3"));
    TAboutBox box(m_settings);
    // The answer is Yes, so it is the blank name that ends the matter: no file is requested and,
    // unlike for the refused names in unsafeNameIsRefused(), no error box follows.
    MessageBoxAnswers answers({QMessageBox::Yes});
    box.SpeedButton_download->click();
    QCOMPARE(answers.texts, QStringList({question(fileName, "3")}));
    QCOMPARE(m_server->requests(), QStringList({"index.json"}));
    QVERIFY(m_opened.isEmpty());
}

void TestAboutBox::unsafeNameIsRefused_data()
{
    // Names that lead out of the download folder or would replace the running program. The
    // backslash and drive forms act as paths only on Windows, but are expected to be refused on
    // any platform.
    QTest::addColumn<QString>("fileName");
    QTest::newRow("parent folder") << "../release.bin";
    QTest::newRow("sub-folder") << "sub/release.bin";
    QTest::newRow("backslash") << "sub\\release.bin";
    QTest::newRow("drive") << "C:release.bin";
    QTest::newRow("dot dot") << "..";
    QTest::newRow("the program itself") << "Velbrook";
}

void TestAboutBox::unsafeNameIsRefused()
{
    QFETCH(QString, fileName);
    m_server->put("index.json", index(fileName, "3"));
    TAboutBox box(m_settings);
    MessageBoxAnswers answers({QMessageBox::Yes});
    box.SpeedButton_download->click();
    QCOMPARE(answers.texts, QStringList({question(fileName, "3"), "Error while downloading " + fileName}));
    // The name is judged before anything is fetched: not even the signature is asked for.
    QCOMPARE(m_server->requests(), QStringList({"index.json"}));
    QCOMPARE(folderFiles(), QStringList({"Velbrook", "index.json"}));
    // Where "../release.bin" would have landed, one level above the folder that folderFiles()
    // lists.
    QVERIFY(!QFile::exists(folderPath("../release.bin")));
    QVERIFY(m_opened.isEmpty());
}

void TestAboutBox::programIsNotFetchedBeforeAnyIndex()
{
    // Until an index is read, the offered file is the program itself.
    m_server->remove("index.json");
    // The server does offer a file of that name, so a missing file cannot be what causes the
    // error.
    m_server->put("Velbrook", "not the program");
    const QByteArray program = TestFiles::read(folderPath("Velbrook"));
    TAboutBox box(m_settings);
    MessageBoxAnswers answers({QMessageBox::Yes});
    box.SpeedButton_download->click();
    // The version is empty because init() blanked the unit values and no index has filled them
    // since.
    QCOMPARE(answers.texts, QStringList({question("Velbrook", ""), "Error while downloading Velbrook"}));
    QCOMPARE(m_server->requests(), QStringList({"index.json"}));
    QCOMPARE(TestFiles::read(folderPath("Velbrook")), program);
}

void TestAboutBox::signedReleaseIsPlacedAndOpened_data()
{
    // Minisign has two signature forms: the prehashed one signs a hash of the file, the legacy one
    // the file's own bytes. Both are served under the same name, so the box has to tell them apart
    // by content.
    QTest::addColumn<QString>("signature");
    QTest::newRow("prehashed") << "release.bin.minisig";
    QTest::newRow("legacy") << "release.bin.legacy.minisig";
}

void TestAboutBox::signedReleaseIsPlacedAndOpened()
{
    QFETCH(QString, signature);
    m_server->put("release.bin", fixture("release.bin"));
    m_server->put("release.bin.minisig", fixture(signature));
    // A file of the same name is already there, so the test also covers replacing it.
    QVERIFY(TestFiles::write(folderPath("release.bin"), "an older release"));
    // The release goes beside the program, not into the current folder.
    QTemporaryDir elsewhere;
    const QString current = QDir::currentPath();
    QDir::setCurrent(elsewhere.path());

    TAboutBox box(m_settings);
    MessageBoxAnswers answers({QMessageBox::Yes});
    box.SpeedButton_download->click();
    // Restored before the first comparison: a failing QCOMPARE returns from the function at once
    // and would leave later tests running in a deleted folder.
    QDir::setCurrent(current);

    QCOMPARE(answers.texts, QStringList({question("release.bin", "20.22.3.15")}));
    QCOMPARE(m_opened, QList<QUrl>({QUrl::fromLocalFile(folderPath("release.bin"))}));
    QCOMPARE(TestFiles::read(folderPath("release.bin")), fixture("release.bin"));
    // The signature was fetched too, but is not kept beside the release.
    QCOMPARE(folderFiles(), QStringList({"Velbrook", "index.json", "release.bin"}));
    QVERIFY(QDir(elsewhere.path()).isEmpty());
}

void TestAboutBox::unverifiedReleaseIsRefused_data()
{
    // Only a signature that is the publisher's and names the release lets
    // the release itself be asked for.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("signature");
    QTest::addColumn<QString>("publicKey");
    QTest::addColumn<QStringList>("requests");
    const QByteArray release = fixture("release.bin");
    const QByteArray good = fixture("release.bin.minisig");
    const QString key = QString::fromUtf8(fixture("test.pub"));
    const QStringList signatureOnly{"index.json", "release.bin.minisig"};
    // The signature itself is in order here, so the release is fetched, and the added byte shows
    // only once its content is checked. This is the one row with three requests.
    QTest::newRow("tampered file") << QByteArray(release).append('!') << good << key
                                   << QStringList({"index.json", "release.bin.minisig", "release.bin"});
    // An empty signature is not put on the server at all, so the request for it fails.
    QTest::newRow("no signature") << release << QByteArray() << key << signatureOnly;
    QTest::newRow("other key") << release << fixture("release.bin.other.minisig") << key << signatureOnly;
    // Minisign signs the trusted comment together with the signature, so changing one digit of the
    // version, 15 to 16, is enough to break it.
    QTest::newRow("changed trusted comment")
        << release << QByteArray(good).replace("version:20.22.3.15", "version:20.22.3.16") << key << signatureOnly;
    QTest::newRow("older release") << release << fixture("release.bin.older.minisig") << key << signatureOnly;
    QTest::newRow("comment without a version")
        << release << fixture("release.bin.unversioned.minisig") << key << signatureOnly;
    QTest::newRow("malformed signature") << release << QByteArray("untrusted comment: x\nnot a signature\n") << key
                                         << signatureOnly;
    // Without a key nothing could be verified, so the download ends before the signature is
    // requested.
    QTest::newRow("no publisher key") << release << good << "" << QStringList({"index.json"});
}

void TestAboutBox::unverifiedReleaseIsRefused()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, signature);
    QFETCH(QString, publicKey);
    QFETCH(QStringList, requests);
    m_server->put("release.bin", content);
    if (!signature.isEmpty())
        m_server->put("release.bin.minisig", signature);
    // Has to come before the box is built, as the box gets its settings in the constructor.
    m_settings.ReleasePublicKey = publicKey;

    TAboutBox box(m_settings);
    MessageBoxAnswers answers({QMessageBox::Yes});
    box.SpeedButton_download->click();
    QCOMPARE(answers.texts, QStringList({question("release.bin", "20.22.3.15"), "Error while downloading release.bin"}));
    QVERIFY(m_opened.isEmpty());
    // Holds for the tampered file as well, which was downloaded: refused content leaves no trace
    // in the folder.
    QCOMPARE(folderFiles(), QStringList({"Velbrook", "index.json"}));
    QCOMPARE(m_server->requests(), requests);
}

void TestAboutBox::releaseUnderAnotherNameIsRefused()
{
    // A genuine release and its signature, offered as another file.
    m_server->put("index.json", index("renamed.bin", "20.22.3.15"));
    m_server->put("renamed.bin", fixture("release.bin"));
    m_server->put("renamed.bin.minisig", fixture("release.bin.minisig"));
    TAboutBox box(m_settings);
    MessageBoxAnswers answers({QMessageBox::Yes});
    box.SpeedButton_download->click();
    QCOMPARE(answers.texts,
             QStringList({question("renamed.bin", "20.22.3.15"), "Error while downloading renamed.bin"}));
    // The signature was made for release.bin, and that is enough for the refusal: renamed.bin
    // itself is never requested, although its bytes match the signature.
    QCOMPARE(m_server->requests(), QStringList({"index.json", "renamed.bin.minisig"}));
    QVERIFY(m_opened.isEmpty());
    QCOMPARE(folderFiles(), QStringList({"Velbrook", "index.json"}));
}

void TestAboutBox::installedProgramDownloadsIntoTheDataFolder()
{
    // bin/Velbrook beside share/applications/velbrook.desktop, as installed.
    const QString program = folderPath("usr/bin/Velbrook");
    QVERIFY(QDir().mkpath(folderPath("usr/bin")) && QDir().mkpath(folderPath("usr/share/applications")));
    QVERIFY(QFile::rename(folderPath("Velbrook"), program));
    QVERIFY(TestFiles::write(folderPath("usr/share/applications/velbrook.desktop"), "[Desktop Entry]\n"));
    // The program was moved after init() had set this path, so the settings must follow it before
    // the box looks at its surroundings.
    m_settings.executablePath = program;
    m_server->put("release.bin", fixture("release.bin"));
    m_server->put("release.bin.minisig", fixture("release.bin.minisig"));

    TAboutBox box(m_settings);
    MessageBoxAnswers answers({QMessageBox::Yes});
    box.SpeedButton_download->click();

    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    // Shows that XDG_DATA_HOME took effect and the files went into the temporary folder, not into
    // the data folder of whoever runs the test.
    QVERIFY(dataFolder.startsWith(m_dataHome->path() + "/"));
    QCOMPARE(answers.texts, QStringList({question("release.bin", "20.22.3.15")}));
    QCOMPARE(aboutUnit().IndexLocalPath, dataFolder + "/index.json");
    QCOMPARE(m_opened, QList<QUrl>({QUrl::fromLocalFile(dataFolder + "/release.bin")}));
    // The data home began as an empty temporary folder, so the box also had to create this folder
    // before storing the index in it.
    QCOMPARE(QDir(dataFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             QStringList({"index.json", "release.bin"}));
    // Nothing is written beside an installed program, neither the index nor the release.
    QCOMPARE(QDir(folderPath("usr/bin")).entryList(QDir::Files | QDir::Hidden), QStringList({"Velbrook"}));
}

void TestAboutBox::cancelEndsATricklingDownload_data()
{
    QTest::addColumn<bool>("announcesSize");
    QTest::newRow("size announced") << true;
    QTest::newRow("size unknown") << false;
}

void TestAboutBox::cancelEndsATricklingDownload()
{
    QFETCH(bool, announcesSize);
    // A byte every 20 ms: 20 seconds, were Cancel to leave the transfer running.
    const QByteArray slow(1000, 'x');
    TricklingServer server("release.bin", announcesSize);
    QVERIFY(server.isListening());
    server.put("index.json", index("release.bin", "20.22.3.15"));
    // The signature comes first and has to pass, or the slow transfer of the release would never
    // start.
    server.put("release.bin.minisig", fixture("release.bin.minisig"));
    // These bytes do not match the signature, which does not matter here: the cancel comes before
    // there is a whole file to check.
    server.put("release.bin", slow);
    m_settings.UpdateServerBase = server.base();
    // Only the engineer may end this transfer, however slow the machine.
    m_settings.transferTimeout = std::chrono::minutes(1);
    QVERIFY(TestFiles::write(folderPath("release.bin"), "an older release"));

    // Cancels through the dialog's own button once some bytes have come.
    QString shown;
    int barMaximum = -1;
    bool cancelled = false;
    const auto label = [](QProgressDialog *dialog) { return dialog->findChild<QLabel *>("Label_progress")->text(); };
    // Set up before the click, because click() returns only when the download is over. It looks
    // for a QProgressDialog while the answers below look for a QMessageBox, so the two do not take
    // each other's windows. The pattern matches a count of exactly 0, as in "0 of 1000 bytes"; "10
    // of 1000 bytes" does not match and lets the cancel go ahead.
    whenModal<QProgressDialog>(
        [&](QProgressDialog *dialog) { return !QRegularExpression("\n0\\b").match(label(dialog)).hasMatch(); },
        [&](QProgressDialog *dialog) {
            // Read before the cancel, since the dialog is gone by the time the comparisons run.
            shown = label(dialog);
            barMaximum = dialog->findChild<QProgressBar *>("ProgressBar_download")->maximum();
            QTest::mouseClick(dialog->findChild<QPushButton *>("Button_cancel"), Qt::LeftButton);
            cancelled = true;
        });
    TAboutBox box(m_settings);
    MessageBoxAnswers answers({QMessageBox::Yes});
    box.SpeedButton_download->click();

    // Stays false if whenModal() gave up after a minute and closed the window itself, so that
    // ending does not pass for a cancel.
    QVERIFY(cancelled);
    const QString total = announcesSize ? " of " + QString::number(slow.size()) : QString();
    // For example "37 of 1000 bytes" with the size announced and "37 bytes" without. The first
    // digit may not be 0, so at least one byte had arrived.
    QVERIFY2(QRegularExpression("^Downloading release.bin\n[1-9][0-9]*" + total + " bytes$").match(shown).hasMatch(),
             qPrintable(shown));
    // A maximum of 0 makes a QProgressBar show a busy indicator, the form for an unknown size.
    QCOMPARE(barMaximum, announcesSize ? 1000 : 0);
    // No error box, nothing opened, the earlier file as it was, no temporary file left.
    QCOMPARE(answers.texts, QStringList({question("release.bin", "20.22.3.15")}));
    QVERIFY(m_opened.isEmpty());
    QCOMPARE(TestFiles::read(folderPath("release.bin")), QByteArray("an older release"));
    QCOMPARE(folderFiles(), QStringList({"Velbrook", "index.json", "release.bin"}));
    QVERIFY(!box.findChild<QProgressDialog *>());
}

void TestAboutBox::webButtonOpens_data()
{
    QTest::addColumn<QString>("website");
    QTest::addColumn<QUrl>("opened");
    QTest::newRow("https website") << "https://velbrook.test/notes" << QUrl("https://velbrook.test/notes");
    QTest::newRow("http website") << "http://velbrook.test/" << QUrl("http://velbrook.test/");
    // Only http and https addresses are handed to the shell; any other website, like an empty one,
    // gives way to the default page.
    QTest::newRow("not http") << "ftp://velbrook.test/" << QUrl(DefaultPage);
    QTest::newRow("empty") << "" << QUrl(DefaultPage);
}

void TestAboutBox::webButtonOpens()
{
    QFETCH(QString, website);
    QFETCH(QUrl, opened);
    m_server->put("index.json", index("release.bin", "3", website));
    TAboutBox box(m_settings);
    // True in all rows: the website member has to be present, but an address that will not be
    // opened does not make the index a bad one.
    QVERIFY(box.get_onlin_info2());
    box.SpeedButton_web->click();
    QCOMPARE(m_opened, QList<QUrl>({opened}));
}

void TestAboutBox::unitValuesOutliveTheBox()
{
    m_server->put("index.json", index("release.bin", "3"));
    {
        // This box exists only to read version 3 into the shared unit values, and is destroyed
        // before the second one is built.
        TAboutBox first(m_settings);
    }
    m_settings.UpdateServerBase = deadServerBase();
    TAboutBox second(m_settings);
    MessageBoxAnswers answers({QMessageBox::No});
    second.SpeedButton_download->click();
    // The file name starts again from the program's; the version is the last one read.
    QCOMPARE(answers.texts, QStringList({question("Velbrook", "3")}));
}

void TestAboutBox::aboutActionShowsAFreshModalBox()
{
    TForm_Velbrook window(m_settings);
    QString title;
    QString caption;
    // Set up before the trigger, which does not return while the modal box is open. The tool tip
    // ends this way only after the second check, so the box is not closed before both checks have
    // run.
    whenModal<TAboutBox>(
        [](TAboutBox *box) { return box->SpeedButton_download->toolTip().endsWith("Click to Download"); },
        [&](TAboutBox *box) {
            // Copied out here because the box no longer exists when the trigger returns.
            title = box->windowTitle();
            caption = box->SpeedButton_download->text();
            box->close();
        });
    window.action("Action_about")->trigger();

    QCOMPARE(title, "About Velbrook");
    QCOMPARE(caption, "version up-to-date (20.22.3.15)");
    // Created (download check) and activated (HTTP check), then destroyed.
    QCOMPARE(m_server->requests(), QStringList({"index.json", "index.json"}));
    for (QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<TAboutBox *>(widget));
}

QTEST_MAIN(TestAboutBox)

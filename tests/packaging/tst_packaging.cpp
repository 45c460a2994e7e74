#include "FakeUpdateServer.h"
#include "ModalAnswer.h"
#include "ScopedEnvironment.h"
#include "TestFiles.h"
#include "about/AboutSettings.h"
#include "about/AboutUnitValues.h"
#include "about/gui/About.h"
#include "about/gui/ShellOpen.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <utility>

namespace {

const QString Version = QStringLiteral(PROJECT_VERSION_TEXT);
const QString Website = QStringLiteral("https://velbrook.test/release-notes");

// Runs a program to its end; returns why it failed, or nothing.
QString failureOf(const QString &program, const QStringList &arguments, QByteArray *output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(180000)) {
        process.kill();
        process.waitForFinished();
        return program + " did not finish: " + process.errorString();
    }
    if (output)
        *output = process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return program + " failed: " + QString::fromLocal8Bit(process.readAllStandardError());
    return QString();
}

// The "name: value" or "name=value" lines of a text.
QHash<QString, QString> fields(const QByteArray &text, QChar separator)
{
    QHash<QString, QString> result;
    for (const QString &line : QString::fromUtf8(text).split('\n')) {
        const qsizetype at = line.indexOf(separator);
        if (at > 0)
            result.insert(line.left(at).trimmed(), line.mid(at + 1).trimmed());
    }
    return result;
}

} // namespace

class TestPackaging : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void packageInstallsTheProgramAndItsDesktopEntry();
    void packageNamesItsVersionAndRuntimeDependencies();
    void copyrightFileCarriesTheLicence();
    void lintianReportsNoErrorOrWarning();
    void aboutBoxFindsVerifiesAndOpensTheRelease();

private:
    QString workPath(const QString &name) const { return m_work.filePath(name); }
    QString updateFolder() const { return workPath("server/Velbrook"); }
    QString installedProgram() const { return workPath("root/usr/bin/Velbrook"); }
    QString packageFile() const { return updateFolder() + "/" + m_packageName; }

    QTemporaryDir m_work;
    QString m_packageName;
    ShellOpen::Opener m_shellOpen;
};

void TestPackaging::initTestCase()
{
    QVERIFY(m_work.isValid());
    const QString secretKey = workPath("publisher.key");
    const QString publicKey = workPath("publisher.pub");
    QString failure = failureOf("minisign", {"-G", "-W", "-p", publicKey, "-s", secretKey});
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    // Packs the program this build made; building a Release tree here would
    // take far longer than the rest of the tests.
    failure = failureOf("bash", {VELBROOK_SOURCE_DIR "/scripts/release", "-s", secretKey, "-p", publicKey,
                                 "-b", VELBROOK_BUILD_DIR, "--prebuilt", "-o", updateFolder(), "-w", Website});
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    const QJsonObject index = QJsonDocument::fromJson(TestFiles::read(updateFolder() + "/index.json")).object();
    m_packageName = index.value("file_name").toString();
    QVERIFY(m_packageName.endsWith(".deb"));
    QCOMPARE(index.value("version").toString(), Version);
    QCOMPARE(index.value("website").toString(), Website);
    QCOMPARE(QDir(updateFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             QStringList({"index.json", m_packageName, m_packageName + ".minisig"}));

    // What dpkg would install, under a folder of its own.
    failure = failureOf("dpkg-deb", {"-x", packageFile(), workPath("root")});
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TestPackaging::cleanup()
{
    if (m_shellOpen)
        ShellOpen::replace(std::exchange(m_shellOpen, nullptr));
}

void TestPackaging::packageInstallsTheProgramAndItsDesktopEntry()
{
    const QString usr = workPath("root/usr");
    QVERIFY(QFileInfo(installedProgram()).isExecutable());
    QVERIFY(QFileInfo::exists(usr + "/share/man/man1/Velbrook.1.gz"));

    const auto entry = fields(TestFiles::read(usr + "/share/applications/velbrook.desktop"), '=');
    QCOMPARE(entry.value("Name"), "Velbrook Generator");
    QCOMPARE(entry.value("Type"), "Application");
    QCOMPARE(entry.value("Categories"), "Development;");
    // The menu starts the installed program and shows the installed icon.
    QCOMPARE(usr + "/bin/" + entry.value("Exec"), installedProgram());
    QVERIFY(QFileInfo::exists(usr + "/share/icons/hicolor/scalable/apps/" + entry.value("Icon") + ".svg"));
}

void TestPackaging::packageNamesItsVersionAndRuntimeDependencies()
{
    QByteArray control;
    const QString failure = failureOf("dpkg-deb", {"-f", packageFile()}, &control);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    const auto field = fields(control, ':');
    QCOMPARE(field.value("Package"), "velbrook");
    QCOMPARE(field.value("Version"), Version);
    QVERIFY(!field.value("Maintainer").isEmpty());

    // The package names, without the versions that dpkg-shlibdeps adds.
    QStringList depends;
    for (const QString &relation : field.value("Depends").split(", "))
        depends.append(relation.section(' ', 0, 0));
    for (const char *needed : {"libc6", "libstdc++6", "libqt6widgets6", "libqt6network6", "libqt6xml6", "libqt6svg6",
                               "qt6-qpa-plugins", "libsodium23"})
        QVERIFY2(depends.contains(needed), needed);
    // Nothing that only a build needs.
    for (const QString &package : depends)
        QVERIFY2(!package.contains("-dev"), qPrintable(package));

    // The newest changelog entry is the one for this version.
    QByteArray changelog;
    const QString unpacked =
        failureOf("gzip", {"-dc", workPath("root/usr/share/doc/velbrook/changelog.gz")}, &changelog);
    QVERIFY2(unpacked.isEmpty(), qPrintable(unpacked));
    QVERIFY2(changelog.startsWith("velbrook (" + Version.toUtf8() + ") "), changelog.left(80).constData());
}

void TestPackaging::copyrightFileCarriesTheLicence()
{
    const QString license = QString::fromUtf8(TestFiles::read(VELBROOK_SOURCE_DIR "/LICENSE"));
    const QRegularExpressionMatch holders = QRegularExpression("Copyright \\(c\\) (.+)\n\n").match(license);
    QVERIFY(holders.hasMatch());
    const QString terms = license.mid(holders.capturedEnd()).trimmed();

    // Debian's machine-readable format: a header paragraph, then one for all
    // files whose License field goes on with the terms, each line indented
    // by a space and a blank line written as " .".
    const QString copyright = QString::fromUtf8(TestFiles::read(workPath("root/usr/share/doc/velbrook/copyright")));
    const QStringList paragraphs = copyright.split("\n\n");
    QCOMPARE(paragraphs.size(), 2);
    QCOMPARE(fields(paragraphs[0].toUtf8(), ':').value("Format"),
             "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/");
    QStringList lines = paragraphs[1].split('\n');
    QCOMPARE(lines.takeLast(), "");
    QCOMPARE(lines.takeFirst(), "Files: *");
    QCOMPARE(lines.takeFirst(), "Copyright: " + holders.captured(1));
    QCOMPARE(lines.takeFirst(), "License: Expat");
    for (QString &line : lines) {
        QVERIFY2(line.startsWith(' ') && line != " ", qPrintable(line));
        line = line == " ." ? QString() : line.mid(1);
    }
    QCOMPARE(lines.join('\n'), terms);
}

void TestPackaging::lintianReportsNoErrorOrWarning()
{
    QByteArray tags;
    const QString failure = failureOf("lintian", {"--fail-on", "error,warning", packageFile()}, &tags);
    QVERIFY2(failure.isEmpty(), qPrintable(failure + QString::fromUtf8(tags)));
}

void TestPackaging::aboutBoxFindsVerifiesAndOpensTheRelease()
{
    FakeUpdateServer server;
    QVERIFY(server.isListening());
    const QStringList published = QDir(updateFolder()).entryList(QDir::Files);
    for (const QString &name : published)
        server.put(name, TestFiles::read(updateFolder() + "/" + name));

    AboutSettings settings = AboutSettings::fromBuild();
    settings.executablePath = installedProgram();
    settings.UpdateServerBase = server.base();
    settings.ReleasePublicKey = QString::fromUtf8(TestFiles::read(workPath("publisher.pub")));
    aboutUnit() = AboutUnitValues();
    QList<QUrl> opened;
    m_shellOpen = ShellOpen::replace([&opened](const QUrl &target) { opened.append(target); });
    // The installed program downloads into the user's data folder.
    const ScopedEnvironment dataHome("XDG_DATA_HOME", QFile::encodeName(workPath("data")));

    TAboutBox box(settings);
    QVERIFY2(box.UpdateDate->text().startsWith("Ver: " + Version + ", Released on "),
             qPrintable(box.UpdateDate->text()));
    QCOMPARE(box.SpeedButton_download->text(), "version up-to-date (" + Version + ")");
    QVERIFY(box.get_onlin_info2());
    QCOMPARE(box.SpeedButton_web->toolTip(), Website);

    MessageBoxAnswers answers({QMessageBox::Yes});
    box.SpeedButton_download->click();
    QCOMPARE(answers.texts, QStringList({"File: " + m_packageName + "\r\nVersion: " + Version + "\r\ndownload online?"}));
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QVERIFY(dataFolder.startsWith(workPath("data/")));
    const QString downloaded = dataFolder + "/" + m_packageName;
    QCOMPARE(opened, QList<QUrl>({QUrl::fromLocalFile(downloaded)}));
    QCOMPARE(TestFiles::read(downloaded), TestFiles::read(packageFile()));
    QCOMPARE(server.requests(), QStringList({"index.json", "index.json", m_packageName + ".minisig", m_packageName}));
    // Nothing lands among the installed files.
    QCOMPARE(QDir(QFileInfo(installedProgram()).path()).entryList(QDir::Files | QDir::Hidden),
             QStringList({"Velbrook"}));
}

QTEST_MAIN(TestPackaging)
#include "tst_packaging.moc"

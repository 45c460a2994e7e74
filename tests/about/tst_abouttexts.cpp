/*
 * Checks the helpers that build the about box's texts and update addresses, by calling them
 * directly with no window or network. Nearly every test is a pair: the data function names columns
 * and fills rows, and its partner fetches them by the same names and compares the result of one
 * helper call. No state is kept between tests, so they can run in any order or alone.
 */
#include "tst_abouttexts.h"

#include "about/AboutTexts.h"
#include "about/UpdateAddresses.h"

#include <QDate>
#include <QLocale>
#include <QtTest>

void TestAboutTexts::baseNameDropsTheExtension_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("baseName");
    QTest::newRow("windows program") << "Velbrook.exe" << "Velbrook";
    QTest::newRow("no extension") << "Velbrook" << "Velbrook";
    QTest::newRow("short name") << "vb" << "vb";
    // Only the last extension goes: "Velbrook.v2.bin" loses ".bin" and keeps ".v2".
    QTest::newRow("dots in the name") << "Velbrook.v2.bin" << "Velbrook.v2";
}

void TestAboutTexts::baseNameDropsTheExtension()
{
    QFETCH(QString, fileName);
    QFETCH(QString, baseName);
    QCOMPARE(AboutTexts::appBaseName(fileName), baseName);
}

void TestAboutTexts::versionLineUsesTheDateSeparator_data()
{
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("line");
    // The order stays year, month, day whichever separator is passed, and month 3 and day 4 are
    // padded to "03" and "04".
    QTest::newRow("slash") << "/" << "Ver: 20.22.3.15, Released on 2021/03/04";
    QTest::newRow("dot") << "." << "Ver: 20.22.3.15, Released on 2021.03.04";
    QTest::newRow("dash") << "-" << "Ver: 20.22.3.15, Released on 2021-03-04";
}

void TestAboutTexts::versionLineUsesTheDateSeparator()
{
    QFETCH(QString, separator);
    QFETCH(QString, line);
    QCOMPARE(AboutTexts::versionLine("20.22.3.15", QDate(2021, 3, 4), separator), line);
}

void TestAboutTexts::dateSeparatorOfLocales_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("separator");
    QTest::newRow("en_US") << "en_US" << "/";
    QTest::newRow("de_DE") << "de_DE" << ".";
    QTest::newRow("sv_SE") << "sv_SE" << "-";
    QTest::newRow("cs_CZ") << "cs_CZ" << ".";
    // The C locale's short date has blanks and a month name instead of a separator, so this row
    // pins the fallback to "/".
    QTest::newRow("C: no separator") << "C" << "/";
}

void TestAboutTexts::dateSeparatorOfLocales()
{
    QFETCH(QString, locale);
    QFETCH(QString, separator);
    // A QLocale built from a name uses Qt's own locale data, so the result does not depend on the
    // regional settings of the machine running the test.
    QCOMPARE(AboutTexts::dateSeparator(QLocale(locale)), separator);
}

void TestAboutTexts::downloadCaptionComparesVersionsAsText_data()
{
    QTest::addColumn<QString>("own");
    QTest::addColumn<QString>("online");
    QTest::addColumn<QString>("caption");
    QTest::newRow("same") << "1.0.3.0" << "1.0.3.0" << "version up-to-date (1.0.3.0)";
    // As numbers 3 and 03 would be equal; as text they differ, so the caption reports a different
    // version. The two blanks after the colon and the \r\n belong to the expected text.
    QTest::newRow("leading zero differs") << "1.0.3.0" << "1.0.03.0"
                                          << "Different Version:  1.0.03.0\r\navailable online";
    // A stamp without digits must not break the comparison: it simply differs from every real
    // version.
    QTest::newRow("placeholder stamp") << "?.?.?.?" << "1.0.0.0"
                                       << "Different Version:  1.0.0.0\r\navailable online";
}

void TestAboutTexts::downloadCaptionComparesVersionsAsText()
{
    QFETCH(QString, own);
    QFETCH(QString, online);
    QFETCH(QString, caption);
    QCOMPARE(AboutTexts::downloadCaption(own, online), caption);
}

void TestAboutTexts::blankNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("blank");
    QTest::newRow("empty") << "" << true;
    QTest::newRow("spaces") << "   " << true;
    QTest::newRow("tab and line break") << "\t\r\n" << true;
    QTest::newRow("name in spaces") << "  a.zip " << false;
    // QString::trimmed() would strip U+00A0 as well, so a check built on it alone would call this
    // name blank and fail the row.
    QTest::newRow("non-breaking space") << QString(QChar(0xa0)) << false;
}

void TestAboutTexts::blankNames()
{
    QFETCH(QString, name);
    QFETCH(bool, blank);
    QCOMPARE(UpdateAddresses::isBlankName(name), blank);
}

void TestAboutTexts::bareFileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("bare");
    QTest::newRow("plain") << "Velbrook_setup.exe" << true;
    QTest::newRow("spaces inside") << "Velbrook setup 2.zip" << true;
    // Dots are refused only when they make up the whole name, as in "." and ".."; a name that
    // merely starts with them is an ordinary file name.
    QTest::newRow("leading dots") << "..release" << true;
    QTest::newRow("folder part") << "sub/Velbrook.zip" << false;
    QTest::newRow("backslash") << "sub\\Velbrook.zip" << false;
    QTest::newRow("parent folder") << "../Velbrook.zip" << false;
    // There is no slash here, but on Windows the colon makes this a path relative to the current
    // folder of drive C.
    QTest::newRow("drive") << "C:Velbrook.zip" << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("dot dot") << ".." << false;
    // Windows drops trailing blanks from a path, which would turn this name into the parent
    // folder.
    QTest::newRow("dot dot and blank") << ".. " << false;
    // Joined from parts because a plain literal would be cut at the NUL; this way the name really
    // has three characters.
    QTest::newRow("nul") << QString("a") + QChar(0) + "b" << false;
}

void TestAboutTexts::bareFileNames()
{
    QFETCH(QString, name);
    QFETCH(bool, bare);
    QCOMPARE(UpdateAddresses::isBareFileName(name), bare);
}

void TestAboutTexts::releaseFileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("release") << "velbrook_1.0.0.0_amd64.deb" << true;
    QTest::newRow("program's name inside") << "Velbrook.deb" << true;
    QTest::newRow("folder part") << "sub/velbrook.deb" << false;
    // These three rows equal the program name passed in the test below once case and a trailing
    // blank are ignored. "Velbrook.deb" above passes because it only contains that name.
    QTest::newRow("the program") << "Velbrook" << false;
    QTest::newRow("the program in capitals") << "VELBROOK" << false;
    QTest::newRow("the program and a blank") << "Velbrook " << false;
}

void TestAboutTexts::releaseFileNames()
{
    QFETCH(QString, name);
    QFETCH(bool, allowed);
    QCOMPARE(UpdateAddresses::isReleaseFileName(name, "Velbrook"), allowed);
}

void TestAboutTexts::fileNameIsTakenLiterallyInTheAddress()
{
    const QString folder = UpdateAddresses::updateFolderUrl("http://127.0.0.1:9/NAS_file_Share/", "Velbrook");
    QCOMPARE(folder, "http://127.0.0.1:9/NAS_file_Share/Velbrook/");
    // The name holds characters with a meaning in URLs: "#" would start a fragment and "%" an
    // escape. Taken literally they become %23 and %25, and each blank %20, so the whole name stays
    // in the path.
    const QUrl file = UpdateAddresses::fileUrl(folder, "setup #2 100%.zip");
    QCOMPARE(file.toString(QUrl::FullyEncoded),
             "http://127.0.0.1:9/NAS_file_Share/Velbrook/setup%20%232%20100%25.zip");
    // The suffix goes after the file name without encoding it a second time; otherwise %23 would
    // turn into %2523.
    QCOMPARE(UpdateAddresses::signatureUrl(file).toString(QUrl::FullyEncoded),
             "http://127.0.0.1:9/NAS_file_Share/Velbrook/setup%20%232%20100%25.zip.minisig");
}

void TestAboutTexts::downloadProgress_data()
{
    QTest::addColumn<qint64>("received");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<QString>("text");
    // 5000000000 does not fit in 32 bits, so a narrower integer on the way would spoil the text.
    // The qint64 casts are needed because Qt Test insists that a value has exactly its column's
    // type.
    QTest::newRow("total known") << qint64(1536) << qint64(5000000000) << "Downloading r.deb\n1536 of 5000000000 bytes";
    // QNetworkReply reports -1 when the size is unknown, and the "of" part is then left out. A
    // total of 0 in the next row counts as known.
    QTest::newRow("total unknown") << qint64(1536) << qint64(-1) << "Downloading r.deb\n1536 bytes";
    QTest::newRow("empty file") << qint64(0) << qint64(0) << "Downloading r.deb\n0 of 0 bytes";
}

void TestAboutTexts::downloadProgress()
{
    QFETCH(qint64, received);
    QFETCH(qint64, total);
    QFETCH(QString, text);
    QCOMPARE(AboutTexts::downloadProgress("r.deb", received, total), text);
}

void TestAboutTexts::webPageToOpen_data()
{
    QTest::addColumn<QString>("website");
    QTest::addColumn<QString>("opened");
    // Has to match the default address passed in webPageToOpen(), since rows with a refused
    // website expect it back.
    const QString fallback = "https://example.com/default/";
    QTest::newRow("https") << "https://velbrook.test/release" << "https://velbrook.test/release";
    QTest::newRow("http") << "http://velbrook.test/" << "http://velbrook.test/";
    // QUrl lower-cases the scheme when parsing, so the expected address differs from the input.
    QTest::newRow("upper-case scheme") << "HTTPS://velbrook.test/" << "https://velbrook.test/";
    QTest::newRow("ftp") << "ftp://velbrook.test/" << fallback;
    QTest::newRow("file") << "file:///etc/passwd" << fallback;
    QTest::newRow("no scheme") << "velbrook.test" << fallback;
    QTest::newRow("empty") << "" << fallback;
    // The scheme is allowed, but without a host there is no page to open.
    QTest::newRow("no host") << "http://" << fallback;
}

void TestAboutTexts::webPageToOpen()
{
    QFETCH(QString, website);
    QFETCH(QString, opened);
    QCOMPARE(UpdateAddresses::webPageToOpen(website, "https://example.com/default/").toString(), opened);
}

QTEST_MAIN(TestAboutTexts)

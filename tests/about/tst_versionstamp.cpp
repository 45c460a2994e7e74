#include "tst_versionstamp.h"

#include "ElfBuilder.h"
#include "TestFiles.h"
#include "about/VersionRecord.h"
#include "about/VersionStamp.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Returns an empty path when the write fails. The folder must outlive the read, as QTemporaryDir
// removes its files when destroyed.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    return TestFiles::write(path, bytes) ? path : QString();
}

} // namespace

void TestVersionStamp::programsBuiltWithARecord_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("stamp");
    QTest::newRow("no record") << STAMP_NONE << "?.?.?.?";
    QTest::newRow("product version not read") << STAMP_1_0_0_0 << "1.0.0.0";
    QTest::newRow("parts not padded") << STAMP_20_22_3_15 << "20.22.3.15";
    QTest::newRow("largest part") << STAMP_65535 << "65535.0.65535.1";
    QTest::newRow("the program") << VELBROOK_EXECUTABLE << PROJECT_VERSION_TEXT;
    QTest::newRow("no such file") << QStringLiteral(STAMP_NONE) + "-missing" << "?.?.?.?";
    QTest::newRow("not an ELF file") << ABOUT_TEST_DATA "/release.bin" << "?.?.?.?";
    QTest::newRow("folder") << ABOUT_TEST_DATA << "?.?.?.?";
}

void TestVersionStamp::programsBuiltWithARecord()
{
    QFETCH(QString, path);
    QFETCH(QString, stamp);
    QCOMPARE(ReadVersionStamp(path), stamp);
}

void TestVersionStamp::runningTestCarriesProjectVersion()
{
    QCOMPARE(ReadVersionStamp(QCoreApplication::applicationFilePath()), QStringLiteral(PROJECT_VERSION_TEXT));
}

void TestVersionStamp::fileShapes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("stamp");

    ElfBuilder elf;
    elf.sectionName = VersionSectionName;
    // Each version word holds two 16-bit parts, high half first: 0x00070008 gives 7.8 and
    // 0x0009000a gives 9.10.
    elf.content = elf.record(FixedFileInfoSignature, 0x00070008, 0x0009000a, 0x00010000, 0);
    QTest::newRow("64-bit little-endian") << elf.build() << "7.8.9.10";

    ElfBuilder bigOld = elf;
    bigOld.is64 = false;
    bigOld.bigEndian = true;
    // The record is made anew by bigOld, after its byte order is set, instead of keeping the one
    // made for the little-endian image.
    bigOld.content = bigOld.record(FixedFileInfoSignature, 0x00030004, 0x00050006, 0, 0);
    QTest::newRow("32-bit big-endian") << bigOld.build() << "3.4.5.6";

    ElfBuilder wrongSignature = elf;
    wrongSignature.content = elf.record(0x12345678, 0x00070008, 0x0009000a, 0, 0);
    QTest::newRow("no fixed record") << wrongSignature.build() << "0.0.0.0";

    ElfBuilder shortRecord = elf;
    // The section exists but its record is incomplete, so zeros are expected, not question marks.
    shortRecord.content = elf.content.left(12);
    QTest::newRow("record cut short") << shortRecord.build() << "0.0.0.0";

    ElfBuilder empty = elf;
    empty.content.clear();
    QTest::newRow("empty section") << empty.build() << "?.?.?.?";

    ElfBuilder beyondEnd = elf;
    // Claims 1048576 bytes while the content stays as short as before.
    beyondEnd.declaredSize = 1 << 20;
    QTest::newRow("section past the end of the file") << beyondEnd.build() << "?.?.?.?";

    ElfBuilder otherName = elf;
    otherName.sectionName = ".velbrook_versio";
    QTest::newRow("other section only") << otherName.build() << "?.?.?.?";
}

void TestVersionStamp::fileShapes()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, stamp);
    QTemporaryDir dir;
    QCOMPARE(ReadVersionStamp(writeFile(dir, "program", file)), stamp);
}

void TestVersionStamp::truncatedProgramHasNoStamp()
{
    const QByteArray bytes = TestFiles::read(STAMP_20_22_3_15);
    // Without this check a failed read would give empty bytes, and both cuts below would pass for
    // the wrong reason.
    QVERIFY(!bytes.isEmpty());
    QTemporaryDir dir;
    // The section header table sits at the end of the file.
    QCOMPARE(ReadVersionStamp(writeFile(dir, "cut", bytes.left(bytes.size() - 100))), "?.?.?.?");
    // 64 bytes is the size of a 64-bit ELF header, so nothing it points to is left.
    QCOMPARE(ReadVersionStamp(writeFile(dir, "header only", bytes.left(64))), "?.?.?.?");
}

QTEST_MAIN(TestVersionStamp)

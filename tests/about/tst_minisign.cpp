/*
 * Checks the parsing of minisign keys and signatures, their verification, and the match of a
 * trusted comment with a release. Good fixtures are read from disk, and the data functions derive
 * the bad cases by changing one piece at a time. Malformed signatures must already fail in
 * parseSignature(), while tampered ones must parse and fail only when verified.
 */
#include "tst_minisign.h"

#include "TestFiles.h"
#include "about/Minisign.h"
#include "about/ReleaseComment.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray fixture(const QString &name)
{
    // ABOUT_TEST_DATA has to be a string literal set by the build, as it is joined with "/" at
    // compile time.
    return TestFiles::read(QStringLiteral(ABOUT_TEST_DATA "/") + name);
}

QList<QByteArray> fixtureLines(const QString &name)
{
    // split() keeps the empty piece after a final line break, so joining the lines with '\n'
    // restores the exact bytes.
    return fixture(name).split('\n');
}

} // namespace

void TestMinisign::publicKeyForms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    const QList<QByteArray> lines = fixtureLines("test.pub");
    QTest::newRow("key file") << QString(fixture("test.pub")) << true;
    QTest::newRow("base64 line") << QString(lines[1]) << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("comment only") << QString(lines[0]) << false;
    // Four base64 characters carry three bytes, so the rest still decodes and only its length
    // gives it away.
    QTest::newRow("cut short") << QString(lines[1].chopped(4)) << false;
    // Qt's default base64 decoding skips invalid characters instead of failing, so a parser has to
    // notice them itself.
    QTest::newRow("not base64") << QString("RW!!" + lines[1].mid(4)) << false;
    QTest::newRow("a signature line") << QString(fixtureLines("release.bin.minisig")[1]) << false;
}

void TestMinisign::publicKeyForms()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(Minisign::parsePublicKey(text).has_value(), valid);
}

void TestMinisign::signaturesOfTheFixture_data()
{
    // The trusted comment verifies on its own, before the file is at hand.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("signature");
    QTest::addColumn<bool>("commentValid");
    QTest::addColumn<bool>("valid");
    const QByteArray release = fixture("release.bin");
    const QByteArray good = fixture("release.bin.minisig");
    QTest::newRow("prehashed") << release << good << true << true;
    QTest::newRow("legacy") << release << fixture("release.bin.legacy.minisig") << true << true;
    // The replacement has the same length, so the file size gives no hint. The copy is needed
    // because replace() changes the array in place. The comment still verifies, as it does not
    // depend on the file.
    QTest::newRow("tampered file") << QByteArray(release).replace("fixture", "fixturE") << good << true << false;
    QTest::newRow("empty file") << QByteArray() << good << true << false;
    QTest::newRow("other key") << release << fixture("release.bin.other.minisig") << false << false;
    // File and file signature are untouched here, yet verifyFile() must fail too: a good file does
    // not count with an altered trusted comment.
    QTest::newRow("changed trusted comment")
        << release << QByteArray(good).replace("version:20.22.3.15", "version:20.22.3.16") << false << false;

    QList<QByteArray> lines = good.split('\n');
    QByteArray bytes = QByteArray::fromBase64(lines[1]);
    // The decoded line holds two algorithm bytes, eight key id bytes and then the signature.
    // Flipping a bit in byte 20 therefore leaves a line that parses. The comment check fails as
    // well, because the global signature covers these signature bytes.
    bytes[20] = char(bytes[20] ^ 1);
    lines[1] = bytes.toBase64();
    QTest::newRow("changed signature") << release << lines.join('\n') << false << false;
}

void TestMinisign::signaturesOfTheFixture()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, signature);
    QFETCH(bool, commentValid);
    QFETCH(bool, valid);
    QTemporaryDir dir;
    const QString path = dir.filePath("release.bin");
    QVERIFY(TestFiles::write(path, content));

    const auto key = Minisign::parsePublicKey(fixture("test.pub"));
    const auto parsed = Minisign::parseSignature(signature);
    // QVERIFY returns from the function on failure, so the optionals are dereferenced below only
    // when both hold a value.
    QVERIFY(key && parsed);
    QCOMPARE(Minisign::verifyTrustedComment(*key, *parsed), commentValid);
    QCOMPARE(Minisign::verifyFile(*key, *parsed, path), valid);
}

void TestMinisign::releaseComments_data()
{
    QTest::addColumn<QByteArray>("comment");
    QTest::addColumn<bool>("names");
    QTest::newRow("as published") << QByteArray("timestamp:1700000000\tfile:r.deb\thashed\tversion:1.2.3.4") << true;
    QTest::newRow("fields in any order") << QByteArray("version:1.2.3.4\tfile:r.deb") << true;
    QTest::newRow("other file") << QByteArray("file:s.deb\tversion:1.2.3.4") << false;
    QTest::newRow("file name's prefix") << QByteArray("file:r.de\tversion:1.2.3.4") << false;
    QTest::newRow("other version") << QByteArray("file:r.deb\tversion:1.2.3.40") << false;
    QTest::newRow("no version") << QByteArray("timestamp:1700000000\tfile:r.deb\thashed") << false;
    QTest::newRow("no file") << QByteArray("version:1.2.3.4") << false;
    // The first file field matches, but a second one makes the comment ambiguous, so it is
    // refused.
    QTest::newRow("a second file") << QByteArray("file:r.deb\tversion:1.2.3.4\tfile:s.deb") << false;
    QTest::newRow("spaces, not tabs") << QByteArray("file:r.deb version:1.2.3.4") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestMinisign::releaseComments()
{
    QFETCH(QByteArray, comment);
    QFETCH(bool, names);
    QCOMPARE(ReleaseComment::namesRelease(comment, "r.deb", "1.2.3.4"), names);
}

void TestMinisign::malformedSignatures_data()
{
    QTest::addColumn<QByteArray>("text");
    const QList<QByteArray> lines = fixtureLines("release.bin.minisig");
    // Works on a copy of the good lines, so each row has just one line changed.
    const auto with = [&](int index, const QByteArray &line) {
        QList<QByteArray> changed = lines;
        changed[index] = line;
        return changed.join('\n');
    };
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("html") << QByteArray("<html><body>404</body></html>\n");
    QTest::newRow("three lines") << lines.mid(0, 3).join('\n');
    QTest::newRow("no untrusted comment") << with(0, "comment: x");
    QTest::newRow("no trusted comment") << with(2, "comment: x");
    QTest::newRow("signature not base64") << with(1, "RUS*" + lines[1].mid(4));
    // Forty characters are ten complete base64 groups, which decode cleanly to 30 bytes, so the
    // row tests the length check and not the decoding.
    QTest::newRow("signature cut short") << with(1, lines[1].left(40));
    QTest::newRow("global signature cut short") << with(3, lines[3].left(40));
    QByteArray otherAlgorithm = QByteArray::fromBase64(lines[1]);
    // Changes the second algorithm byte only; length and encoding stay right, which leaves the
    // algorithm as the sole reason to refuse.
    otherAlgorithm[1] = 'x';
    QTest::newRow("unknown algorithm") << with(1, otherAlgorithm.toBase64());
}

void TestMinisign::malformedSignatures()
{
    QFETCH(QByteArray, text);
    QVERIFY(!Minisign::parseSignature(text).has_value());
}

QTEST_MAIN(TestMinisign)

/*
 * Tests how an update index in JSON becomes the three online members of an AboutUnitValues, and
 * how the bytes of a file become text. The table-driven tests take their rows of input and
 * expected result from the matching _data slots. Each parse writes to a fresh unit, so nothing
 * carries over from one row to the next. Failures are expected as AppError, with the whole message
 * compared where the table gives one.
 */
#include "tst_updateindex.h"

#include "about/AboutUnitValues.h"
#include "about/UpdateIndex.h"
#include "base/TextFile.h"
#include "base/AppError.h"

#include <QtTest>

void TestUpdateIndex::readsTheThreeMembers_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QStringList>("members");
    QTest::newRow("strings")
        << R"({"file_name":"Velbrook_setup.exe","version":"1.0.3.0","website":"https://velbrook.test/"})"
        << QStringList{"Velbrook_setup.exe", "1.0.3.0", "https://velbrook.test/"};
    // The brace inside the string in "notes" must not end the object, and members are found by
    // name, not by position.
    QTest::newRow("other members and order")
        << R"( { "website" : "w", "notes": {"a": [1, "}"]}, "version":"v" , "file_name":"f" } )"
        << QStringList{"f", "v", "w"};
    // Of a repeated name the first value wins: version gives 1, not 2.
    QTest::newRow("first of a name counts")
        << R"({"file_name":"first","version":"1","version":"2","website":"w","file_name":"second"})"
        << QStringList{"first", "1", "w"};
    QTest::newRow("escapes")
        << R"({"file_name":"a\"b\u00e9.zip","version":"\u0031","website":"x\\y"})"
        << QStringList{QString("a\"b") + QChar(0xe9) + ".zip", "1", "x\\y"};
    // A value that is no string is kept as its source text, so 3.10 keeps the zero that a
    // conversion to a number would lose.
    QTest::newRow("values of other kinds as their text")
        << R"({"file_name":null,"version":3.10,"website":[1, true]})" << QStringList{"null", "3.10", "[1, true]"};
    QTest::newRow("names are case-sensitive")
        << R"({"File_Name":"x","file_name":"f","version":"v","Version":"y","website":"w"})"
        << QStringList{"f", "v", "w"};
}

void TestUpdateIndex::readsTheThreeMembers()
{
    QFETCH(QString, json);
    QFETCH(QStringList, members);
    AboutUnitValues unit;
    UpdateIndex::readMembers(json, unit);
    QCOMPARE((QStringList{unit.OnlineFileName, unit.OnlineVersion, unit.OnlineWebsite}), members);
}

void TestUpdateIndex::badIndexes_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("message");
    QTest::newRow("not JSON") << "<html>404</html>" << "The update index is not valid JSON: illegal value";
    QTest::newRow("empty") << "" << "The update index is not valid JSON: illegal value";
    QTest::newRow("array") << R"(["file_name","version","website"])" << "The update index is not a JSON object.";
    QTest::newRow("no file_name") << R"({"version":"1","website":"w"})"
                                  << "The update index has no member \"file_name\".";
    QTest::newRow("no website") << R"({"file_name":"f","version":"1"})"
                                << "The update index has no member \"website\".";
}

void TestUpdateIndex::badIndexes()
{
    QFETCH(QString, json);
    QFETCH(QString, message);
    AboutUnitValues unit;
    try {
        UpdateIndex::readMembers(json, unit);
        // QFAIL does not throw an AppError, so the catch below cannot turn an accepted bad index
        // into a pass.
        QFAIL("no error");
    } catch (const AppError &error) {
        QCOMPARE(error.message(), message);
    }
}

// Members are stored one after the other, with no rollback. Here the missing website throws after
// "f" and "2" are stored, and the old website stays.
void TestUpdateIndex::membersBeforeAMissingOneKeepTheirValues()
{
    AboutUnitValues unit;
    unit.OnlineWebsite = "old website";
    QVERIFY_THROWS_EXCEPTION(AppError, UpdateIndex::readMembers(R"({"file_name":"f","version":"2"})", unit));
    QCOMPARE(unit.OnlineFileName, "f");
    QCOMPARE(unit.OnlineVersion, "2");
    QCOMPARE(unit.OnlineWebsite, "old website");
}

void TestUpdateIndex::byteOrderMarkChoosesTheEncoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    const QString e = QString(QChar(0xe9));
    QTest::newRow("UTF-8 mark") << QByteArray("\xef\xbb\xbf\xc3\xa9") << e;
    // The length is given because the bytes hold a zero, at which a QByteArray made from a plain C
    // string would stop.
    QTest::newRow("UTF-16LE mark") << QByteArray("\xff\xfe\xe9\x00", 4) << e;
    QTest::newRow("UTF-16BE mark") << QByteArray("\xfe\xff\x00\xe9", 4) << e;
    // E9 alone is not valid UTF-8, so the expected letter can only come from the Latin1 fallback.
    QTest::newRow("no mark: fallback") << QByteArray("\xe9") << e;
}

void TestUpdateIndex::byteOrderMarkChoosesTheEncoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(TextFile::decode(bytes, QStringConverter::Latin1), text);
}

void TestUpdateIndex::unreadableFileIsAnError()
{
    QVERIFY_THROWS_EXCEPTION(AppError, UpdateIndex::readFile("/nonexistent/index.json"));
}

QTEST_MAIN(TestUpdateIndex)

/*
 * Checks toCrLfPaneText, which turns text with single line feeds, and a selection in it, into text
 * with CR LF breaks and the matching selection. A data row gives the input first and the three
 * expected results after it. A start moves by one for each break before it, a length grows by one
 * for each break inside it.
 */
#include "inf/CrLfPaneText.h"


#include <QtTest>

class TestCrLfPaneText : public QObject
{
    Q_OBJECT
private slots:
    void convert_data();
    void convert();
    void lengthBeyondAnyText();
};

void TestCrLfPaneText::convert_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("mappedStart");
    QTest::addColumn<int>("mappedLength");

    QTest::newRow("empty") << "" << 0 << 0 << "" << 0 << 0;
    QTest::newRow("no break") << "abc" << 1 << 1 << "abc" << 1 << 1;
    QTest::newRow("all") << "a\nb" << 0 << 3 << "a\r\nb" << 0 << 4;
    QTest::newRow("after a break") << "a\nb" << 2 << 1 << "a\r\nb" << 3 << 1;
    QTest::newRow("the break itself") << "a\nb\n" << 1 << 1 << "a\r\nb\r\n" << 1 << 2;
    QTest::newRow("ends before a break") << "ab\ncd" << 0 << 2 << "ab\r\ncd" << 0 << 2;
    QTest::newRow("ends after a break") << "ab\ncd" << 0 << 3 << "ab\r\ncd" << 0 << 4;
    // Two breaks lie before the y, so start 3 becomes 5.
    QTest::newRow("empty lines") << "x\n\ny" << 3 << 1 << "x\r\n\r\ny" << 5 << 1;
    QTest::newRow("nothing selected mid text") << "x\ny\nz" << 4 << 0 << "x\r\ny\r\nz" << 6 << 0;
    // A start past the end is pulled back to the end of the converted text, 4, and nothing is left
    // to select.
    QTest::newRow("beyond the end") << "a\nb" << 9 << 5 << "a\r\nb" << 4 << 0;
}

void TestCrLfPaneText::convert()
{
    QFETCH(QString, plain);
    QFETCH(int, start);
    QFETCH(int, length);
    const CrLfPaneText pane = toCrLfPaneText(plain, start, length);
    QTEST(pane.text, "text");
    QTEST(int(pane.selectionStart), "mappedStart");
    QTEST(int(pane.selectionLength), "mappedLength");
}

void TestCrLfPaneText::lengthBeyondAnyText()
{
    // The largest length still ends at the text's end, without overflow.
    const CrLfPaneText pane = toCrLfPaneText("a\nb", 1, std::numeric_limits<qsizetype>::max());
    // From 1 to the end of the converted text are three characters: CR, LF and b.
    QCOMPARE(pane.selectionStart, 1);
    QCOMPARE(pane.selectionLength, 3);
}

QTEST_MAIN(TestCrLfPaneText)
#include "tst_crlfpanetext.moc"

// A count with its noun: one in the singular, any other number in the
// plural, grouped as the program's other messages group numbers.
#include "base/CountText.h"

#include <QLocale>
#include <QtTest>

class TestCountText : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void countOf_data();
    void countOf();
};

void TestCountText::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestCountText::countOf_data()
{
    QTest::addColumn<qsizetype>("count");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << qsizetype(0) << "0 errors";
    QTest::newRow("one") << qsizetype(1) << "1 error";
    QTest::newRow("two") << qsizetype(2) << "2 errors";
    QTest::newRow("eleven") << qsizetype(11) << "11 errors";
    QTest::newRow("grouped") << qsizetype(1001) << "1,001 errors";
    QTest::newRow("beyond int") << qsizetype(3000000000) << "3,000,000,000 errors";
}

void TestCountText::countOf()
{
    QFETCH(qsizetype, count);
    QFETCH(QString, text);
    QCOMPARE(::countOf(count, u"error", u"errors"), text);
}

QTEST_MAIN(TestCountText)
#include "tst_counttext.moc"

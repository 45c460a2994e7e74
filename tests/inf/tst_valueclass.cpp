#include "inf/ValueClass.h"


#include <QtTest>


class TestValueClass : public QObject
{
    Q_OBJECT
private slots:
    void classify_data();
    void classify();
};

void TestValueClass::classify_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<ValueClass>("expected");

    const auto T = ValueClass::Text;
    const auto I = ValueClass::Integer;
    const auto F = ValueClass::Floating;
    struct Case { const char *value; ValueClass point; ValueClass comma; };
    // Each value under a decimal full stop and under a decimal comma.
    const Case cases[] = {
        {"111", I, I},
        {"222.456", F, T},
        {"111.123", F, T},
        {"this is a string", T, T},
        {"", T, T},
        {"+", T, T},
        {"-", T, T},
        {"0", I, I},
        {"-0", I, I},
        {"+7", I, I},
        {"00012", I, I},
        {"  42", I, I},           // leading blanks before an integer
        {"42 ", F, F},            // an integer takes nothing after it; a number takes trailing blanks
        {" 1.5 ", F, T},
        {"--1", T, T},
        {"+-1", T, T},
        {"12abc", T, T},
        {"2147483647", I, I},
        {"-2147483648", I, I},
        {"2147483648", F, F},     // beyond 32 bits: a number, not an integer
        {"-2147483649", F, F},
        {"-2000000000", F, F},    // the integer sentinel itself
        {"1E300", T, T},          // reads as the number sentinel exactly
        {"1e300", T, T},
        {"10E299", T, T},
        {"1E299", F, F},
        {"$FF", I, I},
        {"x1f", I, I},
        {"X1F", I, I},
        {"0xff", I, I},
        {"0XFF", I, I},
        {"-$10", I, I},
        {"$FFFFFFFF", I, I},
        {"-$80000000", I, I},
        {"$000000001", I, I},     // leading zeros: the value fits
        {"$100000000", T, T},     // does not fit 32 bits
        {"$1E", F, F},            // an E digit
        {"0x1e", F, F},
        {"$88CA6C00", T, T},      // reads as the integer sentinel, and is no number
        {"-$77359400", T, T},
        {"$", T, T},
        {"x", T, T},
        {"0x", T, T},
        {"-0X", T, T},
        {"$G", T, T},
        {"1e5", F, F},
        {"1E-5", F, F},
        {"1e", F, F},             // no exponent digits: exponent 0
        {"1e+", F, F},
        {"e5", T, T},
        {"1 e5", T, T},
        {"1e5.0", T, T},
        {"1e400", F, F},          // beyond the double range: still a number
        {"1e-400", F, F},
        {".", F, T},              // a lone separator reads 0
        {",", T, F},
        {"-.", F, T},
        {".5", F, T},
        {"5.", F, T},
        {".e5", F, T},
        {"1,5", T, F},
        {"1,5e3", T, F},
        {"1,0E300", T, T},
        {"1.0E+300", T, T},
        {"1.2.3", T, T},
        {"1,000.5", T, T},
        {"1 000", T, T},
        {"inf", T, T},
        {"nan", T, T},
        {"Infinity", T, T},
        {"\xd9\xa3", T, T},       // an Arabic-Indic digit
    };
    for (const Case &c : cases) {
        const QString value = QString::fromUtf8(c.value);
        QTest::addRow("'%s' point", c.value) << value << QChar(u'.') << c.point;
        QTest::addRow("'%s' comma", c.value) << value << QChar(u',') << c.comma;
    }
}

void TestValueClass::classify()
{
    QFETCH(QString, value);
    QFETCH(QChar, separator);
    QFETCH(ValueClass, expected);
    QCOMPARE(ClassifyValue(value, separator), expected);
}

QTEST_MAIN(TestValueClass)
#include "tst_valueclass.moc"

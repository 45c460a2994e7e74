// The colours of a failure in any palette: a red tint of its Base that
// keeps the look's lightness, and text readable on it.
#include "base/gui/Contrast.h"
#include "base/gui/ErrorColours.h"

#include <QPalette>
#include <QtTest>

class TestErrorColours : public QObject
{
    Q_OBJECT
private slots:
    void readableRedTintOfBase_data();
    void readableRedTintOfBase();
};

void TestErrorColours::readableRedTintOfBase_data()
{
    QTest::addColumn<QColor>("base");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("shownText");
    QTest::newRow("light") << QColor(0xffffff) << QColor(0x1a1a1a) << QColor(0x1a1a1a);
    QTest::newRow("dark") << QColor(0x1e1e1e) << QColor(0xffffff) << QColor(0xffffff);
    QTest::newRow("black") << QColor(Qt::black) << QColor(0xe0e0e0) << QColor(0xe0e0e0);
    // Text the tint would leave unreadable gives way to black or white.
    QTest::newRow("grey text on light") << QColor(0xffffff) << QColor(0x909090) << QColor(Qt::black);
    QTest::newRow("grey text on dark") << QColor(0x303030) << QColor(0x707070) << QColor(Qt::white);
}

void TestErrorColours::readableRedTintOfBase()
{
    QFETCH(QColor, base);
    QFETCH(QColor, text);
    QFETCH(QColor, shownText);
    QPalette palette;
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Text, text);
    const ErrorColours colours = errorColours(palette);
    QCOMPARE(colours.text, shownText);
    QVERIFY(Contrast::ratio(colours.text, colours.background) >= Contrast::Readable);
    QVERIFY(colours.background.red() > colours.background.green());
    QCOMPARE(colours.background.green(), colours.background.blue());
    // Light stays light and dark stays dark.
    QCOMPARE(colours.background.lightness() >= 128, base.lightness() >= 128);
}

QTEST_MAIN(TestErrorColours)
#include "tst_errorcolours.moc"

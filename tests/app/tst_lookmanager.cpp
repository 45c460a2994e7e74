/*
 * Checks that LookManager turns a look's name into the application's style and palette, and puts
 * the platform's own back afterwards. Both belong to the whole QApplication, so the tests share
 * them: initTestCase() records the native pair once, and later comparisons rely on each manager
 * undoing its look when it is destroyed. Each test builds its own manager for that reason. The
 * colour checks only ask for palettes by name and never switch the application.
 */
#include "app/gui/LookManager.h"
#include "base/AppError.h"
#include "base/gui/Contrast.h"

#include <QApplication>
#include <QStyle>
#include <QtTest>

class TestLookManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void namesAreNativeFirstThenBuiltInsInOrder();
    void startsNative();
    void builtInLookIsItsPaletteOnFusion();
    void switchingBetweenBuiltInLooks();
    void nativeLookBringsBackPlatformStyleAndPalette();
    void unknownNameThrowsAndChangesNothing_data();
    void unknownNameThrowsAndChangesNothing();
    void endingTheManagerRestoresNativeLook();
    void everyLookHasItsOwnColours();
    void lookIsReadable_data();
    void lookIsReadable();

private:
    // Kept as a name, not a pointer, because QApplication deletes the old style when another is
    // set.
    QString m_nativeStyle;
    QPalette m_nativePalette;
};

void TestLookManager::initTestCase()
{
    // Runs once before the first test, when no manager here has changed anything yet.
    m_nativeStyle = QApplication::style()->name();
    m_nativePalette = QApplication::palette();
}

void TestLookManager::namesAreNativeFirstThenBuiltInsInOrder()
{
    // Forty names: the native look, then 39 built-in ones in alphabetical order. Adding, removing
    // or moving a look means changing this list. The colour tests skip the first entry with
    // mid(1), so the native look must stay in front.
    const QStringList expected = {
        "Windows", "Amakrits", "Amethyst Kamri", "Aqua Graphite", "Aqua Light Slate", "Auric", "Carbon",
        "Charcoal Dark Slate", "Cobalt XEMedia", "Cyan Dusk", "Cyan Night", "Emerald Light Slate", "Glossy",
        "Glow", "Golden Graphite", "Iceberg Classico", "Lavender Classico", "Light", "Luna",
        "Metropolis UI Black", "Metropolis UI Blue", "Metropolis UI Dark", "Metropolis UI Green", "Obsidian",
        "Onyx Blue", "Ruby Graphite", "Sapphire Kamri", "Silver", "Sky", "Slate Classico",
        "Smokey Quartz Kamri", "Tablet Dark", "Tablet Light", "Turquoise Gray", "Windows10", "Windows10 Blue",
        "Windows10 Dark", "Windows10 Green", "Windows10 Purple", "Windows10 SlateGray"};
    QCOMPARE(LookManager().names(), expected);
}

void TestLookManager::startsNative()
{
    LookManager looks;
    QCOMPARE(looks.activeName(), QStringLiteral("Windows"));
    QVERIFY(looks.isNativeActive());
    // Building a manager must not touch the style by itself.
    QCOMPARE(QApplication::style()->name(), m_nativeStyle);
}

void TestLookManager::builtInLookIsItsPaletteOnFusion()
{
    LookManager looks;
    looks.setActive("Carbon");
    QCOMPARE(looks.activeName(), QStringLiteral("Carbon"));
    QVERIFY(!looks.isNativeActive());
    // Fusion comes with Qt and draws from the palette, so a look needs no platform style.
    QCOMPARE(QApplication::style()->name(), QStringLiteral("fusion"));
    QCOMPARE(QApplication::palette(), looks.palette("Carbon"));
}

void TestLookManager::switchingBetweenBuiltInLooks()
{
    LookManager looks;
    looks.setActive("Carbon");
    looks.setActive("Luna");
    QCOMPARE(QApplication::palette(), looks.palette("Luna"));
    // Without this, the comparison above would also pass if the second switch did nothing and both
    // looks had equal palettes.
    QVERIFY(looks.palette("Luna") != looks.palette("Carbon"));
}

void TestLookManager::nativeLookBringsBackPlatformStyleAndPalette()
{
    LookManager looks;
    looks.setActive("Windows10 Dark");
    looks.setActive("Windows");
    QVERIFY(looks.isNativeActive());
    QCOMPARE(QApplication::style()->name(), m_nativeStyle);
    QCOMPARE(QApplication::palette(), m_nativePalette);
    // Qt sets this attribute while the application has a palette of its own. Equal colours alone
    // wouldn't show that the override was lifted.
    QVERIFY(!QCoreApplication::testAttribute(Qt::AA_SetPalette));
}

// Names must match exactly: case counts, spaces aren't trimmed, and an empty name is an error
// rather than a request for the native look.
void TestLookManager::unknownNameThrowsAndChangesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("unknown") << "Nope";
    QTest::newRow("other case") << "carbon";
    QTest::newRow("trailing space") << "Carbon ";
    QTest::newRow("empty") << "";
}

void TestLookManager::unknownNameThrowsAndChangesNothing()
{
    QFETCH(QString, name);
    LookManager looks;
    // Starts from a built-in look, so a fall back to the native one after the error would be
    // noticed too.
    looks.setActive("Sky");
    try {
        looks.setActive(name);
        // Reached only if nothing was thrown; QFAIL then leaves the test at once.
        QFAIL("no error raised");
    } catch (const AppError &error) {
        // The message quotes the name as given: "carbon" gives "Style 'carbon' not found".
        QCOMPARE(error.message(), QStringLiteral("Style '%1' not found").arg(name));
    }
    QCOMPARE(looks.activeName(), QStringLiteral("Sky"));
    QCOMPARE(QApplication::palette(), looks.palette("Sky"));
}

void TestLookManager::endingTheManagerRestoresNativeLook()
{
    {
        // The inner block ends the manager's life, so its destructor has run before the checks
        // below.
        LookManager looks;
        looks.setActive("Obsidian");
    }
    QCOMPARE(QApplication::style()->name(), m_nativeStyle);
    QCOMPARE(QApplication::palette(), m_nativePalette);
}

void TestLookManager::everyLookHasItsOwnColours()
{
    LookManager looks;
    QSet<QString> seen;
    for (const QString &name : looks.names().mid(1)) {
        const QPalette palette = looks.palette(name);
        // Joins three colours such as "#202020" into one 21-character key. Two looks may share one
        // or two of them, but not all three.
        const QString colours = palette.color(QPalette::Window).name() + palette.color(QPalette::Base).name()
            + palette.color(QPalette::Highlight).name();
        QVERIFY2(!seen.contains(colours), qPrintable(name));
        seen.insert(colours);
    }
}

void TestLookManager::lookIsReadable_data()
{
    QTest::addColumn<QString>("name");
    const QStringList names = LookManager().names().mid(1);
    // A row for each look lets the others still run when one fails, and the failure names the
    // look.
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << name;
}

// Text must stand out from what it is drawn on, and dark looks need light
// text as much as light looks need dark text.
void TestLookManager::lookIsReadable()
{
    QFETCH(QString, name);
    const QPalette palette = LookManager().palette(name);
    // Each text role is paired with the background it is drawn on; Text appears twice because
    // lists may alternate between two row colours.
    const std::pair<QPalette::ColorRole, QPalette::ColorRole> pairs[] = {
        {QPalette::WindowText, QPalette::Window},
        {QPalette::Text, QPalette::Base},
        {QPalette::Text, QPalette::AlternateBase},
        {QPalette::ButtonText, QPalette::Button},
        {QPalette::HighlightedText, QPalette::Highlight},
        {QPalette::ToolTipText, QPalette::ToolTipBase},
    };
    for (const auto &[front, back] : pairs) {
        const qreal ratio = Contrast::ratio(palette.color(front), palette.color(back));
        // The roles are printed as their enum numbers, so look them up in QPalette::ColorRole.
        QVERIFY2(ratio >= Contrast::Readable, qPrintable(QStringLiteral("contrast %1 between roles %2 and %3")
                                              .arg(ratio).arg(front).arg(back)));
    }
    // Disabled text may look faint, so it is held to a lower limit than Readable, but it must not
    // melt into the background.
    QVERIFY(Contrast::ratio(palette.color(QPalette::Disabled, QPalette::Text), palette.color(QPalette::Base)) > 1.5);
}

QTEST_MAIN(TestLookManager)

#include "tst_lookmanager.moc"

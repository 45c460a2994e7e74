/*
 * Checks how InfStepCells cuts a key line into key, value and short value, and which grid cells a
 * read or a write step gets from them. stepGrid prepares a grid the way a builder does, and the
 * tests compare its cells as text. Three limits run through the cases: the value is cut at 100,000
 * characters, the short value at 1000, and the number class is decided on the longer one.
 */
#include "inf/InfStepCells.h"
#include "items/GridLayouts.h"
#include "items/PropertyGrid.h"


#include <QtTest>


namespace {

// The grid as a step builder leaves it: layout, template, then the step's cells.
PropertyGrid stepGrid(InfStepKind kind, const QString &section, const QString &line, QChar separator)
{
    PropertyGrid grid;
    GridLayouts::applyStepLayout(grid);
    GridLayouts::applyInfStepTemplate(grid, false);
    // The result of splitKeyLine is dereferenced unchecked, so each line passed in must hold a
    // "=". write comes after layout and template, because it adds only the cells that depend on
    // the line to those already filled in.
    InfStepCells::write(grid, kind, section, *InfStepCells::splitKeyLine(line), separator);
    return grid;
}

} // namespace

class TestInfStepCells : public QObject
{
    Q_OBJECT
private slots:
    void splitKeyLine_data();
    void splitKeyLine();
    void lineWithoutEquals();
    void fieldName_data();
    void fieldName();
    void exampleSteps_data();
    void exampleSteps();
    void cells_data();
    void cells();
};

// Rows hold a line and its three parts. In the long row the short value is one blank, 998 "a" and
// one blank, 1000 characters in all; trimmed, 998 remain. The whole value keeps its two inner
// blanks, because "b" follows them.
void TestInfStepCells::splitKeyLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shortValue");

    QTest::newRow("plain") << "k=v" << "k" << "v" << "v";
    QTest::newRow("blanks kept in the key") << "k \t= v" << "k \t" << "v" << "v";
    QTest::newRow("second = in the value") << "k=a=b" << "k" << "a=b" << "a=b";
    QTest::newRow("empty value") << "k=" << "k" << "" << "";
    QTest::newRow("empty key") << "=v" << "" << "v" << "v";
    // The 1000-character value is cut before it is trimmed.
    QTest::newRow("short value cut, then trimmed")
        << QStringLiteral("k= ") + QString(998, u'a') + QStringLiteral("  ") + QString(10, u'b') << "k"
        << QString(998, u'a') + QStringLiteral("  ") + QString(10, u'b') << QString(998, u'a');
    // The value has 100,001 characters: "b" is the last one kept and "c" is dropped. The short
    // value is taken from the same start and holds 1000 "a".
    QTest::newRow("value cut at 100000")
        << QStringLiteral("k=") + QString(99999, u'a') + QStringLiteral("bc") << "k" << QString(99999, u'a') + u'b' << QString(1000, u'a');
}

void TestInfStepCells::splitKeyLine()
{
    QFETCH(QString, line);
    const std::optional<InfKeyLine> keyLine = InfStepCells::splitKeyLine(line);
    // Ends the test on an empty optional, before the lines below dereference it.
    QVERIFY(keyLine);
    QTEST(keyLine->key, "key");
    QTEST(keyLine->value, "value");
    QTEST(keyLine->shortValue, "shortValue");
}

void TestInfStepCells::lineWithoutEquals()
{
    QVERIFY(!InfStepCells::splitKeyLine(QStringLiteral("[section 1]")));
}

void TestInfStepCells::fieldName_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");

    // Section and key are joined by "_". Blanks are removed from both, while underscores already
    // in the key stay.
    QTest::newRow("sample") << "section 1" << "item_3" << "section1_item_3";
    // Besides the blank, the full stop and the slash go: "V.out/2" gives "Vout2".
    QTest::newRow("all removed characters") << "Power Supply" << "V.out/2" << "PowerSupply_Vout2";
    QTest::newRow("plus and star") << "a+b" << "c*d " << "ab_cd";
    // The joining "_" is written even if the section is empty, so the name starts with it.
    QTest::newRow("empty section") << "" << "k" << "_k";
    QTest::newRow("a tab is no blank") << "mysqld" << "port\t\t" << "mysqld_port\t\t";
}

void TestInfStepCells::fieldName()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QTEST(InfStepCells::fieldName(section, key), "name");
}

void TestInfStepCells::exampleSteps_data()
{
    QTest::addColumn<InfStepKind>("kind");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("fields");   // (1,1) .. (1,15)
    QTest::addColumn<QStringList>("contents"); // (2,17) .. (2,25)

    // A read step has a field name, and its string value goes into the first slot as ["..."]; the
    // value slot stays empty and the default is -1.
    QTest::newRow("read") << InfStepKind::Read << "item_3= this is a string"
                          << QStringList{"", "section 1:item_3", "2", "1", "DLL", "EXECUTE", "VOXA_INF.dll", "",
                                         "section1_item_3", "", "err_inf", "0", "0", "", ""}
                          << QStringList{"[\"this is a string\"]", "", "13:ReadString", "['&var:file_name']",
                                         "section 1", "item_3", "", "-1", ""};
    // A write step leaves the field name, the first slot and the default empty and carries the
    // value, without quotes, in the seventh slot.
    QTest::newRow("write") << InfStepKind::Write << "item_2= 222.456"
                           << QStringList{"", "section 1:item_2", "2", "1", "DLL", "EXECUTE", "VOXA_INF.dll", "",
                                          "", "", "err_inf", "0", "0", "", ""}
                           << QStringList{"", "", "02:WriteFloat", "['&var:file_name']", "section 1", "item_2",
                                          "222.456", "", ""};
}

void TestInfStepCells::exampleSteps()
{
    QFETCH(InfStepKind, kind);
    QFETCH(QString, line);
    QFETCH(QStringList, fields);
    QFETCH(QStringList, contents);

    const PropertyGrid grid = stepGrid(kind, QStringLiteral("section 1"), line, u'.');
    // Grid rows count from 1 and the list from 0, hence row - 1.
    for (int row = 1; row <= 15; ++row)
        QCOMPARE(grid.cell(1, row), fields.at(row - 1));
    const QStringList descriptions = {"Min", "Max", "P3 Command", "P4 FileName", "P5 Section Name",
                                      "P6 Item", "P7 value", "P8 default_V", "P9 StrProc"};
    // Slot i1 is row 17 and slot i9 is row 25; column 1 holds the description and column 2 the
    // content. The descriptions are the same for both kinds of step.
    for (int slot = 0; slot < 9; ++slot) {
        QCOMPARE(grid.cell(1, 17 + slot), descriptions.at(slot));
        QCOMPARE(grid.cell(2, 17 + slot), contents.at(slot));
    }
}

void TestInfStepCells::cells_data()
{
    QTest::addColumn<InfStepKind>("kind");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QChar>("separator");
    // (1,2) Description, (1,9) FieldName, then slots i1, i3, i5, i6, i7, i8
    QTest::addColumn<QStringList>("expected");

    const auto R = InfStepKind::Read;
    const auto W = InfStepKind::Write;
    const QChar point = u'.';
    // An empty value counts as a string, so a read still writes the quotes with nothing between
    // them.
    QTest::newRow("read, empty value") << R << "s" << "k=" << point
                                       << QStringList{"s:k", "s_k", "[\"\"]", "13:ReadString", "s", "k", "", "-1"};
    QTest::newRow("write, empty value") << W << "s" << "k=" << point
                                        << QStringList{"s:k", "", "", "03:WriteString", "s", "k", "", ""};
    QTest::newRow("read, two =") << R << "s" << "k=a=b" << point
                                 << QStringList{"s:k", "s_k", "[\"a=b\"]", "13:ReadString", "s", "k", "", "-1"};
    // The blank before "=" stays in the description and in slot i6, which hold the key unchanged,
    // but not in the field name.
    QTest::newRow("read, blanks before =")
        << R << "section 1" << "item 3 = x" << point
        << QStringList{"section 1:item 3 ", "section1_item3", "[\"x\"]", "13:ReadString", "section 1", "item 3 ", "",
                       "-1"};
    QTest::newRow("read, removed characters")
        << R << "Power Supply" << "V.out/2=1" << point
        << QStringList{"Power Supply:V.out/2", "PowerSupply_Vout2", "", "11:ReadInteger", "Power Supply", "V.out/2",
                       "", "-1"};
    QTest::newRow("read, empty section") << R << "" << "k=1.5" << point
                                         << QStringList{":k", "_k", "", "12:ReadFloat", "", "k", "", "-1"};
    // Quotes inside the value are copied as they are between the added ones.
    QTest::newRow("read, quotes not escaped")
        << R << "s" << "k=say \"hi\"" << point
        << QStringList{"s:k", "s_k", "[\"say \"hi\"\"]", "13:ReadString", "s", "k", "", "-1"};
    // The separator decides the class: with a comma, "222.456" is no number and becomes a quoted
    // string.
    QTest::newRow("read, decimal comma, full stop value")
        << R << "s" << "item_2= 222.456" << QChar(u',')
        << QStringList{"s:item_2", "s_item_2", "[\"222.456\"]", "13:ReadString", "s", "item_2", "", "-1"};
    // For a number the first slot stays empty; only strings are written there.
    QTest::newRow("read, decimal comma, comma value")
        << R << "s" << "v= 1,5" << QChar(u',')
        << QStringList{"s:v", "s_v", "", "12:ReadFloat", "s", "v", "", "-1"};
    QTest::newRow("write, integer") << W << "s" << "k= 111" << point
                                    << QStringList{"s:k", "", "", "01:WriteInteger", "s", "k", "111", ""};
    // The written value is cut to 1000 characters; the class comes from the whole value.
    const QString longText = QString(999, u'1') + QStringLiteral(" x");
    // The value has 1001 characters. Its first 1000 are the digits and a blank, which is trimmed,
    // so 999 digits are written; the "x" beyond the cut still makes the command WriteString.
    QTest::newRow("write, long value") << W << "s" << QStringLiteral("k=") + longText << point
                                       << QStringList{"s:k", "", "", "03:WriteString", "s", "k", QString(999, u'1'), ""};
    // The class comes from the first 100000 characters only.
    const QString farText = u'5' + QString(99999, u' ') + u'x';
    // farText is "5", 99,999 blanks and "x", 100,001 characters. The "x" falls to the cut, so what
    // is classed is "5" and blanks, an integer.
    QTest::newRow("read, class on 100000 characters")
        << R << "s" << QStringLiteral("k=") + farText << point
        << QStringList{"s:k", "s_k", "", "11:ReadInteger", "s", "k", "", "-1"};
    // The same text when written: the first 1000 characters trimmed give "5".
    QTest::newRow("write, class on 100000 characters")
        << W << "s" << QStringLiteral("k=") + farText << point
        << QStringList{"s:k", "", "", "01:WriteInteger", "s", "k", "5", ""};
}

void TestInfStepCells::cells()
{
    QFETCH(InfStepKind, kind);
    QFETCH(QString, section);
    QFETCH(QString, line);
    QFETCH(QChar, separator);
    QFETCH(QStringList, expected);

    const PropertyGrid grid = stepGrid(kind, section, line, separator);
    // The order must match the comment above the expected column, since the lists are compared by
    // position.
    const QStringList actual = {grid.field(FieldRow::Description),  grid.field(FieldRow::FieldName),  grid.slotContent(1), grid.slotContent(3),
                                grid.slotContent(5), grid.slotContent(6), grid.slotContent(7), grid.slotContent(8)};
    QCOMPARE(actual, expected);
}

QTEST_MAIN(TestInfStepCells)
#include "tst_infstepcells.moc"

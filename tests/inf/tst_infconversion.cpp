/*
 * Converts INI text into a document and compares the resulting tree, row by row, with what is
 * expected. A row reads caption, kind, parent's caption and, for steps, the chosen action. The
 * tests go from the sample text through a partial selection to headers and comments that are
 * written in unusual ways. They pin down the results as they are, including odd captions and the
 * error noted when a group cannot be moved outwards.
 */
#include "app/SampleInfText.h"

#include "ConvertedDocument.h"
#include "TestFiles.h"

#include <QtTest>

namespace {

const QString SampleText = sampleInfText();

QString fixture(const QString &name)
{
    // INF_TEST_DATA is a string literal from the build, joined with the slash at compile time. The
    // bytes are read as UTF-8.
    return QString::fromUtf8(TestFiles::read(QStringLiteral(INF_TEST_DATA "/") + name));
}

} // namespace

class TestInfConversion : public QObject
{
    Q_OBJECT
private slots:
    void sampleText_data();
    void sampleText();
    void twoSelectedLinesOfSection2();
    void secondHeaderAtTopLevelCannotOutdent();
    void textWithoutHeader();
    void paddedFirstHeader();
    void commentsAfterHeadersAndKeys();
    void indentedHeadersAndCommentsBeforeTheFirst();
};

void TestInfConversion::sampleText_data()
{
    QTest::addColumn<InfStepKind>("kind");
    QTest::addColumn<QStringList>("rows");

    // The value decides the type of a step: whole number, number with a fraction, or text. Read
    // and write give the same tree and differ only in the last field.
    QTest::newRow("read") << InfStepKind::Read
                          << QStringList{
                                 "section 1 | group |  | ",
                                 "section 1:item_1 | step | section 1 | 11:ReadInteger",
                                 "section 1:item_2 | step | section 1 | 12:ReadFloat",
                                 "section 1:item_3 | step | section 1 | 13:ReadString",
                                 "section 1:group_cnt | step | section 1 | 11:ReadInteger",
                                 "section 2 | group |  | ",
                                 "section 2:item_21 | step | section 2 | 12:ReadFloat",
                                 "section 2:item_22 | step | section 2 | 11:ReadInteger",
                                 "section 2:item_23 | step | section 2 | 12:ReadFloat",
                                 "section 2:group_cnt | step | section 2 | 11:ReadInteger",
                             };
    QTest::newRow("write") << InfStepKind::Write
                           << QStringList{
                                  "section 1 | group |  | ",
                                  "section 1:item_1 | step | section 1 | 01:WriteInteger",
                                  "section 1:item_2 | step | section 1 | 02:WriteFloat",
                                  "section 1:item_3 | step | section 1 | 03:WriteString",
                                  "section 1:group_cnt | step | section 1 | 01:WriteInteger",
                                  "section 2 | group |  | ",
                                  "section 2:item_21 | step | section 2 | 02:WriteFloat",
                                  "section 2:item_22 | step | section 2 | 01:WriteInteger",
                                  "section 2:item_23 | step | section 2 | 02:WriteFloat",
                                  "section 2:group_cnt | step | section 2 | 01:WriteInteger",
                              };
}

void TestInfConversion::sampleText()
{
    QFETCH(InfStepKind, kind);
    ConvertedDocument tree;
    // Start and length of zero select nothing, and the whole text is converted: the expected rows
    // cover both sections.
    tree.convert(SampleText, 0, 0, kind);
    QTEST(tree.rows(), "rows");
    // Both sections have steps, so the second group can move out from among the steps of the
    // first.
    QVERIFY(tree.errors.isEmpty());
    // The last node added stays selected, and the grid is stored.
    ScriptTree &nodes = tree.document.tree();
    QCOMPARE(nodes.selected(), nodes.nodeAt(nodes.count() - 1));
    QVERIFY(!tree.document.grid().isDirty());
}

void TestInfConversion::twoSelectedLinesOfSection2()
{
    const qsizetype start = SampleText.indexOf(QLatin1String("item_22"));
    // The 7 is the length of "333.567", so the selection ends right behind that value.
    const qsizetype end = SampleText.indexOf(QLatin1String("333.567")) + 7;
    ConvertedDocument tree;
    tree.convert(SampleText, start, end - start);
    // The section's header lies before the selection, yet the steps still get their group and the
    // section name in their captions. The keys of the section outside the selection are left out.
    QCOMPARE(tree.rows(), (QStringList{
                              "section 2 | group |  | ",
                              "section 2:item_22 | step | section 2 | 11:ReadInteger",
                              "section 2:item_23 | step | section 2 | 12:ReadFloat",
                          }));
}

void TestInfConversion::secondHeaderAtTopLevelCannotOutdent()
{
    ConvertedDocument tree;
    // Group a gets no step, so b is already at the top level when it should move out. The error is
    // noted and the tree is still right.
    tree.convert(QStringLiteral("[a]\n[b]\nx=1"));
    QCOMPARE(tree.rows(), (QStringList{"a | group |  | ", "b | group |  | ", "b:x | step | b | 11:ReadInteger"}));
    QCOMPARE(tree.errors, QStringList{"this item is already fully outdented"});
}

void TestInfConversion::textWithoutHeader()
{
    ConvertedDocument tree;
    tree.convert(QStringLiteral("a=1\nb=x"));
    // Without a header the group gets a made-up name, while the section name stays empty. That is
    // why the step captions begin with the colon.
    QCOMPARE(tree.rows(), (QStringList{"G_120000.000 | group |  | ", ":a | step | G_120000.000 | 11:ReadInteger",
                                       ":b | step | G_120000.000 | 13:ReadString"}));
    // The field name joins section and key with an underscore, which stays although the section is
    // empty.
    QCOMPARE(tree.item(1).field(FieldRow::FieldName), "_a");
    QCOMPARE(tree.item(1).slotContent(5), "");
}

void TestInfConversion::paddedFirstHeader()
{
    // The first group keeps the blanks; the walk compares trimmed, so the
    // section's steps go into a second group and the first stays empty.
    ConvertedDocument tree;
    tree.convert(QStringLiteral("[ a ]\nk=1"));
    // The name is " a " with both blanks, so two blanks stand before the bar: one from the name,
    // one from the separator.
    QCOMPARE(tree.rows(), (QStringList{" a  | group |  | ", " a  | group |  | ", " a :k | step |  a  | 11:ReadInteger"}));
    // The second group follows an empty one at the top level and cannot move out, hence the one
    // error.
    QCOMPARE(tree.errors.size(), 1);
}

void TestInfConversion::commentsAfterHeadersAndKeys()
{
    // A comment after a header becomes part of the section name, with the
    // header's last character cut; a comment line holding "=" is a key line.
    ConvertedDocument tree;
    tree.convert(fixture(QStringLiteral("inih-normal.ini")));
    const QString commented = QStringLiteral("section1]  ; section commen");
    QCOMPARE(tree.rows(), (QStringList{
                              "section1 | group |  | ",
                              commented + " | group |  | ",
                              commented + ":one | step | " + commented + " | 13:ReadString",
                              commented + ":two  | step | " + commented + " | 11:ReadInteger",
                              commented + ":; x | step | " + commented + " | 13:ReadString",
                              " section 2  | group |  | ",
                              " section 2 :happy   | step |  section 2  | 11:ReadInteger",
                              " section 2 :sad  | step |  section 2  | 13:ReadString",
                              "empty | group |  | ",
                          }));
    // The error comes from the group after the empty "section1". The two later groups follow
    // groups with steps and move out normally.
    QCOMPARE(tree.errors.size(), 1);
    // Item 2 is the key "one". The line is split at its first "=", so the comment and the second
    // "=" remain part of the value.
    QCOMPARE(tree.item(2).slotContent(1), "[\"This is a test  ; name=value comment\"]");
}

void TestInfConversion::indentedHeadersAndCommentsBeforeTheFirst()
{
    ConvertedDocument tree;
    tree.convert(fixture(QStringLiteral("cpython-cfgparser.3")));
    QStringList groups;
    // The kind stands between two separators, which tells group rows from step rows; the part
    // before the first separator is the caption.
    for (const QString &row : tree.rows())
        if (row.contains(QLatin1String(" | group | ")))
            groups << row.section(QLatin1String(" | "), 0, 0);
    // A commented "=" comes before the first "[", so the first header names
    // the first group, and that comment becomes its first step.
    QCOMPARE(groups, (QStringList{"DEFAULT", "strange", "corruption", "yeah, sections can be indented as well",
                                  "another one!", "no values here", "tricky interpolation", "more interpolation"}));
    // The caption keeps the blank in front of the delimiter, as the key is not trimmed.
    QCOMPARE(tree.rows().at(1), "DEFAULT:# delimiters  | step | DEFAULT | 13:ReadString");
    // What is not a group is a step: with the 8 groups above this makes 29 nodes.
    QCOMPARE(tree.document.tree().count() - tree.groupCount(), 21);
    // "no values here" has no key line, so the next group cannot move out.
    QCOMPARE(tree.errors.size(), 1);
    const QStringList unicode = tree.rows().filter(QStringLiteral("lets use some Unicode"));
    // Exactly one row may match, so the line with letters outside ASCII became one step and was
    // neither split nor lost.
    QCOMPARE(unicode.size(), 1);
    QVERIFY(unicode.first().endsWith(QLatin1String(" | 13:ReadString")));
}

QTEST_MAIN(TestInfConversion)
#include "tst_infconversion.moc"

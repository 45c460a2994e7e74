/*
 * Feeds literal texts to FindFirstSectionName, ScanInfSelection and LinesBeyondScan and checks how
 * they treat line breaks, headers, selections and length limits. A scan writes to an InfCallLog
 * instead of a document and the step builder is a lambda, so results come out as lists of strings.
 * Two helpers reduce them: scanEvents keeps groups and built lines in order, while builtLineShapes
 * keeps a length and a last character, which stays readable for texts of millions of characters. A
 * _data slot fills the table that the slot of the same name runs on, so column names and types
 * must agree between the two.
 */
#include "app/SampleInfText.h"
#include "inf/InfScanner.h"

#include "InfCallLog.h"

#include <QtTest>

namespace {

// The scanner sees the pane's text with CR LF line ends.
const QString SampleText = sampleInfText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));

// Scans with a builder that only logs; returns the groups added and the lines built, in order.
QStringList scanEvents(const QString &text, qsizetype start = 0, qsizetype length = 0)
{
    InfCallLog tree;
    // The lambda appends to the same log as the tree calls, so the order between a group and the
    // lines built into it is kept.
    ScanInfSelection(text, start, length, tree, [&tree](const QString &section, const QString &line, InfScanState &) {
        tree.log << QStringLiteral("build ") + section + u'|' + line;
    });
    QStringList events;
    // A group without a name is logged as the bare prefix with its blank, so it passes this filter
    // too.
    for (const QString &entry : std::as_const(tree.log))
        if (entry.startsWith(QLatin1String("addGroup ")) || entry.startsWith(QLatin1String("build ")))
            events << entry;
    return events;
}

// The lines the builder receives, as length and last character.
QStringList builtLineShapes(const QString &text)
{
    InfCallLog tree;
    QStringList shapes;
    // line.back() needs a line that is not empty, which holds because the scanner drops blank
    // lines before it calls the builder.
    ScanInfSelection(text, 0, 0, tree, [&shapes](const QString &, const QString &line, InfScanState &) {
        shapes << QString::number(line.size()) + u' ' + line.back();
    });
    return shapes;
}

} // namespace

class TestInfScanner : public QObject
{
    Q_OBJECT
private slots:
    void firstSectionName_data();
    void firstSectionName();
    void headerWindowCountsFromTheBracket();
    void operationsInOrder();
    void emptyTextDoesNothing();
    void nothingSelectedMeansAll();
    void lines_data();
    void lines();
    void remainingTextIsCutAfterEachLineBreak();
    void firstLineIsNotCut();
    void lastLineIsCut();
    void linesBeyondScan_data();
    void linesBeyondScan();
};

void TestInfScanner::firstSectionName_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("name");

    const int sample = int(SampleText.size());
    const int item22 = int(SampleText.indexOf(QLatin1String("item_22")));
    // 7 is the length of "333.567", so the position is one past its last character.
    const int item23End = int(SampleText.indexOf(QLatin1String("333.567"))) + 7;
    const int section2 = int(SampleText.indexOf(QLatin1String("[section 2]")));
    QTest::newRow("sample") << SampleText << 0 << sample << "section 1";
    QTest::newRow("two lines of section 2") << SampleText << item22 << item23End - item22 << "section 2";
    // The selection starts at the "c" of "[section 2]", behind the bracket, so the name can only
    // come from looking back before the selection.
    QTest::newRow("starts inside a header") << SampleText << section2 + 3 << 20 << "section 2";
    QTest::newRow("starts at a header") << SampleText << section2 << 30 << "section 2";
    QTest::newRow("untrimmed") << "[ a ]\r\nk=v" << 0 << 10 << " a ";
    QTest::newRow("no ] in the selection") << "[abc\r\nk=1" << 0 << 9 << "";
    // The stray "]" at position 0 is enough to give no name, although a complete "[a]" follows it.
    QTest::newRow("] before [") << "]x[a]\r\nk=v" << 0 << 10 << "";
    QTest::newRow("empty brackets") << "[]\r\nk=v" << 0 << 7 << "";
    // The key comes first, so the search looks back, finds nothing before position 0 and falls
    // back to the header inside the selection.
    QTest::newRow("= before the first [") << "k=v\r\n[s1]\r\nx=1" << 0 << 14 << "s1";
    QTest::newRow("no = at all") << "[s1]\r\nx" << 0 << 7 << "s1";
    // Position 5 is the "k" and 5 + 13 = 18 is the end of the text. "=" at 6 comes before "[" at
    // 10, so the lookup goes back to "[a]" and does not use "[b]".
    QTest::newRow("backward search wins over the selection's own header")
        << "[a]\r\nk=1\r\n[b]\r\nm=2" << 5 << 13 << "a";
    QTest::newRow("backward name runs to the next ] of the text") << "[ab\r\ncd]\r\nk=v" << 10 << 3 << "ab\r\ncd";
    QTest::newRow("no [ anywhere") << "k=v\r\nm=w" << 0 << 8 << "";
    QTest::newRow("backward [ without ]") << "[ab\r\nk=v" << 5 << 3 << "";
    // Twice the 1,000,000 characters that limit a backward search, to show that a header within
    // the selection has no such limit. The 7 added to the length below is "[", "]", CR LF and
    // "k=v".
    const QString longName(2000000, u'n');
    QTest::newRow("no window inside the selection")
        << u'[' + longName + QStringLiteral("]\r\nk=v") << 0 << int(longName.size()) + 7 << longName;
}

void TestInfScanner::firstSectionName()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QTEST(FindFirstSectionName(text, start, length), "name");
}

void TestInfScanner::headerWindowCountsFromTheBracket()
{
    // Selecting only the key line sends the search back to the header, whose
    // "]" must be among 1,000,000 characters counted from its "[".
    const QString inside(999998, u'n');
    // "[" + 999,998 + "]" makes exactly 1,000,000 characters, so the bracket is the last one
    // within reach. One more "n" below puts it at 1,000,001 and the name is lost. size() - 3 is
    // the start of "k=v".
    const QString fits = u'[' + inside + QStringLiteral("]\r\nk=v");
    QCOMPARE(FindFirstSectionName(fits, fits.size() - 3, 3), inside);
    const QString tooLong = u'[' + inside + QStringLiteral("n]\r\nk=v");
    QCOMPARE(FindFirstSectionName(tooLong, tooLong.size() - 3, 3), QString());
}

void TestInfScanner::operationsInOrder()
{
    InfCallLog tree;
    ScanInfSelection(QStringLiteral("[a]\r\nk=1\r\n\r\n[b]\r\nm=2"), 0, 0, tree,
                     [&tree](const QString &section, const QString &line, InfScanState &state) {
                         // Logged before the flag is cleared, so the last digit is the value the
                         // scanner handed in.
                         tree.log << QStringLiteral("build %1|%2 %3").arg(section, line).arg(state.NextStepAsChild);
                         if (line.contains(u'='))
                             state.NextStepAsChild = false;
                     });
    // A header line is first built into the section before it, still with flag 0, and only then
    // opens its own group, which sets the flag back to 1. "[a]" opens none, since the lookup
    // already made that group. Only the second group is outdented, and the blank line leaves no
    // entry.
    const QStringList expected = {
        "commitPendingEdits", "addGroup a", "write a",
        "build a|[a] 1", "icon",
        "build a|k=1 1", "icon",
        "build a|[b] 0", "icon",
        "addGroup b", "outdent", "write b", "icon",
        "build b|m=2 1", "icon",
    };
    QCOMPARE(tree.log, expected);
}

void TestInfScanner::emptyTextDoesNothing()
{
    InfCallLog tree;
    ScanInfSelection(QString(), 0, 0, tree, [](const QString &, const QString &, InfScanState &) {});
    // Not even commitPendingEdits is logged, so an empty text leaves pending edits alone.
    QVERIFY(tree.log.isEmpty());
}

void TestInfScanner::nothingSelectedMeansAll()
{
    // With length 0 the start of 40 is ignored and the whole text is scanned.
    QCOMPARE(scanEvents(SampleText, 40, 0), scanEvents(SampleText, 0, SampleText.size()));
    QCOMPARE(scanEvents(SampleText).first(), "addGroup section 1");
}

void TestInfScanner::lines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QStringList>("events");

    const QString unnamed = QStringLiteral("addGroup ");
    QTest::newRow("only CR LF ends a line")
        << "a=1\rb=2\nc=3" << 0 << 0 << QStringList{unnamed, "build |a=1\rb=2\nc=3"};
    QTest::newRow("trimming up to U+0020 only")
        << "[s]\r\n\t k=v \x01\r\n\u00a0k2=v" << 0 << 0
        << QStringList{"addGroup s", "build s|[s]", "build s|k=v", "build s|\u00a0k2=v"};
    // "[b]" reaches the builder as a line of section a, but adds no group because no line break
    // follows it.
    QTest::newRow("last line is never a header")
        << "[a]\r\nk=1\r\n[b]" << 0 << 0 << QStringList{"addGroup a", "build a|[a]", "build a|k=1", "build a|[b]"};
    QTest::newRow("header holding =")
        << "[a]\r\n[x=y]\r\nm=2" << 0 << 0
        << QStringList{"addGroup a", "build a|[a]", "build a|[x=y]", "addGroup x=y", "build x=y|m=2"};
    // A header adds a group only when its name differs from the current section.
    QTest::newRow("same header twice")
        << "[a]\r\n[a]\r\nk=1" << 0 << 0 << QStringList{"addGroup a", "build a|[a]", "build a|[a]", "build a|k=1"};
    QTest::newRow("letter case counts")
        << "[a]\r\n[A]\r\nk=1" << 0 << 0
        << QStringList{"addGroup a", "build a|[a]", "build a|[A]", "addGroup A", "build A|k=1"};
    QTest::newRow("padded header makes a second group")
        << "[ a ]\r\nk=1" << 0 << 0 << QStringList{"addGroup  a ", "build  a |[ a ]", "addGroup  a ", "build  a |k=1"};
    // The lookup finds no "]" and gives an unnamed group; the header line itself then loses its
    // first and last characters, so "[abc" becomes "ab".
    QTest::newRow("header's last character dropped whatever it is")
        << "[abc\r\nk=1" << 0 << 0 << QStringList{unnamed, "build |[abc", "addGroup ab", "build ab|k=1"};
    QTest::newRow("lone [") << "[\r\nk=1" << 0 << 0 << QStringList{unnamed, "build |[", "build |k=1"};
    // Unlike an empty text, blank lines still add the unnamed group, though nothing is built into
    // it.
    QTest::newRow("blank lines only") << "  \r\n\t\r\n" << 0 << 0 << QStringList{unnamed};
    // The section name is looked up before any line is built, so "k=1" already lands in s, and
    // "[s]" then adds no second group.
    QTest::newRow("key lines before the first header")
        << "k=1\r\n[s]\r\nm=2" << 0 << 0 << QStringList{"addGroup s", "build s|k=1", "build s|[s]", "build s|m=2"};
    // 11 characters are "[s]", CR LF and "key=12"; the rest of the key line is not read.
    QTest::newRow("selection ends inside a key line")
        << "[s]\r\nkey=12345\r\n" << 0 << 11 << QStringList{"addGroup s", "build s|[s]", "build s|key=12"};
    const int section2 = int(SampleText.indexOf(QLatin1String("[section 2]")));
    // The header is the last line here, so its group comes from the name lookup, not from the
    // line. 11 is the length of "[section 2]".
    QTest::newRow("selection is one header line")
        << SampleText << section2 << 11 << QStringList{"addGroup section 2", "build section 2|[section 2]"};
}

void TestInfScanner::lines()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QTEST(scanEvents(text, start, length), "events");
}

void TestInfScanner::remainingTextIsCutAfterEachLineBreak()
{
    // Ten million characters stay in play after a line break: a break just
    // beyond them is never seen, one just inside is.
    const QString lost = QStringLiteral("a=1\r\nk=") + QString(10000000 - 2, u'v') + QStringLiteral("\r\nz=1");
    // After "a=1" and its break, "k=" and 9,999,998 "v" fill the ten million exactly. The next
    // break is outside, so this counts as the last line and is cut to 100,000 characters, and
    // "z=1" is gone.
    QCOMPARE(builtLineShapes(lost), (QStringList{"3 1", "100000 v"}));
    // 2 + 9,999,993 characters, CR LF and "z=1" make exactly 10,000,000, so all of it is kept.
    const QString kept = QStringLiteral("a=1\r\nk=") + QString(10000000 - 7, u'v') + QStringLiteral("\r\nz=1");
    QCOMPARE(builtLineShapes(kept), (QStringList{"3 1", "9999995 v", "3 1"}));
}

void TestInfScanner::firstLineIsNotCut()
{
    // The cut applies only once a line break has been passed, so all 10,000,012 characters of the
    // first line arrive, and so does "z=1".
    const QString text = QStringLiteral("k=") + QString(10000010, u'v') + QStringLiteral("\r\nz=1");
    QCOMPARE(builtLineShapes(text), (QStringList{"10000012 v", "3 1"}));
}

void TestInfScanner::lastLineIsCut()
{
    const QString text = QStringLiteral("a=1\r\nk=") + QString(199998, u'v');
    QCOMPARE(builtLineShapes(text), (QStringList{"3 1", "100000 v"}));
    // Cut first, trimmed after.
    const QString padded = QStringLiteral("a=1\r\nk=") + QString(99997, u'v') + QStringLiteral("  x");
    // "k=", 99,997 "v" and one blank are the 100,000 characters kept; trimming that blank leaves
    // 99,999. Trimming first would have kept both blanks inside the line, as "x" ends it.
    QCOMPARE(builtLineShapes(padded), (QStringList{"3 1", "99999 v"}));
}

QTEST_MAIN(TestInfScanner)
#include "tst_infscanner.moc"

void TestInfScanner::linesBeyondScan_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("lines");

    // Exactly 10,000,000 characters, so behind "a=1" and its break this line uses up all that is
    // kept.
    const QString longLine = QStringLiteral("k=") + QString(10000000 - 2, u'v');
    QTest::newRow("sample") << SampleText << 0 << 0 << 0;
    // The long line counts once, because as the last line kept it is cut to 100,000 characters,
    // and "z=1" counts once, because it is dropped whole.
    QTest::newRow("a line cut by the kept part, and one beyond it")
        << QStringLiteral("a=1\r\n") + longLine + QStringLiteral("\r\nz=1") << 0 << 0 << 2;
    QTest::newRow("a final line break is no line") << QStringLiteral("a=1\r\n") + longLine + QStringLiteral("\r\nz=1\r\n")
                                                   << 0 << 0 << 2;
    QTest::newRow("a last line cut") << QStringLiteral("a=1\r\nk=") + QString(100000, u'v') << 0 << 0 << 1;
    // "k=" and 99,998 "v" fill the 100,000 characters; the ten blanks beyond would be trimmed
    // anyway, so no line counts as lost.
    QTest::newRow("only blanks cut off") << QStringLiteral("a=1\r\nk=") + QString(99998, u'v') + QString(10, u' ')
                                         << 0 << 0 << 0;
    QTest::newRow("a first line is never cut") << QString(200000, u'v') + QStringLiteral("\r\nk=1") << 0 << 0 << 0;
    const QString cut = QStringLiteral("a=1\r\nk=") + QString(100000, u'v');
    // The selection leaves 100,000 - 5 = 99,995 characters for the last line, below the limit.
    // What lies outside the selection does not count.
    QTest::newRow("the cut part not selected") << cut << 0 << 100000 << 0;
}

void TestInfScanner::linesBeyondScan()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QTEST(int(LinesBeyondScan(text, start, length)), "lines");
}

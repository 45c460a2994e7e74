// The light reading of item XML against the DOM's: the same nodes, texts, XML
// texts, SubItem marks and errors for any text, read straight only in the write's own form.
#include "ItemReaderAgreement.h"
#include "base/AppError.h"
#include "items/GridCodec.h"
#include "items/GridLayouts.h"
#include "items/ItemNesting.h"
#include "items/ItemReader.h"
#include "items/PropertyGrid.h"
#include "base/Progress.h"

#include <QDir>
#include <QtTest>

namespace {

// Elements one inside another, as many as asked, the innermost empty.
QString nested(int depth)
{
    // The depth counts the innermost element: nested(1) is one empty element, nested(3) has two
    // open elements around it.
    return QString("<a>").repeated(depth - 1) + "<a/>" + QString("</a>").repeated(depth - 1);
}

// Read straight, the tree's text is the text read itself; read through the
// DOM, it is what the DOM saves.
bool isReadStraight(const QString &xml)
{
    // Compares addresses, not characters. A QString copy shares its buffer, so the pointers match
    // only if the tree kept the very text it was given; an equal text built anew counts as not
    // straight. A malformed text makes parse throw, which the callers have to expect.
    return ItemReader::parse(xml).documentText().constData() == xml.constData();
}

// Items under one root, long enough to be read in pieces, with the given
// XML at the start of a piece, shifted by the given number of characters;
// after it, what ends the root.
QString longScript(const QString &xml, qsizetype shift, const QString &end)
{
    // The escape in the description makes the filler go through the reading of entities as well as
    // of tags.
    const QString item = "<Item><Text>t</Text><Description>read &amp; t</Description></Item>";
    QString text = "<Item><SubItem>";
    // With shift -1 the XML begins on the last character before the fourth piece, with 0 on that
    // piece's first character, with 1 on its second.
    const qsizetype at = 3 * ItemReader::PieceLength + shift;
    // Stopping 40 characters short leaves room for the padding item. Its tags take 26 characters
    // and a filler item is 66 long, so between 14 and 79 x remain. The text is therefore never
    // empty, which would itself keep the script from being read straight.
    while (text.size() + item.size() <= at - 40)
        text += item;
    const QString padStart = "<Item><Text>";
    const QString padEnd = "</Text></Item>";
    // The number of x makes the text exactly "at" characters long before the XML is added,
    // whatever the length of the filler.
    text += padStart + QString(at - text.size() - padStart.size() - padEnd.size(), 'x') + padEnd + xml;
    // Going a whole piece past the threshold keeps the script long enough to be read in pieces
    // even where the given XML is empty.
    while (text.size() < ItemReader::ReadInPiecesFrom + ItemReader::PieceLength)
        text += item;
    return text + end;
}

// The reading in pieces reports once for every few megabytes; the straight
// reading and the DOM's report far more often.
class CountedReports : public Progress
{
public:
    // The amounts are ignored, since the number of calls alone tells the ways of reading apart.
    void advance(qint64, qint64) override { ++reports; }
    int reports = 0;
};

} // namespace

// Each test asks two things of a text: whether itemTreeDisagreement finds no difference from the
// DOM, and whether the text was read straight. The second matters because a reading that handed
// everything to the DOM would agree every time and still have lost its purpose.
class TestItemReader : public QObject
{
    Q_OBJECT
private slots:
    void agreesWithTheDom_data();
    void agreesWithTheDom();
    void writtenItemsAreReadStraight_data();
    void writtenItemsAreReadStraight();
    void fuzzSeedsAgree();
    void longTextsReadInPiecesAgree_data();
    void longTextsReadInPiecesAgree();
};

void TestItemReader::agreesWithTheDom_data()
{
    QTest::addColumn<QString>("xml");
    // False stands for two outcomes: the text is well formed but goes through the DOM, or it is
    // malformed and parse throws.
    QTest::addColumn<bool>("straight");
    QTest::newRow("empty root") << "<Item/>" << true;
    QTest::newRow("escapes as written") << "<Item><Text>a &amp; b &lt;c> ]]&gt; x&#xd;y\n\t\"'</Text></Item>" << true;
    QTest::newRow("mixed content") << "<Item>a<b/>c<d>e</d></Item>" << false;
    QTest::newRow("nested items") << "<Item><SubItem><Item><Text>t</Text></Item><Item/></SubItem></Item>" << true;
    QTest::newRow("SubItem after other children")
        << "<Item><Text>t</Text><SubItem/><Skip>1</Skip><SubItem><Item/></SubItem></Item>" << true;
    QTest::newRow("SubItem with an attribute") << "<Item><Text>t</Text><SubItem a=\"1\"><Item/></SubItem></Item>"
                                               << false;
    QTest::newRow("names like SubItem") << "<Item><SubItems/><Subitem/><Text>SubItem</Text></Item>" << true;
    QTest::newRow("SubItem with a prefix") << "<Item><Text>t</Text><a:SubItem/></Item>" << false;
    QTest::newRow("instruction named SubItem") << "<Item><Text>t</Text><?SubItem x?></Item>" << false;
    QTest::newRow("surrogate pair") << QString("<Item><Text>%1</Text></Item>").arg(QString::fromUcs4(U"\U0001F600"))
                                    << true;
    QTest::newRow("start and end tag of an empty element") << "<Item><Text></Text></Item>" << false;
    QTest::newRow("white space between elements") << "<Item>\n  <Text>t</Text>\n</Item>" << false;
    // A text made up of white space alone is not read straight, and the next rows show that this
    // takes in Unicode spaces and an escaped carriage return. Beside other characters, as in the
    // row of escapes above, the same carriage return does no harm.
    QTest::newRow("blank text") << "<Item><Text> \t</Text></Item>" << false;
    QTest::newRow("ideographic space") << QString("<Item><Text>%1</Text></Item>").arg(QChar(0x3000)) << false;
    QTest::newRow("no-break space and carriage return")
        << QString("<Item><Text>%1&#xd;</Text></Item>").arg(QChar(0xA0)) << false;
    // This row and the next stand on both sides of the limit: 4096 characters pass, 4097 do not.
    QTest::newRow("longest name") << "<" + QString(4096, 'b') + "/>" << true;
    QTest::newRow("name too long") << "<" + QString(4097, 'b') + "/>" << false;
    // The element has a child here, so the long name stands in a start tag and an end tag, unlike
    // in the two empty elements above.
    const QString longestName(ItemReader::LongestEntryName + 1, 'b');
    QTest::newRow("name longer than an entry holds") << "<" + longestName + "><c>t</c></" + longestName + ">" << false;
    QTest::newRow("carriage return alone") << "<Item><Text>&#xd;</Text></Item>" << false;
    // XML parsers turn a raw carriage return and line feed into one line feed, so the text read
    // would differ from the text given.
    QTest::newRow("raw carriage return") << "<Item><Text>a\r\nb</Text></Item>" << false;
    QTest::newRow("raw carriage return after an escape") << "<Item><Text>a&amp;\r\nb</Text></Item>" << false;
    // The written form escapes this sign just after two closing brackets, and leaves it bare
    // elsewhere.
    QTest::newRow("gt not after ]]") << "<Item><Text>a&gt;b</Text></Item>" << false;
    QTest::newRow("decimal reference") << "<Item><Text>a&#13;b&#38;</Text></Item>" << false;
    QTest::newRow("quote entity") << "<Item><Text>&quot;</Text></Item>" << false;
    QTest::newRow("CDATA") << "<Item><Text><![CDATA[a<b]]></Text></Item>" << false;
    QTest::newRow("comment") << "<Item><!-- c --><Text>t</Text></Item>" << false;
    QTest::newRow("processing instruction") << "<Item><?pi data?><Text>t</Text></Item>" << false;
    QTest::newRow("attribute") << "<Item kind=\"1\"><Text>t</Text></Item>" << false;
    QTest::newRow("declaration") << "<?xml version=\"1.0\"?><Item><Text>t</Text></Item>" << false;
    QTest::newRow("byte-order mark") << QString(QChar(0xFEFF)) + "<Item><Text>t</Text></Item>" << false;
    QTest::newRow("line break after the root") << "<Item><Text>t</Text></Item>\n" << false;
    QTest::newRow("name with a colon") << "<a:Item><Text>t</Text></a:Item>" << false;
    // QString::arg replaces both places of %1, so the start and end tags match and the name alone
    // decides the row.
    QTest::newRow("non-ASCII name") << QString("<Item><T%1xt>t</T%1xt></Item>").arg(QChar(0xE9)) << false;
    // Malformed: both readings give the DOM's error.
    QTest::newRow("end tag misspelt") << "<Item>\n<Text>t</Txet></Item>" << false;
    QTest::newRow("unclosed root") << "<Item><Text>t</Text>" << false;
    QTest::newRow("]]> in text") << "<Item><Text>a]]>b</Text></Item>" << false;
    QTest::newRow("]]> after an escape") << "<Item><Text>&lt;]]>b</Text></Item>" << false;
    QTest::newRow("raw ampersand") << "<Item><Text>a & b</Text></Item>" << false;
    QTest::newRow("control character") << QString("<Item><Text>a%1</Text></Item>").arg(QChar(1)) << false;
    QTest::newRow("lone surrogate") << QString("<Item><Text>a%1</Text></Item>").arg(QChar(0xD800)) << false;
    QTest::newRow("deepest nesting") << nested(ItemNesting::DeepestElement) << true;
    QTest::newRow("nested too deep") << nested(ItemNesting::DeepestElement + 1) << false;
    // Two faults in one text: the depth is exceeded before the stray character at the end, and
    // both readings have to settle on the same error.
    QTest::newRow("nested too deep, then malformed") << nested(ItemNesting::DeepestElement + 1) + "<" << false;
    QTest::newRow("two roots") << "<Item/><Item/>" << false;
    QTest::newRow("text alone") << "text" << false;
    QTest::newRow("empty") << "" << false;
}

void TestItemReader::agreesWithTheDom()
{
    QFETCH(QString, xml);
    QFETCH(bool, straight);
    // An empty result means agreement; otherwise the failure message shows the text that was
    // returned.
    QCOMPARE(itemTreeDisagreement(xml), QString());
    // Stays false when parse throws, which is what the malformed rows expect.
    bool readStraight = false;
    try {
        readStraight = isReadStraight(xml);
    } catch (const AppError &) {
    }
    QCOMPARE(readStraight, straight);
}

void TestItemReader::writtenItemsAreReadStraight_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<bool>("straight");
    QTest::newRow("plain") << "read key" << true;
    QTest::newRow("markup and entities") << "<a href=\"x\">&amp;&lt;]]></a>" << true;
    // A raw carriage return is not read straight, so this row passes only if the write does not
    // leave one in the XML.
    QTest::newRow("line breaks") << "one\r\ntwo\rthree\n" << true;
    // XML allows none of these three: NUL, U+FFFE and a lone low surrogate. The row passes only if
    // the write keeps them out of its output.
    QTest::newRow("characters XML cannot carry") << QString("a%1b%2c%3").arg(QChar(0), QChar(0xFFFE), QChar(0xDC00))
                                                 << true;
    QTest::newRow("spaces around") << "  x  " << true;
    // The parse drops a blank text, so it reads back as an empty element.
    QTest::newRow("blank") << "   " << false;
    QTest::newRow("no-break space") << QString(QChar(0xA0)) << false;
}

void TestItemReader::writtenItemsAreReadStraight()
{
    QFETCH(QString, cell);
    QFETCH(bool, straight);
    PropertyGrid grid;
    GridLayouts::applyStepLayout(grid);
    grid.setField(FieldRow::ItemType, itemTypeCode(ItemKind::Step));
    grid.setField(FieldRow::Description, cell);
    // The same text goes into a field and into a slot's content, so both places where the write
    // puts cell text are covered.
    grid.setSlotContent(3, cell);
    const QString xml = GridCodec::write(grid).xml;
    QCOMPARE(itemTreeDisagreement(xml), QString());
    QCOMPARE(isReadStraight(xml), straight);
}

void TestItemReader::fuzzSeedsAgree()
{
    // Counted because a missing or empty folder yields no entries, and the loops would then pass
    // without having checked anything.
    int seeds = 0;
    for (const char *target : {"grid_codec", "clipboard_paste", "clipboard_paste_deep"}) {
        // FUZZ_CORPUS_DIR has to be a string literal set by the build, as it is joined to the
        // slash at compile time.
        QDir folder(QStringLiteral(FUZZ_CORPUS_DIR "/") + QLatin1String(target));
        for (const QFileInfo &file : folder.entryInfoList(QDir::Files)) {
            QFile input(file.filePath());
            QVERIFY(input.open(QIODevice::ReadOnly));
            // Bytes that are not valid UTF-8 become replacement characters, so any seed gives a
            // text. It is not const because the escaping below changes it in place, which is why
            // the seed is compared as it stands first.
            QString xml = QString::fromUtf8(input.readAll());
            QCOMPARE(itemTreeDisagreement(xml), QString());
            // The paste reads the text with every "&" escaped.
            QCOMPARE(itemTreeDisagreement(xml.replace(QLatin1Char('&'), QLatin1String("&amp;"))), QString());
            ++seeds;
        }
    }
    QVERIFY(seeds > 0);
}

void TestItemReader::longTextsReadInPiecesAgree_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("straight");
    // Equals the straight column in each row but the last, where the text is kept although it was
    // not read in pieces.
    QTest::addColumn<bool>("inPieces");
    // Closes the two elements that longScript opens at the start of the text.
    const QString end = "</SubItem></Item>";
    // More than two pieces long, so wherever it begins, at least one whole piece holds text and no
    // tag.
    const QString longText = QString(2 * ItemReader::PieceLength + 5, 'y');
    QTest::newRow("tags") << "<Item><Text>t</Text></Item>" << end << true << true;
    QTest::newRow("SubItem of an element opened before the piece") << "<SubItem><Item/></SubItem>" << end << true << true;
    QTest::newRow("text over several pieces") << "<Item><Text>" + longText + "</Text></Item>" << end << true << true;
    // Items hold the nested elements two levels down.
    QTest::newRow("deepest nesting") << nested(ItemNesting::DeepestElement - 2) << end << true << true;
    // With the two levels around it this makes DeepestElement + 1, one more than is allowed.
    QTest::newRow("nested too deep") << nested(ItemNesting::DeepestElement - 1) << end << false << false;
    QTest::newRow("end tag misspelt") << "<Item><Text>t</Txet></Item>" << end << false << false;
    QTest::newRow("mixed content") << "<Item><Text>t</Text>x</Item>" << end << false << false;
    QTest::newRow("start and end tag of an empty element") << "<Item><Text></Text></Item>" << end << false << false;
    // These end tags close elements opened at the very start of the text, so whether they fit
    // depends on what earlier pieces left open.
    QTest::newRow("root closed early") << "</SubItem></Item><Item>" << end << false << false;
    // With no XML of its own the script is sound up to its end, and the fault lies in what follows
    // the root.
    QTest::newRow("two roots") << "" << end + "<Item/>" << false << false;
    QTest::newRow("line break after the root") << "" << end + "\n" << false << false;
    QTest::newRow("unclosed root") << "" << "</SubItem>" << false << false;
    // Read straight, which reports as it reads the text.
    QTest::newRow("text longer than a stretch between reports")
        << "<Item><Text>" + QString(ItemReader::ReportEvery + 1, 'y') + "</Text></Item>" << end << true << false;
}

void TestItemReader::longTextsReadInPiecesAgree()
{
    QFETCH(QString, xml);
    QFETCH(QString, end);
    QFETCH(bool, straight);
    QFETCH(bool, inPieces);
    // The XML starts just before, at and just after a piece's start.
    for (const qsizetype shift : {-1, 0, 1}) {
        const QString text = longScript(xml, shift, end);
        QCOMPARE(itemTreeDisagreement(text), QString());
        // A new counter for each shift, as the check below needs the reports of a single parse.
        CountedReports progress;
        bool readStraight = false;
        try {
            readStraight = ItemReader::parse(text, ItemReader::Ampersand::Escape, &progress).documentText().constData()
                        == text.constData();
        } catch (const AppError &) {
        }
        QCOMPARE(readStraight, straight);
        // Exactly one report is the mark of a reading in pieces at this length. It is checked
        // after a caught error too, so a malformed script must not end with a count of one either.
        QCOMPARE(progress.reports == 1, inPieces);
    }
}

QTEST_MAIN(TestItemReader)
#include "tst_itemreader.moc"

// Item XML as nodes keep it: every text comes back exactly as stored, and
// items of one layout share what they have in common.
#include "ItemTexts.h"
#include "items/ItemText.h"

#include <QtTest>
#include <thread>

using namespace ItemTexts;

// The tests look at a stored text from two sides: toString and comparison must behave as if each
// node held its whole text, while ownBytes shows how much a node really holds beyond what it
// shares.
class TestItemText : public QObject
{
    Q_OBJECT
private slots:
    void comesBackExactly_data();
    void comesBackExactly();
    void itemsOfOneLayoutShareTheirReference();
    void equalTextsCompareEqualWhateverTheyShare();
    void threadsShareTheirReferences();
};

void TestItemText::comesBackExactly_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    const QString longStep = step("alpha", "<Parameter><i1><Content>1</Content></i1><i2><Content/></i2></Parameter>");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("same text twice") << step("a") << step("a");
    // Replaces one character by two, so the pieces after the value also move. The copy is needed
    // because replace works in place.
    QTest::newRow("one value differs") << longStep << QString(longStep).replace("<Content>1<", "<Content>22<");
    QTest::newRow("first and last pieces differ") << "x" + step("a") + "y" << "z" + step("b") + "w";
    QTest::newRow("more pieces than the first") << step("a") << step("a", "<Extra>1</Extra><More/>");
    QTest::newRow("fewer pieces than the first") << step("a", "<Extra>1</Extra><More/>") << step("a");
    QTest::newRow("a piece more in the middle") << longStep << QString(longStep).replace("<i2>", "<i1b/><i2>");
    // The two layouts and values have little in common, so sharing must not be needed for a text
    // to come back.
    QTest::newRow("every piece differs") << group("a") << step("bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb");
    QTest::newRow("no markup") << "plain text" << "other text";
    // Not well-formed XML: the store has to take any text, whether or not it would parse.
    QTest::newRow("starts with <") << "<" << "<<";
    QTest::newRow("beyond Latin-1") << step("Grüße 温度 🌡") << step("Größe 温度 🌡");
    // A lone surrogate has no UTF-8 form, and decoding UTF-8 drops a leading U+FEFF, so a plain
    // round trip through UTF-8 would lose this row and the next.
    QTest::newRow("lone surrogate") << step(QString(QChar(0xd800))) << step(QString(QChar(0xdc00)) + "x");
    QTest::newRow("leading U+FEFF") << QString(QChar(0xfeff)) << QString(QChar(0xfeff)) + step("a");
    QTest::newRow("NUL") << step(QString(QChar(0))) << step("a");
}

void TestItemText::comesBackExactly()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    const ItemText a(first);
    const ItemText b(second);
    // Read after b was made, so storing a second text must not disturb the first.
    QCOMPARE(a.toString(), first);
    QCOMPARE(b.toString(), second);
    QCOMPARE(a.isEmpty(), first.isEmpty());
    QCOMPARE(a == b, first == second);
    // This node is made after b, so it must equal a even if b changed what new texts are stored
    // against.
    QCOMPARE(a == ItemText(first), true);
}

void TestItemText::itemsOfOneLayoutShareTheirReference()
{
    const QString inner = "<ErrorCode>err_inf</ErrorCode><RetryTimes>0</RetryTimes><Parameter><i1><Content>[%1]</Content>"
                          "<Description>Min</Description></i1><i2><Content/><Description>Max</Description></i2></Parameter>";
    const QString first = step("key_1", inner.arg(1));
    const QString second = step("key_22", inner.arg(22));
    const ItemText a(first);
    // Another layout between them keeps a reference of its own.
    const ItemText g(group("g"));
    const ItemText b(second);
    // The limit sets bytes against characters: a text of 200 characters may hold at most 49 bytes
    // of its own.
    QVERIFY2(b.ownBytes() < second.size() / 4, qPrintable(QString::number(b.ownBytes())));
    QCOMPARE(b.toString(), second);
    QCOMPARE(g.toString(), group("g"));
    QCOMPARE(a.toString(), first);
}

void TestItemText::equalTextsCompareEqualWhateverTheyShare()
{
    const QString text = step("same", "<RetryTimes>3</RetryTimes>");
    const ItemText shared(text);
    // A text of the same layout, stored after a text that saved little
    // against the reference, may stand on another reference.
    const ItemText apart(step("cccccccccccccccccccccccccccccccccccccccccccccccccc", "<RetryTimes>9</RetryTimes>"));
    // Same text as the first node, but stored after another one came between, so equality cannot
    // rest on both having the same reference.
    const ItemText again(text);
    QCOMPARE(again, shared);
    QVERIFY(!(apart == shared));
}

void TestItemText::threadsShareTheirReferences()
{
    const QString layout = "<Extra><One>%1</One><Two>two</Two><Three>three</Three></Extra>";
    const QString fromMain = step("main", layout.arg("a"));
    const QString fromThread = step("thread", layout.arg("b"));
    const QString laterLayout = "<Later><Four>%1</Four><Five>five</Five><Six>six</Six></Later>";
    // Made before the thread starts, so that the layout's reference already exists when the thread
    // stores its own text.
    const ItemText madeOnMain(fromMain);
    // The thread only fills these locals and the checks run after join, because a failing QVERIFY
    // returns just from the function it stands in, here the lambda.
    qsizetype ownOnThread = 0;
    bool equalOnThread = false;
    std::thread([&] {
        ownOnThread = ItemText(fromThread).ownBytes();
        equalOnThread = ItemText(fromMain) == madeOnMain;
        // A layout the thread is the first to write.
        ItemText(step("thread", laterLayout.arg("c")));
    }).join();
    // A text of its own would hold all of its bytes.
    QVERIFY2(ownOnThread < fromThread.size() / 2, qPrintable(QString::number(ownOnThread)));
    QVERIFY(equalOnThread);
    // The thread's node with this layout was a temporary and the thread has ended, so the
    // reference must outlive both for this text to share it.
    const QString later = step("main", laterLayout.arg("d"));
    QVERIFY(ItemText(later).ownBytes() < later.size() / 2);
}

QTEST_GUILESS_MAIN(TestItemText)
#include "tst_itemtext.moc"

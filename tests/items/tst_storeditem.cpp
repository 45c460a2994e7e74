// Item XML as nodes keep it: every text comes back exactly as stored, and
// items of one layout share what they have in common, the same way every time.
#include "ItemTexts.h"
#include "items/StoredItem.h"
#include "items/StoredItemPool.h"

#include <QtTest>
#include <thread>

using namespace ItemTexts;

namespace {

const QString Inner = "<ErrorCode>err_inf</ErrorCode><RetryTimes>0</RetryTimes><Parameter><i1><Content>[%1]</Content>"
                      "<Description>Min</Description></i1><i2><Content/><Description>Max</Description></i2></Parameter>";

QString keyStep(int key)
{
    return step(QStringLiteral("key_%1").arg(key), Inner.arg(key));
}

// As a node stores what the write gives it.
StoredItem stored(StoredItemPool &pool, const QString &xml, std::optional<ItemKind> layout)
{
    return pool.keep(pool.encode(xml, layout), layout);
}

} // namespace

class TestStoredItem : public QObject
{
    Q_OBJECT
private slots:
    void comesBackExactly_data();
    void comesBackExactly();
    void itemsOfOneLayoutShareTheirReference();
    void equalTextsCompareEqualWhateverTheyShare();
    void aTextKeptWholeBecomesItsLayoutsReference();
    void theSameTextsGiveTheSameBytes();
    void workersEncodeAgainstTheReferencesAsTheyStand();
};

void TestStoredItem::comesBackExactly_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    const QString longStep = step("alpha", "<Parameter><i1><Content>1</Content></i1><i2><Content/></i2></Parameter>");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("same text twice") << step("a") << step("a");
    QTest::newRow("one value differs") << longStep << QString(longStep).replace("<Content>1<", "<Content>22<");
    QTest::newRow("first and last pieces differ") << "x" + step("a") + "y" << "z" + step("b") + "w";
    QTest::newRow("more pieces than the first") << step("a") << step("a", "<Extra>1</Extra><More/>");
    QTest::newRow("fewer pieces than the first") << step("a", "<Extra>1</Extra><More/>") << step("a");
    QTest::newRow("a piece more in the middle") << longStep << QString(longStep).replace("<i2>", "<i1b/><i2>");
    QTest::newRow("every piece differs") << group("a") << step("bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb");
    QTest::newRow("no markup") << "plain text" << "other text";
    QTest::newRow("starts with <") << "<" << "<<";
    QTest::newRow("beyond Latin-1") << step("Grüße 温度 🌡") << step("Größe 温度 🌡");
    QTest::newRow("lone surrogate") << step(QString(QChar(0xd800))) << step(QString(QChar(0xdc00)) + "x");
    QTest::newRow("lone surrogate in a long text")
        << step(QString(2000, 'a') + QChar(0xd800)) << step(QChar(0xdc00) + QString(2000, 'b'));
    QTest::newRow("U+FFFD of its own") << step(QString(QChar(0xfffd))) << step(QString(2000, QChar(0xfffd)));
    QTest::newRow("leading U+FEFF") << QString(QChar(0xfeff)) << QString(QChar(0xfeff)) + step("a");
    QTest::newRow("NUL") << step(QString(QChar(0))) << step("a");
    // Encoded 1,024 characters at a time, the larger ones not on the stack;
    // "<Item><Text>" puts a pair's first half last in the first part.
    QTest::newRow("a pair across the encoder's parts")
        << step(QString(711, 'a') + QString(300, QChar(0x6e29)) + "🌡🌡") << step(QString(1011, 'a') + "🌡🌡");
    QTest::newRow("larger than the stack") << step(QString(5000, QChar(0xfc)) + "🌡") << step(QString(5000, 'u'));
}

void TestStoredItem::comesBackExactly()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    StoredItemPool pool;
    const StoredItem a = stored(pool, first, ItemKind::Step);
    const StoredItem b = pool.encode(second, ItemKind::Step);
    QCOMPARE(a.toString(), first);
    QCOMPARE(b.toString(), second);
    QCOMPARE(b.toUtf8(), second.toUtf8());
    QCOMPARE(a.isEmpty(), first.isEmpty());
    QCOMPARE(a == b, first == second);
    // Kept whole, with no reference.
    QCOMPARE(a == StoredItem(first), true);
    QCOMPARE(StoredItem(second).toString(), second);
    QVERIFY(!StoredItem(second).reference());
    // The reference's pieces and what replaces them give the text back.
    if (const std::shared_ptr<const StoredItem::Reference> &reference = b.reference()) {
        QCOMPARE(reference, a.reference());
        QByteArray rebuilt;
        qsizetype piece = 0;
        for (const StoredItem::Replacement &replacement : b.replacements()) {
            for (; piece < replacement.first; ++piece)
                rebuilt += StoredItem::piece(*reference, piece);
            rebuilt += replacement.bytes;
            piece += replacement.count;
        }
        for (; piece < StoredItem::pieceCount(*reference); ++piece)
            rebuilt += StoredItem::piece(*reference, piece);
        QCOMPARE(rebuilt, second.toUtf8());
    }
}

void TestStoredItem::itemsOfOneLayoutShareTheirReference()
{
    const QString first = keyStep(1);
    const QString second = keyStep(22);
    StoredItemPool pool;
    const StoredItem a = stored(pool, first, ItemKind::Step);
    // Another layout between them keeps a reference of its own.
    const StoredItem g = stored(pool, group("g"), ItemKind::Group);
    const StoredItem b = stored(pool, second, ItemKind::Step);
    QVERIFY2(b.ownBytes() < second.size() / 4, qPrintable(QString::number(b.ownBytes())));
    QCOMPARE(b.toString(), second);
    QCOMPARE(g.toString(), group("g"));
    QCOMPARE(a.toString(), first);
    // Without a layout, or in a layout of its own, a text is kept whole.
    QCOMPARE(pool.encode(second, std::nullopt).ownBytes(), second.size());
    QCOMPARE(pool.encode(second, ItemKind::Type3).ownBytes(), second.size());
}

void TestStoredItem::equalTextsCompareEqualWhateverTheyShare()
{
    const QString text = keyStep(3);
    StoredItemPool pool;
    stored(pool, keyStep(1), ItemKind::Step);
    const StoredItem shared = stored(pool, text, ItemKind::Step);
    const StoredItem apart(text);
    QCOMPARE(apart, shared);
    QCOMPARE(shared, apart);
    QVERIFY(!(stored(pool, keyStep(4), ItemKind::Step) == shared));
}

void TestStoredItem::aTextKeptWholeBecomesItsLayoutsReference()
{
    StoredItemPool pool;
    // A short text would keep the long reference alive for little of its own.
    const QString first = step(QString(2000, 'd'), Inner.arg(1));
    stored(pool, first, ItemKind::Step);
    const QString shorter = keyStep(2);
    QCOMPARE(stored(pool, shorter, ItemKind::Step).ownBytes(), shorter.size());
    const QString next = keyStep(3);
    QVERIFY(stored(pool, next, ItemKind::Step).ownBytes() < next.size() / 4);
    // A text equal to the reference holds nothing of its own.
    QVERIFY(stored(pool, shorter, ItemKind::Step).sharesBytesWith(stored(pool, shorter, ItemKind::Step)));
}

void TestStoredItem::theSameTextsGiveTheSameBytes()
{
    const QList<std::pair<QString, std::optional<ItemKind>>> texts = {
        {group("g"), ItemKind::Group}, {keyStep(1), ItemKind::Step},  {keyStep(22), ItemKind::Step},
        {group("h"), ItemKind::Group}, {keyStep(333), ItemKind::Step}, {group("x", "<Odd/>"), std::nullopt},
    };
    StoredItemPool one;
    StoredItemPool other;
    qsizetype total = 0;
    for (const auto &[xml, layout] : texts) {
        const StoredItem a = stored(one, xml, layout);
        const StoredItem b = stored(other, xml, layout);
        QCOMPARE(a.ownBytes(), b.ownBytes());
        QCOMPARE(a.toString(), xml);
        QCOMPARE(b.toString(), xml);
        total += a.ownBytes();
    }
    // Shared, not kept whole: the first of each layout whole, the others a few bytes.
    qsizetype whole = 0;
    for (const auto &text : texts)
        whole += text.first.size();
    QVERIFY2(total < whole * 2 / 3, qPrintable(QStringLiteral("%1 of %2").arg(total).arg(whole)));
}

void TestStoredItem::workersEncodeAgainstTheReferencesAsTheyStand()
{
    StoredItemPool pool;
    stored(pool, keyStep(0), ItemKind::Step);
    const StoredItemPool &fixed = pool;
    constexpr int PerWorker = 200;
    std::vector<StoredItem> steps(2 * PerWorker);
    std::vector<StoredItem> groups(2 * PerWorker);
    std::vector<std::thread> workers;
    for (int worker = 0; worker < 2; ++worker) {
        workers.emplace_back([&, worker] {
            for (int at = worker * PerWorker; at < (worker + 1) * PerWorker; ++at) {
                steps[size_t(at)] = fixed.encode(keyStep(at), ItemKind::Step);
                groups[size_t(at)] = fixed.encode(group(QString::number(at)), ItemKind::Group);
            }
        });
    }
    for (std::thread &worker : workers)
        worker.join();
    for (int at = 1; at < 2 * PerWorker; ++at) {
        const StoredItem onMain = pool.encode(keyStep(at), ItemKind::Step);
        QCOMPARE(steps[size_t(at)], onMain);
        QCOMPARE(steps[size_t(at)].ownBytes(), onMain.ownBytes());
        QVERIFY(onMain.ownBytes() < keyStep(at).size() / 4);
        // No group was stored: a worker adds no reference.
        QCOMPARE(groups[size_t(at)].ownBytes(), group(QString::number(at)).size());
    }
}

QTEST_GUILESS_MAIN(TestStoredItem)
#include "tst_storeditem.moc"

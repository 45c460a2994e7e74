// Work spread over threads: every index done once, and a failure in any
// piece reaching the caller.
#include "base/InParallel.h"

#include <QtTest>
#include <atomic>
#include <memory>
#include <stdexcept>

class TestInParallel : public QObject
{
    Q_OBJECT
private slots:
    void everyIndexOnce_data();
    void everyIndexOnce();
    void failureReachesTheCaller();
};

// 63 and 65 lie either side of a piece of 64, where a short last piece could be lost or run past
// the count.
void TestInParallel::everyIndexOnce_data()
{
    QTest::addColumn<qsizetype>("count");
    QTest::newRow("none") << qsizetype(0);
    QTest::newRow("one") << qsizetype(1);
    QTest::newRow("one piece less one") << qsizetype(63);
    QTest::newRow("one piece and one more") << qsizetype(65);
    QTest::newRow("many pieces") << qsizetype(10000);
}

void TestInParallel::everyIndexOnce()
{
    QFETCH(qsizetype, count);
    // The extra element keeps the array from being empty when count is 0. make_unique sets the
    // counters to zero.
    const auto done = std::make_unique<std::atomic<int>[]>(size_t(count) + 1);
    std::atomic<bool> outside{false};
    inParallel(count, [&](qsizetype begin, qsizetype end) {
        // Bad ranges only set a flag, checked after the call, because QVERIFY inside the lambda
        // would return from the lambda alone. Empty ranges count as bad too, so a count of 0 must
        // give no call.
        if (begin < 0 || end > count || begin >= end)
            outside = true;
        for (qsizetype at = begin; at < end; ++at)
            ++done[size_t(at)];
    });
    QVERIFY(!outside);
    for (qsizetype at = 0; at < count; ++at)
        QCOMPARE(done[size_t(at)].load(), 1);
}

void TestInParallel::failureReachesTheCaller()
{
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, inParallel(100000, [](qsizetype begin, qsizetype end) {
        // Only the piece that holds index 5000 throws; the others end normally.
        if (begin <= 5000 && 5000 < end)
            throw std::runtime_error("piece failed");
    }));
}

QTEST_GUILESS_MAIN(TestInParallel)
#include "tst_inparallel.moc"

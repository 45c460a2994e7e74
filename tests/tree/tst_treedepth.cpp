// How deep the plain script tree lets nodes nest: adds and moves that would
// go deeper are refused, and leave the tree as it was.
#include "TreeState.h"
#include "base/AppError.h"
#include "items/ItemNesting.h"
#include "tree/ScriptTree.h"

#include <QtTest>
#include <functional>

namespace {

using Placement = ScriptTree::Placement;

// A chain of nodes "1" (top level) to the deepest level that items may take,
// and after it a top-level node "P" with a child "C".
struct Chain
{
    ScriptTree tree;
    QList<TreeNode *> levels{nullptr};
    TreeNode *p = nullptr;

    Chain()
    {
        TreeHistory::Unrecorded fixture(tree.history());
        for (int level = 1; level <= ItemNesting::DeepestItem; ++level)
            levels << tree.append(levels.last(), QString::number(level));
        p = tree.append(nullptr, QStringLiteral("P"));
        tree.append(p, QStringLiteral("C"));
    }
};

} // namespace

class TestTreeDepth : public QObject
{
    Q_OBJECT
private slots:
    void nestingIsBounded_data();
    void nestingIsBounded();
    void dragsOfferNoPlaceTooDeep();
};

void TestTreeDepth::nestingIsBounded_data()
{
    using Edit = std::function<void(Chain &)>;
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<bool>("refused");
    const int deepest = ItemNesting::DeepestItem;
    QTest::newRow("add under the deepest") << Edit([](Chain &c) { c.tree.append(c.levels.last(), "N"); }) << true;
    QTest::newRow("add beside the deepest")
        << Edit([deepest](Chain &c) { c.tree.append(c.levels[deepest - 1], "N"); }) << false;
    QTest::newRow("move two levels beneath the one above the deepest")
        << Edit([deepest](Chain &c) { c.tree.move(c.p, c.levels[deepest - 1], Placement::LastChild); }) << true;
    QTest::newRow("move two levels beneath the one above that")
        << Edit([deepest](Chain &c) { c.tree.move(c.p, c.levels[deepest - 2], Placement::LastChild); }) << false;
    QTest::newRow("move two levels beside the deepest")
        << Edit([deepest](Chain &c) { c.tree.move(c.p, c.levels[deepest], Placement::After); }) << true;
    QTest::newRow("move the deepest out")
        << Edit([deepest](Chain &c) { c.tree.move(c.levels[deepest], nullptr, Placement::LastSibling); }) << false;
}

void TestTreeDepth::nestingIsBounded()
{
    QFETCH(std::function<void(Chain &)>, edit);
    QFETCH(bool, refused);
    Chain chain;
    const TreeState before = TreeState::of(chain.tree);
    TreeHistory::Command command(chain.tree.history());
    if (refused) {
        QVERIFY_THROWS_EXCEPTION(AppError, edit(chain));
        QCOMPARE(TreeState::of(chain.tree).differenceFrom(before), QString());
    } else {
        edit(chain);
        QVERIFY(!TreeState::of(chain.tree).differenceFrom(before).isEmpty());
    }
}

void TestTreeDepth::dragsOfferNoPlaceTooDeep()
{
    Chain chain;
    const int deepest = ItemNesting::DeepestItem;
    QVERIFY(!chain.tree.canMove(chain.p, chain.levels[deepest - 1], Placement::LastChild));
    QVERIFY(chain.tree.canMove(chain.p, chain.levels[deepest - 2], Placement::LastChild));
    QVERIFY(!chain.tree.canMove(chain.p, chain.levels[deepest], Placement::Before));
}

QTEST_GUILESS_MAIN(TestTreeDepth)
#include "tst_treedepth.moc"

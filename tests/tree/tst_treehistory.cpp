// The tree's history on the plain script tree: every kind of change taken
// back and done again with the very same nodes, view changes joining the
// last step, and how many steps are kept, by count and by memory.
#include "TreeState.h"
#include "TreeWalk.h"
#include "tree/ScriptTree.h"
#include "tree/TreeObserver.h"

#include <QtTest>
#include <functional>
#include <map>
#include <optional>

namespace {

using Edit = std::function<void(ScriptTree &)>;
using Placement = ScriptTree::Placement;

TreeNode *node(const ScriptTree &tree, const char *caption)
{
    return TreeWalk::find(tree, QLatin1String(caption));
}

// "P(A B(C)) Q", every parent expanded, B selected with A and B listed.
void build(ScriptTree &tree)
{
    TreeHistory::Unrecorded fixture(tree.history());
    TreeNode *p = tree.append(nullptr, "P");
    tree.append(p, "A");
    TreeNode *b = tree.append(p, "B");
    tree.append(b, "C");
    tree.append(nullptr, "Q");
    tree.setExpanded(p, true);
    tree.setExpanded(b, true);
    tree.clickSelect(node(tree, "A"), false, false);
    tree.clickSelect(b, true, false);
}

const std::map<QString, Edit> &edits()
{
    static const std::map<QString, Edit> table = {
        {"add under a leaf", [](ScriptTree &t) { t.setExpanded(node(t, "A"), true), t.append(node(t, "A"), "N"); }},
        {"add a subtree", [](ScriptTree &t) { t.append(t.append(nullptr, "N"), "M"); }},
        {"remove the last child", [](ScriptTree &t) { t.remove(node(t, "C")); }},
        {"remove a selected subtree", [](ScriptTree &t) { t.remove(node(t, "B")); }},
        {"remove the listed", [](ScriptTree &t) { t.removeSelectionList(); }},
        {"clear", [](ScriptTree &t) { t.clear(); }},
        {"move down among siblings", [](ScriptTree &t) { t.move(node(t, "A"), node(t, "B"), Placement::After); }},
        {"move to another parent", [](ScriptTree &t) { t.move(node(t, "Q"), node(t, "C"), Placement::LastChild); }},
        {"move out", [](ScriptTree &t) { t.move(node(t, "C"), nullptr, Placement::LastSibling); }},
        {"change a caption and an item",
         [](ScriptTree &t) {
             TreeNode *a = node(t, "A");
             t.willChange(a, TreeHistory::Change::Content);
             a->caption = "A2";
             a->payload.XML_insdie = QString("<Item/>");
             a->imageIndex = 3;
         }},
        {"select and add", [](ScriptTree &t) { t.selectOnly(t.append(nullptr, "N")); }},
    };
    return table;
}

// Writes down the bulk changes it is told of.
class BulkLog : public TreeObserver
{
public:
    QStringList calls;

    void beginInsert(TreeNode *, int) override {}
    void endInsert() override {}
    void beginRemove(TreeNode *, int) override {}
    void endRemove() override {}
    void beginMove(TreeNode *, int, TreeNode *, int) override {}
    void endMove() override {}
    void beginClear() override {}
    void endClear() override {}
    void nodeChanged(TreeNode *) override {}
    void expansionChanged(TreeNode *) override {}
    void beginBulkChange() override { calls << QStringLiteral("begin"); }
    void endBulkChange() override { calls << QStringLiteral("end"); }
    void manyChangesAhead() override { calls << QStringLiteral("many"); }
};

} // namespace

class TestTreeHistory : public QObject
{
    Q_OBJECT
private slots:
    void undoAndRedoBringBackTheSameNodes_data();
    void undoAndRedoBringBackTheSameNodes();
    void stepsUndoInTurn();
    void viewChangesJoinTheLastStep();
    void aNewStepDropsTheStepsUndone();
    void commandWithoutChangeLeavesNoStep();
    void keepsTheLastSteps();
    void forgetsTheOldestStepsBeyondTheMemoryLimit_data();
    void forgetsTheOldestStepsBeyondTheMemoryLimit();
    void tellsWhenUndoOrRedoBecomePossible();
    void bulkChangesNestAndReplayOpensOne();
    void savepointGoesBackOnlyInItsOwnStep_data();
    void savepointGoesBackOnlyInItsOwnStep();
};

void TestTreeHistory::undoAndRedoBringBackTheSameNodes_data()
{
    QTest::addColumn<QString>("edit");
    for (const auto &[name, edit] : edits())
        QTest::newRow(qPrintable(name)) << name;
}

void TestTreeHistory::undoAndRedoBringBackTheSameNodes()
{
    QFETCH(QString, edit);
    ScriptTree tree;
    build(tree);
    const TreeState before = TreeState::of(tree);
    {
        TreeHistory::Command command(tree.history());
        edits().at(edit)(tree);
    }
    const TreeState after = TreeState::of(tree);
    QVERIFY(!after.differenceFrom(before).isEmpty());
    QCOMPARE(tree.history().undoCount(), 1);

    for (int round = 0; round < 2; ++round) {
        QVERIFY(tree.history().undo());
        QCOMPARE(TreeState::of(tree).differenceFrom(before), QString());
        QCOMPARE(tree.count(), int(before.nodes.size()));
        QVERIFY(tree.history().redo());
        QCOMPARE(TreeState::of(tree).differenceFrom(after), QString());
        QCOMPARE(tree.count(), int(after.nodes.size()));
    }
    QVERIFY(!tree.history().redo());
}

void TestTreeHistory::stepsUndoInTurn()
{
    ScriptTree tree;
    build(tree);
    QList<TreeState> states{TreeState::of(tree)};
    for (const char *name : {"add a subtree", "move out", "remove the listed", "select and add", "clear"}) {
        TreeHistory::Command command(tree.history());
        edits().at(QLatin1String(name))(tree);
        states << TreeState::of(tree);
    }
    for (int i = int(states.size()) - 2; i >= 0; --i) {
        QVERIFY(tree.history().undo());
        QCOMPARE(TreeState::of(tree).differenceFrom(states.at(i)), QString());
    }
    QVERIFY(!tree.history().undo());
    for (int i = 1; i < states.size(); ++i) {
        QVERIFY(tree.history().redo());
        QCOMPARE(TreeState::of(tree).differenceFrom(states.at(i)), QString());
    }
}

void TestTreeHistory::viewChangesJoinTheLastStep()
{
    ScriptTree tree;
    build(tree);
    const TreeState start = TreeState::of(tree);
    {
        TreeHistory::Command command(tree.history());
        tree.remove(node(tree, "C"));
    }
    // Opened by the view, and a command that only collapses.
    tree.viewExpanded(node(tree, "P"), false);
    {
        TreeHistory::Command command(tree.history());
        tree.setExpanded(node(tree, "P"), true);
        tree.setExpanded(node(tree, "P"), false);
    }
    const TreeState end = TreeState::of(tree);
    QCOMPARE(tree.history().undoCount(), 1);
    QVERIFY(tree.history().undo());
    QCOMPARE(TreeState::of(tree).differenceFrom(start), QString());
    // Opening a node while a step waits to be redone keeps that step.
    tree.viewExpanded(node(tree, "A"), true);
    QCOMPARE(tree.history().redoCount(), 1);
    tree.viewExpanded(node(tree, "A"), false);
    QVERIFY(tree.history().redo());
    QCOMPARE(TreeState::of(tree).differenceFrom(end), QString());
}

void TestTreeHistory::aNewStepDropsTheStepsUndone()
{
    ScriptTree tree;
    build(tree);
    {
        TreeHistory::Command command(tree.history());
        tree.remove(node(tree, "Q"));
    }
    QVERIFY(tree.history().undo());
    QCOMPARE(tree.history().redoCount(), 1);
    {
        TreeHistory::Command command(tree.history());
        tree.append(nullptr, "N");
    }
    QCOMPARE(tree.history().redoCount(), 0);
    QCOMPARE(tree.history().undoCount(), 1);
    QVERIFY(tree.history().undo());
    QCOMPARE(TreeWalk::outline(tree, " "), QStringLiteral("P(A B(C)) Q"));
}

void TestTreeHistory::commandWithoutChangeLeavesNoStep()
{
    ScriptTree tree;
    build(tree);
    {
        TreeHistory::Command command(tree.history());
        tree.selectOnly(node(tree, "Q"));
        tree.move(node(tree, "A"), node(tree, "B"), Placement::Before); // already there
    }
    QCOMPARE(tree.history().undoCount(), 0);
    QVERIFY(!tree.history().undo());
}

void TestTreeHistory::keepsTheLastSteps()
{
    ScriptTree tree;
    for (int i = 0; i < TreeHistory::StepLimit + 5; ++i) {
        TreeHistory::Command command(tree.history());
        tree.append(nullptr, QString::number(i));
    }
    QCOMPARE(tree.history().undoCount(), TreeHistory::StepLimit);
    while (tree.history().undo()) {
    }
    QCOMPARE(tree.count(), 5);
    QCOMPARE(tree.topLevel(4)->caption, QStringLiteral("4"));
}

namespace {

// Five top-level nodes, each of a letter of its own, then one change of
// each node a step: what a step holds, the change leaves in the tree.
struct MemoryCase
{
    // Big texts each node starts with.
    std::function<void(ScriptTree &, TreeNode *, QChar letter)> fill;
    std::function<void(ScriptTree &, TreeNode *)> change;
};

constexpr qsizetype BigText = 100000;

// Per node, top to bottom: its caption's and its item's length, its children's.
QStringList lengths(const ScriptTree &tree)
{
    QStringList rows;
    for (const TreeNode *node : TreeWalk::nodes(tree))
        rows << QStringLiteral("%1/%2").arg(node->caption.size()).arg(node->payload.XML_insdie.toString().size());
    return rows;
}

} // namespace

Q_DECLARE_METATYPE(MemoryCase)

void TestTreeHistory::forgetsTheOldestStepsBeyondTheMemoryLimit_data()
{
    QTest::addColumn<MemoryCase>("memoryCase");
    QTest::addColumn<qint64>("stepBytes"); // what one step holds, at least
    QTest::addColumn<double>("stepsInLimit");
    QTest::addColumn<int>("kept");

    const auto bigCaption = [](ScriptTree &, TreeNode *node, QChar letter) { node->caption = QString(BigText, letter); };
    const MemoryCase removedSubtrees{[](ScriptTree &tree, TreeNode *node, QChar letter) {
                                         node->caption = QString(BigText, letter);
                                         tree.append(node, QString(BigText, letter));
                                     },
                                     [](ScriptTree &tree, TreeNode *node) { tree.remove(node); }};
    const MemoryCase keptCaptions{bigCaption, [](ScriptTree &tree, TreeNode *node) {
                                      tree.willChange(node, TreeHistory::Change::Content);
                                      node->caption = QStringLiteral("short");
                                  }};
    const MemoryCase keptItems{[](ScriptTree &, TreeNode *node, QChar letter) {
                                   node->payload.XML_insdie = QString(2 * BigText, letter);
                                   node->knownPicture.itemXml = node->payload.XML_insdie;
                               },
                               [](ScriptTree &tree, TreeNode *node) {
                                   tree.willChange(node, TreeHistory::Change::Content);
                                   node->payload.XML_insdie = QStringLiteral("<Item/>");
                                   node->knownPicture = {};
                               }};
    // A caption holds two bytes a character, an item's text one.
    const qint64 captionBytes = 2 * BigText;
    QTest::newRow("removed subtrees") << removedSubtrees << 2 * captionBytes << 3.5 << 3;
    QTest::newRow("kept captions") << keptCaptions << captionBytes << 3.5 << 3;
    QTest::newRow("kept item texts, their pictures the same") << keptItems << 2 * BigText << 3.5 << 3;
    QTest::newRow("every step within") << removedSubtrees << 2 * captionBytes << 5.5 << 5;
    QTest::newRow("one step beyond alone") << removedSubtrees << 2 * captionBytes << 0.5 << 0;
}

void TestTreeHistory::forgetsTheOldestStepsBeyondTheMemoryLimit()
{
    QFETCH(MemoryCase, memoryCase);
    QFETCH(qint64, stepBytes);
    QFETCH(double, stepsInLimit);
    QFETCH(int, kept);
    constexpr int Nodes = 5;

    ScriptTree tree;
    ScriptTree expected; // what remains once every kept step is undone
    for (ScriptTree *each : {&tree, &expected}) {
        TreeHistory::Unrecorded fixture(each->history());
        for (int i = 0; i < Nodes; ++i)
            memoryCase.fill(*each, each->append(nullptr, QString()), QChar(u'a' + i));
    }
    {
        TreeHistory::Unrecorded fixture(expected.history());
        // The oldest steps, forgotten, changed the last nodes.
        for (int i = Nodes - 1; i >= kept; --i)
            memoryCase.change(expected, expected.topLevel(i));
    }
    QVERIFY(lengths(tree) != lengths(expected) || kept == Nodes);

    tree.history().setMemoryLimit(qint64(stepsInLimit * double(stepBytes)));
    for (int i = Nodes - 1; i >= 0; --i) {
        TreeHistory::Command command(tree.history());
        memoryCase.change(tree, tree.topLevel(i));
    }
    QCOMPARE(tree.history().undoCount(), kept);
    while (tree.history().undo()) {
    }
    QCOMPARE(lengths(tree), lengths(expected));
}

void TestTreeHistory::tellsWhenUndoOrRedoBecomePossible()
{
    ScriptTree tree;
    build(tree);
    QStringList told;
    tree.history().setAvailabilityListener(
        [&told](bool canUndo, bool canRedo) { told << QStringLiteral("%1%2").arg(canUndo ? "U" : "-", canRedo ? "R" : "-"); });
    const auto add = [&tree](const char *caption) {
        TreeHistory::Command command(tree.history());
        tree.append(nullptr, QLatin1String(caption));
    };
    add("N");
    add("M");
    tree.viewExpanded(node(tree, "P"), false); // joins the last step
    QVERIFY(tree.history().undo());
    QVERIFY(tree.history().undo());
    QVERIFY(tree.history().redo());
    add("O"); // drops the step undone
    QCOMPARE(told, QStringList({"U-", "UR", "-R", "UR", "U-"}));
}

void TestTreeHistory::bulkChangesNestAndReplayOpensOne()
{
    ScriptTree tree;
    build(tree);
    BulkLog log;
    tree.setObserver(&log);
    // More removals than a view follows one by one.
    const auto addAndRemoveMany = [&tree] {
        TreeHistory::Command command(tree.history());
        for (int i = 0; i <= ChangesFollowed; ++i)
            tree.append(nullptr, QString::number(i));
        tree.clickSelect(tree.topLevel(2), false, false);
        for (int i = 3; i < tree.topLevelCount(); ++i)
            tree.clickSelect(tree.topLevel(i), true, false);
        tree.removeSelectionList();
    };
    {
        ScriptTree::BulkChange outer(tree);
        ScriptTree::BulkChange inner(tree);
        addAndRemoveMany();
    }
    QCOMPARE(log.calls, QStringList({"begin", "many", "end"}));
    log.calls.clear();
    QVERIFY(tree.history().undo());
    QCOMPARE(log.calls, QStringList({"begin", "many", "end"}));
    log.calls.clear();
    // Outside a bulk change every change comes alone.
    addAndRemoveMany();
    QCOMPARE(log.calls, QStringList());
    tree.setObserver(nullptr);
}

// Where the savepoint was made: in the step it goes back in, before any
// step was open, or in a step closed since.
enum class Made { InTheStep, WithNoStepOpen, InAnEarlierStep };
Q_DECLARE_METATYPE(Made)

void TestTreeHistory::savepointGoesBackOnlyInItsOwnStep_data()
{
    QTest::addColumn<Made>("made");
    QTest::addColumn<bool>("goesBack");
    QTest::newRow("in the step") << Made::InTheStep << true;
#ifdef QT_NO_DEBUG
    QTest::newRow("with no step open") << Made::WithNoStepOpen << false;
    QTest::newRow("in an earlier step") << Made::InAnEarlierStep << false;
#endif
    // Debug builds assert on the other two.
}

void TestTreeHistory::savepointGoesBackOnlyInItsOwnStep()
{
    QFETCH(Made, made);
    QFETCH(bool, goesBack);
    ScriptTree tree;
    build(tree);
    TreeHistory &history = tree.history();
    std::optional<TreeHistory::Savepoint> savepoint;
    if (made == Made::WithNoStepOpen)
        savepoint.emplace(history);
    if (made == Made::InAnEarlierStep) {
        TreeHistory::Command earlier(history);
        savepoint.emplace(history);
        tree.append(nullptr, "M");
    }
    TreeHistory::Command command(history);
    if (made == Made::InTheStep)
        savepoint.emplace(history);
    tree.append(nullptr, "N");
    const QString before = TreeWalk::outline(tree, " ");
    QCOMPARE(savepoint->rollBack(), goesBack);
    QCOMPARE(TreeWalk::outline(tree, " ") == before, !goesBack);
    QCOMPARE(node(tree, "N") == nullptr, goesBack);
}

QTEST_MAIN(TestTreeHistory)
#include "tst_treehistory.moc"

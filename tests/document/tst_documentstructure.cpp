// The structure edits' rules on the script document alone, with a host that
// writes down what it is asked and told: where a removal, an indent or an
// outdent leaves the tree and the selection, and that one undo takes it back.
#include "TreeOutline.h"
#include "TreeWalk.h"
#include "document/ScriptDocument.h"
#include "items/GridLayouts.h"
#include "items/PropertyGrid.h"

#include <QtTest>
#include <functional>

namespace {

using Focus = StructureEdits::Focus;

// Drives removal, indent and outdent on small trees written as outlines such as "A(A1 A2) B", and
// compares the tree, the selection, the focus and what the host heard. Editing is the document's
// host and the test's fixture in one; each row makes a fresh one, so the messages and the undo
// history belong to that row alone. The order is start(), then edit(), then the row's own
// comparisons. edit() undoes and redoes a change itself and leaves the tree in its changed state,
// so those comparisons also cover what redo restores.
struct Editing : ScriptDocument::Host
{
    // Constructed before confirms and heard, since members are built in the order they are
    // declared. The document may keep the host reference, but must not call the host from its
    // constructor.
    ScriptDocument document{*this};
    bool confirms = false;
    // Messages in the order they came. The tests compare the whole list, so an extra, missing or
    // swapped message fails the row.
    QStringList heard;

    // edit() reads FieldRow::Text from this grid, so the layout has to be in place before a node
    // is selected.
    Editing() { GridLayouts::applyStepLayout(document.grid()); }

    bool confirmDeleteAll() override
    {
        // Noted before the answer is given, so a confirmed and a refused removal both show that
        // the question was asked.
        heard << QStringLiteral("delete them all?");
        return confirms;
    }
    void reportNothingToIndentBeneath() override { heard << QStringLiteral("nothing to indent beneath"); }
    void reportAlreadyFullyOutdented() override { heard << QStringLiteral("already fully outdented"); }
    void focusTree() override { heard << QStringLiteral("focus the tree"); }

    QString outline() { return TreeWalk::outline(document.tree(), QStringLiteral(" ")); }
    // Captions have to be unique within a row's tree for this to find the node that is meant.
    TreeNode *node(const QString &caption) { return TreeWalk::find(document.tree(), caption); }

    // Builds the tree and selects the node as a click would (none for an empty caption).
    void start(const QString &outline, const QString &selected)
    {
        // Neither the build nor the click below may leave an undo step, as edit() expects an undo
        // count of 0 when the tree stays as it was.
        TreeOutline::build(document.tree(), outline);
        if (!selected.isEmpty()) {
            // Ends with this block, so the selection is finished before edit() opens a command of
            // its own.
            TreeHistory::Command click(document.tree().history());
            document.editor().selectOnly(node(selected));
        }
    }

    // Runs the edit as one command, then checks that the selected node's item
    // is in the grid and that an undo, if the tree changed, gives it back.
    void edit(const std::function<void()> &run)
    {
        const QString before = outline();
        // Compared as a pointer after the undo: the same node object has to be selected again, not
        // a new one with an equal caption.
        TreeNode *selectedBefore = document.tree().selected();
        {
            // The inner braces close the command before the checks, so that undo() below meets a
            // finished step.
            TreeHistory::Command command(document.tree().history());
            run();
        }
        // A check that fails here returns from edit() only; the failure is recorded and the test
        // function goes on with its comparisons.
        if (TreeNode *selected = document.tree().selected())
            QCOMPARE(document.grid().field(FieldRow::Text), selected->caption);
        // An edit that was refused or had nothing to do must not leave an empty step for the user
        // to undo.
        if (outline() == before) {
            QCOMPARE(document.tree().history().undoCount(), 0);
            return;
        }
        const QString after = outline();
        QVERIFY(document.undo());
        QCOMPARE(outline(), before);
        QCOMPARE(document.tree().selected(), selectedBefore);
        // Puts the change back, because the callers compare the outline and the selection after
        // edit() returns.
        QVERIFY(document.redo());
        QCOMPARE(outline(), after);
    }
};

} // namespace

class TestDocumentStructure : public QObject
{
    Q_OBJECT
private slots:
    void removeSelected_data();
    void removeSelected();
    void indent_data();
    void indent();
    void outdent_data();
    void outdent();
};

// After a removal the selection goes to the node just before the removed one in depth-first order.
// In A(A1(A1a A1b) A2), removing A2 selects A1b, not A1. Without a node before it nothing is
// selected, even if others follow, as with A in "A B".
void TestDocumentStructure::removeSelected_data()
{
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("confirms");
    QTest::addColumn<QStringList>("heard");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("selectedAfter");
    QTest::addColumn<Focus>("focus");

    const QStringList asked{"delete them all?"};
    QTest::newRow("leaf: the node before") << "A(A1 A2) B" << "A2" << false << QStringList() << "A(A1) B" << "A1"
                                            << Focus::Tree;
    QTest::newRow("second child: last descendant of the first")
        << "A(A1(A1a A1b) A2)" << "A2" << false << QStringList() << "A(A1(A1a A1b))" << "A1b" << Focus::Tree;
    QTest::newRow("first child: its parent") << "A(A1 A2)" << "A1" << false << QStringList() << "A(A2)" << "A"
                                              << Focus::Tree;
    QTest::newRow("first node: nothing selected") << "A B" << "A" << false << QStringList() << "B" << ""
                                                   << Focus::Tree;
    // The whole subtree A, A1, A1a goes after one question, and edit() checks that one undo brings
    // it all back.
    QTest::newRow("children, confirmed") << "X A(A1(A1a)) B" << "A" << true << asked << "X B" << "X" << Focus::Tree;
    // A refusal keeps tree and selection, yet the focus still goes to the tree.
    QTest::newRow("children, refused") << "X A(A1) B" << "A" << false << asked << "X A(A1) B" << "A" << Focus::Tree;
    // A tree with nodes but no selection answers Focus::Tree; the empty tree in the next row
    // answers Unchanged.
    QTest::newRow("nothing selected") << "A B" << "" << false << QStringList() << "A B" << "" << Focus::Tree;
    QTest::newRow("empty tree") << "" << "" << false << QStringList() << "" << "" << Focus::Unchanged;
}

void TestDocumentStructure::removeSelected()
{
    QFETCH(QString, tree);
    QFETCH(QString, selected);
    QFETCH(bool, confirms);
    QFETCH(QStringList, heard);
    QFETCH(QString, expected);
    QFETCH(QString, selectedAfter);
    QFETCH(Focus, focus);

    Editing editing;
    editing.start(tree, selected);
    editing.confirms = confirms;
    Focus focused = Focus::Unchanged;
    editing.edit([&] { focused = editing.document.edits().removeSelected(); });
    QCOMPARE(editing.heard, heard);
    QCOMPARE(editing.outline(), expected);
    // For an empty selectedAfter the lookup has to give null, which then stands for no selection.
    QCOMPARE(editing.document.tree().selected(), editing.node(selectedAfter));
    QCOMPARE(focused, focus);
}

// Indenting makes a node the last child of the sibling before it. In G(C1 C2(X) C3), C3 lands
// beside X under C2, not beneath X.
void TestDocumentStructure::indent_data()
{
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("heard");

    const QStringList refused{"nothing to indent beneath"};
    // The dash after A builds it collapsed; the test then wants it expanded, so that the moved
    // node can be seen.
    QTest::newRow("into a collapsed group") << "A-(A1 A2) B" << "B" << "A(A1 A2 B)" << QStringList();
    QTest::newRow("nested, into a leaf") << "G(C1 C2(X) C3)" << "C3" << "G(C1 C2(X C3))" << QStringList();
    QTest::newRow("subtree goes along") << "A B(B1(B2))" << "B" << "A(B(B1(B2)))" << QStringList();
    QTest::newRow("first child") << "A(A1 A2)" << "A1" << "A(A1 A2)" << refused;
    QTest::newRow("first top-level node") << "A B" << "A" << "A B" << refused;
    QTest::newRow("nothing selected") << "A B" << "" << "A B" << refused;
    // An empty tree is passed over without a message, unlike a tree in which nothing is selected.
    QTest::newRow("empty tree") << "" << "" << "" << QStringList();
}

void TestDocumentStructure::indent()
{
    QFETCH(QString, tree);
    QFETCH(QString, selected);
    QFETCH(QString, expected);
    QFETCH(QStringList, heard);

    Editing editing;
    editing.start(tree, selected);
    Focus focused = Focus::Unchanged;
    editing.edit([&] { focused = editing.document.edits().indent(); });
    QCOMPARE(editing.heard, heard);
    QCOMPARE(editing.outline(), expected);
    // Needs no column of its own: a row whose expected outline equals its tree is one where
    // nothing moved.
    QCOMPARE(focused, expected == tree ? Focus::Unchanged : Focus::Tree);
    if (expected != tree) {
        const TreeNode *moved = editing.node(selected);
        QCOMPARE(editing.document.tree().selected(), moved);
        QVERIFY(moved->parent()->expanded);
    }
}

// Outdenting appends the node at the end of its grandparent's children, or of the top level, not
// right after its old parent: C1 from G(C1 C2 C3) H comes after H.
void TestDocumentStructure::outdent_data()
{
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("heard");

    // Each row hears this, also when the edit is refused or the tree is empty; a refusal is
    // reported first.
    const QStringList focused{"focus the tree"};
    const QStringList refused{"already fully outdented", "focus the tree"};
    QTest::newRow("first of three, to the last top-level place")
        << "G(C1 C2 C3) H" << "C1" << "G(C2 C3) H C1" << focused;
    QTest::newRow("after all of the grandparent's children") << "G(H(X Y) Z)" << "X" << "G(H(Y) Z X)" << focused;
    QTest::newRow("only child leaves its parent childless") << "G(C) H" << "C" << "G H C" << focused;
    QTest::newRow("top-level node") << "A(A1) B" << "A" << "A(A1) B" << refused;
    QTest::newRow("nothing selected") << "A(A1)" << "" << "A(A1)" << refused;
    QTest::newRow("empty tree") << "" << "" << "" << focused;
}

void TestDocumentStructure::outdent()
{
    QFETCH(QString, tree);
    QFETCH(QString, selected);
    QFETCH(QString, expected);
    QFETCH(QStringList, heard);

    Editing editing;
    editing.start(tree, selected);
    // Called on the document, not on edits(): the focus comes as a call to the host and shows up
    // in heard instead of a return value.
    editing.edit([&] { editing.document.outdent(); });
    QCOMPARE(editing.heard, heard);
    QCOMPARE(editing.outline(), expected);
    if (expected == tree)
        return;
    QCOMPARE(editing.document.tree().selected(), editing.node(selected));
    // A parent that lost its only child, such as G in "G(C) H", must not stay marked as expanded.
    for (const TreeNode *n : TreeWalk::nodes(editing.document.tree())) {
        if (!n->hasChildren())
            QVERIFY2(!n->expanded, qPrintable(n->caption));
    }
}

QTEST_MAIN(TestDocumentStructure)
#include "tst_documentstructure.moc"

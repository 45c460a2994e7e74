// Random sequences of tree operations on the real window, each followed by
// checks of what must hold whatever the sequence: links, counts, payloads,
// item XML, and that a copied item comes back unchanged from a paste. Undo
// and redo in the walk must bring back the tree as it stood, and at the end
// undoing every step must give the tree it started with, redoing every step
// the tree it ended with.
#include "GridTyping.h"
#include "ModalAnswer.h"
#include "TreeRowPoints.h"
#include "TreeState.h"
#include "app/gui/FindBar.h"
#include "app/gui/Unit_velbrook.h"
#include "base/AppError.h"
#include "items/ItemReader.h"
#include "tree/gui/ScriptTreeModel.h"
#include "tree/gui/ScriptTreeView.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QClipboard>
#include <QDomDocument>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace {

// The three texts are compared whole with what the message boxes show, so a change of wording in
// the program must be made here too.
const QString DeleteThemAll = QStringLiteral("Delete them all?");
const QString NothingToIndentBeneath = QStringLiteral("There is nothing to indent this item beneath!");
const QString FullyOutdented = QStringLiteral("this item is already fully outdented");

// One of the box's answer buttons, drawn from the run's generator; none
// where the box has none of them.
QMessageBox::StandardButton randomButton(QRandomGenerator &random, const QMessageBox &box)
{
    // The buttons are tried in a fixed order, so the same draw gives the same answer in every run
    // with the same seed. An empty list is answered before a number is drawn, as there would be
    // nothing to index.
    QList<QMessageBox::StandardButton> buttons;
    for (QMessageBox::StandardButton button : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel, QMessageBox::Ok}) {
        if (box.standardButtons().testFlag(button))
            buttons << button;
    }
    return buttons.isEmpty() ? QMessageBox::NoButton : buttons.at(int(random.bounded(quint32(buttons.size()))));
}

// The item's texts as a grid shows them, with the XML's escapes read.
QString unescaped(QString xml)
{
    // The ampersand comes last on purpose: the text &amp;lt; must turn into &lt; and stop there.
    // Read first, its ampersand would form a new escape and end up as a bare angle bracket.
    return xml.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&apos;"), QLatin1String("'"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
}

// The tree as it stood at one moment. Pointers of nodes removed since are
// only compared, never followed.
struct Snapshot
{
    QList<TreeNode *> order; // top to bottom
    QHash<TreeNode *, QString> xml;
    // Holds every node of the tree as a key; a top-level node is stored with a null parent. That
    // is why contains() asks for the key and not for the value.
    QHash<TreeNode *, TreeNode *> parent;
    TreeNode *selected = nullptr;
    QList<TreeNode *> selectionList;
    bool gridDirty = false;

    bool contains(TreeNode *node) const { return parent.contains(node); }
    bool inSubtree(TreeNode *node, TreeNode *root) const
    {
        // Counts the root as part of its own subtree. The walk uses only the recorded parents, so
        // it also works for nodes deleted since; a node not in the snapshot has no recorded parent
        // and ends the walk.
        for (TreeNode *n = node; n; n = parent.value(n)) {
            if (n == root)
                return true;
        }
        return false;
    }
    // The node with its subtree, top to bottom.
    QList<TreeNode *> subtree(TreeNode *root) const
    {
        QList<TreeNode *> nodes;
        // Filtering the whole order keeps the nodes top to bottom without following a child list.
        for (TreeNode *node : order) {
            if (inSubtree(node, root))
                nodes << node;
        }
        return nodes;
    }
};

// What one operation may do to the tree, beyond what every operation keeps.
struct Expected
{
    // These may appear but need not: compare() objects only to a box whose text is not listed.
    QStringList boxes;        // texts of the message boxes it may show
    QSet<TreeNode *> removed; // nodes it removes
    int added = 0;            // nodes it adds
    // Its subtree goes with it; inside the subtree, parents and order must stay as they were.
    TreeNode *moved = nullptr; // the one node that may change its place
    // The node selected at the start may take the grid (a commit on leave or an explicit write).
    bool writesSelected = false;
    // Other nodes whose items it may write (a fill's listed nodes).
    QSet<TreeNode *> writes;
    // The view shows the tree's selected node afterwards; false when the
    // step found nothing to do and ran no handler.
    bool viewFollows = true;
    // An undo or redo: any node may come or go, checked against the history's mirror instead.
    bool replays = false;
    // Runs last, once the general rules have passed, and gives the fault or an empty text. It may
    // therefore rely on them, as paste() does for the number of new nodes.
    std::function<QString(const Snapshot &before, const Snapshot &after)> check;
};

// An INF text of a few sections with their key lines.
struct InfText
{
    QString text;
    // The numbers that the text should produce: a group for each section header and a step for
    // each key line. Comments and blank lines count for neither.
    int groups = 0;
    int steps = 0;
};

QString position(const Snapshot &snapshot, TreeNode *node)
{
    // The number is the place from top to bottom, starting at 0. A node that is not in the
    // snapshot shows as #-1.
    return node ? QStringLiteral("#%1").arg(snapshot.order.indexOf(node)) : QStringLiteral("none");
}

// Turns the parser's exception into a text, empty when the XML parses. Only AppError is caught;
// another kind of exception would end the test.
QString parseFault(const QString &xml)
{
    try {
        ItemReader::parseDom(xml);
    } catch (const AppError &error) {
        return error.message();
    }
    return {};
}

// The walk reads "1" as a group and "2" as a step. The XML must parse, so callers pass only items
// that hold something.
QString itemType(const QString &xml)
{
    return ItemReader::parse(xml).root().find(u"ItemType").text();
}

QString buttonName(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Yes:
        return QStringLiteral("Yes");
    case QMessageBox::No:
        return QStringLiteral("No");
    case QMessageBox::Cancel:
        return QStringLiteral("Cancel");
    case QMessageBox::Ok:
        return QStringLiteral("OK");
    default:
        return QStringLiteral("by closing");
    }
}

// A null parent stands for the top level, here as in the snapshots.
int childCount(const ScriptTree &tree, const TreeNode *parent)
{
    return parent ? parent->childCount() : tree.topLevelCount();
}

// Drives one window through random operations and checks it after each.
class RandomWalk
{
public:
    // The history may already hold steps when the walk begins. Their earlier states are unknown,
    // so each gets an empty entry, which keeps the mirror as long as the history.
    RandomWalk(TForm_Velbrook &form, quint32 seed)
        : m_form(form), m_random(seed),
          m_boxes([this](const QMessageBox &box) { return randomButton(m_random, box); }),
          m_undoable(form.tree().history().undoCount(), std::nullopt)
    {
    }

    // Runs one operation; the fault found afterwards, or an empty text.
    QString step(int number);
    const QStringList &log() const { return m_log; }
    // Presses Ctrl+Z in the tree until nothing is left to undo, expecting the
    // start, then Ctrl+Y until nothing is left to redo, expecting the end.
    QString undoAllThenRedoAll(const TreeState &start);

private:
    enum class Op {
        AddGroup, AddChildGroup, AddNode, AddChildNode, ToGroup, ToStep, Write, EditCell, TypeCell, Click, Key,
        Expand, Delete, MultiDelete, Indent, Outdent, Move, Drop, Copy, Paste, Convert, ToolButton, Undo, Redo,
        KeyMove, Fill, Find, FindNext, FilterToggle
    };
    struct OpEntry
    {
        Op op;
        const char *name;
        // The entry's share of the draw: an operation of weight 8 comes up twice as often as one
        // of weight 4.
        int weight;
        bool grows; // left out while the tree is large
    };

    // From 0 up to one less than the bound, which must be above 0.
    int below(int bound) { return int(m_random.bounded(quint32(bound))); }
    // An empty list gives a default value, which is a null pointer for nodes, without drawing a
    // number. Callers test for it.
    template <class T>
    T anyOf(const QList<T> &list) { return list.isEmpty() ? T() : list.at(below(int(list.size()))); }
    // Adds to the line of the running step, so step() must have put that line into the log first.
    void note(const QString &detail) { m_log.last() += QLatin1Char(' ') + detail; }

    const OpEntry &chooseOp(const Snapshot &before);
    Expected perform(Op op, const Snapshot &before);
    QString snapshot(Snapshot &snapshot) const;
    QString compare(const Snapshot &before, const Snapshot &after, const Expected &expected) const;
    // Runs the action, through its tool button or its key in the tree while a step asks for that.
    void trigger(const char *action);
    void pressInTree(Qt::Key key, Qt::KeyboardModifiers modifiers);
    TreeHistory &history() { return m_form.tree().history(); }
    // Follows the history's steps with the tree as it stood before each step
    // that can be undone and after each that can be redone; nullopt where
    // a step's state is not known (an operation that made two).
    QString followHistory(Op op, const TreeState &before, bool gridDirty, int undoBefore, int redoBefore);
    // Where text typed into a cell went, or a fault.
    QString followTyping(Op op, bool ranCommand, bool gridHeldTyping, const Snapshot &after);
    bool gridHolds(const QString &text) const;
    // What a command changed of the view alone (a group opened or closed, a
    // picture the icon refresh put right) stays so through the steps to
    // redo, which know nothing of it; the last step to undo takes it back.
    void keepViewChanges(const TreeState &before, const TreeState &now);
    bool focusTree();
    QPoint pointIn(TreeNode *node, const QString &zone);
    QPoint pointBelowLastRow();
    InfText randomInf();

    Expected add(Op op, const Snapshot &before);
    Expected retype(Op op, const Snapshot &before);
    Expected write(const Snapshot &before);
    Expected editCell();
    Expected typeCell(const Snapshot &before);
    Expected toolButton(const Snapshot &before);
    Expected click(const Snapshot &before);
    Expected key(const Snapshot &before);
    Expected expand(const Snapshot &before);
    Expected removeSelected(const Snapshot &before);
    Expected removeListed(const Snapshot &before);
    Expected indent(const Snapshot &before);
    Expected outdent(const Snapshot &before);
    Expected move(const Snapshot &before);
    Expected drop(const Snapshot &before);
    Expected copy(const Snapshot &before);
    Expected paste(const Snapshot &before);
    Expected convert(const Snapshot &before);
    Expected replay(Op op, const Snapshot &before);
    Expected keyMove(const Snapshot &before);
    Expected fill(const Snapshot &before);
    Expected find(const Snapshot &before);
    Expected findNext(const Snapshot &before);
    Expected filterToggle();
    // What a find may do: select a match as a click would, nothing else.
    Expected findExpected(const Snapshot &before);
    bool isFiltering() const;

    TForm_Velbrook &m_form;
    // The one source of chance for the choice of operations, their details and the answers to
    // boxes. An extra draw anywhere shifts all later ones, and the seed then gives another walk.
    QRandomGenerator m_random;
    MessageBoxAnswers m_boxes;
    QStringList m_log;
    // The items the last copy put on the clipboard, as their nodes held them.
    QStringList m_copiedItems;
    // Runs on through the whole walk, so no two section headers get the same name.
    int m_sections = 0;
    // This flag and the next hold for a single step. The step that sets one clears it again with a
    // scope guard, and trigger() reads both.
    bool m_byToolButton = false;
    bool m_byKey = false;
    // A mirror of the history. The last entry here is the tree that the next undo must give, and
    // the last entry below the tree that the next redo must give.
    QList<std::optional<TreeState>> m_undoable;
    QList<std::optional<TreeState>> m_redoable;
    // The last text typed into a cell through its editor, the node that was
    // selected then, and the nodes that may hold the text besides it (pasted copies).
    struct Typing
    {
        QString text;
        QPoint cell;
        TreeNode *node = nullptr;
        // Set when the text has reached its node, and also when its loss is accepted. From then on
        // the text is watched only for turning up in other nodes.
        bool stored = false;
        QSet<TreeNode *> copies;
    };
    std::optional<Typing> m_typing;
    // Shared by typeCell() and fill(), so each typed text is new and can be recognised wherever it
    // lands.
    int m_typedCount = 0;
};

// Draws an operation by weight. The weights add up to 120, or to 97 while the tree has 40 nodes or
// more and the operations that grow it count as 0.
const RandomWalk::OpEntry &RandomWalk::chooseOp(const Snapshot &before)
{
    static const OpEntry entries[] = {
        {Op::AddGroup, "AddGroup", 4, true},       {Op::AddChildGroup, "AddChildGroup", 3, true},
        {Op::AddNode, "AddNode", 4, true},         {Op::AddChildNode, "AddChildNode", 3, true},
        {Op::ToGroup, "ToGroup", 2, false},        {Op::ToStep, "ToStep", 2, false},
        {Op::Write, "Write", 5, false},            {Op::EditCell, "EditCell", 4, false},
        {Op::TypeCell, "TypeCell", 5, false},      {Op::ToolButton, "ToolButton", 8, false},
        {Op::Click, "Click", 8, false},            {Op::Key, "Key", 4, false},
        {Op::Expand, "Expand", 2, false},
        {Op::Delete, "Delete", 4, false},          {Op::MultiDelete, "MultiDelete", 3, false},
        {Op::Indent, "Indent", 4, false},          {Op::Outdent, "Outdent", 4, false},
        {Op::Move, "Move", 4, false},              {Op::Drop, "Drop", 5, false},
        {Op::Copy, "Copy", 6, false},              {Op::Paste, "Paste", 6, true},
        {Op::Convert, "Convert", 3, true},
        {Op::Undo, "Undo", 6, false},              {Op::Redo, "Redo", 4, false},
        {Op::KeyMove, "KeyMove", 5, false},        {Op::Fill, "Fill", 4, false},
        {Op::Find, "Find", 3, false},              {Op::FindNext, "FindNext", 3, false},
        {Op::FilterToggle, "FilterToggle", 2, false},
    };
    // Keeps the tree to a size that stays quick to check.
    const bool large = before.order.size() >= 40;
    int total = 0;
    for (const OpEntry &entry : entries)
        total += large && entry.grows ? 0 : entry.weight;
    int draw = below(total);
    for (const OpEntry &entry : entries) {
        const int weight = large && entry.grows ? 0 : entry.weight;
        if (draw < weight)
            return entry;
        // A draw of 5, for example, is not below AddGroup's 4, so 1 is left; that is below
        // AddChildGroup's 3 and picks it. An entry of weight 0 can never be picked.
        draw -= weight;
    }
    // The draw is below the total, so one of the entries above has always taken it.
    Q_UNREACHABLE();
}

// Runs one operation between two snapshots. The checks go from the general to the special: first
// the structure of the tree, then what the operation was allowed to change, then the history, then
// the typed text. The first fault ends the step, as later checks build on the earlier ones.
QString RandomWalk::step(int number)
{
    Snapshot before;
    if (const QString fault = snapshot(before); !fault.isEmpty())
        return fault;
    const OpEntry &entry = chooseOp(before);
    m_log << QStringLiteral("%1: %2").arg(number).arg(QLatin1String(entry.name));
    // A crash prints no log: this shows the steps as they start.
    if (qEnvironmentVariableIsSet("VELBROOK_TRACE_STEPS"))
        qInfo().noquote() << m_log.last();
    // From here on the recorded boxes belong to this step only; several operations look at their
    // texts or answers.
    m_boxes.clear();
    // In any cell: a group added copies the Text cell into Description too.
    const bool gridHeldTyping = m_typing && gridHolds(m_typing->text);
    // Taken before the operation together with the two counts, since the history is judged by how
    // they change.
    const TreeState beforeState = TreeState::of(m_form.tree());
    const int undoBefore = history().undoCount();
    const int redoBefore = history().redoCount();
    const Expected expected = perform(entry.op, before);
    for (int box = 0; box < m_boxes.texts.size(); ++box)
        note(QStringLiteral("[box \"%1\" answered %2]").arg(m_boxes.texts.at(box), buttonName(m_boxes.buttons.at(box))));

    Snapshot after;
    if (const QString fault = snapshot(after); !fault.isEmpty())
        return fault;
    if (const QString fault = compare(before, after, expected); !fault.isEmpty())
        return fault;
    if (const QString fault = followHistory(entry.op, beforeState, before.gridDirty, undoBefore, redoBefore);
        !fault.isEmpty())
        return fault;
    if (expected.replays) {
        // A replayed step may bring back or take away what was typed.
        m_typing.reset();
        return {};
    }
    return followTyping(entry.op, expected.viewFollows, gridHeldTyping, after);
}

// Works out from the change of both counts what the history did, and moves the known states
// between the two lists to match. A state that is due is compared with the tree as it is now.
QString RandomWalk::followHistory(Op op, const TreeState &before, bool gridDirty, int undoBefore, int redoBefore)
{
    const int undone = history().undoCount();
    const int redone = history().redoCount();
    const TreeState now = TreeState::of(m_form.tree());
    // An empty entry stands for a state that was never seen and matches anything.
    auto expect = [&](const std::optional<TreeState> &state, const char *what) -> QString {
        const QString difference = state ? now.differenceFrom(*state) : QString();
        return difference.isEmpty() ? QString() : QStringLiteral("after %1: %2").arg(what, difference);
    };
    if (op == Op::Undo && undone == undoBefore - 1 && redone == redoBefore + 1) {
        // The tree as it stood before the undo is what a redo must bring back.
        m_redoable << before;
        return expect(m_undoable.takeLast(), "an undo");
    }
    // Pending edits go into their node first, as a step of their own, which
    // leaves nothing to redo: with one step to redo, that looks like a redo.
    const bool committedInstead = op == Op::Redo && gridDirty && redone == 0 && m_redoable.size() == 1
                               && (!m_redoable.last() || !now.differenceFrom(*m_redoable.last()).isEmpty());
    // With 5 steps to undo and 1 to redo, a redo leaves 6 and 0, and so does a commit that clears
    // the redo. Only the comparison with the recorded state tells them apart. A commit falls
    // through to the handling of new steps below.
    if (op == Op::Redo && undone == undoBefore + 1 && redone == redoBefore - 1 && !committedInstead) {
        m_undoable << before;
        return expect(m_redoable.takeLast(), "a redo");
    }
    // With 5 to undo and 2 to redo, the commit gives 6 and 0 and the undo then 5 and 1. The tree
    // must be as before the key press. What the commit made was never seen, so the one step to
    // redo gets an empty entry.
    if (op == Op::Undo && undone == undoBefore && redone == 1) {
        // Pending edits went into their node as a step, which the undo took back.
        m_redoable = {std::nullopt};
        return expect(before, "an undo of pending edits");
    }
    // With one new step, the tree before it is known. When an operation made two, say from 5 to 7,
    // both get empty entries, because the state between them was not recorded.
    if (undone > undoBefore || redone < redoBefore) {
        // New steps: the steps undone are gone.
        for (int step = undoBefore; step < undone; ++step)
            m_undoable << (undone == undoBefore + 1 ? std::optional<TreeState>(before) : std::nullopt);
        m_redoable.clear();
    }
    // With both counts unchanged no step was recorded, so what differs now is a change of the view
    // alone.
    if (undone == undoBefore && redone == redoBefore && op != Op::Undo && op != Op::Redo)
        keepViewChanges(before, now);
    // Entries go from the oldest end, so the last ones still belong to the latest steps.
    while (m_undoable.size() > undone)
        m_undoable.removeFirst();
    if (m_undoable.size() != undone || m_redoable.size() != redone)
        return QStringLiteral("the history holds %1 steps to undo and %2 to redo, the walk expected %3 and %4")
            .arg(undone).arg(redone).arg(m_undoable.size()).arg(m_redoable.size());
    return {};
}

// Without the focus no key is sent; the log notes it and the step goes on.
void RandomWalk::pressInTree(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (focusTree())
        QTest::keyClick(m_form.TreeView1, key, modifiers);
    else
        note(QStringLiteral("(the tree takes no focus)"));
}

// Undo has one key combination and redo two, Ctrl+Y and Ctrl+Shift+Z, drawn with equal chance.
Expected RandomWalk::replay(Op op, const Snapshot &before)
{
    const bool undo = op == Op::Undo;
    note(before.gridDirty ? QStringLiteral("with pending edits") : QString());
    if (undo)
        pressInTree(Qt::Key_Z, Qt::ControlModifier);
    else if (below(2))
        pressInTree(Qt::Key_Y, Qt::ControlModifier);
    else
        pressInTree(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    Expected expected;
    // Makes compare() skip its rules for nodes and items, as a replayed step may change any of
    // them. The tree itself is then judged in followHistory().
    expected.replays = true;
    expected.check = [this](const Snapshot &, const Snapshot &) -> QString {
        return m_form.grid().isDirty() ? QStringLiteral("the grid is dirty after an undo or redo") : QString();
    };
    return expected;
}

// Draws one of four Alt+arrow moves. Left and right are the same commands as the tool buttons, so
// indent() and outdent() do the work with m_byKey set; up and down are handled here.
Expected RandomWalk::keyMove(const Snapshot &before)
{
    const int draw = below(4);
    if (draw >= 2) {
        m_byKey = true;
        // Clears the flag on leaving the block, after the command has run.
        const auto back = qScopeGuard([this] { m_byKey = false; });
        return draw == 2 ? indent(before) : outdent(before);
    }
    const bool up = draw == 0;
    TreeNode *node = before.selected;
    note(QStringLiteral("%1 %2").arg(position(before, node), up ? "up" : "down"));
    const int siblings = node ? childCount(m_form.tree(), before.parent.value(node)) : 0;
    // Nothing selected counts as being at the end, so the step expects no move.
    const bool atEnd = !node || (up ? node->row() == 0 : node->row() == siblings - 1);
    // The row the node must have afterwards. Up from row 2 gives 1, down from row 2 of 5 siblings
    // gives 3, and up from row 0 stays at 0.
    const int row = node ? node->row() + (atEnd ? 0 : up ? -1 : 1) : 0;
    pressInTree(up ? Qt::Key_Up : Qt::Key_Down, Qt::AltModifier);
    Expected expected;
    expected.moved = node;
    expected.check = [=](const Snapshot &before, const Snapshot &after) -> QString {
        if (!node)
            return {};
        if (atEnd && after.order != before.order)
            return QStringLiteral("a node at the end of its siblings moved");
        if (after.parent.value(node) != before.parent.value(node) || node->row() != row)
            return QStringLiteral("the node is not one place %1 among its siblings").arg(up ? "up" : "down");
        // Moving a node among its siblings leaves it selected, so pending edits must stay pending
        // rather than be committed as on a change of selection.
        if (after.gridDirty != before.gridDirty)
            return QStringLiteral("the move ran the selection change");
        return {};
    };
    return expected;
}

// Takes the tree back step by step, recording it after each undo, and then replays the records in
// reverse. Every state on the way is compared, not only the two ends.
QString RandomWalk::undoAllThenRedoAll(const TreeState &start)
{
    m_boxes.clear();
    // Pending edits would go in as a step that no snapshot of the end shows.
    if (m_form.grid().isDirty())
        m_form.runHandler([this] { m_form.Action_create_node_from_table_to_xmlExecute(); });
    // The tree after each undo, so that each redo can be held to the state its undo left.
    QList<TreeState> states{TreeState::of(m_form.tree())};
    Snapshot check;
    // The number of presses is fixed at the start, so an undo that does nothing cannot keep the
    // loop running; the check after it reports what is left.
    for (int presses = history().undoCount(); presses > 0; --presses) {
        pressInTree(Qt::Key_Z, Qt::ControlModifier);
        states << TreeState::of(m_form.tree());
    }
    if (history().undoCount() != 0)
        return QStringLiteral("%1 steps are left to undo").arg(history().undoCount());
    if (const QString difference = states.last().differenceFrom(start); !difference.isEmpty())
        return QStringLiteral("after undoing every step: ") + difference;
    if (const QString fault = snapshot(check); !fault.isEmpty())
        return QStringLiteral("after undoing every step: ") + fault;
    // With 3 undos there are 4 states, the last being the start. The first redo must therefore
    // give the state at 2, the next the one at 1, and the last the one at 0, which is the end of
    // the walk.
    for (int undone = int(states.size()) - 2; undone >= 0; --undone) {
        pressInTree(Qt::Key_Y, Qt::ControlModifier);
        if (const QString difference = TreeState::of(m_form.tree()).differenceFrom(states.at(undone));
            !difference.isEmpty())
            return QStringLiteral("redo %1 of %2: ").arg(states.size() - 1 - undone).arg(states.size() - 1) + difference;
    }
    if (const QString fault = snapshot(check); !fault.isEmpty())
        return QStringLiteral("after redoing every step: ") + fault;
    // Undoing and redoing must not ask anything, so any box recorded since the clear above is a
    // fault.
    return m_boxes.texts.isEmpty() ? QString() : QStringLiteral("a box came up: ") + m_boxes.texts.first();
}

// Runs a command in one of three ways: by its Alt+arrow key, by a real click on the tool button
// that carries the action, or directly. Where the wanted way does not exist for the action, it is
// triggered directly.
void RandomWalk::trigger(const char *action)
{
    QAction *a = m_form.action(QLatin1String(action));
    QToolButton *button = nullptr;
    for (QToolButton *candidate : m_form.ToolBar1->findChildren<QToolButton *>()) {
        if (candidate->defaultAction() == a)
            button = candidate;
    }
    // Only these two commands have a key that the walk uses here.
    const bool byKey = m_byKey && (a->objectName() == "Action_Indent" || a->objectName() == "Action_Outdent");
    if (byKey) {
        note(QStringLiteral("by Alt+arrow"));
        pressInTree(a->objectName() == "Action_Indent" ? Qt::Key_Right : Qt::Key_Left, Qt::AltModifier);
    } else if (m_byToolButton && button) {
        note(QStringLiteral("by %1").arg(button->objectName()));
        QTest::mouseClick(button, Qt::LeftButton);
    } else {
        a->trigger();
    }
}

void RandomWalk::keepViewChanges(const TreeState &before, const TreeState &now)
{
    // Points into the nodes of the earlier state, so the table is good only while that state
    // lives.
    QHash<TreeNode *, const TreeState::Node *> was;
    for (const TreeState::Node &node : before.nodes)
        was.insert(node.node, &node);
    for (const TreeState::Node &node : now.nodes) {
        const TreeState::Node *old = was.value(node.node);
        // Skips nodes that are new and nodes whose view is unchanged; only a real change is
        // carried over.
        if (!old
            || (old->expanded == node.expanded && old->imageIndex == node.imageIndex
                && old->selectedImageIndex == node.selectedImageIndex))
            continue;
        // The change goes into every known state still to be redone, for the same node. The states
        // to undo are left as recorded.
        for (std::optional<TreeState> &state : m_redoable) {
            if (!state)
                continue;
            for (TreeState::Node &stored : state->nodes) {
                if (stored.node != node.node)
                    continue;
                stored.expanded = node.expanded;
                stored.imageIndex = node.imageIndex;
                stored.selectedImageIndex = node.selectedImageIndex;
            }
        }
    }
}

// Looks for a cell that equals the text as a whole, in any row and column.
bool RandomWalk::gridHolds(const QString &text) const
{
    const PropertyGrid &grid = m_form.grid();
    for (int row = 0; row < PropertyGrid::RowCount; ++row) {
        for (int column = 0; column < PropertyGrid::ColumnCount; ++column) {
            if (grid.cell(column, row) == text)
                return true;
        }
    }
    return false;
}

// Follows the last typed text until it rests in the node it was typed for. It may wait in the grid
// or be stored in the item, but it must neither vanish nor reach a node that no write or paste
// could have taken it to.
QString RandomWalk::followTyping(Op op, bool ranCommand, bool gridHeldTyping, const Snapshot &after)
{
    // An editor left open past a command would later commit into whatever
    // node the grid shows by then.
    if (ranCommand && op != Op::EditCell && op != Op::Expand) {
        for (const QLineEdit *editor : m_form.StringGrid1->viewport()->findChildren<QLineEdit *>()) {
            // A closed editor can stay a child of the grid until Qt deletes it later, so only a
            // visible one counts as open.
            if (editor->isVisible())
                return QStringLiteral("a cell editor is still open after the command");
        }
    }
    if (!m_typing)
        return {};
    Typing &typing = *m_typing;
    // The grid is one buffer for every node: a write or commit of it while
    // it holds the text may store the text in another node, and so may a paste.
    const bool mayCarry = gridHeldTyping || op == Op::Paste || op == Op::ToolButton;
    // Looks at every node but the intended one and those already known to hold the text.
    for (TreeNode *node : after.order) {
        if (node == typing.node || typing.copies.contains(node) || !after.xml.value(node).contains(typing.text))
            continue;
        // When the grid did not hold the text and nothing was pasted, no path leads from the cell
        // to another node. A tool button step may have been a paste, so it is let through as well.
        if (!mayCarry)
            return QStringLiteral("the typed \"%1\" landed in node %2").arg(typing.text, position(after, node));
        // Remembered, so that the node raises no fault in later steps where nothing carries the
        // text.
        typing.copies.insert(node);
    }
    if (typing.stored || !after.contains(typing.node)) {
        typing.stored = true; // kept only to see that it lands nowhere else
        return {};
    }
    // The text is part of the item's XML now. The typed texts are letters, digits and a space,
    // which need no escaping.
    if (after.xml.value(typing.node).contains(typing.text)) {
        typing.stored = true;
        return {};
    }
    const PropertyGrid &grid = m_form.grid();
    // Not stored yet, but still waiting: the same node is selected and the changed grid holds the
    // text in the same cell.
    if (after.selected == typing.node && grid.isDirty() && grid.cell(typing.cell.x(), typing.cell.y()) == typing.text)
        return {};
    // Cell edits and the template may write over the same cell; an explicit load gives up pending edits.
    if (op == Op::EditCell || op == Op::TypeCell || !after.selected) {
        typing.stored = true;
        return {};
    }
    return QStringLiteral("the typed \"%1\" was lost").arg(typing.text);
}

// Has no default case, so a compiler can warn when an operation is added to the enumeration but
// not here. toolButton() comes back here with the command it drew.
Expected RandomWalk::perform(Op op, const Snapshot &before)
{
    switch (op) {
    case Op::AddGroup:
    case Op::AddChildGroup:
    case Op::AddNode:
    case Op::AddChildNode:
        return add(op, before);
    case Op::ToGroup:
    case Op::ToStep:
        return retype(op, before);
    case Op::Write:
        return write(before);
    case Op::EditCell:
        return editCell();
    case Op::TypeCell:
        return typeCell(before);
    case Op::ToolButton:
        return toolButton(before);
    case Op::Click:
        return click(before);
    case Op::Key:
        return key(before);
    case Op::Expand:
        return expand(before);
    case Op::Delete:
        return removeSelected(before);
    case Op::MultiDelete:
        return removeListed(before);
    case Op::Indent:
        return indent(before);
    case Op::Outdent:
        return outdent(before);
    case Op::Move:
        return move(before);
    case Op::Drop:
        return drop(before);
    case Op::Copy:
        return copy(before);
    case Op::Paste:
        return paste(before);
    case Op::Convert:
        return convert(before);
    case Op::Undo:
    case Op::Redo:
        return replay(op, before);
    case Op::KeyMove:
        return keyMove(before);
    case Op::Fill:
        return fill(before);
    case Op::Find:
        return find(before);
    case Op::FindNext:
        return findNext(before);
    case Op::FilterToggle:
        return filterToggle();
    }
    Q_UNREACHABLE();
}

// Records the tree and checks its structure in one pass. On a fault it returns early with the
// record only partly filled, so the caller must stop there.
QString RandomWalk::snapshot(Snapshot &s) const
{
    const ScriptTree &tree = m_form.tree();
    const ScriptTreeModel *model = m_form.treeModel();
    // Catches a node that hangs in two places, and a loop in the child lists, which would
    // otherwise recurse without end.
    QSet<TreeNode *> seen;
    // Follows the child lists, checking each link and the model's face of it.
    std::function<QString(TreeNode *)> visitChildren = [&](TreeNode *parent) -> QString {
        const int rows = childCount(tree, parent);
        // For the top level the parent is null, and its index serves as the root index in the
        // calls below.
        const QModelIndex parentIndex = model->indexOf(parent);
        if (model->rowCount(parentIndex) != rows)
            return QStringLiteral("the model shows %1 rows under %2, the tree has %3")
                .arg(model->rowCount(parentIndex)).arg(position(s, parent)).arg(rows);
        for (int row = 0; row < rows; ++row) {
            TreeNode *node = parent ? parent->child(row) : tree.topLevel(row);
            const QString here = QStringLiteral("#%1").arg(s.order.size());
            if (!node || seen.contains(node))
                return QStringLiteral("node %1 is missing or reached twice").arg(here);
            seen.insert(node);
            // Parent and row are held by the node as well as by the child list; the two must
            // agree, since moves and model indexes rely on both.
            if (node->parent() != parent || node->row() != row)
                return QStringLiteral("node %1 does not link back to its parent and row").arg(here);
            const QModelIndex index = model->index(row, 0, parentIndex);
            // Goes the whole way round: from row to index, from the index back to the node, and
            // from the index to its parent.
            if (ScriptTreeModel::nodeOf(index) != node || model->parent(index) != parentIndex)
                return QStringLiteral("the model's index of node %1 is wrong").arg(here);
            if (m_form.TreeView1->isRowHidden(row, parentIndex) && !isFiltering())
                return QStringLiteral("node %1 is hidden with no filter on").arg(here);
            // The filter may hide a row only when its caption lacks the text. A shown row without
            // the text is no fault, as it can match otherwise or be needed for a child.
            if (m_form.TreeView1->isRowHidden(row, parentIndex)
                && node->caption.contains(m_form.Panel_find->Edit_find->text(), Qt::CaseInsensitive))
                return QStringLiteral("node %1 matches but the filter hides it").arg(here);
            // Compared only for nodes with children, as a row without any has nothing to open.
            if (node->hasChildren() && m_form.TreeView1->isExpanded(index) != node->expanded)
                return QStringLiteral("node %1 is %2 but the view shows it otherwise")
                    .arg(here, node->expanded ? "expanded" : "collapsed");
            // Entered before its children are visited, which makes the list run top to bottom. The
            // number used in the messages is the node's place in it.
            s.order << node;
            s.xml.insert(node, node->payload.XML_insdie.toString());
            s.parent.insert(node, parent);
            if (const QString fault = visitChildren(node); !fault.isEmpty())
                return fault;
        }
        return {};
    };
    if (const QString fault = visitChildren(nullptr); !fault.isEmpty())
        return fault;

    // The tree keeps a count of its own; a difference means that nodes were lost or counted twice.
    if (tree.count() != s.order.size())
        return QStringLiteral("the tree counts %1 nodes, %2 are reachable").arg(tree.count()).arg(s.order.size());
    TreeNode *next = s.order.isEmpty() ? nullptr : s.order.first();
    for (int i = 0; i < s.order.size(); ++i) {
        // Walks the tree with next() and holds it against the order found through the child lists.
        // On the way each node's absolute index and the lookup by index must agree with its place.
        if (next != s.order.at(i))
            return QStringLiteral("the top-to-bottom walk leaves the child lists at #%1").arg(i);
        if (tree.absoluteIndex(next) != i || tree.nodeAt(i) != next)
            return QStringLiteral("absolute index of #%1 is wrong").arg(i);
        next = tree.next(next);
    }
    if (next)
        return QStringLiteral("the top-to-bottom walk goes on past the last node");

    s.selected = tree.selected();
    s.selectionList = tree.selectionList();
    s.gridDirty = m_form.grid().isDirty();
    if (s.selected && !seen.contains(s.selected))
        return QStringLiteral("the selected node is not in the tree");
    // A hidden row takes its whole subtree out of sight, so the node and each of its parents are
    // asked. A null node counts as not filtered out.
    const auto filteredOut = [&](TreeNode *node) {
        for (; node; node = node->parent()) {
            const QModelIndex index = model->indexOf(node);
            if (m_form.TreeView1->isRowHidden(index.row(), index.parent()))
                return true;
        }
        return false;
    };
    if (filteredOut(s.selected))
        return QStringLiteral("the filter hides the selected node or a parent of it");
    for (TreeNode *listed : s.selectionList) {
        if (filteredOut(listed))
            return QStringLiteral("the filter hides a node of the selection list");
    }
    // Removing a node must also take it off the selection list, or the list would keep a pointer
    // to a deleted node.
    for (TreeNode *listed : s.selectionList) {
        if (!seen.contains(listed))
            return QStringLiteral("the selection list holds a node that is not in the tree");
    }
    return {};
}

// Holds the two snapshots against what the operation announced. Anything not announced must be
// unchanged, so a new side effect of a command shows up here even if the command's own check knows
// nothing of it.
QString RandomWalk::compare(const Snapshot &before, const Snapshot &after, const Expected &expected) const
{
    for (const QString &text : m_boxes.texts) {
        if (!expected.boxes.contains(text))
            return QStringLiteral("unexpected message box: %1").arg(text);
    }

    // After an undo or redo the boxes are still checked, but nodes may come and go freely.
    if (expected.replays)
        return expected.check ? expected.check(before, after) : QString();

    // Nodes: exactly the removed ones gone, the right number new.
    int added = 0;
    for (TreeNode *node : after.order) {
        // Nodes are told apart by their address: one not recorded before counts as added.
        if (!before.contains(node))
            ++added;
        else if (expected.removed.contains(node))
            return QStringLiteral("node %1 should have been removed").arg(position(after, node));
    }
    for (TreeNode *node : before.order) {
        if (!after.contains(node) && !expected.removed.contains(node))
            return QStringLiteral("node %1 was lost").arg(position(before, node));
    }
    if (added != expected.added)
        return QStringLiteral("%1 nodes added, %2 expected").arg(added).arg(expected.added);

    // The nodes that stay keep their parents and their order; the moved one
    // keeps its subtree in order.
    auto inMoved = [&](TreeNode *node) { return expected.moved && after.inSubtree(node, expected.moved); };
    // The order is compared in two parts. When B moves behind C in A, B, C, the others read A, C
    // before and after, and the moved part reads B both times, so the move passes while a swap of
    // A and C would not.
    QList<TreeNode *> keptBefore, keptAfter, movedBefore, movedAfter;
    for (TreeNode *node : before.order) {
        if (after.contains(node))
            (inMoved(node) ? movedBefore : keptBefore) << node;
    }
    for (TreeNode *node : after.order) {
        if (before.contains(node)) {
            (inMoved(node) ? movedAfter : keptAfter) << node;
            // The moved node alone may get another parent; what lies beneath it keeps its own.
            if (node != expected.moved && after.parent.value(node) != before.parent.value(node))
                return QStringLiteral("node %1 changed its parent").arg(position(after, node));
        }
    }
    if (keptBefore != keptAfter || movedBefore != movedAfter)
        return QStringLiteral("the nodes that stay changed their order");

    // Item XML: unchanged unless the operation writes into the selected
    // node; whatever was written parses.
    for (TreeNode *node : after.order) {
        const QString &xml = after.xml.value(node);
        const bool isNew = !before.contains(node);
        if (!isNew && xml == before.xml.value(node))
            continue;
        // Three kinds of node may have a changed item: a new one, the node selected at the start
        // if the step may write it, and the nodes listed for a fill.
        if (!isNew && !(node == before.selected && expected.writesSelected) && !expected.writes.contains(node))
            return QStringLiteral("the item XML of node %1 changed").arg(position(after, node));
        // A node may be without an item, as one just added is, and then there is nothing to parse.
        if (xml.isEmpty())
            continue;
        if (const QString fault = parseFault(xml); !fault.isEmpty())
            return QStringLiteral("the item XML of node %1 does not parse: %2").arg(position(after, node), fault);
    }

    // The tree's selection and the view's current row are kept apart, so after a command they are
    // checked to be the same node.
    if (expected.viewFollows && after.selected
        && ScriptTreeModel::nodeOf(m_form.TreeView1->currentIndex()) != after.selected)
        return QStringLiteral("the view's current row is not the selected node");
    return expected.check ? expected.check(before, after) : QString();
}

bool RandomWalk::focusTree()
{
    // A closed message box may leave no window active.
    if (QApplication::activeWindow() != &m_form) {
        m_form.activateWindow();
        // Activation comes from the window system and takes time; before it, setFocus() would not
        // give the tree the focus.
        if (!QTest::qWaitForWindowActive(&m_form))
            return false;
    }
    m_form.TreeView1->setFocus();
    return m_form.TreeView1->hasFocus();
}

// Finds a point of the viewport in the wanted part of a row, or -1, -1 where that part cannot be
// reached. Callers must test for that before they click or drop.
QPoint RandomWalk::pointIn(TreeNode *node, const QString &zone)
{
    ScriptTreeView *view = m_form.TreeView1;
    const QModelIndex index = m_form.treeModel()->indexOf(node);
    // Comes first, since it moves the rows and with them every position worked out below.
    view->scrollTo(index);
    QPoint point(-1, -1);
    if (zone == QLatin1String("picture") || zone == QLatin1String("caption")) {
        point = zone == QLatin1String("picture") ? TreeRowPoints::picture(view, index)
                                                 : TreeRowPoints::caption(view, index, node->caption);
        // A deep row is cut off at the tree's right edge.
        if (!view->visualRect(index).contains(point))
            return QPoint(-1, -1);
    } else if (!node->hasChildren()) {
        // In the indentation: the row's own branch cell unless it holds an
        // expand button, else the cell left of it; a top-level parent has none.
        point = TreeRowPoints::branch(view, index);
    } else if (node->parent()) {
        point = TreeRowPoints::indent(view, index);
    }
    // A point outside the visible part could not be hit with the mouse, so it is treated as not
    // there.
    return view->viewport()->rect().contains(point) ? point : QPoint(-1, -1);
}

QPoint RandomWalk::pointBelowLastRow()
{
    ScriptTreeView *view = m_form.TreeView1;
    const QAbstractItemModel *model = view->model();
    // The last row of each level that the filter leaves shown.
    const auto lastShown = [view, model](const QModelIndex &parent) {
        // Starts at the last row and goes up past the hidden ones. Where none is shown the row
        // ends at -1, and the model gives an invalid index.
        int row = model->rowCount(parent) - 1;
        while (row >= 0 && view->isRowHidden(row, parent))
            --row;
        return model->index(row, 0, parent);
    };
    QModelIndex last = lastShown(QModelIndex());
    // Goes down from the last top-level row through its last shown child, as long as rows are
    // open, to the lowest row on screen.
    while (last.isValid() && view->isExpanded(last) && lastShown(last).isValid())
        last = lastShown(last);
    // With no row shown, a point near the top is already below everything.
    if (!last.isValid())
        return QPoint(view->viewport()->width() / 2, 12);
    view->scrollTo(last);
    // Twelve pixels under the last row. When the rows fill the viewport this point lies outside
    // it, which drop() checks for.
    return QPoint(view->viewport()->width() / 2, view->visualRect(last).bottom() + 12);
}

// Makes an INF text of one to three sections with up to three key lines each, and counts what it
// should convert into. convert() compares those numbers with the nodes that arrive.
InfText RandomWalk::randomInf()
{
    // Besides numbers and text, characters that XML cannot carry.
    static const QStringList values = {"1", "-42", "3.5", "007", "text & more", "a>b", "x'y\"z", "", "  padded  ",
                                       "['&var:x']", "&amp;", "1e3", "Tom &amp; Jerry",
                                       QStringLiteral("bell\u0007"), QStringLiteral("end\uffff")};
    InfText inf;
    QStringList lines;
    inf.groups = 1 + below(3);
    for (int section = 0; section < inf.groups; ++section) {
        // Each header names a section of its own, so each adds a group.
        const QString name = below(4) == 0 ? QStringLiteral("R&D %1").arg(++m_sections)
                                           : QStringLiteral("section %1").arg(++m_sections);
        lines << '[' + name + ']';
        const int keys = below(4);
        for (int key = 0; key < keys; ++key) {
            lines << QStringLiteral("key_%1=%2").arg(key).arg(anyOf(values));
            // One key line in five is followed by a comment or a blank line, which must not become
            // a step.
            if (below(5) == 0)
                lines << (below(2) ? QStringLiteral("; a comment") : QString());
        }
        inf.steps += keys;
    }
    inf.text = lines.join('\n') + '\n';
    return inf;
}

Expected RandomWalk::add(Op op, const Snapshot &before)
{
    const bool asChild = op == Op::AddChildGroup || op == Op::AddChildNode;
    // A child goes under the selected node, a sibling under that node's parent. With nothing
    // selected both are null, which means the top level.
    TreeNode *parent = asChild ? before.selected : before.parent.value(before.selected);
    note(QStringLiteral("under %1").arg(position(before, parent)));
    trigger(op == Op::AddGroup        ? "Action_Add_Group"
            : op == Op::AddChildGroup ? "Action_Add_child_Group"
            : op == Op::AddNode       ? "Action_Add_Node"
                                      : "Action_Add_child_Node");
    Expected expected;
    expected.added = 1;
    // The add moves the selection to the new node, and pending edits go into the node that is
    // left.
    expected.writesSelected = before.gridDirty;
    expected.check = [this, parent](const Snapshot &, const Snapshot &after) -> QString {
        TreeNode *node = after.selected;
        if (!node || !after.xml.value(node).isEmpty())
            return QStringLiteral("the new node is not the selected node, or it holds an item");
        // Read from the tree after the add, so the last row already counts the new node.
        if (after.parent.value(node) != parent || node->row() != childCount(m_form.tree(), parent) - 1)
            return QStringLiteral("the new node is not the last child of %1").arg(position(after, parent));
        if (m_form.grid().isDirty())
            return QStringLiteral("the grid is dirty after an add");
        return {};
    };
    return expected;
}

// A change of type shows in the grid only. No write is announced, so compare() reports a fault if
// the item's XML changes before an explicit write.
Expected RandomWalk::retype(Op op, const Snapshot &before)
{
    const bool toGroup = op == Op::ToGroup;
    trigger(toGroup ? "Action_change_to_group" : "Action_change_to_Node");
    Expected expected;
    expected.check = [this, toGroup, selected = before.selected](const Snapshot &, const Snapshot &) -> QString {
        if (selected && m_form.grid().field(FieldRow::ItemType) != QLatin1String(toGroup ? "1" : "2"))
            return QStringLiteral("the grid does not show the new type");
        return {};
    };
    return expected;
}

Expected RandomWalk::write(const Snapshot &before)
{
    // Read before the write, so that the item can be held to what the grid showed at that moment.
    const QString type = m_form.grid().field(FieldRow::ItemType);
    trigger("Action_create_node_from_table_to_xml");
    Expected expected;
    // Set even where the grid has no pending edits, as an explicit write may rewrite the item in
    // any case.
    expected.writesSelected = true;
    expected.check = [this, type, selected = before.selected](const Snapshot &, const Snapshot &after) -> QString {
        if (m_form.grid().isDirty())
            return QStringLiteral("the grid is dirty after a write");
        if (selected && itemType(after.xml.value(selected)) != type)
            return QStringLiteral("the written item does not carry the grid's type");
        return {};
    };
    return expected;
}

Expected RandomWalk::editCell()
{
    // Only cells of the item's own kind and texts that the exchange format
    // keeps (not white space alone, nor "<"): the paste would normalise
    // anything else, as it should. The write replaces what XML cannot carry.
    static const QStringList values = {"edited", "a & b", "x>y", " lead", "Tom &amp; Jerry", "\u00fcn\u00ef", "12",
                                       QStringLiteral("esc\u001b[0m")};
    const PropertyGrid &grid = m_form.grid();
    // Points hold the column as x and the row as y. These two cells are offered for groups and
    // steps alike.
    QList<QPoint> cells{{1, 1}, {1, 2}};
    const bool group = grid.field(FieldRow::ItemType).contains('1');
    // Further rows are offered only for steps, and only where column 0 has a label, so no edit
    // goes into a row that the item does not use.
    for (int row = 5; row <= PropertyGrid::LastFieldRow && !group; ++row) {
        if (!grid.cell(0, row).isEmpty())
            cells << QPoint(1, row);
    }
    for (int row = PropertyGrid::FirstSlotRow; row < PropertyGrid::RowCount && !group; ++row) {
        if (!grid.cell(0, row).isEmpty())
            cells << QPoint(2, row);
    }
    const QPoint cell = anyOf(cells);
    const QString value = anyOf(values);
    note(QStringLiteral("(%1,%2) \"%3\"").arg(cell.x()).arg(cell.y()).arg(value));
    QAbstractItemModel *model = m_form.StringGrid1->model();
    // Sets the value through the model without opening an editor; typeCell() takes the way through
    // the keyboard. The model wants the row first, hence y before x.
    model->setData(model->index(cell.y(), cell.x()), value);
    Expected expected;
    expected.check = [this](const Snapshot &, const Snapshot &) -> QString {
        // Without the dirty marker the edit would be lost as soon as another node is selected.
        return m_form.grid().isDirty() ? QString() : QStringLiteral("an edited grid carries no dirty marker");
    };
    return expected;
}

Expected RandomWalk::typeCell(const Snapshot &before)
{
    // The caption cells: every kind of item has them, and no layout writes them.
    const QPoint cell = QPoint(PropertyGrid::ValueColumn, below(2) ? FieldRow::Text : FieldRow::Description);
    const QString text = QStringLiteral("typed %1").arg(++m_typedCount);
    note(QStringLiteral("(%1,%2) \"%3\", editor left open").arg(cell.x()).arg(cell.y()).arg(text));
    Expected expected;
    // Only a cell was typed into and no command ran. For step() this also means that the editor
    // may stay open, so the next operation has to cope with it.
    expected.viewFollows = false;
    if (!GridTyping::type(m_form.StringGrid1, cell.x(), cell.y(), text)) {
        expected.check = [](const Snapshot &, const Snapshot &) { return QStringLiteral("no cell editor opened"); };
        return expected;
    }
    // The text is followed only if a node is selected that it can end up in.
    if (before.selected)
        m_typing = Typing{text, cell, before.selected, false, {}};
    else
        m_typing.reset();
    expected.check = [this, cell, text](const Snapshot &, const Snapshot &) -> QString {
        const PropertyGrid &grid = m_form.grid();
        if (grid.cell(cell.x(), cell.y()) != text || !grid.isDirty())
            return QStringLiteral("the grid does not follow the cell editor");
        return {};
    };
    return expected;
}

// Types into a cell and presses Ctrl+Enter in its editor, which puts the value into the nodes of
// the selection list.
Expected RandomWalk::fill(const Snapshot &before)
{
    // A caption cell, as TypeCell types: every kind of item has it.
    const QPoint cell = QPoint(PropertyGrid::ValueColumn, below(2) ? FieldRow::Text : FieldRow::Description);
    const QString text = QStringLiteral("filled %1").arg(++m_typedCount);
    note(QStringLiteral("(%1,%2) \"%3\" into %4 listed").arg(cell.x()).arg(cell.y()).arg(text).arg(before.selectionList.size()));
    Expected expected;
    expected.writesSelected = true;
    if (!GridTyping::type(m_form.StringGrid1, cell.x(), cell.y(), text)) {
        expected.check = [](const Snapshot &, const Snapshot &) { return QStringLiteral("no cell editor opened"); };
        return expected;
    }
    // The open cell editor has the focus, so it is the widget that receives the key.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
    const QSet<TreeNode *> listed(before.selectionList.begin(), before.selectionList.end());
    expected.writes = listed;
    // The listed nodes count as known holders from the start, so the text appearing in them is no
    // fault in followTyping().
    if (before.selected)
        m_typing = Typing{text, cell, before.selected, false, listed};
    else
        m_typing.reset();
    static const QRegularExpression skipped(QStringLiteral("^(\\d+) selected nodes? (?:was|were) left as (?:it was|they were): .+\\.$"));
    for (const QString &box : m_boxes.texts) {
        const QRegularExpressionMatch match = skipped.match(box);
        // Nodes may be left out with a message, but not all of them: with 3 listed, a box that
        // speaks of 2 nodes is accepted and one that speaks of 3 is reported as unexpected.
        if (match.hasMatch() && match.captured(1).toInt() < before.selectionList.size())
            expected.boxes << box;
    }
    expected.check = [listed, text](const Snapshot &before, const Snapshot &after) -> QString {
        for (TreeNode *node : listed) {
            const QString &xml = after.xml.value(node);
            // A node left out keeps its item as it was; one that was written must hold the new
            // text.
            if (xml != before.xml.value(node) && !xml.contains(text))
                return QStringLiteral("a listed node took another change than the value");
        }
        return {};
    };
    return expected;
}

bool RandomWalk::isFiltering() const
{
    // A ticked box with no text filters nothing, so snapshot() then expects every row to be shown.
    return m_form.Panel_find->CheckBox_find_filter->isChecked() && !m_form.Panel_find->Edit_find->text().isEmpty();
}

Expected RandomWalk::findExpected(const Snapshot &before)
{
    Expected expected;
    // Going to a match leaves the selected node, which commits pending edits to it.
    expected.writesSelected = before.gridDirty;
    const QString text = m_form.Panel_find->Edit_find->text();
    expected.check = [this, text](const Snapshot &before, const Snapshot &after) -> QString {
        const QString count = m_form.Panel_find->Label_find_count->text();
        const bool unmatched = count == QLatin1String("No matches");
        // Every node whose caption holds the text is counted, however it came to.
        const auto byCaption = std::count_if(after.order.begin(), after.order.end(), [&](TreeNode *node) {
            return node->caption.contains(text, Qt::CaseInsensitive);
        });
        // For a label such as "3 of 12" the part after " of " is 12. It may be larger than the
        // number of captions, since matches in the items' texts count too, but not smaller.
        if (!unmatched && !text.isEmpty() && count.section(QLatin1String(" of "), 1).toInt() < byCaption)
            return QStringLiteral("the count \"%1\" misses nodes: %2 captions hold \"%3\"").arg(count).arg(byCaption).arg(text);
        for (TreeNode *node : after.order) {
            if (unmatched && node->caption.contains(text, Qt::CaseInsensitive))
                return QStringLiteral("no match reported, yet node %1 has \"%2\" in its caption")
                    .arg(position(after, node), text);
        }
        // An empty text matches nothing, so the selection must stay where it was.
        if (text.isEmpty())
            return after.selected == before.selected ? QString() : QStringLiteral("the selection moved without a text");
        // Typed letter by letter, the text's beginning may have matched where the whole does not.
        const QString held = unmatched ? text.left(1) : text;
        // Nothing matched and nothing moved, which is the plain case of a failed search. If the
        // selection did move, it followed the first letter, and only that letter is looked for.
        if (unmatched && after.selected == before.selected)
            return {};
        if (!after.selected || !(after.selected->caption.contains(held, Qt::CaseInsensitive)
                                 || unescaped(after.xml.value(after.selected)).contains(held, Qt::CaseInsensitive)))
            return QStringLiteral("the selected node does not hold \"%1\"").arg(held);
        // A match is selected as by a plain click, so the list holds it and nothing else.
        if (after.selectionList != QList<TreeNode *>{after.selected})
            return QStringLiteral("a match is not selected alone");
        // The match must be in sight, so each of its parents has to be open.
        for (TreeNode *parent = after.selected->parent(); parent; parent = parent->parent()) {
            if (!parent->expanded)
                return QStringLiteral("a parent of the match stays closed");
        }
        return {};
    };
    return expected;
}

Expected RandomWalk::find(const Snapshot &before)
{
    // Part of a caption as a rule, now and then a text that is nowhere.
    QString text = QStringLiteral("zq%1").arg(below(10));
    // In four cases out of five, and if the drawn node has a caption, one to four characters are
    // cut from a random place in it. Half of these are put in capitals, as the search takes no
    // notice of case.
    if (const TreeNode *node = anyOf(before.order); node && below(5) > 0 && !node->caption.isEmpty()) {
        const int from = below(int(node->caption.size()));
        text = node->caption.mid(from, 1 + below(4));
        if (below(2))
            text = text.toUpper();
        // Typed as keys: printable ASCII only.
        text.removeIf([](QChar c) { return c.unicode() < 32 || c.unicode() > 126; });
    }
    note(QStringLiteral("\"%1\"").arg(text));
    if (!focusTree())
        return findExpected(before);
    QTest::keyClick(m_form.TreeView1, Qt::Key_F, Qt::ControlModifier);
    // Ctrl+F selects what the box held: typing replaces it.
    QTest::keyClicks(m_form.Panel_find->Edit_find, text);
    return findExpected(before);
}

Expected RandomWalk::findNext(const Snapshot &before)
{
    QLineEdit *edit = m_form.Panel_find->Edit_find;
    // Without the panel or a text there is nothing to go on to, so the step does nothing and
    // compare() expects an unchanged tree.
    if (!m_form.Panel_find->isVisible() || edit->text().isEmpty()) {
        Expected expected;
        expected.viewFollows = false;
        return expected;
    }
    // Enter and F3, each with or without Shift, give four ways to move on, all held to the same
    // rules.
    const Qt::Key key = below(2) ? Qt::Key_Return : Qt::Key_F3;
    const Qt::KeyboardModifiers modifiers = below(2) ? Qt::ShiftModifier : Qt::NoModifier;
    note(QStringLiteral("%1%2").arg(modifiers == Qt::ShiftModifier ? "Shift+" : "", key == Qt::Key_F3 ? "F3" : "Enter"));
    edit->setFocus();
    QTest::keyClick(edit, key, modifiers);
    return findExpected(before);
}

// Toggling the filter must change neither nodes nor items, and compare() sees to that. What it
// hides is judged in snapshot(), which knows when a filter is on.
Expected RandomWalk::filterToggle()
{
    Expected expected;
    expected.viewFollows = false;
    QCheckBox *filter = m_form.Panel_find->CheckBox_find_filter;
    // A hidden check box cannot be clicked, so nothing is done until a find has opened the panel.
    if (!m_form.Panel_find->isVisible())
        return expected;
    note(filter->isChecked() ? QStringLiteral("off") : QStringLiteral("on"));
    QTest::mouseClick(filter, Qt::LeftButton, {}, filter->rect().center());
    return expected;
}

Expected RandomWalk::toolButton(const Snapshot &before)
{
    // The tool buttons whose commands a step can follow; the file and
    // About buttons open windows of their own.
    static const QList<Op> commands = {Op::AddGroup, Op::AddNode, Op::Delete, Op::MultiDelete, Op::Indent,
                                       Op::Outdent, Op::Copy, Op::Paste, Op::Convert};
    static const QList<Op> keepingSize = {Op::Delete, Op::MultiDelete, Op::Indent, Op::Outdent, Op::Copy};
    // The draw by weight counts a tool button step as one that does not grow the tree. The limit
    // of 40 nodes is therefore applied again here.
    const Op op = anyOf(before.order.size() >= 40 ? keepingSize : commands);
    m_byToolButton = true;
    const auto back = qScopeGuard([this] { m_byToolButton = false; });
    // The drawn command runs as usual, only through its button. The list does not contain
    // ToolButton itself, so this goes one level deep.
    return perform(op, before);
}

Expected RandomWalk::click(const Snapshot &before)
{
    QList<TreeNode *> visible;
    for (TreeNode *node : before.order) {
        if (m_form.tree().isVisible(node))
            visible << node;
    }
    Expected expected;
    TreeNode *node = anyOf(visible);
    const QPoint point = node ? pointIn(node, QStringLiteral("picture")) : QPoint(-1, -1);
    // A row may be cut off so that its picture cannot be hit; such a step is left out.
    if (point.x() < 0) {
        expected.viewFollows = false;
        return expected;
    }
    // Six clicks in ten are plain, three with Ctrl and one with Shift.
    const int draw = below(10);
    const Qt::KeyboardModifiers modifiers = draw < 6 ? Qt::NoModifier
                                          : draw < 9 ? Qt::ControlModifier
                                                     : Qt::ShiftModifier;
    note(QStringLiteral("%1%2").arg(position(before, node), modifiers == Qt::NoModifier        ? ""
                                                            : modifiers == Qt::ControlModifier ? " ctrl"
                                                                                                : " shift"));
    QTest::mouseClick(m_form.TreeView1->viewport(), Qt::LeftButton, modifiers, point);
    // A click on another node leaves the selected one, which takes its pending edits with it.
    expected.writesSelected = before.gridDirty;
    expected.check = [node, modifiers](const Snapshot &, const Snapshot &after) -> QString {
        if (after.selected != node)
            return QStringLiteral("the clicked node is not selected");
        if (modifiers == Qt::NoModifier && after.selectionList != QList<TreeNode *>{node})
            return QStringLiteral("a plain click leaves other nodes listed");
        for (TreeNode *listed : after.selectionList) {
            // However the list was built up with Ctrl and Shift, it may hold only siblings.
            if (after.parent.value(listed) != after.parent.value(node))
                return QStringLiteral("the selection list holds a node of another parent");
        }
        return {};
    };
    return expected;
}

Expected RandomWalk::key(const Snapshot &before)
{
    // Left and right can open and close groups as well, so a key may hide listed nodes or move the
    // selection to a parent.
    const Qt::Key key = anyOf(QList<Qt::Key>{Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_Home,
                                              Qt::Key_End, Qt::Key_PageDown});
    note(QKeySequence(key).toString());
    Expected expected;
    expected.writesSelected = before.gridDirty;
    if (!focusTree()) {
        expected.check = [](const Snapshot &, const Snapshot &) { return QStringLiteral("the tree takes no focus"); };
        return expected;
    }
    QTest::keyClick(m_form.TreeView1, key);
    expected.check = [this](const Snapshot &before, const Snapshot &after) -> QString {
        // If the key did not move the selection, a list of several nodes may stay.
        if (after.selected != before.selected && after.selectionList != QList<TreeNode *>{after.selected})
            return QStringLiteral("a node reached by key is not the only one listed");
        for (TreeNode *listed : after.selectionList) {
            if (!m_form.tree().isVisible(listed))
                return QStringLiteral("a hidden node stays in the selection list");
        }
        return {};
    };
    return expected;
}

Expected RandomWalk::expand(const Snapshot &before)
{
    QList<TreeNode *> parents;
    for (TreeNode *node : before.order) {
        if (node->hasChildren() && m_form.tree().isVisible(node))
            parents << node;
    }
    Expected expected;
    TreeNode *node = anyOf(parents);
    // No group is in sight, so nothing is done.
    if (!node)
        return expected;
    const bool expand = !node->expanded;
    note(QStringLiteral("%1 %2").arg(position(before, node), expand ? "open" : "close"));
    m_form.TreeView1->setExpanded(m_form.treeModel()->indexOf(node), expand);
    // Closing a group over the selected node would leave the selection out of sight. It has to
    // move to the group then, and that commits pending edits as any change of selection does.
    const bool hidesSelected = !expand && before.selected && before.selected != node
                            && before.inSubtree(before.selected, node);
    expected.writesSelected = hidesSelected && before.gridDirty;
    expected.check = [this, node, expand, hidesSelected](const Snapshot &, const Snapshot &after) -> QString {
        if (node->expanded != expand)
            return QStringLiteral("the node did not follow the view");
        if (hidesSelected && (after.selected != node || after.selectionList != QList<TreeNode *>{node}))
            return QStringLiteral("the selection did not move to the collapsed node");
        for (TreeNode *listed : after.selectionList) {
            if (!m_form.tree().isVisible(listed))
                return QStringLiteral("a hidden node stays in the selection list");
        }
        return {};
    };
    return expected;
}

Expected RandomWalk::removeSelected(const Snapshot &before)
{
    TreeNode *node = before.selected;
    const int index = int(before.order.indexOf(node));
    // Must be read before the command, as the node may be deleted when it returns.
    const bool hasChildren = node && node->hasChildren();
    note(position(before, node));
    trigger("Action_delete");
    Expected expected;
    if (hasChildren)
        expected.boxes << DeleteThemAll;
    // A node without children goes without a question. One with children goes only if the first
    // box was answered with Yes; any other answer must leave the tree as it was.
    const bool confirmed = !hasChildren
                        || (!m_boxes.buttons.isEmpty() && m_boxes.buttons.first() == QMessageBox::Yes);
    if (!node || !confirmed)
        return expected;
    const QList<TreeNode *> subtree = before.subtree(node);
    expected.removed = QSet<TreeNode *>(subtree.begin(), subtree.end());
    // The row above in the full order: the previous sibling's last descendant, or the parent. For
    // the first node of the tree nothing is claimed about the selection.
    TreeNode *previous = index > 0 ? before.order.at(index - 1) : nullptr;
    expected.check = [previous](const Snapshot &, const Snapshot &after) -> QString {
        if (previous && after.selected != previous)
            return QStringLiteral("the node before the removed one is not selected");
        return {};
    };
    return expected;
}

Expected RandomWalk::removeListed(const Snapshot &before)
{
    // A copy of the list, taken before the command empties or changes it.
    const QList<TreeNode *> listed = before.selectionList;
    QStringList positions;
    for (TreeNode *node : listed)
        positions << position(before, node);
    note(positions.join(','));
    trigger("Action_multi_delete");
    Expected expected;
    if (before.order.isEmpty() || listed.isEmpty())
        return expected;
    for (TreeNode *node : listed) {
        // A set, so it does no harm if a node is reached more than once.
        for (TreeNode *gone : before.subtree(node))
            expected.removed.insert(gone);
    }
    expected.check = [this, count = listed.size()](const Snapshot &, const Snapshot &) -> QString {
        const QStringList lines = m_form.Memo1->toPlainText().split('\n');
        // The command writes into the INF pane as it goes; its last two lines must be 0 and the
        // number of nodes that were listed.
        if (lines.size() < 2 || lines.at(lines.size() - 2) != QLatin1String("0")
            || lines.last() != QString::number(count))
            return QStringLiteral("the INF pane does not end with the lines 0 and %1").arg(count);
        return {};
    };
    return expected;
}

Expected RandomWalk::indent(const Snapshot &before)
{
    TreeNode *node = before.selected;
    const TreeNode *parent = before.parent.value(node);
    // The sibling just above becomes the new parent. The first child, or no selection at all,
    // gives null, and the command must then refuse with its message.
    TreeNode *previous = node && node->row() > 0
                           ? (parent ? parent->child(node->row() - 1) : m_form.tree().topLevel(node->row() - 1))
                           : nullptr;
    note(position(before, node));
    trigger("Action_Indent");
    Expected expected;
    // In an empty tree the command must do nothing and show no message.
    if (before.order.isEmpty())
        return expected;
    if (!previous) {
        expected.boxes << NothingToIndentBeneath;
        return expected;
    }
    expected.moved = node;
    expected.check = [node, previous](const Snapshot &, const Snapshot &after) -> QString {
        if (after.parent.value(node) != previous || node->row() != previous->childCount() - 1)
            return QStringLiteral("the node is not the last child of its previous sibling");
        return {};
    };
    return expected;
}

Expected RandomWalk::outdent(const Snapshot &before)
{
    TreeNode *node = before.selected;
    // A node that is not selected or lies at the top level gives null here, and looking up the
    // parent of null gives null again.
    TreeNode *parent = before.parent.value(node);
    TreeNode *grandparent = before.parent.value(parent);
    note(position(before, node));
    trigger("Action_Outdent");
    Expected expected;
    if (before.order.isEmpty())
        return expected;
    if (!parent) {
        expected.boxes << FullyOutdented;
        return expected;
    }
    expected.moved = node;
    // The node goes to the end of its grandparent's children, not just behind its old parent. If
    // the parent was a top-level node, the grandparent is null and the top-level rows are counted.
    expected.check = [this, node, grandparent](const Snapshot &, const Snapshot &after) -> QString {
        if (after.parent.value(node) != grandparent || node->row() != childCount(m_form.tree(), grandparent) - 1)
            return QStringLiteral("the node is not the last child of its former grandparent");
        return {};
    };
    return expected;
}

// Calls the tree's move directly, with nodes and placements that no command would combine, and
// predicts whether it is accepted.
Expected RandomWalk::move(const Snapshot &before)
{
    Expected expected;
    TreeNode *node = anyOf(before.order);
    if (!node) {
        expected.viewFollows = false;
        return expected;
    }
    // One time in five there is no target, which only LastSibling accepts; the node then goes to
    // the end of the top level.
    TreeNode *target = below(5) == 0 ? nullptr : anyOf(before.order);
    using Placement = ScriptTree::Placement;
    const Placement placement = anyOf(QList<Placement>{Placement::LastChild, Placement::LastSibling,
                                                       Placement::Before, Placement::After});
    note(QStringLiteral("%1 to %2 as %3").arg(position(before, node), position(before, target)).arg(int(placement)));
    // True for the node itself as well as for anything beneath it, since a subtree includes its
    // root.
    const bool intoItself = target && before.inSubtree(target, node);
    // A node that already sits where LastChild would put it counts as a refused move, not as a
    // successful one.
    const bool alreadyLastChild = placement == Placement::LastChild && target && before.parent.value(node) == target
                               && node->row() == target->childCount() - 1;
    const bool needsTarget = placement == Placement::LastChild || placement == Placement::Before
                          || placement == Placement::After;
    const bool possible = !intoItself && !alreadyLastChild && !(needsTarget && !target);
    // LastChild goes into the target; the other placements go beside it, under the target's
    // parent.
    TreeNode *newParent = placement == Placement::LastChild ? target : before.parent.value(target);
    bool moved = false;
    m_form.runHandler([&] { moved = m_form.tree().move(node, target, placement); });
    expected.moved = node;
    expected.check = [=](const Snapshot &, const Snapshot &after) -> QString {
        if (moved != possible)
            return QStringLiteral("move answered %1").arg(moved);
        if (!moved)
            return after.parent.value(node) == before.parent.value(node) && after.order == before.order
                     ? QString()
                     : QStringLiteral("a refused move changed the tree");
        if (after.parent.value(node) != newParent)
            return QStringLiteral("the moved node has the wrong parent");
        const int row = node->row();
        const int last = childCount(m_form.tree(), newParent) - 1;
        // Rows are read after the move, so a shift of the target is already included: a node put
        // before a target now in row 3 must be in row 2.
        const bool placed = placement == Placement::Before  ? row == target->row() - 1
                          : placement == Placement::After ? row == target->row() + 1
                                                          : row == last;
        return placed ? QString() : QStringLiteral("the moved node is in the wrong row");
    };
    return expected;
}

Expected RandomWalk::drop(const Snapshot &before)
{
    Expected expected;
    TreeNode *node = before.selected;
    QList<TreeNode *> visible;
    for (TreeNode *n : before.order) {
        if (m_form.tree().isVisible(n))
            visible << n;
    }
    // Picture and caption are places on the item itself, indent lies to the left of it, and below
    // is the empty space under the last row.
    const QString zone = anyOf(QStringList{"picture", "caption", "indent", "below"});
    TreeNode *target = zone == QLatin1String("below") ? nullptr : anyOf(visible);
    const QPoint point = target ? pointIn(target, zone) : pointBelowLastRow();
    // Leaves the step out when the wanted place is not on screen or no row is there to aim at.
    if (!m_form.TreeView1->viewport()->rect().contains(point) || (zone != QLatin1String("below") && !target)) {
        expected.viewFollows = false;
        return expected;
    }
    note(QStringLiteral("%1 on %2 of %3").arg(position(before, node), zone, position(before, target)));
    // Hands the point straight to the drop handler, without playing out the drag with the mouse.
    m_form.runHandler([&] { m_form.TreeView1DragDrop(point); });
    if (!node)
        return expected;
    expected.moved = node;
    // An empty caption has no text to hit, so a drop there does not count as one on the item.
    const bool onItem = zone == QLatin1String("picture")
                     || (zone == QLatin1String("caption") && !target->caption.isEmpty());
    // Here a target counts as a group by its picture, number 0, and not by the type in its item.
    const bool ontoGroup = onItem && target->imageIndex == 0;
    const bool intoItself = target && before.inSubtree(target, node);
    // The cases are tried in this order, as more than one can be true: a drop into the node's own
    // subtree must do nothing even if the target is a group. A drop on an item that is no group is
    // left to the general rules.
    expected.check = [=](const Snapshot &, const Snapshot &after) -> QString {
        if (zone == QLatin1String("below")) {
            if (after.parent.value(node) || node->row() != m_form.tree().topLevelCount() - 1)
                return QStringLiteral("a node dropped below the rows is not the last top-level node");
        } else if (intoItself) {
            if (after.order != before.order)
                return QStringLiteral("a drop into the node's own subtree moved it");
        } else if (ontoGroup) {
            if (after.parent.value(node) != target || node->row() != target->childCount() - 1)
                return QStringLiteral("a node dropped on a group is not its last child");
        } else if (zone == QLatin1String("indent")) {
            if (after.parent.value(node) != after.parent.value(target) || node->row() != target->row() - 1)
                return QStringLiteral("a node dropped in the indentation is not just before the target");
        }
        return {};
    };
    return expected;
}

// Selects a random node first, then copies it. The expected items are gathered from the tree,
// independently of the clipboard, and kept for the next paste.
Expected RandomWalk::copy(const Snapshot &before)
{
    Expected expected;
    expected.writesSelected = before.gridDirty;
    TreeNode *node = anyOf(before.order);
    note(position(before, node));
    // Done before the items are read, so that edits committed on leaving the old node are in them.
    if (node)
        m_form.runHandler([&] { m_form.editor().selectOnly(node); });
    // The items the copy takes, as their nodes hold them when it starts.
    QStringList items;
    TreeNode *last = node;
    // A node without an item is not copied at all, even if it has children.
    if (node && !node->payload.XML_insdie.isEmpty()) {
        items << node->payload.XML_insdie.toString();
        if (itemType(items.first()).contains('1')) {
            // The group's whole subtree, top to bottom.
            for (TreeNode *taken = m_form.tree().next(node); taken && taken->isInSubtreeOf(node);
                 taken = m_form.tree().next(taken)) {
                // Moves on even for a node without an item, since the copy walks through the whole
                // subtree and must end with its last node selected.
                last = taken;
                if (!taken->payload.XML_insdie.isEmpty())
                    items << taken->payload.XML_insdie.toString();
            }
        }
    }
    const QString clipboardBefore = QApplication::clipboard()->text();
    if (!focusTree()) {
        expected.check = [](const Snapshot &, const Snapshot &) { return QStringLiteral("the tree takes no focus"); };
        return expected;
    }
    trigger("Action_copy_node");
    note(QStringLiteral("(%1 items)").arg(items.size()));
    // A copy that took nothing leaves the clipboard alone, so the next paste still brings the
    // items of the copy before.
    if (!items.isEmpty())
        m_copiedItems = items;
    expected.check = [=](const Snapshot &, const Snapshot &after) -> QString {
        if (items.isEmpty() && QApplication::clipboard()->text() != clipboardBefore)
            return QStringLiteral("copying a node without item changed the clipboard");
        if (after.selected != last)
            return QStringLiteral("the copy did not leave the last copied node selected");
        return {};
    };
    return expected;
}

Expected RandomWalk::paste(const Snapshot &before)
{
    Expected expected;
    expected.writesSelected = before.gridDirty;
    note(QStringLiteral("%1 items after %2").arg(m_copiedItems.size()).arg(position(before, before.selected)));
    if (!focusTree()) {
        expected.check = [](const Snapshot &, const Snapshot &) { return QStringLiteral("the tree takes no focus"); };
        return expected;
    }
    trigger("Action_paste_form_testScrip");
    // Putting groups back in place can try to outdent a node that is already at the top, so this
    // message is allowed.
    expected.boxes << FullyOutdented;
    // Before the first copy the list is empty and the paste must add nothing.
    expected.added = int(m_copiedItems.size());
    expected.check = [this, items = m_copiedItems](const Snapshot &before, const Snapshot &after) -> QString {
        QStringList pasted;
        for (TreeNode *node : after.order) {
            if (!before.contains(node))
                pasted << after.xml.value(node);
        }
        // Both lists have the same length here, because compare() has already checked the number
        // of new nodes.
        for (int i = 0; i < pasted.size(); ++i) {
            // The items must agree letter by letter, with their escapes, so any loss on the way
            // through the clipboard shows.
            if (pasted.at(i) != items.at(i))
                return QStringLiteral("pasted item %1 differs from the copied one:\n  copied %2\n  pasted %3")
                    .arg(i).arg(items.at(i), pasted.at(i));
        }
        if (!items.isEmpty() && m_form.grid().isDirty())
            return QStringLiteral("the grid is dirty after a paste");
        return {};
    };
    return expected;
}

// Puts a random text into the selection pane and runs one of the two conversions on it, with the
// check box ticked one time in four.
Expected RandomWalk::convert(const Snapshot &before)
{
    const InfText inf = randomInf();
    const bool writeSteps = below(2) == 0;
    m_form.CheckBox_pell->setChecked(below(4) == 0);
    m_form.Memo_temp_area->setPlainText(inf.text);
    note(QStringLiteral("%1 %2 groups %3 steps after %4")
             .arg(writeSteps ? "write" : "read").arg(inf.groups).arg(inf.steps).arg(position(before, before.selected)));
    trigger(writeSteps ? "Action_process_write_inf" : "Action_process_inf");
    Expected expected;
    expected.boxes << FullyOutdented;
    // Two sections with three key lines in all must give 5 nodes, whichever conversion ran.
    expected.added = inf.groups + inf.steps;
    expected.writesSelected = before.gridDirty;
    expected.check = [this, inf](const Snapshot &before, const Snapshot &after) -> QString {
        int groups = 0;
        int steps = 0;
        for (TreeNode *node : after.order) {
            if (before.contains(node))
                continue;
            const QString &xml = after.xml.value(node);
            if (xml.isEmpty())
                return QStringLiteral("the conversion left a node without item");
            const QString type = itemType(xml);
            // An item of any other type raises neither number and so shows up as a difference
            // below.
            groups += type == QLatin1String("1");
            steps += type == QLatin1String("2");
        }
        if (groups != inf.groups || steps != inf.steps)
            return QStringLiteral("the conversion made %1 groups and %2 steps").arg(groups).arg(steps);
        if (m_form.grid().isDirty())
            return QStringLiteral("the grid is dirty after a conversion");
        return {};
    };
    return expected;
}

} // namespace

class TestProperty : public QObject
{
    Q_OBJECT
private slots:
    void randomOperationsKeepTheTreeWhole_data();
    void randomOperationsKeepTheTreeWhole();
};

void TestProperty::randomOperationsKeepTheTreeWhole_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("startKeyLines");
    // The later six once showed a group named after typed text, and view
    // changes kept through a redo.
    for (quint32 seed : {1u, 7u, 42u, 68u, 191u, 2024u, 4711u, 31337u, 65521u, 99991u, 128u, 146u, 178u, 188u, 227u, 524u})
        QTest::addRow("seed %u", seed) << seed << 200 << 0;
    // Thousands of nodes: commands that touch many of them reach the views
    // in one go rather than row by row.
    QTest::addRow("seed 5, 3000 key lines first") << 5u << 60 << 3000;
}

// Runs one walk on a window of its own. A failure prints the seed, the step and the log, so the
// same walk can be run again.
void TestProperty::randomOperationsKeepTheTreeWhole()
{
    QFETCH(quint32, seed);
    QFETCH(int, steps);
    QFETCH(int, startKeyLines);
    TForm_Velbrook form;
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // The walk starts with no copied items, so a paste before the first copy must find an empty
    // clipboard too.
    QApplication::clipboard()->clear();
    // Watches the model's signals and indexes during the whole walk and reports to Qt Test by
    // itself.
    QAbstractItemModelTester modelTester(form.treeModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The tree before the first step that can be undone.
    TreeState start = TreeState::of(form.tree());
    if (startKeyLines > 0) {
        QString text;
        for (int key = 0; key < startKeyLines; ++key) {
            if (key % 100 == 0)
                text += QStringLiteral("[start %1]\n").arg(key / 100);
            text += QStringLiteral("key_%1=%1\n").arg(key);
        }
        form.Memo_temp_area->setPlainText(text);
        form.action(QStringLiteral("Action_process_inf"))->trigger();
        // With 3000 key lines there is a header before every hundredth one, which makes 30 groups
        // and 3030 nodes.
        QCOMPARE(form.tree().count(), startKeyLines + startKeyLines / 100);
    }

    // What the history last told of undo and redo must be what it holds.
    TreeHistory &history = form.tree().history();
    // Starts from what the history holds now, since the listener hears only of later changes.
    std::pair<bool, bool> told{history.undoCount() > 0, history.redoCount() > 0};
    history.setAvailabilityListener([&told](bool canUndo, bool canRedo) { told = {canUndo, canRedo}; });
    const auto availabilityFault = [&] {
        // A missed call leaves the old pair standing, so the difference shows after the very step
        // that caused it.
        return told == std::pair(history.undoCount() > 0, history.redoCount() > 0)
                 ? QString()
                 : QStringLiteral("the history last told of undo %1, redo %2").arg(told.first).arg(told.second);
    };

    RandomWalk walk(form, seed);
    for (int number = 1; number <= steps; ++number) {
        // While nothing can be undone, the present tree is the one that undoing everything would
        // lead to. Changes that make no step, such as opening a group, are taken in this way.
        if (form.tree().history().undoCount() == 0)
            start = TreeState::of(form.tree());
        QString fault = walk.step(number);
        if (fault.isEmpty())
            fault = availabilityFault();
        if (!fault.isEmpty())
            QFAIL(qPrintable(QStringLiteral("seed %1, step %2: %3\nthe steps so far:\n%4")
                                 .arg(seed).arg(number).arg(fault, walk.log().join('\n'))));
        // The model tester marks the test as failed but does not stop it. Asking after each step
        // ties its report to the operation that caused it.
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("seed %1, step %2: the model tester failed\nthe steps so far:\n%3")
                                 .arg(seed).arg(number).arg(walk.log().join('\n'))));
    }
    if (const QString fault = walk.undoAllThenRedoAll(start); !fault.isEmpty())
        QFAIL(qPrintable(QStringLiteral("seed %1: %2\nthe steps:\n%3").arg(seed).arg(fault, walk.log().join('\n'))));
}

QTEST_MAIN(TestProperty)
#include "tst_randomedits.moc"

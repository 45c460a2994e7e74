// Times the structure edits of one node in trees of N and 2N nodes, on the
// tree data alone and through the main window, and reports how the time grows
// when the tree doubles. An edit that walks the tree a constant number of
// times gives time(2N)/time(N) near 2 or below; one that walks it once per
// node would give 4.

#include "WindowBench.h"
#include "app/gui/Unit_velbrook.h"
#include "items/PropertyGrid.h"
#include "tree/NodeDrop.h"
#include "tree/ScriptEditor.h"
#include "tree/ScriptTree.h"
#include "tree/StructureEdits.h"
#include "tree/StructurePrompts.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <limits>

namespace {

class NoPrompts : public StructurePrompts
{
public:
    bool confirmDeleteAll() override { return true; }
    void reportNothingToIndentBeneath() override {}
    void reportAlreadyFullyOutdented() override {}
};

enum class Shape { Flat, Groups };

// N nodes: N top-level steps, or groups of 100 steps under one top-level
// group each. Returns the node in the middle of the top-to-bottom order.
TreeNode *fill(ScriptTree &tree, int count, Shape shape)
{
    const QString item = QStringLiteral("<Item><Text/><Description>step</Description><ItemType>2</ItemType>"
                                        "<Skip>1</Skip></Item>");
    TreeHistory::Unrecorded fixture(tree.history());
    TreeNode *group = nullptr;
    for (int i = 0; i < count; ++i) {
        if (shape == Shape::Groups && i % 101 == 0) {
            group = tree.append(nullptr, QStringLiteral("group %1").arg(i));
            continue;
        }
        TreeNode *node = tree.append(group, QStringLiteral("step %1").arg(i));
        node->imageIndex = node->selectedImageIndex = 2;
        node->payload.XML_insdie = item;
    }
    for (TreeNode *node = tree.topLevel(0); node; node = tree.next(node))
        tree.setExpanded(node, node->hasChildren());
    TreeNode *middle = tree.nodeAt(count / 2);
    // A node with a previous sibling, so that it can be indented.
    return middle->row() > 0 ? middle : tree.next(middle);
}

// An edit of the selected node, on the tree data alone.
struct Edit
{
    const char *name;
    std::function<void(ScriptTree &, StructureEdits &)> run;
};

const Edit dataEdits[] = {
    {"remove", [](ScriptTree &, StructureEdits &edits) { edits.removeSelected(); }},
    {"indent", [](ScriptTree &, StructureEdits &edits) { edits.indent(); }},
    {"indent + outdent",
     [](ScriptTree &, StructureEdits &edits) {
         edits.indent();
         edits.outdent();
     }},
    {"drop below the last row",
     [](ScriptTree &tree, StructureEdits &) { NodeDrop::drop(tree, NodeDrop::Hit{NodeDrop::Hit::Nowhere, nullptr}); }},
};

const char *const windowActions[] = {"Action_delete", "Action_Indent", "Action_Outdent"};

// The best of at least five runs, in nanoseconds: the machine is shared, so
// the best run is the steadiest figure.
template <class Run>
qint64 best(Run run)
{
    qint64 fastest = std::numeric_limits<qint64>::max();
    for (int i = 0; i < 5; ++i)
        fastest = std::min(fastest, run());
    return fastest;
}

qint64 timeDataEdit(const Edit &edit, int count, Shape shape)
{
    return best([&] {
        ScriptTree tree;
        PropertyGrid grid;
        ScriptEditor editor(tree, grid);
        NoPrompts prompts;
        StructureEdits edits(editor, prompts);
        editor.selectOnly(fill(tree, count, shape));
        QElapsedTimer timer;
        timer.start();
        edit.run(tree, edits);
        return timer.nsecsElapsed();
    });
}

qint64 timeWindowAction(const char *action, int count, Shape shape)
{
    return best([&] {
        TForm_Velbrook window;
        window.show();
        TreeNode *middle = fill(window.tree(), count, shape);
        // An indented node first, so that the outdent has somewhere to go.
        window.runHandler([&] { window.editor().selectOnly(middle); });
        if (QLatin1String(action) == QLatin1String("Action_Outdent"))
            window.action(QStringLiteral("Action_Indent"))->trigger();
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        window.action(QLatin1String(action))->trigger();
        QApplication::processEvents();
        return timer.nsecsElapsed();
    });
}

void printGrowth(QTextStream &out, const QString &label, std::initializer_list<int> counts,
                 const std::function<qint64(int)> &time)
{
    for (int count : counts) {
        const qint64 timeN = time(count);
        const qint64 time2N = time(count * 2);
        out << QStringLiteral("%1 %2 nodes: %3 ms; 2N: %4 ms; time(2N)/time(N) = %5\n")
                   .arg(label, -44)
                   .arg(count, 6)
                   .arg(timeN / 1e6, 8, 'f', 3)
                   .arg(time2N / 1e6, 8, 'f', 3)
                   .arg(double(time2N) / double(timeN), 0, 'f', 2);
        out.flush();
    }
}

} // namespace

int main(int argc, char **argv)
{
    offscreenUnlessTold();
    QApplication app(argc, argv);
    QTextStream out(stdout);
    for (Shape shape : {Shape::Flat, Shape::Groups}) {
        const QString shapeName = shape == Shape::Flat ? QStringLiteral("flat") : QStringLiteral("groups of 100");
        out << "Tree data, " << shapeName << '\n';
        for (const Edit &edit : dataEdits)
            printGrowth(out, QLatin1String(edit.name), {10000, 50000},
                        [&](int count) { return timeDataEdit(edit, count, shape); });
        out << "Main window, " << shapeName << '\n';
        for (const char *action : windowActions)
            printGrowth(out, QLatin1String(action), {10000},
                        [&](int count) { return timeWindowAction(action, count, shape); });
        out << '\n';
    }
    return 0;
}

// Times every tree command that touches many nodes through the real main
// window (offscreen unless QT_QPA_PLATFORM says otherwise), in trees of N and
// 2N nodes of three shapes, and reports time(2N)/time(N) and the ratio to the
// conversion of N key lines measured in the same run. Copy, paste, fill, find
// and the conversion are also run on the document alone, with the same tree
// and input and the same calls the window's handler makes, but no widget: that
// figure, its ratio to the document's own conversion and window/document show
// what the window itself costs.
//
//   bench_tree [--sizes 1000,10000] [--cap SECONDS] [COMMAND...]
//   bench_tree --undo [--sizes ...]   undo and redo of a conversion and a multi-delete
#include "InfBenchText.h"
#include "WindowBench.h"
#include "app/gui/FindBar.h"
#include "app/gui/Unit_velbrook.h"
#include "document/SilentPrompts.h"
#include "inf/CrLfPaneText.h"
#include "inf/InfStepBuilder.h"
#include "items/GridCodec.h"
#include "items/GridLayouts.h"
#include "items/PropertyGrid.h"
#include "tree/CellFill.h"
#include "tree/TreeSearch.h"
#include "tree/gui/ScriptTreeModel.h"
#include "tree/gui/ScriptTreeView.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <memory>

namespace {

// One group of N steps; N/100 groups of 100 steps; N groups of one step.
enum class Shape { OneGroup, Hundreds, Singles };
const char *const ShapeNames[] = {"1 group of N", "N/100 groups of 100", "N groups of 1"};

struct Items
{
    QString group;
    QString step;
};

const Items &items()
{
    static const Items written = [] {
        PropertyGrid grid;
        GridLayouts::applyStepLayout(grid);
        GridLayouts::applyInfStepTemplate(grid, false);
        grid.setField(FieldRow::Text, QStringLiteral("item_1"));
        grid.setField(FieldRow::Description, QStringLiteral("read item_1"));
        grid.setField(FieldRow::ItemType, itemTypeCode(ItemKind::Step));
        Items result;
        result.step = GridCodec::write(grid).xml;
        GridLayouts::applyGroupLayout(grid);
        grid.setField(FieldRow::Text, QStringLiteral("section"));
        grid.setField(FieldRow::ItemType, itemTypeCode(ItemKind::Group));
        result.group = GridCodec::write(grid).xml;
        return result;
    }();
    return written;
}

TreeNode *addNode(ScriptTree &tree, TreeNode *parent, bool group, const QString &caption)
{
    TreeNode *node = tree.append(parent, caption);
    node->payload.XML_insdie = group ? items().group : items().step;
    node->imageIndex = node->selectedImageIndex = group ? 0 : 2;
    // As the write leaves a node it stores into.
    node->knownPicture = {node->payload.XML_insdie, node->imageIndex};
    return node;
}

// The shape's nodes under parent (the top level for nullptr), groups expanded.
// Returns the nodes made at the parent's level.
QList<TreeNode *> fillShape(ScriptTree &tree, TreeNode *parent, Shape shape, int n)
{
    const int groups = shape == Shape::OneGroup ? 1 : shape == Shape::Hundreds ? qMax(1, n / 100) : n;
    const int perGroup = shape == Shape::OneGroup ? n : shape == Shape::Hundreds ? 100 : 1;
    QList<TreeNode *> made;
    for (int g = 0; g < groups; ++g) {
        TreeNode *group = addNode(tree, parent, true, QStringLiteral("group %1").arg(g));
        for (int s = 0; s < perGroup; ++s)
            addNode(tree, group, false, QStringLiteral("step %1").arg(s));
        tree.setExpanded(group, true);
        made << group;
    }
    if (parent)
        tree.setExpanded(parent, true);
    return made;
}

// Answers every message box with the given button while it lives.
class BoxAnswer
{
public:
    explicit BoxAnswer(QMessageBox::StandardButton button)
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [button] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                box->button(button)->click();
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
};

// Where a command runs: through the real window, or on a document alone.
class Stage
{
public:
    using OnWindow = std::function<void(TForm_Velbrook &)>;
    using OnDocument = std::function<void(ScriptDocument &)>;

    virtual ~Stage() = default;
    // Null on the document alone.
    virtual TForm_Velbrook *window() = 0;
    virtual ScriptDocument &document() = 0;
    // Runs the handler as the window runs one: one step to undo, in one bulk
    // change of the tree, the views shown after it.
    virtual void run(const std::function<void()> &handler) = 0;
    // Seconds of the command: what the window does for it, or what its
    // handler asks of the document.
    virtual double timed(const OnWindow &onWindow, const OnDocument &onDocument) = 0;
    virtual void focusTree() {}

    ScriptTree &tree() { return document().tree(); }
    void select(TreeNode *node)
    {
        run([&] { document().editor().selectOnly(node); });
    }
};

Stage::OnWindow trigger(const char *action)
{
    return [action](TForm_Velbrook &form) { form.action(QLatin1String(action))->trigger(); };
}

// A window with the tree focused, ready for one timed command.
class Window : public Stage
{
public:
    TForm_Velbrook form;

    Window()
    {
        form.show();
        form.activateWindow();
        QApplication::processEvents();
    }
    TForm_Velbrook *window() override { return &form; }
    ScriptDocument &document() override { return form.document(); }
    void run(const std::function<void()> &handler) override
    {
        form.runHandler(handler);
        QApplication::processEvents();
    }
    double timed(const OnWindow &onWindow, const OnDocument &) override
    {
        return timedInWindow([&] { onWindow(form); });
    }
    void focusTree() override
    {
        form.TreeView1->setFocus();
        QApplication::processEvents();
        if (!form.TreeView1->hasFocus())
            qFatal("the tree takes no focus");
    }
    void trigger(const char *action) { ::trigger(action)(form); }
};

// The document as the window starts it, with nobody at it.
class Document : public Stage
{
public:
    Document() { GridLayouts::applyStepLayout(m_document.grid()); }
    TForm_Velbrook *window() override { return nullptr; }
    ScriptDocument &document() override { return m_document; }
    void run(const std::function<void()> &handler) override
    {
        ScriptTree::BulkChange bulk(m_document.tree());
        m_document.runCommand(handler);
    }
    double timed(const OnWindow &, const OnDocument &onDocument) override
    {
        QElapsedTimer timer;
        timer.start();
        run([&] { onDocument(m_document); });
        return timer.nsecsElapsed() / 1e9;
    }

private:
    SilentPrompts m_prompts;
    ScriptDocument m_document{m_prompts};
};

QString infText(Shape shape, int n)
{
    return infBenchText(n, shape == Shape::OneGroup ? 1 : shape == Shape::Hundreds ? qMax(1, n / 100) : n);
}

// Clipboard text of a group item holding the given item texts.
QString withSubItems(const QString &group, const QStringList &children)
{
    QString text = group;
    text.chop(int(qstrlen("</Item>")));
    return text + QStringLiteral("<SubItem>") + children.join(QString()) + QStringLiteral("</SubItem></Item>");
}

// The clipboard text whose paste makes the shape under one group.
QString pasteText(Shape shape, int n)
{
    const int groups = shape == Shape::OneGroup ? 1 : shape == Shape::Hundreds ? qMax(1, n / 100) : n;
    const int perGroup = shape == Shape::OneGroup ? n : shape == Shape::Hundreds ? 100 : 1;
    QStringList steps;
    for (int s = 0; s < perGroup; ++s)
        steps << items().step;
    const QString group = withSubItems(items().group, steps);
    if (shape == Shape::OneGroup)
        return group;
    QStringList groupTexts;
    for (int g = 0; g < groups; ++g)
        groupTexts << group;
    return withSubItems(items().group, groupTexts);
}

// Builds the shape and selects the first node of the run that a Shift-click
// on the returned node selects: the steps of the group, or the top-level groups.
TreeNode *runEnd(Stage &stage, Shape shape, int n)
{
    QList<TreeNode *> groups;
    stage.run([&] { groups = fillShape(stage.tree(), nullptr, shape, n); });
    QList<TreeNode *> run = groups;
    if (shape == Shape::OneGroup)
        run = {groups.first()->child(0), groups.first()->child(groups.first()->childCount() - 1)};
    stage.select(run.first());
    return run.last();
}

void shiftClickOn(Window &w, TreeNode *node)
{
    emit w.form.TreeView1->nodeClicked(node, Qt::ShiftModifier);
}

double shiftClick(Shape shape, int n)
{
    Window w;
    TreeNode *end = runEnd(w, shape, n);
    return timedInWindow([&] { shiftClickOn(w, end); });
}

double multiDelete(Shape shape, int n)
{
    Window w;
    shiftClickOn(w, runEnd(w, shape, n));
    QApplication::processEvents();
    return timedInWindow([&] { w.trigger("Action_multi_delete"); });
}

// The shape under one top-level group, which the command then takes.
TreeNode *wrapped(Stage &stage, Shape shape, int n, TreeNode *parent = nullptr)
{
    TreeNode *root = addNode(stage.tree(), parent, true, QStringLiteral("root"));
    fillShape(stage.tree(), root, shape, n);
    return root;
}

// A top-level group (returned in first) and, selected after it, the shape
// under a second top-level group (returned in second).
std::pair<TreeNode *, TreeNode *> groupThenWrapped(Window &w, Shape shape, int n)
{
    std::pair<TreeNode *, TreeNode *> made;
    w.run([&] {
        made.first = addNode(w.tree(), nullptr, true, QStringLiteral("first"));
        made.second = wrapped(w, shape, n);
    });
    w.select(made.second);
    return made;
}

double deleteSubtree(Shape shape, int n)
{
    Window w;
    groupThenWrapped(w, shape, n);
    BoxAnswer yes(QMessageBox::Yes);
    return timedInWindow([&] { w.trigger("Action_delete"); });
}

double clear(Shape shape, int n)
{
    Window w;
    w.run([&] { fillShape(w.tree(), nullptr, shape, n); });
    w.select(w.tree().topLevel(0));
    return timedInWindow([&] { w.trigger("Action_TreeView_Clear"); });
}

// Times one action on a fresh window that setup prepared.
double action(const char *name, const std::function<void(Window &)> &setup)
{
    Window w;
    setup(w);
    return timedInWindow([&] { w.trigger(name); });
}

double indent(Shape shape, int n)
{
    return action("Action_Indent", [&](Window &w) { groupThenWrapped(w, shape, n); });
}

double outdent(Shape shape, int n)
{
    Window w;
    TreeNode *root = nullptr;
    w.run([&] { root = wrapped(w, shape, n, addNode(w.tree(), nullptr, true, QStringLiteral("parent"))); });
    w.select(root);
    return timedInWindow([&] { w.trigger("Action_Outdent"); });
}

double drop(Shape shape, int n)
{
    Window w;
    const auto [target, root] = groupThenWrapped(w, shape, n);
    ScriptTreeView *view = w.form.TreeView1;
    const QRect row = view->visualRect(w.form.treeModel()->indexOf(target));
    const QPoint onPicture(row.left() + view->iconSize().width() / 2, row.center().y());
    const double seconds = timedInWindow([&] { w.form.runHandler([&] { w.form.TreeView1DragDrop(onPicture); }); });
    if (root->parent() != target)
        qFatal("the drop did not move the group");
    return seconds;
}

// The commands below run on both stages. The window's handler reads the
// pane's text and hands the document its CR LF form.
double conversion(Stage &stage, Shape shape, int n)
{
    const QString text = infText(shape, n);
    if (TForm_Velbrook *form = stage.window()) {
        form->Memo_temp_area->setPlainText(text);
        QApplication::processEvents();
    }
    return stage.timed(trigger("Action_process_inf"), [&](ScriptDocument &document) {
        const CrLfPaneText pane = toCrLfPaneText(text, 0, text.size());
        document.convertInf(pane.text, pane.selectionStart, pane.selectionLength, BuildReadStep);
    });
}

// Ctrl+C on the copied group: the group of N steps, or the top group over the shape.
double copy(Stage &stage, Shape shape, int n)
{
    TreeNode *group = nullptr;
    stage.run([&] {
        group = shape == Shape::OneGroup ? fillShape(stage.tree(), nullptr, shape, n).first() : wrapped(stage, shape, n);
    });
    stage.select(group);
    stage.focusTree();
    return stage.timed(trigger("Action_copy_node"), [](ScriptDocument &document) { document.copySelected(); });
}

double paste(Stage &stage, Shape shape, int n)
{
    const QString text = pasteText(shape, n);
    QApplication::clipboard()->setText(text);
    stage.focusTree();
    return stage.timed(trigger("Action_paste_form_testScrip"), [&](ScriptDocument &document) { document.paste(text); });
}

// Ctrl+Enter's fill of a typed Description over the run a Shift-click selects.
double fill(Stage &stage, Shape shape, int n)
{
    TreeNode *end = runEnd(stage, shape, n);
    stage.run([&] { stage.document().editor().clickSelect(end, false, true); });
    stage.document().grid().setField(FieldRow::Description, QStringLiteral("filled"));
    stage.document().grid().setDirty();
    const int column = PropertyGrid::ValueColumn;
    const int row = FieldRow::Description;
    return stage.timed([&](TForm_Velbrook &form) { form.runHandler([&] { form.fillCellIntoSelection(column, row); }); },
                       [&](ScriptDocument &document) { CellFill::fillSelection(document.editor(), column, row); });
}

// One keystroke in the find box over the conversion of N key lines: the
// first, which reads every item, or one more letter of "item_1" once the
// items were read, with or without the filter. On the document, what the
// box's handler asks of the search and the editor: the first match from the
// selected node, gone to as a click goes, then the count the bar shows and
// the rows a filter hides.
enum class Keystroke { First, Next, NextFiltered };

double findKeystroke(Stage &stage, Shape shape, int n, Keystroke keystroke)
{
    conversion(stage, shape, n);
    const bool filtering = keystroke == Keystroke::NextFiltered;
    if (TForm_Velbrook *form = stage.window()) {
        form->Panel_find->open();
        form->Panel_find->CheckBox_find_filter->setChecked(filtering);
    }
    TreeSearch search(stage.tree());
    QString typed;
    const auto type = [&](const QString &keys) {
        return stage.timed([&](TForm_Velbrook &form) { form.Panel_find->Edit_find->insert(keys); },
                           [&](ScriptDocument &document) {
                               ScriptTree &tree = document.tree();
                               search.setText(typed += keys);
                               if (TreeNode *match = search.firstFrom(tree.selected())) {
                                   tree.reveal(match);
                                   document.editor().clickSelect(match, false, false);
                               }
                               search.matchNumber(tree.selected());
                               search.matchCount();
                               if (filtering)
                                   search.filteredOut(tree.selected());
                           });
    };
    if (keystroke != Keystroke::First)
        type(QStringLiteral("item_1"));
    return type(keystroke == Keystroke::First ? QStringLiteral("i") : QStringLiteral("2"));
}

// A command through the window and, where it has one, on the document alone.
struct Command
{
    std::function<double(Shape, int)> window;
    std::function<double(Shape, int)> document;
};

Command windowOnly(double (*command)(Shape, int))
{
    return {command, {}};
}

Command onBoth(const std::function<double(Stage &, Shape, int)> &command)
{
    return {[command](Shape shape, int n) {
                Window w;
                return command(w, shape, n);
            },
            [command](Shape shape, int n) {
                Document d;
                return command(d, shape, n);
            }};
}

Command findCommand(Keystroke keystroke)
{
    return onBoth([keystroke](Stage &stage, Shape shape, int n) { return findKeystroke(stage, shape, n, keystroke); });
}

const std::map<QString, Command> &commands()
{
    static const std::map<QString, Command> all = {
        {"shift", windowOnly(shiftClick)},
        {"multidelete", windowOnly(multiDelete)},
        {"delete", windowOnly(deleteSubtree)},
        {"clear", windowOnly(clear)},
        {"indent", windowOnly(indent)},
        {"outdent", windowOnly(outdent)},
        {"drop", windowOnly(drop)},
        {"convert", onBoth(conversion)},
        {"copy", onBoth(copy)},
        {"paste", onBoth(paste)},
        {"fill", onBoth(fill)},
        {"findfirst", findCommand(Keystroke::First)},
        {"find", findCommand(Keystroke::Next)},
        {"filter", findCommand(Keystroke::NextFiltered)},
    };
    return all;
}

const QStringList Order = {"shift", "multidelete", "delete", "clear", "indent", "outdent", "drop", "convert", "copy", "paste", "fill",
                           "findfirst", "find", "filter"};

// Runs taken for both N and 2N, so that both are measured alike: a first run
// pays for fresh memory pages, which later runs find already taken; and a
// single short run on a shared machine says little.
int runsFor(double firstRun)
{
    return firstRun < 1 ? 5 : firstRun < 5 ? 3 : 1;
}

struct Line
{
    double timeN = 0;
    double time2N = std::numeric_limits<double>::infinity(); // stays so above the cap
    double reference = std::numeric_limits<double>::infinity();
    // On the document alone; none for a command that runs only in the window.
    double documentN = std::numeric_limits<double>::quiet_NaN();
    double documentReference = std::numeric_limits<double>::quiet_NaN();
};

double best(int runs, const std::function<double(Shape, int)> &command, Shape shape, int n)
{
    double fastest = std::numeric_limits<double>::infinity();
    for (int i = 0; i < runs; ++i)
        fastest = qMin(fastest, command(shape, n));
    return fastest;
}

// The best runs of the command at N, then of the conversion of N key lines
// in sections of 100 right after them (the machine's speed drifts), then of
// the command at 2N; then the same command and conversion at N on the
// document alone. Runs of one kind follow one another: a run after one of
// the same size finds its memory pages already taken, where a smaller run in
// between would have let the allocator give them back.
Line measure(const Command &command, Shape shape, int n, double cap)
{
    const Command &conversions = commands().at(QStringLiteral("convert"));
    Line line;
    line.timeN = command.window(shape, n);
    const int runs = runsFor(line.timeN);
    line.timeN = qMin(line.timeN, best(runs - 1, command.window, shape, n));
    line.reference = best(runs, conversions.window, Shape::Hundreds, n);
    if (line.timeN <= cap)
        line.time2N = best(runs, command.window, shape, 2 * n);
    if (command.document) {
        line.documentN = best(runs, command.document, shape, n);
        line.documentReference = best(runs, conversions.document, Shape::Hundreds, n);
    }
    return line;
}

// The figure, or "-" where there is none.
QString figure(double value, int decimals)
{
    return std::isfinite(value) ? QString::number(value, 'f', decimals) : QStringLiteral("-");
}

// Undo and redo of a command through the window, each as a ratio to the
// command itself; then the undo once more, timing the tree's replay alone
// without the views showing its rows again.
void replayCosts(const char *name, Window &w, const std::function<void()> &command)
{
    const double done = timedInWindow(command);
    QApplication::processEvents();
    const double undone = timedInWindow([&] { w.form.runHandler([&] { w.form.undoStep(); }); });
    QApplication::processEvents();
    const double redone = timedInWindow([&] { w.form.runHandler([&] { w.form.redoStep(); }); });
    QApplication::processEvents();
    const double replayed = timedInWindow([&] { w.form.tree().history().undo(); });
    w.form.runHandler([] {});
    std::printf("%-28s %10.4f %10.4f %10.4f %10.4f %8.2f %8.2f %8.2f\n", name, done, undone, redone, replayed,
                undone / done, redone / done, replayed / done);
    std::fflush(stdout);
}

int replays(const QList<int> &sizes)
{
    std::printf("%-28s %10s %10s %10s %10s %8s %8s %8s\n", "command", "done s", "undone s", "redone s", "tree s",
                "undo/do", "redo/do", "tree/do");
    for (int n : sizes) {
        {
            Window w;
            w.form.Memo_temp_area->setPlainText(infText(Shape::Hundreds, n));
            QApplication::processEvents();
            replayCosts(qPrintable(QStringLiteral("convert %1 key lines").arg(n)), w,
                        [&] { w.trigger("Action_process_inf"); });
        }
        {
            Window w;
            shiftClickOn(w, runEnd(w, Shape::OneGroup, n));
            QApplication::processEvents();
            replayCosts(qPrintable(QStringLiteral("multi-delete %1 steps").arg(n)), w,
                        [&] { w.trigger("Action_multi_delete"); });
        }
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    offscreenUnlessTold();
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QList<int> sizes = {1000, 10000, 50000};
    double cap = 20;
    QStringList chosen;
    bool undo = false;
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--sizes") && i + 1 < args.size()) {
            sizes.clear();
            for (const QString &size : args.at(++i).split(QLatin1Char(',')))
                sizes << size.toInt();
        } else if (args.at(i) == QLatin1String("--cap") && i + 1 < args.size()) {
            cap = args.at(++i).toDouble();
        } else if (args.at(i) == QLatin1String("--undo")) {
            undo = true;
        } else if (commands().count(args.at(i))) {
            chosen << args.at(i);
        } else {
            std::fprintf(stderr, "unknown argument %s\n", qPrintable(args.at(i)));
            return 2;
        }
    }
    if (undo)
        return replays(sizes);
    if (chosen.isEmpty())
        chosen = Order;

    std::printf("%-12s %-20s %7s %10s %10s %6s %9s %10s %9s %8s\n", "command", "shape", "N", "time(N) s", "time(2N) s",
                "2N/N", "/convert", "document s", "/convert", "win/doc");
    for (const QString &name : chosen) {
        for (Shape shape : {Shape::OneGroup, Shape::Hundreds, Shape::Singles}) {
            for (int n : sizes) {
                const Line line = measure(commands().at(name), shape, n, cap);
                std::printf("%-12s %-20s %7d %10.4f %10s %6s %9.3f %10s %9s %8s\n", qPrintable(name),
                            ShapeNames[int(shape)], n, line.timeN, qPrintable(figure(line.time2N, 4)),
                            qPrintable(figure(line.time2N / line.timeN, 2)), line.timeN / line.reference,
                            qPrintable(figure(line.documentN, 4)),
                            qPrintable(figure(line.documentN / line.documentReference, 3)),
                            qPrintable(figure(line.timeN / line.documentN, 2)));
                std::fflush(stdout);
                if (line.time2N == std::numeric_limits<double>::infinity())
                    break;
            }
        }
    }
    return 0;
}

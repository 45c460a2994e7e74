/*
 * Checks a tree's INF steps against the key lines of a text and rewrites the cells that can be
 * mended. Items are parsed in parallel into slots numbered like the nodes, then gathered on the
 * calling thread, so results keep the tree's order. checkSteps has to run before keyRows, which
 * lists the key lines that no step checked so far names. Rows hold bare node pointers, so a list
 * kept while the tree changes must pass through nodesInTree before mend follows them.
 */
#include "document/TreeCheck.h"

#include "base/AppError.h"
#include "inf/InfKeyLines.h"
#include "items/GridCodec.h"
#include "items/PropertyGrid.h"
#include "tree/ScriptEditor.h"
#include "tree/ScriptTree.h"

#include <QSet>
#include <future>
#include <optional>

namespace {

// The item as a click on its node loads it; nothing when it does not load.
std::optional<PropertyGrid> loadedItem(const StoredItem &xml)
{
    // An item that is empty, is refused by the codec or throws an AppError gives nothing, so one
    // bad node does not stop the parallel run over the others.
    if (xml.isEmpty())
        return std::nullopt;
    PropertyGrid item;
    try {
        if (!GridCodec::loadLaidOut(item, xml.toString()))
            return std::nullopt;
    } catch (const AppError &) {
        return std::nullopt;
    }
    return item;
}

// What the check reads of the item, off the item itself where it stands
// as the write gives a step, which is where a conversion left it.
std::optional<CheckedStep> stepOf(const StoredItem &xml)
{
    if (xml.isEmpty())
        return std::nullopt;
    PropertyGrid item;
    try {
        if (!GridCodec::loadValues(item, xml.toString()))
            return std::nullopt;
    } catch (const AppError &) {
        return std::nullopt;
    }
    return readCheckedStep(item);
}

std::vector<TreeNode *> allNodes(const ScriptTree &tree)
{
    std::vector<TreeNode *> nodes;
    nodes.reserve(size_t(tree.count()));
    // topLevel(0) is asked for only when the tree has a node; an empty tree gives an empty list.
    for (TreeNode *node = tree.isEmpty() ? nullptr : tree.topLevel(0); node; node = tree.next(node))
        nodes.push_back(node);
    return nodes;
}

} // namespace

std::vector<ReadStep> readSteps(ScriptEditor &editor)
{
    const std::vector<TreeNode *> nodes = allNodes(editor.tree());
    // One slot for each node, sized before the threads start. A range writes only its own slots,
    // so no lock is needed and nothing moves while they run.
    std::vector<std::optional<CheckedStep>> read(nodes.size());
    editor.runInParallel(qsizetype(nodes.size()), [&](qsizetype begin, qsizetype end) {
        for (qsizetype at = begin; at < end; ++at)
            read[size_t(at)] = stepOf(nodes[size_t(at)]->payload.XML_insdie);
    });
    std::vector<ReadStep> steps;
    steps.reserve(nodes.size());
    for (size_t at = 0; at < nodes.size(); ++at) {
        if (read[at])
            steps.push_back({nodes[at], std::move(*read[at])});
    }
    return steps;
}

TreeCheck TreeCheck::ofTree(QStringView crLfText, QChar decimalSeparator, ScriptEditor &editor,
                            std::vector<CheckRow> &rows)
{
    // The task holds just a view, so the caller's text must outlive it. That holds even if
    // readSteps throws: the future of a std::async launch waits for its task when destroyed.
    std::future<InfCheck> keys = std::async(std::launch::async, [crLfText, decimalSeparator] {
        return InfCheck(ReadInfKeys(crLfText), decimalSeparator);
    });
    const std::vector<ReadStep> steps = readSteps(editor);
    // Waits for the key lines, and throws here whatever reading them threw.
    TreeCheck check(keys.get());
    rows = check.checkSteps(steps);
    std::vector<CheckRow> keyRows = check.keyRows();
    rows.insert(rows.end(), std::make_move_iterator(keyRows.begin()), std::make_move_iterator(keyRows.end()));
    return check;
}

std::vector<CheckRow> TreeCheck::checkSteps(const std::vector<ReadStep> &steps)
{
    std::vector<CheckRow> rows;
    for (const ReadStep &read : steps) {
        // Counted before the check, so steps without a problem count too, and the total grows over
        // repeated calls.
        ++m_steps;
        if (std::optional<StepProblem> problem = m_check.check(read.step)) {
            rows.push_back({problem->severity, problem->mendable, read.node, read.node->revision(), problem->key,
                            read.node->caption, std::move(problem->message)});
        }
    }
    return rows;
}

std::vector<CheckRow> TreeCheck::keyRows() const
{
    std::vector<CheckRow> rows;
    // These rows have no step behind them: a null node, revision 0 and no caption, and never
    // mendable.
    for (const qsizetype key : m_check.keysWithoutStep())
        rows.push_back({CheckSeverity::Note, false, nullptr, 0, key, QString(), m_check.keyWithoutStepMessage(key)});
    return rows;
}

void TreeCheck::mend(ScriptEditor &editor, const InfCheck &check, const std::vector<TreeNode *> &nodes)
{
    // Stores pending grid edits first, so that the items read below include them and the final
    // reload does not discard them.
    editor.TreeView1Changing();
    std::vector<std::optional<NodeWrite>> writes(nodes.size());
    const StoredItemPool &pool = editor.tree().textPool();
    editor.runInParallel(qsizetype(nodes.size()), [&](qsizetype begin, qsizetype end) {
        for (qsizetype at = begin; at < end; ++at) {
            std::optional<PropertyGrid> item = loadedItem(nodes[size_t(at)]->payload.XML_insdie);
            const std::optional<CheckedStep> step = item ? readCheckedStep(*item) : std::nullopt;
            // The problem is worked out afresh from the item as it is now, so a node that has been
            // put right since the check is left alone. problemOf is const, unlike the call in
            // checkSteps, so the threads can share one check.
            const std::optional<StepProblem> problem = step ? check.problemOf(*step) : std::nullopt;
            if (!problem || !problem->mendable)
                continue;
            // Relies on a mendable problem naming a key line; the -1 that stands for none would
            // not be a valid index.
            InfStepCells::writeValueCells(*item, step->command.kind, check.keys()[size_t(problem->key)].line,
                                          check.decimalSeparator());
            writes[size_t(at)] = ScriptEditor::written(*item, pool);
        }
    });
    for (size_t at = 0; at < nodes.size(); ++at) {
        if (!writes[at])
            continue;
        // The threads above only prepared the writes. The tree is changed here, one node after
        // another on the calling thread.
        editor.store(nodes[at], std::move(*writes[at]));
        editor.showPicture(nodes[at], nodes[at]->knownPicture.picture);
    }
    editor.reload();
}

QString summaryOf(const std::vector<CheckRow> &rows, qsizetype steps)
{
    // Indexed by severity, so the enum's values must stay within 0 to 2. One error and two notes
    // give 1, 0 and 2 in the order passed below.
    qsizetype counts[3] = {0, 0, 0};
    for (const CheckRow &row : rows)
        ++counts[int(row.severity)];
    return checkSummary(counts[int(CheckSeverity::Error)], counts[int(CheckSeverity::Warning)],
                        counts[int(CheckSeverity::Note)], steps);
}

std::vector<TreeNode *> nodesInTree(const ScriptTree &tree, const std::vector<TreeNode *> &nodes)
{
    // Compares addresses only and follows no pointer from the list, since those nodes may be gone.
    // The set spares a walk of the tree for each of them.
    QSet<const TreeNode *> inTree;
    inTree.reserve(tree.count());
    for (const TreeNode *node : allNodes(tree))
        inTree.insert(node);
    std::vector<TreeNode *> found;
    for (TreeNode *node : nodes) {
        if (inTree.contains(node))
            found.push_back(node);
    }
    return found;
}

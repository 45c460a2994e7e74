#include "document/TreeCheck.h"

#include "base/AppError.h"
#include "items/ItemCodec.h"
#include "items/PropertyGrid.h"
#include "tree/ScriptEditor.h"
#include "tree/ScriptTree.h"

#include <QSet>
#include <optional>

namespace {

// The item as a click on its node loads it; nothing when it does not load.
std::optional<PropertyGrid> loadedItem(const ItemText &xml)
{
    if (xml.isEmpty())
        return std::nullopt;
    PropertyGrid item;
    try {
        // Read into slices of the item's text: what outlives the read is copied.
        if (!ItemCodec::loadLaidOut(item, xml.toString(), ItemTree::Texts::Slices))
            return std::nullopt;
    } catch (const AppError &) {
        return std::nullopt;
    }
    return item;
}

QString ownCopy(const QString &slice)
{
    return QString(slice.constData(), slice.size());
}

std::optional<CheckedStep> stepOf(const ItemText &xml)
{
    const std::optional<PropertyGrid> item = loadedItem(xml);
    std::optional<CheckedStep> step = item ? readCheckedStep(*item) : std::nullopt;
    if (step) {
        step->section = ownCopy(step->section);
        step->key = ownCopy(step->key);
        step->written = ownCopy(step->written);
    }
    return step;
}

std::vector<TreeNode *> allNodes(const ScriptTree &tree)
{
    std::vector<TreeNode *> nodes;
    nodes.reserve(size_t(tree.count()));
    for (TreeNode *node = tree.isEmpty() ? nullptr : tree.topLevel(0); node; node = tree.next(node))
        nodes.push_back(node);
    return nodes;
}

} // namespace

std::vector<CheckRow> TreeCheck::checkSteps(ScriptEditor &editor)
{
    const std::vector<TreeNode *> nodes = allNodes(editor.tree());
    std::vector<std::optional<CheckedStep>> steps(nodes.size());
    editor.runInParallel(qsizetype(nodes.size()), [&](qsizetype begin, qsizetype end) {
        for (qsizetype at = begin; at < end; ++at)
            steps[size_t(at)] = stepOf(nodes[size_t(at)]->payload.XML_insdie);
    });
    std::vector<CheckRow> rows;
    for (size_t at = 0; at < nodes.size(); ++at) {
        if (!steps[at])
            continue;
        ++m_steps;
        m_check.markNamed(*steps[at]);
        if (std::optional<StepProblem> problem = m_check.problemOf(*steps[at])) {
            TreeNode *node = nodes[at];
            rows.push_back({problem->severity, problem->mendable, node, node->revision(), problem->key, node->caption,
                            std::move(problem->message)});
        }
    }
    return rows;
}

std::vector<CheckRow> TreeCheck::keyRows() const
{
    std::vector<CheckRow> rows;
    for (const qsizetype key : m_check.keysWithoutStep())
        rows.push_back({CheckSeverity::Note, false, nullptr, 0, key, QString(), m_check.keyWithoutStepMessage(key)});
    return rows;
}

void TreeCheck::mend(ScriptEditor &editor, const InfCheck &check, const std::vector<TreeNode *> &nodes)
{
    editor.TreeView1Changing();
    std::vector<std::optional<NodeWrite>> writes(nodes.size());
    editor.runInParallel(qsizetype(nodes.size()), [&](qsizetype begin, qsizetype end) {
        for (qsizetype at = begin; at < end; ++at) {
            std::optional<PropertyGrid> item = loadedItem(nodes[size_t(at)]->payload.XML_insdie);
            const std::optional<CheckedStep> step = item ? readCheckedStep(*item) : std::nullopt;
            const std::optional<StepProblem> problem = step ? check.problemOf(*step) : std::nullopt;
            if (!problem || !problem->mendable)
                continue;
            InfStepCells::writeValueCells(*item, step->command.kind, check.keys()[size_t(problem->key)].line,
                                          check.decimalSeparator());
            writes[size_t(at)] = ScriptEditor::writtenFromSlices(*item);
        }
    });
    for (size_t at = 0; at < nodes.size(); ++at) {
        if (!writes[at])
            continue;
        editor.store(nodes[at], std::move(*writes[at]));
        editor.showPicture(nodes[at], nodes[at]->knownPicture.picture);
    }
    editor.load({LoadMode::Restore, {}});
}

QString summaryOf(const std::vector<CheckRow> &rows, qsizetype steps)
{
    qsizetype counts[3] = {0, 0, 0};
    for (const CheckRow &row : rows)
        ++counts[int(row.severity)];
    return checkSummary(counts[int(CheckSeverity::Error)], counts[int(CheckSeverity::Warning)],
                        counts[int(CheckSeverity::Note)], steps);
}

std::vector<TreeNode *> nodesInTree(const ScriptTree &tree, const std::vector<TreeNode *> &nodes)
{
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

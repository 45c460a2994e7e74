#pragma once

#include "document/InfCheck.h"

#include <QString>
#include <cstdint>
#include <vector>

class ScriptEditor;
class ScriptTree;
class TreeNode;

// One problem the check found, as its list shows it.
struct CheckRow
{
    CheckSeverity severity = CheckSeverity::Error;
    bool mendable = false;
    // The step's node, or nullptr for a key line without step. Only
    // compared until found in the tree again: the node may be gone.
    TreeNode *node = nullptr;
    std::uint64_t revision = 0; // the node's, when checked
    qsizetype key = -1;         // into the check's key lines; -1 when none
    QString caption;
    QString message;
};

// An INF step of a tree as the check reads it.
struct ReadStep
{
    TreeNode *node;
    CheckedStep step;
};

// Every INF step of the editor's tree, in top-to-bottom order; the items
// are read on every core.
std::vector<ReadStep> readSteps(ScriptEditor &editor);

// A check of trees against one INF text: the steps' rows in the order
// the trees were checked, then the key lines no step names.
class TreeCheck
{
public:
    explicit TreeCheck(InfCheck check) : m_check(std::move(check)) {}

    // The check of the editor's whole tree against a CR LF text, whose key
    // lines are read while the items are: the rows of its steps, then of
    // the key lines without step.
    static TreeCheck ofTree(QStringView crLfText, QChar decimalSeparator, ScriptEditor &editor,
                            std::vector<CheckRow> &rows);

    const InfCheck &check() const { return m_check; }

    // Checks the steps in their order; returns the rows it found.
    std::vector<CheckRow> checkSteps(const std::vector<ReadStep> &steps);
    // The rows of the key lines that no step of any tree checked names.
    std::vector<CheckRow> keyRows() const;
    qsizetype stepCount() const { return m_steps; }

    // Rewrites the cells that follow from the value in those of the nodes
    // whose changed class or value the text still mends, as a selection
    // change stores them; every other cell stays. The grid shows the
    // selected node's item afterwards.
    static void mend(ScriptEditor &editor, const InfCheck &check, const std::vector<TreeNode *> &nodes);

private:
    InfCheck m_check;
    qsizetype m_steps = 0;
};

// What a list of rows sums up to.
QString summaryOf(const std::vector<CheckRow> &rows, qsizetype steps);

// Those of the nodes that are still in the tree, in the same order.
std::vector<TreeNode *> nodesInTree(const ScriptTree &tree, const std::vector<TreeNode *> &nodes);

/*
 * Checks items files against an INF text without a window. Each file is pasted into a document of
 * its own, which remembers the line each top-level node came from. One TreeCheck then goes through
 * the steps of all files, and its findings are reported as lines with file name and line number
 * before being summed up. An AppError while reading or pasting is thrown on with the file's name
 * in front.
 */
#include "document/BatchCheck.h"

#include "base/AppError.h"
#include "document/BatchConversion.h"
#include "document/ScriptDocument.h"
#include "document/SilentPrompts.h"
#include "document/TopLevelItems.h"
#include "document/TreeCheck.h"
#include "inf/InfKeyLines.h"
#include "items/GridLayouts.h"

#include <QHash>
#include <algorithm>
#include <memory>

namespace {

// Indexed by the numeric value of CheckSeverity, so the order here must follow that enum.
const char *const SeverityNames[] = {"error", "warning", "note"};

// An items file pasted into a script of its own, with the line of each
// top-level node.
struct PastedItems
{
    // Declared before the document, which is built from it and must be destroyed first.
    SilentPrompts prompts;
    ScriptDocument document{prompts};
    QHash<const TreeNode *, qsizetype> lines;

    explicit PastedItems(const BatchCheck::NamedText &file)
    {
        // Nothing pasted here is ever undone.
        TreeHistory::Unrecorded unrecorded(document.tree().history());
        // The grid as the window starts with it.
        GridLayouts::applyStepLayout(document.grid());
        ScriptTree &tree = document.tree();
        try {
            for (const TopLevelItem &item : splitTopLevelItems(file.text)) {
                // Each at the top level, as the first paste into an empty tree puts it.
                document.editor().selectOnly(nullptr);
                document.setPasteDepth(0);
                // The rows a paste adds are found by comparing counts: with 2 nodes before and 5
                // after, rows 2, 3 and 4 get this item's line. A paste that adds none records
                // none.
                const int before = tree.topLevelCount();
                document.paste(item.text);
                for (int row = before; row < tree.topLevelCount(); ++row)
                    lines.insert(tree.topLevel(row), item.lineNumber);
            }
        } catch (const AppError &error) {
            throw AppError(QStringLiteral("%1: %2").arg(file.name, error.message()));
        }
    }

    // Only top-level nodes have a line, so a nested node reports that of its outermost ancestor.
    qsizetype lineOf(const TreeNode *node) const
    {
        while (node->parent())
            node = node->parent();
        return lines.value(node);
    }
};

} // namespace

namespace BatchCheck {

Outcome check(const NamedText &inf, const std::vector<NamedText> &items,
              const std::function<void(const QString &line)> &report)
{
    const CrLfPaneText infText = [&inf] {
        try {
            return BatchConversion::wholeText(inf.text);
        } catch (const AppError &error) {
            throw AppError(QStringLiteral("%1: %2").arg(inf.name, error.message()));
        }
    }();
    // All files are pasted before the first finding is reported, so one that fails ends the check
    // with no lines written. The pointers keep each document in place as the vector grows.
    std::vector<std::unique_ptr<PastedItems>> files;
    for (const NamedText &file : items)
        files.push_back(std::make_unique<PastedItems>(file));

    TreeCheck check(InfCheck(ReadInfKeys(infText.text), ScriptDocument::systemDecimalSeparator()));
    std::vector<CheckRow> all;
    for (size_t at = 0; at < files.size(); ++at) {
        for (CheckRow &row : check.checkSteps(readSteps(files[at]->document.editor()))) {
            report(QStringLiteral("%1:%2: %3: %4: %5")
                       .arg(items[at].name)
                       .arg(files[at]->lineOf(row.node))
                       .arg(QLatin1String(SeverityNames[int(row.severity)]), row.caption, row.message));
            // Moved only after the report has used the row; the summary needs it later.
            all.push_back(std::move(row));
        }
    }
    // Read once the steps of every file have been checked. These rows are placed by their key's
    // line in the INF text, not by a node.
    for (CheckRow &row : check.keyRows()) {
        report(QStringLiteral("%1:%2: note: %3")
                   .arg(inf.name)
                   .arg(check.check().keys()[size_t(row.key)].lineNumber)
                   .arg(row.message));
        all.push_back(std::move(row));
    }
    Outcome outcome;
    outcome.summary = summaryOf(all, check.stepCount());
    // Warnings and notes leave this false.
    outcome.stepHasError = std::any_of(all.begin(), all.end(),
                                       [](const CheckRow &row) { return row.severity == CheckSeverity::Error; });
    return outcome;
}

} // namespace BatchCheck

#include "document/BatchConversion.h"

#include "document/ScriptDocument.h"
#include "document/SilentPrompts.h"
#include "inf/CrLfPaneText.h"
#include "inf/InfStepBuilder.h"
#include "items/GridLayouts.h"

#include <QList>

namespace BatchConversion {

void convert(const QString &text, Options options, const std::function<void(const QString &)> &take)
{
    // What the window would only report does not stop its conversion either.
    SilentPrompts prompts;
    ScriptDocument document(prompts);
    // The grid as the window starts with it.
    GridLayouts::applyStepLayout(document.grid());
    const QString pane = asPaneText(text);
    const CrLfPaneText crLf = toCrLfPaneText(pane, 0, pane.size());
    document.setPellMode(options.krx);
    document.convertInf(crLf.text, crLf.selectionStart, crLf.selectionLength,
                        options.write ? BuildWriteStep : BuildReadStep);

    ScriptTree &tree = document.tree();
    QList<TreeNode *> topLevel;
    for (int row = 0; row < tree.topLevelCount(); ++row)
        topLevel << tree.topLevel(row);
    for (TreeNode *node : std::as_const(topLevel)) {
        // Clicked, then copied, as in the window.
        tree.selectOnly(node);
        if (const std::optional<QString> copied = document.copySelected())
            take(*copied);
    }
}

} // namespace BatchConversion

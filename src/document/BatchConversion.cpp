#include "document/BatchConversion.h"

#include "document/ScriptDocument.h"
#include "document/SilentPrompts.h"
#include "base/AppError.h"
#include "inf/CrLfPaneText.h"
#include "inf/InfScanner.h"
#include "inf/InfStepBuilder.h"
#include "items/GridLayouts.h"

namespace BatchConversion {

void convert(const QString &text, Options options, const std::function<void(QByteArrayView)> &write)
{
    // What the window would only report does not stop its conversion either.
    SilentPrompts prompts;
    ScriptDocument document(prompts);
    // Nothing made here is ever undone.
    TreeHistory::Unrecorded unrecorded(document.tree().history());
    // The grid as the window starts with it.
    GridLayouts::applyStepLayout(document.grid());
    const QString pane = asPaneText(text);
    const CrLfPaneText crLf = toCrLfPaneText(pane, 0, pane.size());
    // What the window would convert only in part is refused whole.
    if (const qsizetype lines = LinesBeyondScan(crLf.text, crLf.selectionStart, crLf.selectionLength))
        throw AppError(LinesBeyondScanText(lines));
    document.setPellMode(options.krx);
    document.convertInf(crLf.text, crLf.selectionStart, crLf.selectionLength,
                        options.write ? BuildWriteStep : BuildReadStep);

    // Each clicked, then copied, as in the window: the copy's walk moves the
    // selection, never a node.
    ScriptTree &tree = document.tree();
    for (int row = 0; row < tree.topLevelCount(); ++row) {
        tree.selectOnly(tree.topLevel(row));
        if (const std::optional<QString> copied = document.copySelected())
            write((*copied + u'\n').toUtf8());
    }
}

} // namespace BatchConversion

/*
 * Converts INF text in a script document without a window and reads the tree back for comparison.
 * convert fills the document's tree; rows and groupCount then go through item, which loads a
 * node's stored XML into a new grid, so they report what was stored.
 */
#include "ConvertedDocument.h"

#include "inf/CrLfPaneText.h"
#include "inf/InfStepBuilder.h"
#include "items/GridCodec.h"
#include "items/GridLayouts.h"

ConvertedDocument::ConvertedDocument(QChar decimalSeparator)
    : document(*this, decimalSeparator)
{
    // A fixed time keeps results the same whenever the tests run.
    document.editor().setClock([] { return QTime(12, 0); });
}

void ConvertedDocument::convert(const QString &paneText, qsizetype start, qsizetype length, InfStepKind kind)
{
    const CrLfPaneText pane = toCrLfPaneText(paneText, start, length);
    // Lives until the function returns, so the whole conversion falls within one command.
    TreeHistory::Command command(document.tree().history());
    document.convertInf(pane.text, pane.selectionStart, pane.selectionLength,
                        kind == InfStepKind::Read ? BuildReadStep : BuildWriteStep);
}

PropertyGrid ConvertedDocument::item(int index)
{
    PropertyGrid grid;
    // The layout is set before the load, which fills this grid.
    GridLayouts::applyStepLayout(grid);
    GridCodec::load(grid, document.tree().nodeAt(index)->payload.XML_insdie.toString(),
                    [](ItemKind, const GridCodec::ItemCodes &) {});
    return grid;
}

QStringList ConvertedDocument::rows()
{
    const ScriptTree &tree = document.tree();
    QStringList rows;
    for (int index = 0; index < tree.count(); ++index) {
        const TreeNode *node = tree.nodeAt(index);
        const PropertyGrid grid = item(index);
        // The kind comes from the stored item, not from the node's depth.
        const bool group = grid.field(FieldRow::ItemType) == itemTypeCode(ItemKind::Group);
        rows << QStringLiteral("%1 | %2 | %3 | %4")
                    .arg(node->caption, group ? QStringLiteral("group") : QStringLiteral("step"),
                         node->parent() ? node->parent()->caption : QString(), group ? QString() : grid.slotContent(3));
    }
    return rows;
}

int ConvertedDocument::groupCount()
{
    int groups = 0;
    for (int index = 0; index < document.tree().count(); ++index)
        groups += item(index).field(FieldRow::ItemType) == itemTypeCode(ItemKind::Group);
    return groups;
}

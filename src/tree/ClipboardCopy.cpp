#include "tree/ClipboardCopy.h"

#include "items/ItemXml.h"
#include "items/PropertyGrid.h"
#include "tree/ScriptEditor.h"
#include "tree/ScriptTree.h"

namespace {

// The station's editor wants "&" raw; only the writer's "&amp;" is undone.
QString withRawAmpersands(QString text)
{
    return text.replace(QLatin1String("&amp;"), QLatin1String("&"), Qt::CaseInsensitive);
}

} // namespace

std::optional<QString> ClipboardCopy::copySelected()
{
    TreeNode *node = m_editor.tree().selected();
    if (!node || node->payload.XML_insdie.isEmpty())
        return std::nullopt;
    const QString &storedXml = node->payload.XML_insdie;
    QDomDocument document = ItemXml::parse(storedXml);
    QDomElement root = document.documentElement();
    if (!ItemXml::text(ItemXml::child(root, QStringLiteral("ItemType"))).contains(itemTypeCode(ItemKind::Group)))
        return withRawAmpersands(storedXml);
    // The walk may commit pending edits into the group: its text is already taken.
    if (node->hasChildren())
        appendWalkedItems(root, node);
    return withRawAmpersands(ItemXml::toText(document));
}

void ClipboardCopy::appendWalkedItems(QDomElement groupRoot, TreeNode *group)
{
    QDomDocument document = groupRoot.ownerDocument();
    QDomElement subItem = document.createElement(QStringLiteral("SubItem"));
    groupRoot.appendChild(subItem);
    // The first k nodes after the group in top-to-bottom order: a child's own
    // children come before the group's next child.
    const int k = group->childCount();
    ScriptTree &tree = m_editor.tree();
    TreeNode *current = group;
    for (int taken = 0; taken < k; ++taken) {
        current = tree.next(current);
        tree.selectOnly(current);
        // A node never written holds no item; it still counts.
        const QString &xml = current->payload.XML_insdie;
        if (xml.isEmpty())
            continue;
        // The selection change has just parsed the item to load it.
        const QDomDocument item = m_editor.parsedItem(xml);
        subItem.appendChild(document.importNode(item.documentElement(), true));
    }
}

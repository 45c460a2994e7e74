#include "tree/ClipboardCopy.h"

#include "base/Progress.h"
#include "items/ItemTree.h"
#include "items/ItemXml.h"
#include "items/PropertyGrid.h"
#include "tree/ScriptEditor.h"
#include "tree/ScriptTree.h"

#include <algorithm>

namespace {

// The station's editor wants "&" raw; only the writer's "&amp;" is undone,
// in any letter case. In place and in one pass: the library's replace moves
// all the rest of the text after every 1,024 escapes, which grows with the
// square of a large copy.
QString withRawAmpersands(QString text)
{
    const QLatin1String escape("&amp;");
    const auto escapeAt = [&text, escape](qsizetype from) {
        for (qsizetype at = text.indexOf(u'&', from); at >= 0; at = text.indexOf(u'&', at + 1)) {
            if (QStringView(text).sliced(at).startsWith(escape, Qt::CaseInsensitive))
                return at;
        }
        return qsizetype(-1);
    };
    qsizetype at = escapeAt(0);
    if (at < 0)
        return text;
    QChar *const data = text.data();
    QChar *to = data;
    qsizetype from = 0;
    // Reading stays ahead of writing: every escape read shortens the text behind it.
    for (; at >= 0; at = escapeAt(from)) {
        to = std::copy(data + from, data + at + 1, to);
        from = at + escape.size();
    }
    to = std::copy(data + from, data + text.size(), to);
    text.truncate(to - data);
    return text;
}

} // namespace

std::optional<QString> ClipboardCopy::copySelected()
{
    TreeNode *node = m_editor.tree().selected();
    if (!node || node->payload.XML_insdie.isEmpty())
        return std::nullopt;
    // The walk may commit pending edits into the group: its text is taken first.
    const QString storedXml = node->payload.XML_insdie.toString();
    const ItemTree groupItem = ItemTree::parse(storedXml);
    if (!groupItem.root().find(u"ItemType").text().contains(itemTypeCode(ItemKind::Group)))
        return withRawAmpersands(storedXml);
    if (!node->hasChildren())
        return withRawAmpersands(groupItem.documentText());
    return withRawAmpersands(withWalkedItems(groupItem, node));
}

QString ClipboardCopy::withWalkedItems(const ItemTree &groupItem, TreeNode *group)
{
    const QString subItem = QStringLiteral("SubItem");
    if (groupItem.isReadStraight()) {
        // Each item's text is what its element saves as: the group's closing
        // tag makes way for the SubItem. Built in one buffer, as it may be large.
        const QString groupText = groupItem.documentText();
        const QString closing = QLatin1String("</") + groupItem.root().name().toString() + QLatin1Char('>');
        QStringList items;
        qsizetype size = groupText.size() + 2 * subItem.size() + 5;
        walk(group, [&](const ItemTree &item) {
            items += item.root().toText();
            size += items.constLast().size();
        });
        QString text;
        text.reserve(size);
        text += QStringView(groupText).chopped(closing.size());
        text += QLatin1Char('<') + subItem;
        if (items.isEmpty()) {
            text += QLatin1String("/>");
        } else {
            text += QLatin1Char('>');
            for (const QString &item : std::as_const(items))
                text += item;
            text += QLatin1String("</") + subItem + QLatin1Char('>');
        }
        text += closing;
        return text;
    }
    QDomDocument document = groupItem.domDocument();
    QDomElement gathered = document.createElement(subItem);
    document.documentElement().appendChild(gathered);
    walk(group, [&](const ItemTree &item) {
        gathered.appendChild(document.importNode(item.domDocument().documentElement(), true));
    });
    return ItemXml::toText(document);
}

void ClipboardCopy::walk(TreeNode *group, const std::function<void(const ItemTree &)> &take)
{
    // The first k nodes after the group in top-to-bottom order: a child's own
    // children come before the group's next child.
    const int k = group->childCount();
    ScriptTree &tree = m_editor.tree();
    TreeNode *current = group;
    for (int taken = 0; taken < k; ++taken) {
        current = tree.next(current);
        tree.selectOnly(current);
        // A node never written holds no item; it still counts.
        const ItemText &xml = current->payload.XML_insdie;
        if (!xml.isEmpty())
            take(*m_editor.parsedItem(xml)); // the selection change has just read it
        m_progress.advance(taken + 1, k);
    }
}

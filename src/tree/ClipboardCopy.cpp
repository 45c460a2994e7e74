#include "tree/ClipboardCopy.h"

#include "base/Progress.h"
#include "items/ItemTree.h"
#include "items/ItemXml.h"
#include "items/PropertyGrid.h"
#include "tree/ScriptEditor.h"
#include "tree/ScriptTree.h"

#include <memory>
#include <vector>

namespace {

// An item's text as it reads with a SubItem as its root's last child: the
// text before the SubItem and the text after it.
struct AroundSubItem
{
    QString text;
    qsizetype headEnd = 0;
    qsizetype tailBegin = 0;

    QStringView head() const { return QStringView(text).first(headEnd); }
    QStringView tail() const { return QStringView(text).sliced(tailBegin); }
};

// The whole document for the copied node itself, with what its DOM saves
// around the root; the root element alone for an item inside a SubItem.
AroundSubItem aroundSubItem(const ItemTree &item, bool wholeDocument)
{
    // Text read straight is its root element, which ends in its closing tag
    // when the root holds anything.
    if (item.isReadStraight() && !item.root().firstChild().isNull()) {
        const qsizetype closingTag = item.root().name().size() + 3;
        QString text = item.documentText();
        const qsizetype at = text.size() - closingTag;
        return {std::move(text), at, at};
    }
    // The DOM writes the appended SubItem as "<SubItem/>" just before the
    // root's closing tag, and what follows the root as each of those nodes
    // writes on its own.
    const QLatin1String emptySubItem("<SubItem/>");
    QDomDocument document = item.domDocument();
    QDomElement root = document.documentElement();
    root.appendChild(document.createElement(QStringLiteral("SubItem")));
    AroundSubItem around;
    around.text = ItemXml::toText(wholeDocument ? QDomNode(document) : QDomNode(root));
    qsizetype behind = root.tagName().size() + 3;
    if (wholeDocument) {
        for (QDomNode after = root.nextSibling(); !after.isNull(); after = after.nextSibling())
            behind += ItemXml::toText(after).size();
    }
    around.tailBegin = around.text.size() - behind;
    around.headEnd = around.tailBegin - emptySubItem.size();
    Q_ASSERT(QStringView(around.text).sliced(around.headEnd).startsWith(emptySubItem));
    return around;
}

} // namespace

void ClipboardCopy::handOverRaw(const Sink &sink, QStringView piece)
{
    // Every piece the copy hands over ends just before a tag's "<" or just after its ">".
    const QLatin1String escape("&amp;");
    qsizetype from = 0;
    for (qsizetype at = piece.indexOf(u'&'); at >= 0; at = piece.indexOf(u'&', at + 1)) {
        if (piece.sliced(at).startsWith(escape, Qt::CaseInsensitive)) {
            sink(piece.sliced(from, at + 1 - from));
            from = at + escape.size();
        }
    }
    if (from < piece.size())
        sink(piece.sliced(from));
}

bool ClipboardCopy::copySelected(const Sink &sink)
{
    TreeNode *node = m_editor.tree().selected();
    if (!node || node->payload.XML_insdie.isEmpty())
        return false;
    // The walk may commit pending edits into the group: its text is taken first.
    const QString storedXml = node->payload.XML_insdie.toString();
    const ItemTree groupItem = ItemTree::parse(storedXml);
    if (!groupItem.root().find(u"ItemType").text().contains(itemTypeCode(ItemKind::Group)))
        handOverRaw(sink, storedXml);
    else if (!node->hasChildren())
        handOverRaw(sink, groupItem.documentText());
    else
        copySubtree(groupItem, node, sink);
    return true;
}

void ClipboardCopy::copySubtree(const ItemTree &groupItem, TreeNode *group, const Sink &sink)
{
    const auto handOver = [&sink](QStringView piece) { handOverRaw(sink, piece); };
    // The nodes whose children the walk is among, outermost first: a loop
    // with its own stack, as nodes nest a thousand levels deep.
    struct Open
    {
        const TreeNode *node;
        // The entry whose SubItem takes the children's items: the node's
        // own, or for a node without an item the one its item would be in.
        size_t holder;
        // What follows the node's SubItem in its item's text.
        QString tail;
        bool holdsItems;
    };
    std::vector<Open> open;
    const auto openSubItem = [&](const TreeNode *node, const ItemTree &item, bool wholeDocument) {
        const AroundSubItem around = aroundSubItem(item, wholeDocument);
        handOver(around.head());
        handOver(u"<SubItem");
        open.push_back({node, open.size(), around.tail().toString(), false});
    };
    const auto beginItem = [&] {
        Open &holder = open[open.back().holder];
        if (!holder.holdsItems)
            handOver(u">");
        holder.holdsItems = true;
    };
    const auto closeLast = [&] {
        const Open &last = open.back();
        if (last.holder + 1 == open.size()) {
            handOver(last.holdsItems ? QStringView(u"</SubItem>") : QStringView(u"/>"));
            handOver(last.tail);
        }
        open.pop_back();
    };

    ScriptTree &tree = m_editor.tree();
    const TreeNode *const end = tree.nextOutside(group);
    qint64 total = 0;
    for (const TreeNode *node = tree.next(group); node != end; node = tree.next(node))
        ++total;
    openSubItem(group, groupItem, true);
    qint64 taken = 0;
    for (TreeNode *node = tree.next(group); node != end; node = tree.next(node)) {
        while (open.back().node != node->parent())
            closeLast();
        m_editor.selectOnly(node);
        const ItemText &xml = node->payload.XML_insdie;
        if (xml.isEmpty()) {
            // A node never written holds no item: its children's items go
            // where its own would have gone.
            if (node->hasChildren())
                open.push_back({node, open.back().holder, QString(), false});
        } else {
            // The selection change has just read it.
            const std::shared_ptr<const ItemTree> item = m_editor.parsedItem(xml);
            beginItem();
            if (node->hasChildren())
                openSubItem(node, *item, false);
            else
                handOver(item->root().toText());
        }
        m_progress.advance(++taken, total);
    }
    while (!open.empty())
        closeLast();
}

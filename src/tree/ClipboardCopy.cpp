#include "tree/ClipboardCopy.h"

#include "base/Progress.h"
#include "items/ItemReader.h"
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

// The whole document for the copied node itself, with what stands around
// the root; the root element alone for an item inside a SubItem.
AroundSubItem aroundSubItem(const ItemReader &item, bool wholeDocument)
{
    const ItemReader::Node root = item.root();
    const QString rootXml = root.toText();
    QString text = wholeDocument ? item.documentText() : rootXml;
    const qsizetype rootEnd = (wholeDocument ? item.rootBegin() : 0) + rootXml.size();
    const qsizetype closingTag = root.name().size() + 3;
    if (!root.firstChild().isNull())
        return {std::move(text), rootEnd - closingTag, rootEnd - closingTag};
    // An empty root "<Item/>" opens and closes around the SubItem.
    QString opened = QStringView(text).first(rootEnd - 2).toString();
    opened += QLatin1String("></");
    opened += root.name();
    opened += u'>';
    opened += QStringView(text).sliced(rootEnd);
    text = std::move(opened);
    return {std::move(text), rootEnd - 1, rootEnd - 1};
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
    const ItemReader groupItem = ItemReader::parse(storedXml);
    if (!groupItem.root().find(u"ItemType").text().contains(itemTypeCode(ItemKind::Group)))
        handOverRaw(sink, storedXml);
    else if (!node->hasChildren())
        handOverRaw(sink, groupItem.documentText());
    else
        copySubtree(groupItem, node, sink);
    return true;
}

void ClipboardCopy::copySubtree(const ItemReader &groupItem, TreeNode *group, const Sink &sink)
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
    const auto openSubItem = [&](const TreeNode *node, const ItemReader &item, bool wholeDocument) {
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
        const StoredItem &xml = node->payload.XML_insdie;
        if (xml.isEmpty()) {
            // A node never written holds no item: its children's items go
            // where its own would have gone.
            if (node->hasChildren())
                open.push_back({node, open.back().holder, QString(), false});
        } else {
            // The selection change has just read it.
            const std::shared_ptr<const ItemReader> item = m_editor.parsedItem(xml);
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

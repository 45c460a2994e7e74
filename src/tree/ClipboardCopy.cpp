#include "tree/ClipboardCopy.h"

#include "base/AppError.h"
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

// The item's text as the copy hands it over: around its SubItem for a node
// with children, its root element alone for any other.
AroundSubItem walkedText(const ItemReader &item, bool holdsSubItem)
{
    if (holdsSubItem)
        return aroundSubItem(item, false);
    QString text = item.root().toText();
    const qsizetype size = text.size();
    return {std::move(text), size, size};
}

// Nodes read at once on every core: their texts are held until handed over.
constexpr size_t Batch = 4096;

// A walked node as read off the main thread.
struct TakenItem
{
    AroundSubItem text; // null for a node without an item, or one that does not read
    std::optional<ScriptEditor::LoadLook> look;
};

TakenItem takenItem(const TreeNode &node)
{
    TakenItem taken;
    const StoredItem &xml = node.payload.XML_insdie;
    if (xml.isEmpty())
        return taken;
    try {
        const ItemReader item = ItemReader::parse(xml.toString());
        taken.text = walkedText(item, node.hasChildren());
        taken.look = ScriptEditor::lookOf(node, item.root());
    } catch (const AppError &) {
        // Read again at its turn, by the load that reports it.
    }
    return taken;
}

// The walk's selection change, node by node, but for the loads into the
// grid that nothing shows: a node whose load's look is known only shows its
// picture, and its load is put off until the grid must show it, when the
// walk ends or a node's load can only run over the grid.
class WalkedLoads
{
public:
    explicit WalkedLoads(ScriptEditor &editor) : m_editor(editor) {}

    void take(TreeNode *node, const std::optional<ScriptEditor::LoadLook> &look)
    {
        // Selecting a node without an item loads nothing.
        if (node->payload.XML_insdie.isEmpty())
            return;
        if (!look) {
            catchUp();
            m_editor.selectOnly(node);
            return;
        }
        m_editor.showPicture(node, look->picture);
        m_laidOut = node;
        if (look->kind == ItemKind::Step)
            m_lastStep = node;
    }

    // The grid as the whole walk leaves it, and the last node selected.
    void finish(TreeNode *last)
    {
        catchUp();
        m_editor.selectOnly(last);
    }

private:
    // The loads put off that the grid still shows. The last one lays the
    // grid out anew but for the parameter header row, which only a step's
    // layout sets and no other clears.
    void catchUp()
    {
        if (!m_laidOut)
            return;
        if (m_lastStep && m_lastStep != m_laidOut)
            m_editor.selectOnly(m_lastStep);
        m_editor.selectOnly(m_laidOut);
        m_laidOut = m_lastStep = nullptr;
    }

    ScriptEditor &m_editor;
    TreeNode *m_laidOut = nullptr; // the last node whose load is put off
    TreeNode *m_lastStep = nullptr; // the last of those laid out as a step
};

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

qsizetype ClipboardCopy::lengthBound(const ScriptTree &tree, const TreeNode *node)
{
    if (!node)
        return 0;
    // Each item's own text, and the SubItem its children go in.
    const qsizetype subItemTags = qsizetype(sizeof("<SubItem></SubItem>"));
    qsizetype bound = 0;
    const TreeNode *const end = tree.nextOutside(node);
    for (const TreeNode *at = node; at != end; at = tree.next(at))
        bound += at->payload.XML_insdie.lengthBound() + subItemTags;
    return bound;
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
    const auto openSubItem = [&](const TreeNode *node, const AroundSubItem &around) {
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
    std::vector<TreeNode *> walked;
    for (TreeNode *node = tree.next(group); node != end; node = tree.next(node))
        walked.push_back(node);
    // The walk's first selection change commits pending edits into the group.
    m_editor.TreeView1Changing();
    WalkedLoads loads(m_editor);
    openSubItem(group, aroundSubItem(groupItem, true));
    std::vector<TakenItem> taken;
    for (size_t batchBegin = 0; batchBegin < walked.size(); batchBegin += Batch) {
        const size_t batchSize = qMin(Batch, walked.size() - batchBegin);
        taken.assign(batchSize, TakenItem());
        m_editor.runInParallel(qsizetype(batchSize), [&](qsizetype from, qsizetype to) {
            for (qsizetype at = from; at < to; ++at)
                taken[size_t(at)] = takenItem(*walked[batchBegin + size_t(at)]);
        });
        for (size_t at = 0; at < batchSize; ++at) {
            TreeNode *node = walked[batchBegin + at];
            while (open.back().node != node->parent())
                closeLast();
            TakenItem &item = taken[at];
            loads.take(node, item.look);
            const StoredItem &xml = node->payload.XML_insdie;
            // Read here when it did not read there: the load has just reported why.
            if (item.text.text.isNull() && !xml.isEmpty())
                item.text = walkedText(*m_editor.parsedItem(xml), node->hasChildren());
            if (xml.isEmpty()) {
                // A node never written holds no item: its children's items go
                // where its own would have gone.
                if (node->hasChildren())
                    open.push_back({node, open.back().holder, QString(), false});
            } else {
                beginItem();
                if (node->hasChildren())
                    openSubItem(node, item.text);
                else
                    handOver(item.text.head());
            }
            m_progress.advance(qint64(batchBegin + at + 1), qint64(walked.size()));
        }
    }
    loads.finish(walked.back());
    while (!open.empty())
        closeLast();
}

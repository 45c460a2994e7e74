#include "tree/ClipboardPaste.h"

#include "base/AppError.h"
#include "base/Progress.h"
#include "items/GridCodec.h"
#include "items/GridLayouts.h"
#include "items/ItemNesting.h"
#include "tree/NodeIcon.h"
#include "tree/ScriptEditor.h"
#include "tree/ScriptTree.h"

#include <algorithm>
#include <optional>

namespace {

// The item's text stored as it is, against the reference of the layout its
// kind names, as the write that follows would store it.
StoredItem asItIs(const StoredItemPool &pool, const ItemReader::Node &item)
{
    const ItemReader::Node type = item.find(u"ItemType");
    const std::optional<QString> code = type.isNull() ? std::nullopt : type.textOnly();
    return pool.encode(item.toText(), code ? GridCodec::kindOf(*code) : std::nullopt);
}

// The first node named SubItem at or after the node among its siblings (an
// instruction of that target too, as the DOM names it); null when none.
ItemReader::Node subItemFrom(ItemReader::Node node)
{
    while (!node.isNull() && !node.hasName(u"SubItem"))
        node = node.nextSibling();
    return node;
}

// The paste's walk of an element: an Item is taken with the flag's value,
// which then becomes 0, and every SubItem's children are walked one level
// deeper, with the flag 1 before them and -1 after. A child that is not an
// element goes to takeOther, which ends the walk by returning false. The walk
// goes as deep as SubItems nest: it keeps its place in each element entered
// on a list of its own rather than on the call stack.
template <typename TakeItem, typename TakeOther>
void walkItems(const ItemReader::Node &root, qint8 &flag, TakeItem takeItem, TakeOther takeOther)
{
    struct Level
    {
        ItemReader::Node subItem; // being walked, null when the element has no more
        ItemReader::Node item;    // of that SubItem, to take next
    };
    std::vector<Level> levels;
    const auto enter = [&](const ItemReader::Node &element) {
        if (element.hasName(u"Item")) {
            takeItem(element, flag);
            flag = 0;
        }
        levels.push_back({element.holdsSubItem() ? subItemFrom(element.firstChild()) : ItemReader::Node(), {}});
        if (!levels.back().subItem.isNull()) {
            flag = 1;
            levels.back().item = levels.back().subItem.firstChild();
        }
    };
    enter(root);
    while (!levels.empty()) {
        Level &level = levels.back();
        if (level.subItem.isNull()) {
            levels.pop_back();
        } else if (level.item.isNull()) {
            flag = -1;
            level.subItem = subItemFrom(level.subItem.nextSibling());
            if (!level.subItem.isNull()) {
                flag = 1;
                level.item = level.subItem.firstChild();
            }
        } else {
            const ItemReader::Node item = level.item;
            level.item = item.nextSibling();
            if (item.isElement())
                enter(item);
            else if (!takeOther(item))
                return;
        }
    }
}

} // namespace

// What InsertPastedItem's load and write give an item, worked out apart from
// the tree and the window's grid, so items are worked out on several threads
// at once. Its load sees the grid's labels as the step layout of the node's
// add leaves them, and the load empties every value cell before it reads
// anything: so the result does not depend on the items before. An item the
// load leaves the grid alone for, fails on, or whose write leaves the node's
// caption gives none, and InsertPastedItem adds it.
class ClipboardPaste::ItemWrite
{
public:
    struct Result
    {
        NodeWrite write;
        std::optional<int> picture; // as the load shows it
    };

    explicit ItemWrite(const StoredItemPool &pool) : m_pool(pool)
    {
        GridLayouts::applyStepLayout(m_laidOut);
        // Emptied once here, the copy for each item shares no texts.
        GridLayouts::clearValueCells(m_laidOut);
    }

    std::optional<Result> operator()(const ItemReader::Node &item) const
    {
        Result result;
        // A step the write itself gave, as a copy of steps holds them, loads
        // and writes back to its own text: the write's texts are read off it.
        if (std::optional<GridCodec::WrittenStepTexts> texts =
                item.isInWriteForm() ? GridCodec::writtenStepTexts(item) : std::nullopt) {
            result.picture = nodePicture(texts->itemType, texts->skip);
            result.write = {m_pool.encode(item.toText(), ItemKind::Step), std::move(texts->description), result.picture,
                            ItemKind::Step};
            return result;
        }
        PropertyGrid grid = m_laidOut;
        // A step standing in the form the write gives a step, in a text the
        // DOM read, is read off the item; it loads to the same cells and
        // picture. In a text read in the write's own form, such a step is
        // one of those above.
        if (!item.isInWriteForm() && GridCodec::loadWrittenStep(grid, item)) {
            result.picture = nodePicture(grid.field(FieldRow::ItemType), grid.field(FieldRow::Skip));
            result.write = ScriptEditor::written(grid, m_pool);
            return result;
        }
        try {
            // An item of no kind would get no caption from the write either.
            const std::optional<ScriptEditor::LoadLook> look = ScriptEditor::loadLaidOut(grid, item);
            if (!look)
                return std::nullopt;
            result.picture = look->picture;
        } catch (const AppError &) {
            return std::nullopt;
        }
        result.write = ScriptEditor::written(grid, m_pool);
        if (!result.write.caption)
            return std::nullopt;
        return result;
    }

private:
    PropertyGrid m_laidOut;
    const StoredItemPool &m_pool;
};

ClipboardPaste::ClipboardPaste(ScriptEditor &editor, qint8 &pasteDepth, Outdent outdent, FocusTree focusTree,
                               Progress &progress)
    : m_editor(editor), m_pasteDepth(pasteDepth), m_outdent(std::move(outdent)), m_focusTree(std::move(focusTree)),
      m_progress(progress)
{
}

void ClipboardPaste::paste(const QString &clipboardText)
{
    if (clipboardText.isEmpty())
        return;
    // Read as the clipboard text with every "&" escaped, without that copy of
    // it. A long text reports its reading before the first item is added.
    const ItemReader document = ItemReader::parse(clipboardText, ItemReader::Ampersand::Literal, &m_progress);
    addWalked(walk(document.root(), ScriptTree::depthOf(m_editor.tree().selected())));
}

void ClipboardPaste::PasteItemXml(const QString &text)
{
    const ItemReader document = ItemReader::parse(text);
    addWalked(walk(document.root(), std::nullopt));
}

ClipboardPaste::Walked ClipboardPaste::walk(const ItemReader::Node &root, std::optional<int> depth) const
{
    Walked walked;
    walked.flag = m_pasteDepth;
    walkItems(
        root, walked.flag,
        [&](const ItemReader::Node &item, qint8 flag) {
            walked.items.push_back({item, flag});
            if (!depth)
                return;
            // Levels do not follow the nesting alone: SubItems that end
            // together move the next item out by one level only.
            *depth = flag == 1 ? *depth + 1 : qMax(*depth, 1);
            if (flag == -1 && *depth > 1)
                --*depth;
            if (*depth > ItemNesting::DeepestItem)
                throw AppError(ItemNesting::tooDeepItems());
        },
        [&walked](const ItemReader::Node &other) {
            walked.other = other;
            return false;
        });
    return walked;
}

void ClipboardPaste::addWalked(Walked walked)
{
    m_pasteDepth = walked.flag;
    m_itemCount = qint64(walked.items.size());
    // Runs grow: the first is short, so the tree's pool holds a reference
    // for the later ones.
    size_t runLength = 64;
    for (size_t runBegin = 0; runBegin < walked.items.size();) {
        const size_t runEnd = qMin(walked.items.size(), runBegin + runLength);
        addTaken(walked.items, runBegin, runEnd);
        runBegin = runEnd;
        runLength = qMin<size_t>(runLength * 4, 4096);
    }
    // An element's XML text would parse back to the element itself. A child
    // that is not an element has no document of its own: its parse fails.
    if (!walked.other.isNull())
        PasteItemXml(walked.other.toText());
}

void ClipboardPaste::addTaken(const std::vector<Taken> &walked, size_t begin, size_t end)
{
    ScriptTree &tree = m_editor.tree();
    const Taken *const taken = walked.data() + begin;
    const size_t count = end - begin;
    std::vector<std::optional<ItemWrite::Result>> results(count);
    const ItemWrite itemWrite(tree.textPool());
    m_editor.runInParallel(qsizetype(count), [&](qsizetype first, qsizetype last) {
        for (qsizetype at = first; at < last; ++at)
            results[size_t(at)] = itemWrite(taken[at].item);
    });

    // The last node added here, selected and its item loaded and written
    // into the grid only when the next item goes through InsertPastedItem,
    // or when the run ends: nothing looks at either in between.
    const Taken *unsettled = nullptr;
    TreeNode *selected = tree.selected();
    const auto settle = [&] {
        if (!unsettled)
            return;
        tree.selectOnly(selected);
        settleGrid(unsettled->item);
        unsettled = nullptr;
    };
    for (size_t at = 0; at < count; ++at) {
        const Taken &item = taken[at];
        try {
            // Where the add, and for -1 the outdent, would put the node. An
            // outdent that fails, or reveals other nodes than the add does,
            // and a grid whose edits the add commits, leave it to InsertPastedItem.
            TreeNode *parent = nullptr;
            bool placed = results[at] && !m_editor.grid().isDirty();
            switch (item.flag) {
            case 1:
                parent = selected;
                break;
            case -1:
                placed = placed && selected && selected->parent() && selected->parent()->expanded;
                parent = placed ? selected->parent()->parent() : nullptr;
                placed = placed && (!parent || parent->expanded);
                break;
            default:
                parent = selected ? selected->parent() : nullptr;
                break;
            }
            if (placed) {
                ItemWrite::Result &result = *results[at];
                TreeNode *node = tree.append(parent, QString());
                tree.reveal(node);
                if (item.flag == -1)
                    m_focusTree();
                m_editor.showPicture(node, result.picture);
                m_editor.store(node, std::move(result.write));
                selected = node;
                unsettled = &item;
            } else {
                settle();
                InsertPastedItem(item.item, item.flag);
                selected = tree.selected();
            }
            m_progress.advance(++m_pasted, m_itemCount);
        } catch (...) {
            settle();
            // The walk stops at the item, the flag as it was passed to it.
            m_pasteDepth = item.flag;
            throw;
        }
    }
    settle();
}

void ClipboardPaste::settleGrid(const ItemReader::Node &item)
{
    // The add lays the step layout out; the load empties every value cell
    // the write reads, so no value from before is left to write.
    PropertyGrid &grid = m_editor.grid();
    GridLayouts::applyStepLayout(grid);
    GridCodec::loadLaidOut(grid, item);
    GridCodec::write(grid, [](QStringView, std::optional<QString>, std::optional<ItemKind>) {});
}

void ClipboardPaste::InsertPastedItem(const ItemReader::Node &item, qint8 flag)
{
    switch (flag) {
    case 1:
        m_editor.addChildNode();
        break;
    case -1:
        m_editor.addNode();
        m_outdent();
        break;
    default:
        m_editor.addNode();
        break;
    }
    TreeNode *node = m_editor.tree().selected();
    ScriptTree &tree = m_editor.tree();
    tree.willChange(node, TreeHistory::Change::Content);
    // The stored text would parse back to the item: the load takes the item.
    // Otherwise the write drops the SubItem, so the text holding it (a whole
    // copied script, it may be) stays stored only when the load fails on it.
    const bool stored = item.find(u"SubItem").isNull();
    try {
        if (stored)
            node->payload.XML_insdie = asItIs(tree.textPool(), item);
        m_editor.load({item, stored});
    } catch (...) {
        if (!stored)
            node->payload.XML_insdie = asItIs(tree.textPool(), item);
        tree.changed(node);
        throw;
    }
    m_editor.writeGridToNode();
}

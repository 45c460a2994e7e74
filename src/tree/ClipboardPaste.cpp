#include "tree/ClipboardPaste.h"

#include "base/AppError.h"
#include "base/Progress.h"
#include "items/GridCodec.h"
#include "items/ItemNesting.h"
#include "tree/ScriptEditor.h"
#include "tree/ScriptTree.h"

#include <vector>

namespace {

// The item's text stored as it is, against the reference of the layout its
// kind names, as the write that follows would store it.
StoredItem asItIs(const StoredItemPool &pool, const ItemReader::Node &item)
{
    const ItemReader::Node type = item.find(u"ItemType");
    const std::optional<QString> code = type.isNull() ? std::nullopt : type.textOnly();
    return pool.encode(item.toText(), code ? GridCodec::kindOf(*code) : std::nullopt);
}

// The first SubItem at or after the node among its siblings; null when none.
ItemReader::Node subItemFrom(ItemReader::Node node)
{
    while (!node.isNull() && node.name() != u"SubItem")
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
        if (element.name() == u"Item") {
            takeItem(element, flag);
            flag = 0;
        }
        levels.push_back({subItemFrom(element.firstChild()), {}});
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

ClipboardPaste::ClipboardPaste(ScriptEditor &editor, qint8 &pasteDepth, Outdent outdent, Progress &progress)
    : m_editor(editor), m_pasteDepth(pasteDepth), m_outdent(std::move(outdent)), m_progress(progress)
{
}

void ClipboardPaste::paste(const QString &clipboardText)
{
    if (clipboardText.isEmpty())
        return;
    // Read as the clipboard text with every "&" escaped, without that copy of
    // it. A long text reports its reading before the first item is added.
    const ItemReader document = ItemReader::parse(clipboardText, ItemReader::Ampersand::Literal, &m_progress);
    refuseTooDeep(document.root());
    pasteElement(document.root());
}

void ClipboardPaste::PasteItemXml(const QString &text)
{
    const ItemReader document = ItemReader::parse(text);
    pasteElement(document.root());
}

void ClipboardPaste::pasteElement(const ItemReader::Node &root)
{
    walkItems(root, m_pasteDepth,
              [this](const ItemReader::Node &item, qint8 flag) {
                  InsertPastedItem(item, flag);
                  m_progress.advance(++m_pasted, m_itemCount);
              },
              [this](const ItemReader::Node &other) {
                  // An element's XML text would parse back to the element itself. A
                  // child that is not an element has no document of its own: its parse fails.
                  PasteItemXml(other.toText());
                  return true;
              });
}

void ClipboardPaste::refuseTooDeep(const ItemReader::Node &root)
{
    // Each item's level as InsertPastedItem will place it. Levels do not
    // follow the nesting alone: SubItems that end together move the next
    // item out by one level only.
    int depth = ScriptTree::depthOf(m_editor.tree().selected());
    qint8 flag = m_pasteDepth;
    walkItems(
        root, flag,
        [this, &depth](const ItemReader::Node &, qint8 itemFlag) {
            ++m_itemCount;
            depth = itemFlag == 1 ? depth + 1 : qMax(depth, 1);
            if (itemFlag == -1 && depth > 1)
                --depth;
            if (depth > ItemNesting::DeepestItem)
                throw AppError(ItemNesting::tooDeepItems());
        },
        // The paste fails there.
        [](const ItemReader::Node &) { return false; });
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

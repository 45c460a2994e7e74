#include "tree/ClipboardPaste.h"

#include "tree/ScriptEditor.h"
#include "tree/ScriptTree.h"

ClipboardPaste::ClipboardPaste(ScriptEditor &editor, qint8 &pasteDepth, Outdent outdent)
    : m_editor(editor), m_pasteDepth(pasteDepth), m_outdent(std::move(outdent))
{
}

void ClipboardPaste::paste(const QString &clipboardText)
{
    if (clipboardText.isEmpty())
        return;
    // Read as the clipboard text with every "&" escaped, without that copy of it.
    const ItemTree document = ItemTree::parse(clipboardText, ItemTree::Ampersand::Literal);
    pasteElement(document.root());
}

void ClipboardPaste::PasteItemXml(const QString &text)
{
    const ItemTree document = ItemTree::parse(text);
    pasteElement(document.root());
}

void ClipboardPaste::pasteElement(const ItemTree::Node &root)
{
    if (root.name() == u"Item") {
        InsertPastedItem(root, m_pasteDepth);
        m_pasteDepth = 0;
    }
    for (ItemTree::Node child = root.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.name() != u"SubItem")
            continue;
        m_pasteDepth = 1;
        // An element's XML text would parse back to the element itself. A child
        // that is not an element has no document of its own: its parse fails.
        for (ItemTree::Node item = child.firstChild(); !item.isNull(); item = item.nextSibling()) {
            if (item.isElement())
                pasteElement(item);
            else
                PasteItemXml(item.toText());
        }
        m_pasteDepth = -1;
    }
}

void ClipboardPaste::InsertPastedItem(const ItemTree::Node &item, qint8 flag)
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
    m_editor.tree().willChange(node, TreeHistory::Change::Content);
    // The stored text would parse back to the item: the load takes the item.
    if (item.find(u"SubItem").isNull()) {
        node->payload.XML_insdie = item.toText();
        m_editor.loadParsedIntoGrid(item);
    } else {
        // The write drops the SubItem, so the text holding it (a whole copied
        // script, it may be) stays stored only when the load fails on it.
        try {
            m_editor.loadUnstoredItem(item);
        } catch (...) {
            node->payload.XML_insdie = item.toText();
            throw;
        }
    }
    m_editor.writeGridToNode();
}

#include "tree/ClipboardPaste.h"

#include "items/ItemXml.h"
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
    QString escaped = clipboardText;
    PasteItemXml(escaped.replace(QLatin1Char('&'), QLatin1String("&amp;")));
}

void ClipboardPaste::PasteItemXml(const QString &text)
{
    const QDomDocument document = ItemXml::parse(text);
    pasteElement(document.documentElement());
}

void ClipboardPaste::pasteElement(const QDomElement &root)
{
    if (root.nodeName() == QLatin1String("Item")) {
        InsertPastedItem(root, m_pasteDepth);
        m_pasteDepth = 0;
    }
    for (QDomNode child = root.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.nodeName() != QLatin1String("SubItem"))
            continue;
        m_pasteDepth = 1;
        // An element's XML text would parse back to the element itself. A child
        // that is not an element has no document of its own: its parse fails.
        for (QDomNode item = child.firstChild(); !item.isNull(); item = item.nextSibling()) {
            if (item.isElement())
                pasteElement(item.toElement());
            else
                PasteItemXml(ItemXml::toText(item));
        }
        m_pasteDepth = -1;
    }
}

void ClipboardPaste::InsertPastedItem(const QDomElement &item, qint8 flag)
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
    node->payload.XML_insdie = ItemXml::toText(item);
    // The stored text would parse back to the item: the load takes the item.
    m_editor.loadParsedIntoGrid(item);
    m_editor.writeGridToNode();
}

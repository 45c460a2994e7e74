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
    const QDomElement root = document.documentElement();
    if (root.nodeName() == QLatin1String("Item")) {
        InsertPastedItem(ItemXml::toText(root), m_pasteDepth);
        m_pasteDepth = 0;
    }
    for (QDomNode child = root.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.nodeName() != QLatin1String("SubItem"))
            continue;
        m_pasteDepth = 1;
        // A child that is not an element has no document of its own: its parse fails.
        for (QDomNode item = child.firstChild(); !item.isNull(); item = item.nextSibling())
            PasteItemXml(ItemXml::toText(item));
        m_pasteDepth = -1;
    }
}

void ClipboardPaste::InsertPastedItem(const QString &text, qint8 flag)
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
    node->payload.XML_insdie = text;
    m_editor.loadNodeIntoGrid();
    m_editor.writeGridToNode();
}

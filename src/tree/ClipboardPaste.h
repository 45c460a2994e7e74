#pragma once

#include "items/ItemReader.h"

#include <QString>
#include <QtGlobal>
#include <functional>

class Progress;
class ScriptEditor;

// Turns clipboard text of items into tree nodes. The paste depth flag (0, 1
// or -1) says where the next item goes relative to the selected node; it
// belongs to the caller and carries over from one paste to the next.
class ClipboardPaste
{
public:
    // Moves the selected node one level out (the tree's outdent command).
    using Outdent = std::function<void()>;

    // The paste tells the progress how many characters of its text it has
    // read, then how many of its items it has added.
    ClipboardPaste(ScriptEditor &editor, qint8 &pasteDepth, Outdent outdent, Progress &progress);

    // Escapes the raw "&" of the clipboard text and pastes it. Empty text
    // does nothing. Errors throw AppError; nodes added before stay. Text
    // that would nest items too deep adds no node.
    void paste(const QString &clipboardText);

    // Walks one element's XML text: an Item becomes a node, and every
    // SubItem's children are walked one level deeper.
    void PasteItemXml(const QString &text);
    // Adds a node where the flag says, stores the item's XML text in it, then
    // loads and writes it, which normalises the item.
    void InsertPastedItem(const ItemReader::Node &item, qint8 flag);

private:
    // The walk of PasteItemXml over an element already read.
    void pasteElement(const ItemReader::Node &root);
    // Throws AppError, before any node is added, when the walk would put an
    // item deeper than items may nest. Counts the items meanwhile.
    void refuseTooDeep(const ItemReader::Node &root);

    ScriptEditor &m_editor;
    qint8 &m_pasteDepth;
    Outdent m_outdent;
    Progress &m_progress;
    qint64 m_itemCount = 0;
    qint64 m_pasted = 0;
};

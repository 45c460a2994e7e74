#pragma once

#include "items/ItemReader.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <vector>

class Progress;
class ScriptEditor;

// Turns clipboard text of items into tree nodes. The paste depth flag (0, 1
// or -1) says where the next item goes relative to the selected node; it
// belongs to the caller and carries over from one paste to the next.
class ClipboardPaste
{
public:
    // Moves the selected node one level out (the tree's outdent command),
    // which gives the tree the keyboard focus.
    using Outdent = std::function<void()>;
    // Gives the tree the keyboard focus, as the outdent does.
    using FocusTree = std::function<void()>;

    // The paste tells the progress how many characters of its text it has
    // read, then how many of its items it has added.
    ClipboardPaste(ScriptEditor &editor, qint8 &pasteDepth, Outdent outdent, FocusTree focusTree, Progress &progress);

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
    // An item the walk has taken, with the flag's value then.
    struct Taken
    {
        ItemReader::Node item;
        qint8 flag;
    };
    class ItemWrite;
    // What the walk of an element takes: its items in order, up to the
    // first child that is not an element, and the flag as the walk leaves it.
    struct Walked
    {
        std::vector<Taken> items;
        ItemReader::Node other; // that child, null when none
        qint8 flag = 0;
    };

    // The walk of PasteItemXml over an element already read. Given the
    // selected node's depth, it throws AppError when an item would go deeper
    // than items may nest.
    Walked walk(const ItemReader::Node &root, std::optional<int> depth) const;
    // Adds the walked items as InsertPastedItem would add them one by one,
    // then pastes the child that stopped the walk, which fails.
    void addWalked(Walked walked);
    // Adds walked items [begin, end). Their loads and writes are worked out
    // first, on every core; an item whose result cannot stand for
    // InsertPastedItem's goes through InsertPastedItem at its turn.
    void addTaken(const std::vector<Taken> &walked, size_t begin, size_t end);
    // The grid as InsertPastedItem leaves it after the item.
    void settleGrid(const ItemReader::Node &item);

    ScriptEditor &m_editor;
    qint8 &m_pasteDepth;
    Outdent m_outdent;
    FocusTree m_focusTree;
    Progress &m_progress;
    qint64 m_itemCount = 0;
    qint64 m_pasted = 0;
};

#pragma once

#include "items/StoredItem.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class ScriptTree;

// One node as a journal keeps it: its level, 1 at the top, and its item XML
// as stored, not decoded.
struct JournalEntry
{
    int depth = 1;
    StoredItem text;
};
using JournalEntries = std::vector<JournalEntry>;

// The journal's text: a header, then records, each whole or not there. A
// record replaces a run of the tree's nodes, top to bottom, with others, or
// gives a pane's text. Later records are appended; a write of the whole
// tree starts the file anew. Text, so that anyone can read what was kept.
namespace JournalText {

// The INF pane and the INF selection pane.
constexpr int PaneCount = 2;
using Panes = std::array<std::optional<QString>, PaneCount>;

// The tree's nodes top to bottom, their texts shared with the tree.
JournalEntries entriesOf(const ScriptTree &tree);

QByteArray header();
// A record that replaces the entries [from, from + count) with the n
// entries that follow it.
void appendSplice(QByteArray &out, qsizetype from, qsizetype count, qsizetype n);
void appendEntries(QByteArray &out, const JournalEntry *begin, const JournalEntry *end);
void appendPane(QByteArray &out, int pane, const QString &text);

// What a journal holds, read up to its end or up to the first damage: a
// record cut short or not of this form ends the reading, whatever follows.
class Contents
{
public:
    explicit Contents(QByteArray bytes);

    // Nodes that hold an item.
    qsizetype itemCount() const;
    const std::optional<QString> &pane(int pane) const { return m_panes[size_t(pane)]; }
    // Every top-level item with its subtree, in order, as the copy writes
    // it for the clipboard: each item's children in a SubItem of its own,
    // "&" raw. A node without item text hands its children to the item
    // above it; top-level ones stand alone.
    void forEachTopLevel(const std::function<void(const QString &)> &take) const;

private:
    struct Span
    {
        int depth;
        qsizetype at;
        qsizetype size;
    };
    bool readRecord(qsizetype &at);
    bool readLine(qsizetype &at, QList<QByteArrayView> &fields) const;
    bool readBytes(qsizetype &at, qsizetype size, Span &span) const;
    QString textOf(const Span &span) const;

    QByteArray m_bytes;
    std::vector<Span> m_entries;
    Panes m_panes;
};

} // namespace JournalText

#pragma once

#include "items/ReferenceValues.h"
#include "items/StoredItem.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class ScriptTree;
class TreeNode;

// Finds the nodes whose caption, or any value of whose item's grid, holds a
// text, ignoring case; collapsed groups are searched too. Each node's values
// are read from its item once, as the load a click uses gives them, the
// items of many nodes on every core. Items kept against one reference share
// its values: an item that only puts other plain texts in its place keeps
// just those texts, and the rest are read from the reference once. A
// converted INF file repeats the same template values in every step.
class TreeSearch
{
public:
    explicit TreeSearch(const ScriptTree &tree);

    // An empty text matches nothing.
    void setText(const QString &text);
    const QString &text() const { return m_text; }

    int matchCount() { return int(matchIndexes().size()); }
    bool isMatch(const TreeNode *node);
    // A filter shows a node that holds a match or the kept node (the
    // selected one) in its subtree, and hides every other.
    bool isFilteredOut(const TreeNode *node, const TreeNode *kept);
    // What a filter hides: the absolute index of the first node of each
    // hidden run, in top-to-bottom order; their subtrees go with them.
    std::vector<int> filteredOut(const TreeNode *kept);
    // The node's place among the matches, from 1; 0 when it is none.
    int matchNumber(const TreeNode *node);
    // The first match at or after the node (from the top for none), wrapping
    // around; nullptr when nothing matches.
    TreeNode *firstFrom(const TreeNode *node);
    // The match after or before the node, wrapping around.
    TreeNode *next(const TreeNode *node);
    TreeNode *previous(const TreeNode *node);

    // Lets go of every value read, as when the search is closed.
    void forget();

private:
    // What the search knows of the node at an absolute index.
    struct Entry
    {
        const TreeNode *node = nullptr;
        std::uint64_t revision = 0;
        std::uint32_t profile = NoProfile; // the reference its item shows values of
        std::uint64_t replaced = 0;        // the cells of those values its own texts fill
        // Where its own texts are kept.
        std::uint32_t segment = 0;
        std::uint32_t slot = 0;
    };
    static constexpr std::uint32_t NoProfile = ~std::uint32_t(0);
    // The values the items kept against one reference share, case-folded.
    struct Profile
    {
        explicit Profile(const std::shared_ptr<const StoredItem::Reference> &shared)
            : reference(shared.get()), values(shared)
        {
        }
        const StoredItem::Reference *reference; // kept alive by the values
        ReferenceValues values;
        std::vector<std::pair<int, QString>> folded; // by cell
        std::uint64_t matched = 0;                   // the cells that hold the text
    };
    // The own texts of nodes read at once, node after node: a node's caption
    // and the values its item shows apart from those of its profile,
    // case-folded, each followed by a null, but for one that an earlier one
    // holds.
    struct Segment
    {
        qsizetype begin = 0; // while read, the first node's place among the stale ones
        QString texts;
        std::vector<qsizetype> ends; // where each node's texts end
        std::vector<int> nodes;      // each node's absolute index; -1 once it is read again or gone
        qsizetype live = 0;          // the characters of the nodes still there
    };

    // The matches in top-to-bottom order, found again when the tree changed.
    const std::vector<int> &matchIndexes();
    void refresh();
    // Every node's own texts in top-to-bottom order, read again where stale.
    void gatherValues();
    // The profile of the node's item's reference, worked out when first met.
    std::uint32_t profileOf(const TreeNode &node);
    // Reads a stale node's texts into the segment, and what it shows of its
    // profile into the entry.
    void read(const TreeNode &node, Entry &entry, Segment &segment) const;
    // Copies the texts into one segment once most of what is kept is dead.
    void dropDeadTexts();
    // Lets go of profiles no node uses any more, once they are many.
    void dropUnusedProfiles();
    // Which nodes' own texts hold the text: one scan of them all.
    std::vector<char> ownMatches() const;
    // Whether a filter shows the subtree that runs from first up to, not
    // including, end, with the kept node at keptAt (-1 for none).
    bool isShown(int first, int end, int keptAt);
    // The absolute index after the subtree of the node at the absolute index.
    int subtreeEnd(const TreeNode *node, int at) const;
    // Where the node stands, or would stand, among the matches.
    std::vector<int>::const_iterator lowerBound(const TreeNode *node);
    TreeNode *matchAt(std::vector<int>::const_iterator match) const;

    const ScriptTree &m_tree;
    QString m_text;
    QString m_folded;
    std::vector<Entry> m_entries;
    std::vector<Segment> m_segments;
    std::optional<std::uint64_t> m_gatheredAt; // the tree's revision
    std::vector<std::unique_ptr<Profile>> m_profiles;
    std::unordered_map<const StoredItem::Reference *, std::uint32_t> m_profileIds;
    std::vector<int> m_matches;
    // The tree's revision the matches were found at, for the text.
    std::optional<std::uint64_t> m_foundAt;
};

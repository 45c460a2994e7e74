#pragma once

#include <QHash>
#include <QString>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

class ScriptTree;
class TreeNode;

// Finds the nodes whose caption, or any value of whose item's grid, holds a
// text, ignoring case; collapsed groups are searched too. Each node's values
// are read from its item once, as the load a click uses gives them, the
// items of many nodes on every core, and kept only as numbers into one pool
// of distinct texts: a converted INF file repeats the same template values
// in every step.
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
    struct NodeValues
    {
        std::uint64_t revision = 0;
        std::vector<std::uint32_t> values; // into m_pool
    };
    // The matches in top-to-bottom order, found again when the tree changed.
    const std::vector<int> &matchIndexes();
    void refresh();
    // Every node's values in top-to-bottom order, read again where stale.
    void gatherValues();
    // Reads the nodes' values into theirs.
    void readValues(const std::vector<const TreeNode *> &nodes, const std::vector<NodeValues *> &into);
    std::uint32_t pooled(const QString &folded);
    // Which pooled texts hold the text: one scan of them all.
    std::vector<char> pooledMatches() const;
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
    std::unordered_map<const TreeNode *, NodeValues> m_nodes;
    // The distinct texts, case-folded, one after another, each followed by
    // a null, with where each starts.
    QString m_pool;
    std::vector<qsizetype> m_poolStarts;
    QHash<QString, std::uint32_t> m_poolIds;
    // The values of the node at each absolute index run from its start to
    // the next node's, all in one array: the search reads it straight through.
    std::vector<std::uint32_t> m_gathered;
    std::vector<std::uint32_t> m_gatheredStarts;
    std::optional<std::uint64_t> m_gatheredAt; // the tree's revision
    std::vector<int> m_matches;
    // The tree's revision the matches were found at, for the text.
    std::optional<std::uint64_t> m_foundAt;
};

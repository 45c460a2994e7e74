#include "tree/TreeSearch.h"

#include "base/AppError.h"
#include "base/InParallel.h"
#include "items/GridCodec.h"
#include "items/PropertyGrid.h"
#include "tree/ScriptTree.h"

#include <QStringMatcher>
#include <algorithm>
#include <mutex>

TreeSearch::TreeSearch(const ScriptTree &tree) : m_tree(tree) {}

void TreeSearch::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_folded = text.toCaseFolded();
    m_foundAt.reset();
}

void TreeSearch::forget()
{
    m_nodes = {};
    m_pool = {};
    m_poolStarts = {};
    m_poolIds = {};
    m_gathered = {};
    m_gatheredStarts = {};
    m_matches = {};
    m_gatheredAt.reset();
    m_foundAt.reset();
}

namespace {

// Calls take with every text the node shows to find: its caption, then each
// value of its item's grid as a click loads it.
template <class Take>
void forEachValue(const TreeNode &node, const Take &take)
{
    take(node.caption);
    if (node.payload.XML_insdie.isEmpty())
        return;
    PropertyGrid grid;
    try {
        if (!GridCodec::loadValues(grid, node.payload.XML_insdie.toString()))
            return;
    } catch (const AppError &) {
        // An item that does not load shows nothing in the grid to find.
        return;
    }
    for (int row = FieldRow::Text; row < PropertyGrid::RowCount; ++row) {
        if (row == PropertyGrid::ParameterRow)
            continue;
        for (const int column : {PropertyGrid::ValueColumn, PropertyGrid::ContentColumn}) {
            if (!grid.cell(column, row).isEmpty())
                take(grid.cell(column, row));
        }
    }
}

// The case-folded values of a run of nodes, each distinct text once: the
// steps of a run repeat the same template values.
struct ReadRun
{
    qsizetype begin = 0;
    std::vector<QString> texts;
    std::vector<std::uint32_t> values;  // into texts, node after node
    std::vector<std::uint32_t> starts; // each node's first value, and the end
};

ReadRun readRun(const std::vector<const TreeNode *> &nodes, qsizetype begin, qsizetype end)
{
    ReadRun run;
    run.begin = begin;
    QHash<QString, std::uint32_t> ids;
    for (qsizetype at = begin; at < end; ++at) {
        run.starts.push_back(std::uint32_t(run.values.size()));
        forEachValue(*nodes[size_t(at)], [&](const QString &value) {
            QString folded = value.toCaseFolded();
            const auto id = ids.constFind(folded);
            if (id != ids.constEnd()) {
                run.values.push_back(*id);
                return;
            }
            const auto added = std::uint32_t(run.texts.size());
            ids.insert(folded, added);
            run.texts.push_back(std::move(folded));
            run.values.push_back(added);
        });
    }
    run.starts.push_back(std::uint32_t(run.values.size()));
    return run;
}

} // namespace

std::uint32_t TreeSearch::pooled(const QString &folded)
{
    const auto known = m_poolIds.constFind(folded);
    if (known != m_poolIds.constEnd())
        return *known;
    const auto id = std::uint32_t(m_poolStarts.size());
    m_poolStarts.push_back(m_pool.size());
    m_pool += folded;
    m_pool += QChar(0);
    m_poolIds.insert(folded, id);
    return id;
}

void TreeSearch::readValues(const std::vector<const TreeNode *> &nodes, const std::vector<NodeValues *> &into)
{
    // Items are read on every core; their values are pooled here, in the
    // nodes' order, as one reading after another would pool them.
    std::vector<ReadRun> runs;
    std::mutex taking;
    inParallel(qsizetype(nodes.size()), [&](qsizetype begin, qsizetype end) {
        ReadRun run = readRun(nodes, begin, end);
        const std::lock_guard<std::mutex> lock(taking);
        runs.push_back(std::move(run));
    });
    std::sort(runs.begin(), runs.end(), [](const ReadRun &a, const ReadRun &b) { return a.begin < b.begin; });
    std::vector<std::uint32_t> ids;
    for (const ReadRun &run : runs) {
        ids.clear();
        for (const QString &text : run.texts)
            ids.push_back(pooled(text));
        for (size_t node = 0; node + 1 < run.starts.size(); ++node) {
            NodeValues &known = *into[size_t(run.begin) + node];
            known.values.clear();
            for (std::uint32_t at = run.starts[node]; at < run.starts[node + 1]; ++at)
                known.values.push_back(ids[run.values[at]]);
            known.revision = nodes[size_t(run.begin) + node]->revision();
        }
    }
}

void TreeSearch::gatherValues()
{
    if (m_gatheredAt == m_tree.revision())
        return;
    const int count = m_tree.count();
    // Entries of nodes long gone are dropped once they outnumber the tree.
    if (m_nodes.size() > 2 * size_t(count) + 1024) {
        std::unordered_map<const TreeNode *, NodeValues> live;
        for (int index = 0; index < count; ++index) {
            const auto known = m_nodes.find(m_tree.nodeAt(index));
            if (known != m_nodes.end())
                live.emplace(known->first, std::move(known->second));
        }
        m_nodes.swap(live);
    }
    std::vector<const NodeValues *> inOrder(static_cast<size_t>(count));
    std::vector<const TreeNode *> stale;
    std::vector<NodeValues *> staleValues;
    for (int index = 0; index < count; ++index) {
        const TreeNode *node = m_tree.nodeAt(index);
        NodeValues &known = m_nodes[node];
        inOrder[size_t(index)] = &known;
        // A node freed and another made in its place gets a newer revision.
        if (known.revision != node->revision() || known.revision == 0) {
            stale.push_back(node);
            staleValues.push_back(&known);
        }
    }
    readValues(stale, staleValues);
    m_gathered.clear();
    m_gatheredStarts.resize(size_t(count) + 1);
    for (int index = 0; index < count; ++index) {
        m_gatheredStarts[size_t(index)] = std::uint32_t(m_gathered.size());
        const std::vector<std::uint32_t> &values = inOrder[size_t(index)]->values;
        m_gathered.insert(m_gathered.end(), values.begin(), values.end());
    }
    m_gatheredStarts[size_t(count)] = std::uint32_t(m_gathered.size());
    m_gatheredAt = m_tree.revision();
}

std::vector<char> TreeSearch::pooledMatches() const
{
    std::vector<char> matched(m_poolStarts.size());
    // Few texts hold what is looked for: one pass over them all beats a
    // test of each.
    const QStringMatcher matcher(m_folded);
    for (qsizetype at = matcher.indexIn(m_pool); at >= 0;) {
        const auto next = std::upper_bound(m_poolStarts.begin(), m_poolStarts.end(), at);
        matched[size_t(next - m_poolStarts.begin() - 1)] = 1;
        // On from the next text: this one is known to match.
        if (next == m_poolStarts.end())
            break;
        at = matcher.indexIn(m_pool, *next);
    }
    return matched;
}

void TreeSearch::refresh()
{
    if (m_foundAt == m_tree.revision())
        return;
    m_foundAt = m_tree.revision();
    m_matches.clear();
    // The null between texts is never part of a match.
    if (m_folded.isEmpty() || m_folded.contains(QChar(0)))
        return;
    gatherValues();
    const std::vector<char> matched = pooledMatches();
    const auto isMatched = [&matched](std::uint32_t id) { return matched[id] != 0; };
    for (size_t index = 0; index + 1 < m_gatheredStarts.size(); ++index) {
        const auto first = m_gathered.begin() + m_gatheredStarts[index];
        const auto last = m_gathered.begin() + m_gatheredStarts[index + 1];
        if (std::any_of(first, last, isMatched))
            m_matches.push_back(int(index));
    }
}

const std::vector<int> &TreeSearch::matchIndexes()
{
    refresh();
    return m_matches;
}

std::vector<int>::const_iterator TreeSearch::lowerBound(const TreeNode *node)
{
    const std::vector<int> &matches = matchIndexes();
    return std::lower_bound(matches.begin(), matches.end(), m_tree.absoluteIndex(node));
}

TreeNode *TreeSearch::matchAt(std::vector<int>::const_iterator match) const
{
    if (m_matches.empty())
        return nullptr;
    return m_tree.nodeAt(match == m_matches.end() ? m_matches.front() : *match);
}

bool TreeSearch::isMatch(const TreeNode *node)
{
    return matchNumber(node) != 0;
}

bool TreeSearch::isFilteredOut(const TreeNode *node, const TreeNode *kept)
{
    const int at = m_tree.absoluteIndex(node);
    return !isShown(at, subtreeEnd(node, at), kept ? m_tree.absoluteIndex(kept) : -1);
}

bool TreeSearch::isShown(int first, int end, int keptAt)
{
    if (keptAt >= first && keptAt < end)
        return true;
    const std::vector<int> &matches = matchIndexes();
    const auto match = std::lower_bound(matches.begin(), matches.end(), first);
    return match != matches.end() && *match < end;
}

int TreeSearch::subtreeEnd(const TreeNode *node, int at) const
{
    // A subtree is one run of the top-to-bottom order.
    if (!node->hasChildren())
        return at + 1;
    const TreeNode *after = m_tree.nextOutside(node);
    return after ? m_tree.absoluteIndex(after) : m_tree.count();
}

std::vector<int> TreeSearch::filteredOut(const TreeNode *kept)
{
    std::vector<int> hidden;
    const int keptAt = kept ? m_tree.absoluteIndex(kept) : -1;
    for (int at = 0; at < m_tree.count();) {
        const int end = subtreeEnd(m_tree.nodeAt(at), at);
        if (isShown(at, end, keptAt)) {
            ++at;
        } else {
            hidden.push_back(at);
            at = end;
        }
    }
    return hidden;
}

int TreeSearch::matchNumber(const TreeNode *node)
{
    const auto match = lowerBound(node);
    if (match == m_matches.end() || *match != m_tree.absoluteIndex(node))
        return 0;
    return int(match - m_matches.cbegin()) + 1;
}

TreeNode *TreeSearch::firstFrom(const TreeNode *node)
{
    return matchAt(node ? lowerBound(node) : matchIndexes().cbegin());
}

TreeNode *TreeSearch::next(const TreeNode *node)
{
    if (!node)
        return firstFrom(nullptr);
    const std::vector<int> &matches = matchIndexes();
    return matchAt(std::upper_bound(matches.begin(), matches.end(), m_tree.absoluteIndex(node)));
}

TreeNode *TreeSearch::previous(const TreeNode *node)
{
    const std::vector<int> &matches = matchIndexes();
    if (matches.empty())
        return nullptr;
    const auto match = node ? lowerBound(node) : matches.cbegin();
    return m_tree.nodeAt(match == matches.cbegin() ? matches.back() : *(match - 1));
}

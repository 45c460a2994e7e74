#include "tree/TreeSearch.h"

#include "base/AppError.h"
#include "items/GridLayouts.h"
#include "items/ItemCodec.h"
#include "items/PropertyGrid.h"
#include "tree/ScriptTree.h"

#include <algorithm>

TreeSearch::TreeSearch(const ScriptTree &tree) : m_tree(tree) {}

void TreeSearch::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_folded = text.toCaseFolded();
    m_found = false;
}

void TreeSearch::forget()
{
    m_nodes = {};
    m_pool = {};
    m_poolIds = {};
    m_matches = {};
    m_found = false;
}

std::uint32_t TreeSearch::pooled(const QString &value)
{
    const QString folded = value.toCaseFolded();
    const auto known = m_poolIds.constFind(folded);
    if (known != m_poolIds.constEnd())
        return *known;
    const auto id = std::uint32_t(m_pool.size());
    m_pool.push_back(folded);
    m_poolIds.insert(folded, id);
    return id;
}

const TreeSearch::NodeValues &TreeSearch::valuesOf(const TreeNode *node)
{
    NodeValues &known = m_nodes[node];
    // A node freed and another made in its place gets a newer revision.
    if (known.revision == node->revision() && known.revision != 0)
        return known;
    known.revision = node->revision();
    known.values.clear();
    known.values.push_back(pooled(node->caption));
    if (node->payload.XML_insdie.isEmpty())
        return known;
    PropertyGrid grid;
    try {
        if (!ItemCodec::load(grid, node->payload.XML_insdie,
                             [&grid](ItemKind kind, const ItemCodec::ItemCodes &) { GridLayouts::applyKindLayout(grid, kind); }))
            return known;
    } catch (const AppError &) {
        // An item that does not load shows nothing in the grid to find.
        return known;
    }
    for (int row = FieldRow::Text; row < PropertyGrid::RowCount; ++row) {
        if (row == PropertyGrid::ParameterRow)
            continue;
        for (const int column : {PropertyGrid::ValueColumn, PropertyGrid::ContentColumn}) {
            if (!grid.cell(column, row).isEmpty())
                known.values.push_back(pooled(grid.cell(column, row)));
        }
    }
    return known;
}

void TreeSearch::refresh()
{
    if (m_found && m_foundAt == m_tree.revision())
        return;
    m_found = true;
    m_foundAt = m_tree.revision();
    m_matches.clear();
    if (m_folded.isEmpty())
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
    std::vector<const NodeValues *> nodeValues(size_t(count), nullptr);
    for (int index = 0; index < count; ++index)
        nodeValues[size_t(index)] = &valuesOf(m_tree.nodeAt(index));
    // Each distinct text is tested once, however many nodes hold it.
    std::vector<char> pooledMatch(m_pool.size());
    for (size_t id = 0; id < m_pool.size(); ++id)
        pooledMatch[id] = m_pool[id].contains(m_folded);
    for (int index = 0; index < count; ++index) {
        const std::vector<std::uint32_t> &values = nodeValues[size_t(index)]->values;
        if (std::any_of(values.begin(), values.end(), [&](std::uint32_t id) { return pooledMatch[id] != 0; }))
            m_matches.push_back(index);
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

bool TreeSearch::holdsMatch(const TreeNode *node)
{
    // A subtree is one run of the top-to-bottom order.
    const TreeNode *after = m_tree.nextOutside(node);
    const int end = after ? m_tree.absoluteIndex(after) : m_tree.count();
    const auto match = lowerBound(node);
    return match != m_matches.end() && *match < end;
}

std::vector<TreeNode *> TreeSearch::filteredOut(const TreeNode *kept)
{
    std::vector<TreeNode *> hidden;
    TreeNode *node = m_tree.isEmpty() ? nullptr : m_tree.topLevel(0);
    while (node) {
        if (holdsMatch(node) || (kept && kept->isInSubtreeOf(node))) {
            node = m_tree.next(node);
        } else {
            hidden.push_back(node);
            node = m_tree.nextOutside(node);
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

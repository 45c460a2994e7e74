/*
 * Answers text queries over a tree from case-folded copies of what its nodes show, and keeps the
 * matching absolute indexes in a sorted list. A query goes through matchIndexes to refresh, which
 * has gatherValues read the nodes that changed, scans their texts in ownMatches and adds the hits
 * in shared profile values. Two revisions are remembered apart, m_gatheredAt for the texts and
 * m_foundAt for the matches, so a new search text is looked for without reading unchanged items
 * again. Iterators into m_matches hold until the matches are found again.
 */
#include "tree/TreeSearch.h"

#include "base/AppError.h"
#include "base/InParallel.h"
#include "items/GridCodec.h"
#include "items/PropertyGrid.h"
#include "items/ReferenceValues.h"
#include "tree/ScriptTree.h"

#include <QStringMatcher>
#include <algorithm>
#include <mutex>
#include <string_view>

// The tree is held by reference, so it must outlive the search.
TreeSearch::TreeSearch(const ScriptTree &tree) : m_tree(tree) {}

void TreeSearch::setText(const QString &text)
{
    // The comparison is exact: going from "a" to "A" drops the matches although both fold alike.
    if (text == m_text)
        return;
    m_text = text;
    m_folded = text.toCaseFolded();
    m_foundAt.reset();
}

// The search text stays, so a later query for it reads the whole tree anew.
void TreeSearch::forget()
{
    m_entries = {};
    m_segments = {};
    m_profiles.clear();
    m_profileIds = {};
    m_matches = {};
    m_gatheredAt.reset();
    m_foundAt.reset();
}

namespace {

// Appends the text case-folded, and the null that ends it, unless an
// earlier text of the node, from nodeStart on, holds it: it would add no
// match. Most texts are ASCII, which folds character by character.
void appendFolded(QString &to, qsizetype nodeStart, QStringView text)
{
    const qsizetype at = to.size();
    if (!std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        to += text.toString().toCaseFolded();
    } else {
        to.resize(at + text.size());
        std::transform(text.begin(), text.end(), to.begin() + at, [](QChar c) {
            return c.unicode() >= 'A' && c.unicode() <= 'Z' ? QChar(c.unicode() + ('a' - 'A')) : c;
        });
    }
    // With "Copy File" kept as "copy file" and a null, a value "File" folds to "file", is found
    // there and is cut off again. An empty text is found at once, so it adds neither characters
    // nor a null.
    const auto *const data = reinterpret_cast<const char16_t *>(to.constData());
    const std::u16string_view earlier(data + nodeStart, size_t(at - nodeStart));
    const std::u16string_view added(data + at, size_t(to.size() - at));
    if (earlier.find(added) != std::u16string_view::npos)
        to.truncate(at);
    else
        to += QChar(0);
}

} // namespace

// An id is a position in m_profiles. This may grow that list, so gatherValues calls it in its
// serial loop, before the parallel reads look profiles up.
std::uint32_t TreeSearch::profileOf(const TreeNode &node)
{
    const std::shared_ptr<const StoredItem::Reference> &reference = node.payload.XML_insdie.reference();
    if (!reference)
        return NoProfile;
    const auto [known, added] = m_profileIds.try_emplace(reference.get(), std::uint32_t(m_profiles.size()));
    if (added) {
        auto profile = std::make_unique<Profile>(reference);
        for (const ReferenceValues::Value &value : profile->values.values())
            profile->folded.emplace_back(value.cell, value.text.toCaseFolded());
        m_profiles.push_back(std::move(profile));
    }
    return known->second;
}

// Runs on several threads at once: it writes just the entry and segment handed to it, and
// m_profiles must not change meanwhile. Both ways out push one end, so slots stay in step with the
// stale nodes even when a node has no text.
void TreeSearch::read(const TreeNode &node, Entry &entry, Segment &segment) const
{
    const qsizetype start = segment.ends.empty() ? 0 : segment.ends.back();
    appendFolded(segment.texts, start, node.caption);
    const StoredItem &item = node.payload.XML_insdie;
    if (entry.profile != NoProfile) {
        const std::optional<quint64> replaced = m_profiles[entry.profile]->values.replacedCells(
            item, [&](QStringView text) { appendFolded(segment.texts, start, text); });
        if (replaced) {
            entry.replaced = *replaced;
            segment.ends.push_back(segment.texts.size());
            return;
        }
        // Otherwise refresh would count the reference's values as shown by this item, beside those
        // loaded below.
        entry.profile = NoProfile;
    }
    PropertyGrid grid;
    try {
        // An empty item, or a load that returns false, leaves the caption as the node's sole text.
        if (!item.isEmpty() && GridCodec::loadValues(grid, item.toString()))
            ReferenceValues::forEachValue(
                grid, [&](int, const QString &value) { appendFolded(segment.texts, start, value); });
    } catch (const AppError &) {
        // An item that does not load shows nothing in the grid to find.
    }
    segment.ends.push_back(segment.texts.size());
}

void TreeSearch::gatherValues()
{
    if (m_gatheredAt == m_tree.revision())
        return;
    const int count = m_tree.count();
    std::vector<Entry> entries(static_cast<size_t>(count));
    // All slots start out dead; the loop below revives those of unchanged nodes, so what stays at
    // -1 belongs to nodes gone or read again.
    for (Segment &segment : m_segments) {
        std::fill(segment.nodes.begin(), segment.nodes.end(), -1);
        segment.live = 0;
    }
    std::vector<int> stale;
    // Looked up only for a node not where it was.
    std::unordered_map<const TreeNode *, int> moved;
    for (int index = 0; index < count; ++index) {
        const TreeNode *node = m_tree.nodeAt(index);
        int at = index < int(m_entries.size()) && m_entries[size_t(index)].node == node ? index : -1;
        if (at < 0 && !m_entries.empty()) {
            if (moved.empty()) {
                for (size_t known = 0; known < m_entries.size(); ++known)
                    moved.emplace(m_entries[known].node, int(known));
            }
            const auto found = moved.find(node);
            at = found == moved.end() ? -1 : found->second;
        }
        // A node freed and another made in its place gets a newer revision.
        if (at >= 0 && node->revision() != 0 && m_entries[size_t(at)].revision == node->revision()) {
            const Entry &entry = entries[size_t(index)] = m_entries[size_t(at)];
            Segment &segment = m_segments[entry.segment];
            segment.nodes[entry.slot] = index;
            // A node's length is the gap between its end and the one before: with ends 5 and 12,
            // slot 1 adds 7.
            segment.live += segment.ends[entry.slot] - (entry.slot == 0 ? 0 : segment.ends[entry.slot - 1]);
        } else {
            // The profile must be set now, as the parallel read needs it; segment and slot are
            // placeholders until the new segments are numbered.
            entries[size_t(index)] = {node, node->revision(), profileOf(*node), 0, 0, 0};
            stale.push_back(index);
        }
    }
    std::vector<Segment> read;
    std::mutex taking;
    // Each range fills a segment of its own and no two ranges share an entry, so the lock is
    // needed just to hand the segment over.
    inParallel(qsizetype(stale.size()), [&](qsizetype begin, qsizetype end) {
        Segment segment;
        segment.begin = begin;
        for (qsizetype at = begin; at < end; ++at) {
            Entry &entry = entries[size_t(stale[size_t(at)])];
            this->read(*entry.node, entry, segment);
        }
        const std::lock_guard<std::mutex> lock(taking);
        read.push_back(std::move(segment));
    });
    // Ranges may finish in any order; this restores the order of the stale nodes.
    std::sort(read.begin(), read.end(), [](const Segment &a, const Segment &b) { return a.begin < b.begin; });
    for (Segment &segment : read) {
        for (size_t slot = 0; slot < segment.ends.size(); ++slot) {
            // Slots count from the segment's begin: slot 3 of a segment that began at 100 is
            // stale[103].
            const int index = stale[size_t(segment.begin) + slot];
            entries[size_t(index)].segment = std::uint32_t(m_segments.size());
            entries[size_t(index)].slot = std::uint32_t(slot);
            segment.nodes.push_back(index);
        }
        segment.live = segment.texts.size();
        m_segments.push_back(std::move(segment));
    }
    // The two drops walk m_entries and rewrite the numbers in it, so the new entries must be in
    // place first.
    m_entries.swap(entries);
    m_gatheredAt = m_tree.revision();
    dropDeadTexts();
    dropUnusedProfiles();
}

void TreeSearch::dropDeadTexts()
{
    qsizetype live = 0;
    qsizetype all = 0;
    size_t deadSegments = 0;
    for (const Segment &segment : m_segments) {
        live += segment.live;
        all += segment.texts.size();
        deadSegments += segment.live == 0;
    }
    // Nothing is copied while at least half the characters are live and at most half the segments
    // are dead. With 400 of 1000 characters live, 800 < 1000 starts the copy. The second test
    // catches small dead segments that pile up beside large live texts.
    if (2 * live >= all && 2 * deadSegments <= m_segments.size())
        return;
    Segment kept;
    kept.texts.reserve(live);
    for (size_t index = 0; index < m_entries.size(); ++index) {
        Entry &entry = m_entries[index];
        const Segment &segment = m_segments[entry.segment];
        const qsizetype from = entry.slot == 0 ? 0 : segment.ends[entry.slot - 1];
        kept.texts.append(segment.texts.constData() + from, segment.ends[entry.slot] - from);
        kept.ends.push_back(kept.texts.size());
        kept.nodes.push_back(int(index));
        // The old place has been used by now. With a single segment in tree order, the new slot
        // equals the index.
        entry.segment = 0;
        entry.slot = std::uint32_t(index);
    }
    kept.live = kept.texts.size();
    m_segments.clear();
    m_segments.push_back(std::move(kept));
}

void TreeSearch::dropUnusedProfiles()
{
    constexpr std::uint32_t Unused = NoProfile;
    if (m_profiles.size() < 64)
        return;
    std::vector<std::uint32_t> renumbered(m_profiles.size(), Unused);
    // Zero marks a profile in use here; further down it gives way to the new number.
    for (const Entry &entry : m_entries) {
        if (entry.profile != NoProfile)
            renumbered[entry.profile] = 0;
    }
    // Of 100 profiles, 51 in use keep them all (102 > 100), while 50 let the others go.
    if (2 * size_t(std::count(renumbered.begin(), renumbered.end(), 0u)) > m_profiles.size())
        return;
    std::vector<std::unique_ptr<Profile>> used;
    m_profileIds.clear();
    for (size_t id = 0; id < m_profiles.size(); ++id) {
        if (renumbered[id] == Unused)
            continue;
        // Kept profiles close ranks: if 0 and 2 are in use, 2 becomes 1. The map key is taken
        // before the profile is moved away.
        renumbered[id] = std::uint32_t(used.size());
        m_profileIds.emplace(m_profiles[id]->reference, renumbered[id]);
        used.push_back(std::move(m_profiles[id]));
    }
    for (Entry &entry : m_entries) {
        if (entry.profile != NoProfile)
            entry.profile = renumbered[entry.profile];
    }
    m_profiles.swap(used);
}

// Needs a search text that is not empty and holds no null, as refresh ensures; the null after each
// text then keeps a hit inside one node.
std::vector<char> TreeSearch::ownMatches() const
{
    std::vector<char> matched(m_entries.size());
    // Few texts hold what is looked for: one pass over them all beats a
    // test of each.
    const QStringMatcher matcher(m_folded);
    for (const Segment &segment : m_segments) {
        if (segment.live == 0)
            continue;
        size_t slot = 0;
        for (qsizetype at = matcher.indexIn(segment.texts); at >= 0;) {
            // Hits come in rising order, so slot moves forward only. With ends 10, 10 and 25, a
            // hit at 14 passes the first node and the empty second one and lands in slot 2.
            while (segment.ends[slot] <= at)
                ++slot;
            // Dead texts stay in the segment until the next copy and can still be hit.
            if (segment.nodes[slot] >= 0)
                matched[size_t(segment.nodes[slot])] = 1;
            // On from the next node: this one is known to match.
            at = matcher.indexIn(segment.texts, segment.ends[slot]);
        }
    }
    return matched;
}

void TreeSearch::refresh()
{
    if (m_foundAt == m_tree.revision())
        return;
    // Set before the early return, so an empty text is settled too until the tree or the text
    // changes.
    m_foundAt = m_tree.revision();
    m_matches.clear();
    // The null between texts is never part of a match.
    if (m_folded.isEmpty() || m_folded.contains(QChar(0)))
        return;
    gatherValues();
    for (const std::unique_ptr<Profile> &profile : m_profiles) {
        // Profiles outlast a change of text, so the bits of the last one must go.
        profile->matched = 0;
        for (const auto &[cell, text] : profile->folded) {
            // A cell is one bit of 64, so its number must stay below 64 for the shift to be
            // defined.
            if (text.contains(m_folded))
                profile->matched |= std::uint64_t(1) << cell;
        }
    }
    const std::vector<char> own = ownMatches();
    // Walking upwards leaves m_matches sorted, which the binary searches rely on.
    for (size_t index = 0; index < m_entries.size(); ++index) {
        const Entry &entry = m_entries[index];
        // A profile hit counts unless the item replaced that cell: matched 0110 with replaced 0010
        // leaves 0100, a match, while replaced 0110 leaves nothing.
        if (own[index] != 0
            || (entry.profile != NoProfile && (m_profiles[entry.profile]->matched & ~entry.replaced) != 0))
            m_matches.push_back(int(index));
    }
}

const std::vector<int> &TreeSearch::matchIndexes()
{
    refresh();
    return m_matches;
}

// Refreshes first, so callers can compare the result with m_matches directly.
std::vector<int>::const_iterator TreeSearch::lowerBound(const TreeNode *node)
{
    const std::vector<int> &matches = matchIndexes();
    return std::lower_bound(matches.begin(), matches.end(), m_tree.absoluteIndex(node));
}

// Does not refresh: the iterator must come from the current m_matches. Its end wraps to the first
// match.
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
    // The first match from the start of the run decides: with matches 3 and 9, a run from 4 up to
    // 8 finds 9 and is hidden.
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
            // A shown node may have hidden children, so the walk steps into it, while a hidden one
            // is passed with its whole subtree.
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
    // With matches 2, 5 and 9, the node at 5 is number 2.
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
    // The upper bound passes over the node itself; a sole match still comes back to itself by
    // wrapping.
    return matchAt(std::upper_bound(matches.begin(), matches.end(), m_tree.absoluteIndex(node)));
}

TreeNode *TreeSearch::previous(const TreeNode *node)
{
    const std::vector<int> &matches = matchIndexes();
    if (matches.empty())
        return nullptr;
    const auto match = node ? lowerBound(node) : matches.cbegin();
    // The match before the lower bound lies above the node: with 2, 5 and 9, the node at 5 gets 2
    // and the node at 2 wraps to 9. No node gives the last match.
    return m_tree.nodeAt(match == matches.cbegin() ? matches.back() : *(match - 1));
}

#include "items/ItemReader.h"

#include "base/InParallel.h"
#include "base/LargePages.h"
#include "base/Progress.h"
#include "items/ItemNesting.h"
#include "items/WriteFormText.h"

#include <QVarLengthArray>
#include <algorithm>
#include <atomic>
#include <limits>

namespace {

// Read and joined before the next, then reported.
constexpr qsizetype SlabLength = 1 << 22;
// A longer text run is left to the straight reading, which reports as it
// reads it: one text may be most of the clipboard.
constexpr qsizetype LongestRun = ItemReader::ReportEvery;

} // namespace

// Reads a long text in the item write's own form on every core, into the
// same entries as the straight reading. In the write's form every "<" starts
// a tag, so the text is cut into pieces anywhere and each piece reads the
// tags whose "<" stands in it, with the text after each of its start tags,
// into its own stretch of the list: a count of its start tags tells where
// that begins. What a piece cannot know, the elements opened before it, is
// left to a join that goes through the pieces in order. Anything the
// straight reading would not read, or would refuse, gives up the reading,
// and the straight reading then reads the text as it reads any other.
class ItemReader::PieceReader
{
public:
    PieceReader(ItemReader &tree, Progress *progress)
        : m_tree(tree), m_text(tree.m_source), m_literalAmpersands(tree.m_literalAmpersands), m_progress(progress)
    {
    }

    bool read()
    {
        const qsizetype size = m_text.size();
        if (size < ReadInPiecesFrom || size > std::numeric_limits<int>::max() || !m_text.startsWith(u'<'))
            return false;
        // As the straight reading takes room, and for the same reasons.
        m_tree.m_elements.reserve(size_t(size / 16 + 1));
        adviseLargePages(m_tree.m_elements.data(), qsizetype(m_tree.m_elements.capacity() * sizeof(Element)));
        std::vector<Piece> pieces;
        for (qsizetype slab = 0; slab < size; slab += SlabLength) {
            if (!readSlab(slab, qMin(size, slab + SlabLength), pieces)) {
                m_tree.m_elements.clear();
                return false;
            }
            if (m_progress)
                m_progress->advance(qMin(size, slab + SlabLength), size);
        }
        if (!m_open.empty())
            m_tree.m_elements.clear();
        return m_open.empty();
    }

private:
    struct Open
    {
        int element;
        int lastChild = -1;
        bool holdsText = false;
    };
    // A tag of a piece at a level opened before it: a start tag's entry, or
    // an end tag's name; with, for an end tag, the most elements the piece
    // held open at a start tag since its last such end tag (-1 for none).
    struct OuterTag
    {
        int element = -1;
        int nameAt = 0;
        int nameLength = 0;
        int deepest = -1;
    };
    struct Piece
    {
        qsizetype begin = 0;
        qsizetype end = 0;
        int first = 0; // its first entry
        int count = 0; // of its start tags
        std::vector<OuterTag> outer;
        std::vector<Open> open; // at its end, the outermost first
        int deepest = -1;       // after its last outer end tag
        bool read = false;
    };

    bool readSlab(qsizetype begin, qsizetype end, std::vector<Piece> &pieces)
    {
        pieces.resize(size_t((end - begin + PieceLength - 1) / PieceLength));
        for (size_t at = 0; at < pieces.size(); ++at) {
            Piece &piece = pieces[at];
            piece.begin = begin + qsizetype(at) * PieceLength;
            piece.end = qMin(end, piece.begin + PieceLength);
            piece.outer.clear();
            piece.open.clear();
            piece.read = false;
        }
        inParallel(qsizetype(pieces.size()), [&](qsizetype first, qsizetype last) {
            for (qsizetype at = first; at < last; ++at)
                pieces[size_t(at)].count = countStartTags(pieces[size_t(at)]);
        });
        qsizetype entries = qsizetype(m_tree.m_elements.size());
        for (Piece &piece : pieces) {
            piece.first = int(entries);
            entries += piece.count;
        }
        if (entries > std::numeric_limits<int>::max())
            return false;
        m_tree.m_elements.resize(size_t(entries));
        std::atomic<bool> givenUp{false};
        inParallel(qsizetype(pieces.size()), [&](qsizetype first, qsizetype last) {
            for (qsizetype at = first; at < last && !givenUp; ++at) {
                pieces[size_t(at)].read = readPiece(pieces[size_t(at)]);
                givenUp = givenUp || !pieces[size_t(at)].read;
            }
        });
        return std::all_of(pieces.begin(), pieces.end(), [this](const Piece &piece) { return piece.read && join(piece); });
    }

    int countStartTags(const Piece &piece) const
    {
        const char16_t *const text = m_text.utf16();
        const qsizetype size = m_text.size();
        // Without a branch, so the compiler counts many characters at a time.
        const qsizetype end = qMin(piece.end, size - 1);
        int count = 0;
        for (qsizetype at = piece.begin; at < end; ++at)
            count += int(text[at] == u'<') & int(text[at + 1] != u'/');
        return count + int(piece.end == size && text[size - 1] == u'<');
    }

    // The tags whose "<" stands in the piece, and the text after each start tag.
    bool readPiece(Piece &piece) const
    {
        const char16_t *const text = m_text.utf16();
        const qsizetype size = m_text.size();
        Element *const elements = m_tree.m_elements.data();
        QVarLengthArray<Open, 32> open;
        int index = piece.first;
        int deepest = -1;
        qsizetype at = piece.begin;
        while (at < piece.end && text[at] != u'<')
            ++at;
        while (at < piece.end) {
            if (at + 1 < size && text[at + 1] == u'/') {
                at += 2;
                if (open.empty()) {
                    const qsizetype length = WriteFormText::nameLengthAt(m_text, at);
                    if (length == 0 || at + length >= size || text[at + length] != u'>')
                        return false;
                    piece.outer.push_back({-1, int(at), int(length), deepest});
                    deepest = -1;
                    at += length + 1;
                } else {
                    // "<name></name>" saves back as "<name/>".
                    const Open &element = open.back();
                    if (element.lastChild < 0 && !element.holdsText)
                        return false;
                    const Element &entry = elements[element.element];
                    const qsizetype nameEnd = at + entry.nameLength;
                    const char16_t *const name = text + entry.begin + 1;
                    if (nameEnd >= size || !std::equal(name, name + entry.nameLength, text + at) || text[nameEnd] != u'>')
                        return false;
                    at = nameEnd + 1;
                    elements[element.element].end = int(at);
                    open.pop_back();
                }
                // A text after an end tag is mixed content, or stands after the root.
                if (at < size && text[at] != u'<')
                    return false;
                continue;
            }
            if (index == piece.first + piece.count || open.size() >= ItemNesting::DeepestElement)
                return false;
            const qsizetype begin = at++;
            const qsizetype nameLength = WriteFormText::nameLengthAt(m_text, at);
            if (nameLength == 0)
                return false;
            at += nameLength;
            const bool empty = at + 1 < size && text[at] == u'/' && text[at + 1] == u'>';
            if (!empty && (at >= size || text[at] != u'>'))
                return false;
            deepest = qMax(deepest, int(open.size()));
            Element &element = elements[index];
            const QStringView name(text + begin + 1, nameLength);
            startEntry(element, int(begin), Kind::Element, name);
            if (open.empty()) {
                piece.outer.push_back({index, 0, 0, -1});
            } else {
                Open &parent = open.back();
                if (parent.holdsText)
                    return false;
                m_tree.addChild(parent.element, parent.lastChild, index, name);
            }
            if (empty) {
                at += 2;
                element.end = int(at);
                ++index;
                if (at < size && text[at] != u'<')
                    return false;
                continue;
            }
            ++at;
            open.push_back({index});
            ++index;
            if (at < size && text[at] != u'<' && !readText(at, open.back()))
                return false;
        }
        if (index != piece.first + piece.count)
            return false;
        piece.open.assign(open.begin(), open.end());
        piece.deepest = deepest;
        return true;
    }

    // The text that starts at the position, after a start tag; at is left at the end tag after it.
    bool readText(qsizetype &at, Open &element) const
    {
        const qsizetype begin = at;
        const qsizetype size = m_text.size();
        const qsizetype stop = qMin(size, begin + LongestRun);
        WriteFormText::RunMarks marks;
        WriteFormText::scanRun(m_text, at, stop, marks);
        // An element after the text is mixed content.
        if (at + 1 >= size || m_text[at] != u'<' || m_text[at + 1] != u'/'
            || !WriteFormText::isWritten(m_text.mid(begin, at - begin), marks, m_literalAmpersands))
            return false;
        element.holdsText = true;
        return true;
    }

    // Links the piece's outer tags to the elements open before it, in order.
    bool join(const Piece &piece)
    {
        Element *const elements = m_tree.m_elements.data();
        const auto tooDeep = [this](int deepest) {
            return deepest >= 0 && qsizetype(m_open.size()) + deepest >= ItemNesting::DeepestElement;
        };
        for (const OuterTag &tag : piece.outer) {
            if (tag.element >= 0) {
                // Only the root, the first entry, stands at the top.
                if (m_open.empty()) {
                    if (tag.element != 0)
                        return false;
                    continue;
                }
                Open &parent = m_open.back();
                if (parent.holdsText)
                    return false;
                m_tree.addChild(parent.element, parent.lastChild, tag.element, m_tree.nameOf(tag.element));
                continue;
            }
            if (m_open.empty() || tooDeep(tag.deepest))
                return false;
            const Open &open = m_open.back();
            if (open.lastChild < 0 && !open.holdsText)
                return false;
            if (m_tree.nameOf(open.element) != m_text.mid(tag.nameAt, tag.nameLength))
                return false;
            const int end = tag.nameAt + tag.nameLength + 1;
            elements[open.element].end = end;
            m_open.pop_back();
            if (m_open.empty() && end < m_text.size())
                return false;
        }
        if (tooDeep(piece.deepest))
            return false;
        m_open.insert(m_open.end(), piece.open.begin(), piece.open.end());
        return true;
    }

    ItemReader &m_tree;
    QStringView m_text;
    const bool m_literalAmpersands;
    Progress *const m_progress;
    std::vector<Open> m_open;
};

bool ItemReader::readInPieces(Progress *progress)
{
    return PieceReader(*this, progress).read();
}

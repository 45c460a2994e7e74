#pragma once

#include <QString>
#include <QStringView>
#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class Progress;
class QDomDocument;

// Item XML read into a light tree of elements and texts: the one reading the
// load, the icon rule, the copy and the paste go through. The tree keeps
// where each node starts and ends in a text, and names, texts and XML texts
// are read off that text. Text in the form the item write produces is read
// straight, and is that text itself; any other text goes through
// parseDom, and the tree's text is what its DOM saves, so both
// readings give the same nodes, texts and errors.
class ItemReader
{
public:
    class Node;

    // How a "&" of the text reads: as the start of an escape, or as itself,
    // exactly as if every "&" had been escaped first (the paste reads the
    // clipboard so) without making that copy of the whole text.
    enum class Ampersand { Escape, Literal };
    // Its nodes point into its own strings, which a copy would not own.
    ItemReader(const ItemReader &) = delete;
    ItemReader &operator=(const ItemReader &) = delete;
    ItemReader(ItemReader &&) = default;
    ItemReader &operator=(ItemReader &&) = default;

    // Throws AppError as parseDom does. A long text tells the progress
    // how far its reading has come, which may throw CommandCancelled.
    static ItemReader parse(const QString &text, Ampersand ampersand = Ampersand::Escape, Progress *progress = nullptr);
    // The DOM of item XML, which the reading goes through for text not in
    // the write's form: a leading byte-order mark is dropped, any declared
    // encoding is accepted, white-space-only text is not kept. Malformed
    // text throws an AppError naming the reason, the line and the start of
    // the offending text. A long text tells the progress how many of its
    // characters have been looked at, which may throw CommandCancelled.
    static QDomDocument parseDom(const QString &text, Progress *progress = nullptr);
    // How many characters of a text a reading takes between two reports.
    static constexpr qsizetype ReportEvery = 1 << 16;
    // A text in the write's own form this long or longer is read on every
    // core, in pieces of PieceLength characters.
    static constexpr qsizetype ReadInPiecesFrom = 1 << 19;
    static constexpr qsizetype PieceLength = 1 << 12;
    // The longest name an entry holds; a longer one, which only the DOM
    // reads, is measured where it stands.
    static constexpr int LongestEntryName = (1 << 23) - 1;

    Node root() const;
    // The whole text as a DOM save writes it back (declaration and comments
    // around the root included).
    QString documentText() const;
    // Where the root's XML text starts in the document text.
    qsizetype rootBegin() const { return m_elements.front().begin; }

private:
    // Element, Instruction: named by the text after "<" or "<?".
    enum class Kind : unsigned char { Element, Text, CData, Comment, Instruction };
    // A node in document order: a node's first child, if any, is the next
    // one. An element holding a single text alone (as every element the item
    // write makes does) has no entry for it: its text stands between its
    // tags. Offsets are ints: longer texts go through the DOM.
    // Every reading sets every field of every entry it makes. Sixteen bytes:
    // the list of a whole script's copy runs to tens of megabytes.
    struct Element
    {
        int begin;
        int end;
        int nextSibling; // -1 for none
        unsigned nameLength : 23;
        // Whether a child is named SubItem, which the paste's walk asks of
        // every item: known here, the walk need not read the item's children
        // again once the reading has left them.
        bool holdsSubItem : 1;
        Kind kind : 8;
    };
    static_assert(sizeof(Element) == 16);
    // Allocates as std::allocator does, but leaves an entry made without
    // arguments unwritten: the reading in pieces makes a long text's entries
    // at once, which its threads then write, and memory not yet written
    // costs nothing.
    template <typename T>
    class Unwritten : public std::allocator<T>
    {
    public:
        template <typename U>
        struct rebind
        {
            using other = Unwritten<U>;
        };
        Unwritten() = default;
        template <typename U>
        Unwritten(const Unwritten<U> &) noexcept
        {
        }
        template <typename U>
        void construct(U *at) noexcept
        {
            ::new (static_cast<void *>(at)) U;
        }
        template <typename U, typename... Args>
        void construct(U *at, Args &&...args)
        {
            ::new (static_cast<void *>(at)) U(std::forward<Args>(args)...);
        }
    };
    class StraightReader;
    class PieceReader;
    class DomReader;

    ItemReader() = default;
    // False, with no entries, when the text is not read in pieces.
    bool readInPieces(Progress *progress);
    void readDom(QDomDocument document);

    QStringView nameOf(int element) const;
    // Every field of a new entry, whose end and next sibling are not known
    // yet. Field by field: a whole entry built apart and copied in stalls on
    // the stores that built it.
    static void startEntry(Element &entry, int begin, Kind kind, QStringView name);
    // Links an entry after the parent's last child, which it becomes, and
    // notes its name on the parent.
    void addChild(int parent, int &lastChild, int child, QStringView childName);
    qsizetype measuredNameLength(qsizetype nameBegin) const;
    // The raw text between an element's tags; null when it has none or holds nodes.
    QStringView textRunOf(int element) const;
    bool holdsNodes(int element) const;
    // The text a run of XML text stands for.
    QString valueOf(QStringView run) const;
    // A slice of the text as XML text.
    QString xmlOf(QStringView slice) const;

    QString m_source;
    bool m_literalAmpersands = false;
    bool m_writeForm = false;
    std::vector<Element, Unwritten<Element>> m_elements;
};

// A node of an ItemReader, valid while its tree is; the null node stands for a
// missing one, as a null DOM node does.
class ItemReader::Node
{
public:
    Node() = default;

    bool isNull() const { return !m_tree; }
    bool isElement() const;
    // The element's name; "#text", "#cdata-section" and the like for other nodes.
    QStringView name() const;
    // Whether name() is this name.
    bool hasName(QStringView name) const;
    Node firstChild() const;
    Node nextSibling() const;
    int childCount() const;
    // The first child element with exactly this name; null when missing.
    Node find(QStringView childName) const;
    // Whether a child is named SubItem, told without reading the children:
    // an element, or an instruction of that target in a text the DOM reads.
    bool holdsSubItem() const { return isElement() && entry().holdsSubItem; }
    // Empty without children, the single text or CDATA child's text, and
    // nullopt for any other content.
    std::optional<QString> textOnly() const;
    // The text as textOnly reads it; an AppError for any other content.
    QString text() const;
    // Whether textOnly gives a text, found without making it.
    bool holdsTextOnly() const;
    // The node's XML text as ItemWriter::toText writes it.
    QString toText() const;
    // Whether the text read stood in the item write's own form: then every
    // node's XML text is what the write makes of the texts the node holds.
    bool isInWriteForm() const { return m_tree && m_tree->m_writeForm; }

private:
    friend class ItemReader;
    // A text without an entry, the only child of its element, stands as
    // that element's index with isText set.
    Node(const ItemReader *tree, int index, bool isText = false) : m_tree(tree), m_index(index), m_isText(isText) {}
    Node at(int index) const { return index < 0 ? Node() : Node(m_tree, index); }
    const Element &entry() const { return m_tree->m_elements[size_t(m_index)]; }

    const ItemReader *m_tree = nullptr;
    int m_index = -1;
    bool m_isText = false;
};

// The reading's steps are inline: the load walks every element of every
// item through them.

inline QStringView ItemReader::nameOf(int element) const
{
    const Element &e = m_elements[size_t(element)];
    switch (e.kind) {
    case Kind::Element:
    case Kind::Instruction: {
        const qsizetype begin = e.begin + (e.kind == Kind::Element ? 1 : 2);
        const qsizetype length = e.nameLength < LongestEntryName ? e.nameLength : measuredNameLength(begin);
        return QStringView(m_source.constData() + begin, length);
    }
    case Kind::Text:
        return u"#text";
    case Kind::CData:
        return u"#cdata-section";
    case Kind::Comment:
        break;
    }
    return u"#comment";
}

inline void ItemReader::startEntry(Element &entry, int begin, Kind kind, QStringView name)
{
    entry.begin = begin;
    entry.end = 0;
    entry.nextSibling = -1;
    entry.nameLength = unsigned(qMin<qsizetype>(name.size(), LongestEntryName));
    entry.holdsSubItem = false;
    entry.kind = kind;
}

inline void ItemReader::addChild(int parent, int &lastChild, int child, QStringView childName)
{
    if (lastChild >= 0)
        m_elements[size_t(lastChild)].nextSibling = child;
    lastChild = child;
    if (childName == u"SubItem")
        m_elements[size_t(parent)].holdsSubItem = true;
}

inline bool ItemReader::holdsNodes(int element) const
{
    const size_t next = size_t(element) + 1;
    return next < m_elements.size() && m_elements[next].begin < m_elements[size_t(element)].end;
}

inline QStringView ItemReader::textRunOf(int element) const
{
    const Element &e = m_elements[size_t(element)];
    // Ends in "/>" when empty; a name, which holds no "/", ends the closing tag.
    if (m_source.constData()[e.end - 2] == u'/' || holdsNodes(element))
        return QStringView();
    const qsizetype nameLength = nameOf(element).size();
    const qsizetype runBegin = e.begin + nameLength + 2;
    return QStringView(m_source.constData() + runBegin, e.end - (nameLength + 3) - runBegin);
}

inline bool ItemReader::Node::isElement() const
{
    return m_tree && !m_isText && entry().kind == Kind::Element;
}

inline QStringView ItemReader::Node::name() const
{
    if (!m_tree)
        return QStringView();
    return m_isText ? QStringView(u"#text") : m_tree->nameOf(m_index);
}

// Compared here: the load and the paste look at every element of every item,
// and names are too short for the library's comparison to pay for its call.
inline bool ItemReader::Node::hasName(QStringView name) const
{
    const QStringView own = this->name();
    return std::equal(own.begin(), own.end(), name.begin(), name.end());
}

inline ItemReader::Node ItemReader::Node::firstChild() const
{
    if (!isElement())
        return Node();
    if (m_tree->holdsNodes(m_index))
        return Node(m_tree, m_index + 1);
    return m_tree->textRunOf(m_index).isNull() ? Node() : Node(m_tree, m_index, true);
}

inline ItemReader::Node ItemReader::Node::nextSibling() const
{
    if (!m_tree || m_isText)
        return Node();
    return at(entry().nextSibling);
}

#pragma once

#include <QDomDocument>
#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

class Progress;

// Item XML read into a light tree of elements and texts: the one reading the
// load, the icon rule, the copy and the paste go through. Text in the form
// the item write produces is read straight: the tree keeps where each element
// starts and ends, and names, texts and XML texts are read off the text
// itself. Any other text goes through ItemXml::parse and is read from its
// DOM, so both readings give the same nodes, texts and errors.
class ItemTree
{
public:
    class Node;

    // How a "&" of the text reads: as the start of an escape, or as itself,
    // exactly as if every "&" had been escaped first (the paste reads the
    // clipboard so) without making that copy of the whole text.
    enum class Ampersand { Escape, Literal };
    // What the texts of a text read straight are: strings of their own, or
    // slices of the text read. Slices spare a copy each, for texts read only
    // to be written again at once: each keeps all of the text for as long as
    // it lives, and its utf16() is not followed by a '\0'. Keep none.
    enum class Texts { Own, Slices };

    // Its nodes point into its own strings, which a copy would not own.
    ItemTree(const ItemTree &) = delete;
    ItemTree &operator=(const ItemTree &) = delete;
    ItemTree(ItemTree &&) = default;
    ItemTree &operator=(ItemTree &&) = default;

    // Throws AppError as ItemXml::parse does. A long text tells the progress
    // how far its reading has come, which may throw CommandCancelled.
    static ItemTree parse(const QString &text, Ampersand ampersand = Ampersand::Escape, Texts texts = Texts::Own,
                          Progress *progress = nullptr);

    Node root() const;
    // The whole text as a DOM save writes it back (declaration and comments
    // around the root included); the text itself when it was read straight.
    QString documentText() const;
    // True when the text was read straight with escapes: its nodes' XML texts
    // are slices of it.
    bool isReadStraight() const { return m_readStraight && !m_literalAmpersands; }
    // A DOM of the same text, for changes the light tree cannot make.
    QDomDocument domDocument() const;

private:
    // An element of text read straight, in document order: its first child
    // element, if any, is the next one. Offsets are ints: longer texts go
    // through the DOM.
    struct Element
    {
        int begin = 0;
        int end = 0;
        int nextSibling = -1;
        int nameLength = 0;
    };
    enum class Kind : unsigned char { Element, Text, Other };
    // A node of the DOM's reading.
    struct DomEntry
    {
        Kind kind = Kind::Element;
        QStringView name;
        QStringView value;
        int firstChild = -1;
        int nextSibling = -1;
        QDomNode node;
    };
    class StraightReader;

    ItemTree() = default;
    void readDom();
    QStringView keep(const QString &text);

    // Of an element read straight.
    QStringView nameOf(int element) const;
    // The raw text between its tags; null when it has none or holds elements.
    QStringView textRunOf(int element) const;
    bool holdsElements(int element) const;
    // A run of the text as a string that shares its buffer.
    QString slice(QStringView run) const;
    // A slice of the text as XML text.
    QString xmlOf(QStringView slice) const;

    QString m_source;
    bool m_readStraight = false;
    bool m_literalAmpersands = false;
    Texts m_texts = Texts::Own;
    std::vector<Element> m_elements;
    QDomDocument m_dom;
    std::vector<DomEntry> m_domEntries;
    // Names and values of the DOM's nodes; a view keeps to a string's
    // characters, which stay where they are when the string moves.
    std::vector<QString> m_kept;
};

// A node of an ItemTree, valid while its tree is; the null node stands for a
// missing one, as a null DOM node does.
class ItemTree::Node
{
public:
    Node() = default;

    bool isNull() const { return !m_tree; }
    bool isElement() const;
    // The element's name; "#text", "#cdata-section" and the like for other nodes.
    QStringView name() const;
    Node firstChild() const;
    Node nextSibling() const;
    int childCount() const;
    // The first child element with exactly this name; null when missing.
    Node find(QStringView childName) const;
    // Empty without children, the single text or CDATA child's text, and
    // nullopt for any other content.
    std::optional<QString> textOnly() const;
    // The text as textOnly reads it; an AppError for any other content.
    QString text() const;
    // The node's XML text as ItemXml::toText writes it.
    QString toText() const;

private:
    friend class ItemTree;
    // In a tree read straight, a text is the only child of its element, and
    // stands as that element's index with isText set.
    Node(const ItemTree *tree, int index, bool isText = false) : m_tree(tree), m_index(index), m_isText(isText) {}
    Node at(int index) const { return index < 0 ? Node() : Node(m_tree, index); }
    bool straight() const { return m_tree->m_readStraight; }
    const DomEntry &domEntry() const { return m_tree->m_domEntries[size_t(m_index)]; }

    const ItemTree *m_tree = nullptr;
    int m_index = -1;
    bool m_isText = false;
};

// The straight reading's steps are inline: the load walks every element of
// every item through them.

inline QStringView ItemTree::nameOf(int element) const
{
    const Element &e = m_elements[size_t(element)];
    return QStringView(m_source.constData() + e.begin + 1, e.nameLength);
}

inline bool ItemTree::holdsElements(int element) const
{
    const size_t next = size_t(element) + 1;
    return next < m_elements.size() && m_elements[next].begin < m_elements[size_t(element)].end;
}

inline QStringView ItemTree::textRunOf(int element) const
{
    const Element &e = m_elements[size_t(element)];
    const qsizetype nameLength = e.nameLength;
    const qsizetype tagEnd = e.begin + 1 + nameLength;
    if (m_source.constData()[tagEnd] == u'/' || holdsElements(element))
        return QStringView();
    const qsizetype runBegin = tagEnd + 1;
    return QStringView(m_source.constData() + runBegin, e.end - (nameLength + 3) - runBegin);
}

inline bool ItemTree::Node::isElement() const
{
    if (!m_tree)
        return false;
    return straight() ? !m_isText : domEntry().kind == Kind::Element;
}

inline QStringView ItemTree::Node::name() const
{
    if (!m_tree)
        return QStringView();
    if (!straight())
        return domEntry().name;
    return m_isText ? QStringView(u"#text") : m_tree->nameOf(m_index);
}

inline ItemTree::Node ItemTree::Node::firstChild() const
{
    if (!m_tree)
        return Node();
    if (!straight())
        return at(domEntry().firstChild);
    if (m_isText)
        return Node();
    if (m_tree->holdsElements(m_index))
        return Node(m_tree, m_index + 1);
    return m_tree->textRunOf(m_index).isNull() ? Node() : Node(m_tree, m_index, true);
}

inline ItemTree::Node ItemTree::Node::nextSibling() const
{
    if (!m_tree)
        return Node();
    if (!straight())
        return at(domEntry().nextSibling);
    return m_isText ? Node() : at(m_tree->m_elements[size_t(m_index)].nextSibling);
}

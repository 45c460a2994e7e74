#pragma once

#include <QDomDocument>
#include <QString>
#include <QStringView>
#include <deque>
#include <optional>
#include <vector>

// Item XML read into a light tree of elements and texts: the one reading the
// load, the icon rule, the copy and the paste go through. Text in the form
// the item write produces is read straight, and every node's XML text is then
// a slice of it. Any other text goes through ItemXml::parse and is read from
// its DOM, so both readings give the same nodes, texts and errors.
class ItemTree
{
public:
    class Node;

    // Throws AppError as ItemXml::parse does.
    static ItemTree parse(const QString &text);

    Node root() const;
    // The whole text as a DOM save writes it back (declaration and comments
    // around the root included); the text itself when it was read straight.
    QString documentText() const;
    // True when the text was read straight: its nodes' XML texts are slices of it.
    bool isReadStraight() const { return m_dom.isNull(); }
    // A DOM of the same text, for changes the light tree cannot make.
    QDomDocument domDocument() const;

private:
    enum class Kind : unsigned char { Element, Text, Other };
    struct Entry
    {
        Kind kind = Kind::Element;
        QStringView name;
        QStringView value;
        int firstChild = -1;
        int nextSibling = -1;
        // The node's XML text within the source, when read straight.
        qsizetype begin = 0;
        qsizetype end = 0;
    };
    class StraightReader;

    ItemTree() = default;
    bool readStraight();
    void readDom(const QDomNode &root);
    int add(Entry entry, int parent, std::vector<int> &lastChild);
    QStringView keep(const QString &text);

    QString m_source;
    std::vector<Entry> m_entries;
    // Texts that are not slices of the source: decoded escapes, DOM names and values.
    std::deque<QString> m_kept;
    QDomDocument m_dom;
    std::vector<QDomNode> m_domNodes;
};

// A node of an ItemTree, valid while its tree is; the null node stands for a
// missing one, as a null DOM node does.
class ItemTree::Node
{
public:
    Node() = default;

    bool isNull() const { return !m_tree; }
    bool isElement() const { return m_tree && entry().kind == Kind::Element; }
    // The element's name; "#text", "#cdata-section" and the like for other nodes.
    QStringView name() const { return m_tree ? entry().name : QStringView(); }
    Node firstChild() const { return at(m_tree ? entry().firstChild : -1); }
    Node nextSibling() const { return at(m_tree ? entry().nextSibling : -1); }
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
    Node(const ItemTree *tree, int index) : m_tree(tree), m_index(index) {}
    Node at(int index) const { return index < 0 ? Node() : Node(m_tree, index); }
    const Entry &entry() const { return m_tree->m_entries[size_t(m_index)]; }

    const ItemTree *m_tree = nullptr;
    int m_index = -1;
};

/*
 * Turns item XML into a flat vector of entries linked by index. A strict single-pass reader goes
 * first, its names and plain texts being views into the source; when it gives up, parse() clears
 * what it left and fills the same vector from a DOM. Both readings append through add(), a parent
 * before its children, so index 0 is the root. A node is then a tree and an index, and its XML
 * text comes from the source or the DOM, whichever was read.
 */
#include "items/ItemTree.h"

#include "base/AppError.h"
#include "items/ItemXml.h"

#include <algorithm>

namespace {

const QString TextName = QStringLiteral("#text");

bool isNameStart(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || u == u'_';
}

bool isNameChar(QChar c)
{
    const char16_t u = c.unicode();
    return isNameStart(c) || (u >= u'0' && u <= u'9') || u == u'.' || u == u'-';
}

bool isXmlSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// The text of an escaped run, or nullopt for any escape the item write does not make.
std::optional<QString> unescaped(QStringView run)
{
    static const struct
    {
        QLatin1String escape;
        QChar character;
    } Escapes[] = {{QLatin1String("&lt;"), u'<'},
                   {QLatin1String("&amp;"), u'&'},
                   {QLatin1String("&gt;"), u'>'},
                   {QLatin1String("&#xd;"), u'\r'}};
    QString text;
    text.reserve(run.size());
    for (qsizetype i = 0; i < run.size();) {
        if (run.at(i) != u'&') {
            text += run.at(i++);
            continue;
        }
        const QStringView rest = run.mid(i);
        const auto *escape = std::find_if(std::begin(Escapes), std::end(Escapes),
                                          [rest](const auto &e) { return rest.startsWith(e.escape); });
        if (escape == std::end(Escapes))
            return std::nullopt;
        text += escape->character;
        // Skips the whole escape, so its result is not read again: "&amp;lt;" gives "&lt;", not
        // "<".
        i += escape->escape.size();
    }
    return text;
}

} // namespace

// Reads text of the item write's own form: elements without attributes, empty
// ones as "<name/>", texts escaped exactly as the write escapes them, nothing
// around the root. Gives up on anything else (and the DOM reads it), so what
// it reads parses, and saves back, to the same nodes and the same text.
class ItemTree::StraightReader
{
public:
    explicit StraightReader(ItemTree &tree) : m_tree(tree), m_text(tree.m_source) {}

    bool read()
    {
        // Also turns away an empty text, which would otherwise skip the loop.
        if (!m_text.startsWith(u'<'))
            return false;
        while (m_at < m_text.size()) {
            if (m_text.at(m_at) != u'<') {
                if (!readText())
                    return false;
            } else if (m_text.mid(m_at).startsWith(u"</")) {
                if (!readEndTag())
                    return false;
            } else if (!readStartTag()) {
                return false;
            }
            // Once the root is closed nothing may follow: "<a/>" passes, but a line break after it
            // sends the text to the DOM.
            if (m_open.empty() && m_at < m_text.size())
                return false;
        }
        // An element still open at the end, as in "<a><b/>", fails here.
        return m_open.empty() && !m_tree.m_entries.empty();
    }

private:
    int parent() const { return m_open.empty() ? -1 : m_open.back(); }

    // Returns an empty view, with m_at unmoved, when no name starts here. It stops at the first
    // character outside the ASCII set, so "<a:b>" yields "a" and the caller then fails on the ":".
    QStringView readName()
    {
        const qsizetype start = m_at;
        if (m_at < m_text.size() && isNameStart(m_text.at(m_at))) {
            ++m_at;
            while (m_at < m_text.size() && isNameChar(m_text.at(m_at)))
                ++m_at;
        }
        return m_text.mid(start, m_at - start);
    }

    bool readStartTag()
    {
        // Only the root stands at the top.
        if (m_open.empty() && !m_tree.m_entries.empty())
            return false;
        const qsizetype begin = m_at++;
        Entry element;
        element.name = readName();
        element.begin = begin;
        if (element.name.isEmpty())
            return false;
        const QStringView rest = m_text.mid(m_at);
        if (rest.startsWith(u"/>")) {
            m_at += 2;
            element.end = m_at;
            m_tree.add(element, parent(), m_lastChild);
            return true;
        }
        if (!rest.startsWith(u'>'))
            return false;
        ++m_at;
        // The end offset is still unknown; readEndTag() fills it in through the index kept on
        // m_open.
        m_open.push_back(m_tree.add(element, parent(), m_lastChild));
        return true;
    }

    bool readEndTag()
    {
        if (m_open.empty())
            return false;
        Entry &element = m_tree.m_entries[size_t(m_open.back())];
        m_at += 2;
        // "<name></name>" saves back as "<name/>".
        if (readName() != element.name || element.firstChild < 0 || m_at >= m_text.size()
            || m_text.at(m_at) != u'>')
            return false;
        // Offsets run from the "<" to just past the ">": in "<a>x</a>" the element is 0 to 8 and
        // its text 3 to 4.
        element.end = ++m_at;
        m_open.pop_back();
        return true;
    }

    bool readText()
    {
        if (m_open.empty())
            return false;
        const qsizetype begin = m_at;
        bool escaped = false;
        bool blank = true;
        while (m_at < m_text.size() && m_text.at(m_at) != u'<') {
            const QChar c = m_text.at(m_at++);
            // A raw ">" or carriage return is no escape, but is flagged too, so that the run goes
            // through the comparison with appendEscaped() below.
            escaped = escaped || c == u'&' || c == u'>' || c == u'\r';
            blank = blank && isXmlSpace(c);
        }
        const QStringView run = m_text.mid(begin, m_at - begin);
        // A blank text is dropped by the parse; an end of text is malformed.
        if (m_at == m_text.size() || blank || !ItemXml::isStorable(run))
            return false;
        Entry text;
        text.kind = Kind::Text;
        text.name = TextName;
        text.value = run;
        text.begin = begin;
        text.end = m_at;
        if (escaped) {
            const std::optional<QString> value = unescaped(run);
            // Blankness is checked again on the value: "&#xd;" is not blank as written, but stands
            // for whitespace alone.
            if (!value || value->isEmpty() || std::all_of(value->begin(), value->end(), isXmlSpace))
                return false;
            QString again;
            ItemXml::appendEscaped(again, *value);
            // Different spellings can give one value, as "&gt;" and ">" do. Only the spelling
            // appendEscaped() makes is accepted, so that writing the value returns the same
            // characters.
            if (again != run)
                return false;
            // The value is a local string here, so the tree must own it before the entry can view
            // it.
            text.value = m_tree.keep(*value);
        }
        m_tree.add(text, parent(), m_lastChild);
        return true;
    }

    ItemTree &m_tree;
    QStringView m_text;
    qsizetype m_at = 0;
    // Indexes of the elements whose end tag has not come yet, the innermost last.
    std::vector<int> m_open;
    // Runs parallel to m_entries: the latest child of each entry, or -1.
    std::vector<int> m_lastChild;
};

ItemTree ItemTree::parse(const QString &text)
{
    ItemTree tree;
    // Must be set before the straight reading, whose views and offsets refer to this string.
    tree.m_source = text;
    if (tree.readStraight())
        return tree;
    // The reader may have stopped halfway; its entries would otherwise stand before the DOM's and
    // shift the indexes shared with m_domNodes.
    tree.m_entries.clear();
    tree.m_kept.clear();
    tree.m_dom = ItemXml::parse(text);
    tree.readDom(tree.m_dom.documentElement());
    return tree;
}

bool ItemTree::readStraight()
{
    // About one node for every 40 characters of a written item.
    m_entries.reserve(size_t(m_source.size() / 40 + 1));
    return StraightReader(*this).read();
}

void ItemTree::readDom(const QDomNode &root)
{
    std::vector<int> lastChild;
    // Each node waits with the index of its parent's entry, -1 for the root.
    std::vector<std::pair<QDomNode, int>> pending{{root, -1}};
    // Depth first without recursion, children in their order.
    while (!pending.empty()) {
        // Copied out, not referenced, because pop_back() destroys the pair.
        const auto [node, parent] = pending.back();
        pending.pop_back();
        Entry entry;
        entry.kind = node.isElement()                              ? Kind::Element
                   : node.isText() || node.isCDATASection() ? Kind::Text
                                                                   : Kind::Other;
        entry.name = keep(node.nodeName());
        if (entry.kind == Kind::Text)
            entry.value = keep(node.nodeValue());
        const int index = add(entry, parent, lastChild);
        // Pushed in step with m_entries, so one index serves both; toText() relies on it.
        m_domNodes.push_back(node);
        // Pushed from last to first, so the first child is popped next and entries come in
        // document order.
        for (QDomNode child = node.lastChild(); !child.isNull(); child = child.previousSibling())
            pending.emplace_back(child, index);
    }
}

// Appends the entry and links it to its parent or previous sibling. In "<a><b/><c/></a>", b sets
// a's firstChild to 1 and c sets b's nextSibling to 2. One reading must pass the same lastChild
// throughout, as it grows with the entries.
int ItemTree::add(Entry entry, int parent, std::vector<int> &lastChild)
{
    const int index = int(m_entries.size());
    m_entries.push_back(entry);
    lastChild.push_back(-1);
    if (parent >= 0) {
        int &last = lastChild[size_t(parent)];
        if (last < 0)
            m_entries[size_t(parent)].firstChild = index;
        else
            m_entries[size_t(last)].nextSibling = index;
        last = index;
    }
    return index;
}

QStringView ItemTree::keep(const QString &text)
{
    m_kept.push_back(text);
    return m_kept.back();
}

ItemTree::Node ItemTree::root() const
{
    return m_entries.empty() ? Node() : Node(this, 0);
}

QString ItemTree::documentText() const
{
    return isReadStraight() ? m_source : ItemXml::toText(m_dom);
}

QDomDocument ItemTree::domDocument() const
{
    // QDomDocument copies share their nodes, so a deep clone keeps the caller's changes out of
    // this tree.
    return isReadStraight() ? ItemXml::parse(m_source) : m_dom.cloneNode(true).toDocument();
}

// Walks the sibling chain on each call, so the cost grows with the number of children.
int ItemTree::Node::childCount() const
{
    int count = 0;
    for (Node child = firstChild(); !child.isNull(); child = child.nextSibling())
        ++count;
    return count;
}

ItemTree::Node ItemTree::Node::find(QStringView childName) const
{
    for (Node child = firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement() && child.name() == childName)
            return child;
    }
    return Node();
}

std::optional<QString> ItemTree::Node::textOnly() const
{
    const Node first = firstChild();
    // An element without children counts as empty text, not as other content, so text() returns an
    // empty string for it and does not throw.
    if (first.isNull())
        return QString();
    // A sibling of any kind rules the text out: "<a>x<b/></a>" gives nullopt.
    if (first.nextSibling().isNull() && first.entry().kind == Kind::Text)
        return first.entry().value.toString();
    return std::nullopt;
}

QString ItemTree::Node::text() const
{
    if (std::optional<QString> content = textOnly())
        return *content;
    throw AppError(QStringLiteral("Element \"%1\" does not hold text only").arg(name()));
}

QString ItemTree::Node::toText() const
{
    if (!m_tree)
        return QString();
    if (!m_tree->isReadStraight())
        return ItemXml::toText(m_tree->m_domNodes[size_t(m_index)]);
    const Entry &e = entry();
    // The root spans the whole source, so it returns the string itself, sharing its buffer where
    // mid() would copy.
    if (e.begin == 0 && e.end == m_tree->m_source.size())
        return m_tree->m_source;
    return m_tree->m_source.mid(e.begin, e.end - e.begin);
}

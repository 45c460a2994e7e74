#include "items/ItemReader.h"

#include "base/AppError.h"
#include "base/LargePages.h"
#include "base/Progress.h"
#include "items/ItemNesting.h"
#include "items/ItemWriter.h"
#include "items/WriteFormText.h"
#include "items/XmlNames.h"

#include <QVarLengthArray>
#include <algorithm>
#include <limits>

namespace {

// Built in one pass: the clipboard may hold the items of a whole script.
QString withEscapedAmpersands(QStringView text)
{
    const qsizetype count = text.count(u'&');
    if (count == 0)
        return text.toString();
    QString escaped;
    escaped.reserve(text.size() + 4 * count);
    qsizetype plainFrom = 0;
    for (qsizetype at = text.indexOf(u'&'); at >= 0; at = text.indexOf(u'&', plainFrom)) {
        escaped += text.mid(plainFrom, at - plainFrom);
        escaped += QLatin1String("&amp;");
        plainFrom = at + 1;
    }
    escaped += text.mid(plainFrom);
    return escaped;
}

} // namespace

// Reads text of the item write's own form: elements without attributes, empty
// ones as "<name/>", an element holding either elements or one text, texts
// escaped exactly as the write escapes them, nothing around the root. Gives up
// on anything else (and the DOM reads it), so what it reads parses, and saves
// back, to the same nodes and the same text.
class ItemReader::StraightReader
{
public:
    StraightReader(ItemReader &tree, Progress *progress)
        : m_tree(tree), m_text(tree.m_source), m_literalAmpersands(tree.m_literalAmpersands), m_progress(progress)
    {
    }

    bool read()
    {
        if (m_text.size() > std::numeric_limits<int>::max() || !m_text.startsWith(u'<'))
            return false;
        // Room for the elements of item texts, which run to some 30
        // characters each, without counting them first; texts of shorter
        // elements make the list grow. Room not taken costs no memory in a
        // large block. The list of a whole script's copy runs to tens of
        // megabytes, which small pages would fault in one at a time.
        m_tree.m_elements.reserve(size_t(m_text.size() / 16 + 1));
        adviseLargePages(m_tree.m_elements.data(), qsizetype(m_tree.m_elements.capacity() * sizeof(Element)));
        while (m_at < m_text.size()) {
            if (m_text.at(m_at) != u'<') {
                if (!readText())
                    return false;
            } else if (m_at + 1 < m_text.size() && m_text.at(m_at + 1) == u'/') {
                if (!readEndTag())
                    return false;
            } else if (!readStartTag()) {
                return false;
            }
            if (m_open.empty() && m_at < m_text.size())
                return false;
            if (m_at >= m_reportAt)
                report();
        }
        return m_open.empty() && !m_tree.m_elements.empty();
    }

private:
    struct Open
    {
        int element;
        int lastChild = -1;
        bool holdsText = false;
    };

    void report()
    {
        if (m_progress)
            m_progress->advance(m_at, m_text.size());
        m_reportAt = m_at + ReportEvery;
    }

    // Empty when there is no name the parse would take.
    QStringView readName()
    {
        const qsizetype length = WriteFormText::nameLengthAt(m_text, m_at);
        const QStringView name = m_text.mid(m_at, length);
        m_at += length;
        return name;
    }

    bool readStartTag()
    {
        // Only the root stands at the top; an element after a text is mixed content.
        if (m_open.empty() ? !m_tree.m_elements.empty() : m_open.back().holdsText)
            return false;
        const int begin = int(m_at++);
        const QStringView name = readName();
        if (name.isEmpty())
            return false;
        const int index = int(m_tree.m_elements.size());
        Element &element = m_tree.m_elements.emplace_back();
        startEntry(element, begin, Kind::Element, name);
        if (!m_open.empty())
            m_tree.addChild(m_open.back().element, m_open.back().lastChild, index, name);
        const bool empty = m_at + 1 < m_text.size() && m_text[m_at] == u'/' && m_text[m_at + 1] == u'>';
        if (!empty && (m_at >= m_text.size() || m_text[m_at] != u'>'))
            return false;
        // Refused as the DOM's reading refuses it, once the tag is whole.
        if (m_open.size() >= ItemNesting::DeepestElement)
            throw AppError(ItemNesting::tooDeepXml());
        if (empty) {
            m_at += 2;
            element.end = int(m_at);
            return true;
        }
        ++m_at;
        m_open.push_back({index});
        return true;
    }

    bool readEndTag()
    {
        if (m_open.empty())
            return false;
        const Open &open = m_open.back();
        // "<name></name>" saves back as "<name/>".
        if (open.lastChild < 0 && !open.holdsText)
            return false;
        m_at += 2;
        // The open element's name and ">": ">" ends any name, so a name read
        // here would be that name. Compared here: names are too short for
        // the library's comparison to pay for its call.
        const QStringView openName = m_tree.nameOf(open.element);
        const qsizetype nameEnd = m_at + openName.size();
        if (nameEnd >= m_text.size() || !std::equal(openName.begin(), openName.end(), m_text.begin() + m_at)
            || m_text[nameEnd] != u'>')
            return false;
        m_at = nameEnd + 1;
        m_tree.m_elements[size_t(open.element)].end = int(m_at);
        m_open.pop_back();
        return true;
    }

    bool readText()
    {
        // A text after an element is mixed content.
        if (m_open.empty() || m_open.back().lastChild >= 0)
            return false;
        const qsizetype begin = m_at;
        const qsizetype size = m_text.size();
        WriteFormText::RunMarks marks;
        // A text may be most of the clipboard: it reports as it goes.
        for (bool ended = false; !ended;) {
            const qsizetype stop = qMin(size, m_reportAt);
            WriteFormText::scanRun(m_text, m_at, stop, marks);
            ended = m_at < stop || m_at == size;
            if (!ended)
                report();
        }
        // An element after the text is mixed content.
        if (m_at + 1 >= size || m_text[m_at + 1] != u'/'
            || !WriteFormText::isWritten(m_text.mid(begin, m_at - begin), marks, m_literalAmpersands))
            return false;
        m_open.back().holdsText = true;
        return true;
    }

    ItemReader &m_tree;
    QStringView m_text;
    const bool m_literalAmpersands;
    Progress *const m_progress;
    qsizetype m_at = 0;
    qsizetype m_reportAt = ReportEvery;
    // Room for an item's depth without taking memory for it.
    QVarLengthArray<Open, 16> m_open;
};

ItemReader ItemReader::parse(const QString &text, Ampersand ampersand, Progress *progress)
{
    ItemReader tree;
    tree.m_source = text;
    tree.m_literalAmpersands = ampersand == Ampersand::Literal && text.contains(u'&');
    if (tree.readInPieces(progress) || StraightReader(tree, progress).read()) {
        tree.m_writeForm = true;
        return tree;
    }
    tree.m_elements = {};
    if (tree.m_literalAmpersands) {
        tree.m_source = withEscapedAmpersands(text);
        tree.m_literalAmpersands = false;
    }
    tree.readDom(parseDom(tree.m_source, progress));
    return tree;
}

ItemReader::Node ItemReader::root() const
{
    return Node(this, 0);
}

QString ItemReader::xmlOf(QStringView slice) const
{
    if (m_literalAmpersands)
        return withEscapedAmpersands(slice);
    if (slice.size() == m_source.size())
        return m_source;
    return slice.toString();
}

QString ItemReader::documentText() const
{
    return xmlOf(m_source);
}

int ItemReader::Node::childCount() const
{
    int count = 0;
    for (Node child = firstChild(); !child.isNull(); child = child.nextSibling())
        ++count;
    return count;
}

ItemReader::Node ItemReader::Node::find(QStringView childName) const
{
    for (Node child = firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement() && child.hasName(childName))
            return child;
    }
    return Node();
}

std::optional<QString> ItemReader::Node::textOnly() const
{
    if (!holdsTextOnly())
        return std::nullopt;
    if (!isElement())
        return QString();
    if (!m_tree->holdsNodes(m_index))
        return m_tree->valueOf(m_tree->textRunOf(m_index));
    // A single text or CDATA child.
    const Element &child = m_tree->m_elements[size_t(m_index) + 1];
    const QStringView xml = QStringView(m_tree->m_source).sliced(child.begin, child.end - child.begin);
    if (child.kind == Kind::Text)
        return m_tree->valueOf(xml);
    return xml.sliced(9, xml.size() - 12).toString();
}

qsizetype ItemReader::measuredNameLength(qsizetype nameBegin) const
{
    qsizetype end = nameBegin;
    while (end < m_source.size() && XmlNames::isNameChar(m_source.at(end).unicode()))
        ++end;
    return end - nameBegin;
}

bool ItemReader::Node::holdsTextOnly() const
{
    if (!isElement() || !m_tree->holdsNodes(m_index))
        return true;
    const Element &child = m_tree->m_elements[size_t(m_index) + 1];
    return child.nextSibling < 0 && (child.kind == Kind::Text || child.kind == Kind::CData);
}

QString ItemReader::valueOf(QStringView run) const
{
    if (m_literalAmpersands)
        return run.toString();
    // The reading checked every escape.
    if (std::find(run.begin(), run.end(), u'&') != run.end())
        return *WriteFormText::unescaped(run);
    return run.toString();
}

QString ItemReader::Node::text() const
{
    if (std::optional<QString> content = textOnly())
        return std::move(*content);
    throw AppError(QStringLiteral("Element \"%1\" does not hold text only").arg(name()));
}

QString ItemReader::Node::toText() const
{
    if (!m_tree)
        return QString();
    if (m_isText)
        return m_tree->xmlOf(m_tree->textRunOf(m_index));
    const Element &e = entry();
    return m_tree->xmlOf(QStringView(m_tree->m_source).mid(e.begin, e.end - e.begin));
}

#include "items/ItemReader.h"

#include "base/AppError.h"
#include "base/Progress.h"
#include "items/ItemNesting.h"
#include "items/ItemWriter.h"
#include "items/XmlAttributes.h"

#include <QDomDocument>
#include <QStringList>
#include <QXmlStreamReader>
#include <vector>

// Fills the tree's table from a DOM. The tree's text is the document as the
// DOM saves it, and each node's entry marks its own save within that text.
// An element's single text stands between its tags without an entry, as the
// straight reading keeps it, unless attributes stand between its name and
// its text.
class ItemReader::DomReader
{
public:
    explicit DomReader(ItemReader &tree) : m_tree(tree) {}

    void read(QDomDocument document)
    {
        const QDomElement root = document.documentElement();
        // The document saved with an empty element in the root's place gives
        // what stands around the root; the nodes after it save as they do alone.
        qsizetype behind = 0;
        for (QDomNode after = root.nextSibling(); !after.isNull(); after = after.nextSibling())
            behind += ItemWriter::toText(after).size();
        const QDomElement standIn = document.createElement(QStringLiteral("r"));
        document.replaceChild(standIn, root);
        const QString around = ItemWriter::toText(document);
        const qsizetype before = around.size() - behind - ItemWriter::toText(standIn).size();
        m_text.reserve(around.size() + m_tree.m_source.size());
        m_text = QStringView(around).first(before).toString();
        add(root);
        while (!m_open.empty()) {
            Open &parent = m_open.back();
            if (parent.next.isNull()) {
                closeTag(parent.element, parent.entry);
                m_open.pop_back();
                continue;
            }
            const QDomNode child = parent.next;
            parent.next = child.nextSibling();
            add(child);
        }
        m_text += QStringView(around).sliced(around.size() - behind);
        m_tree.m_source = std::move(m_text);
    }

private:
    struct Open
    {
        QDomNode element;
        int entry;
        int lastChild = -1;
        QDomNode next;
    };

    void add(const QDomNode &node)
    {
        if (node.isElement()) {
            addElement(node);
        } else if (node.isCDATASection()) {
            const int entry = begin(Kind::CData);
            m_text += QLatin1String("<![CDATA[");
            m_text += node.nodeValue();
            m_text += QLatin1String("]]>");
            end(entry);
        } else if (node.isText()) {
            const int entry = begin(Kind::Text);
            appendEscaped(node.nodeValue());
            end(entry);
        } else {
            // Entities are expanded by the parse; the line break after a comment
            // or an instruction depends on its neighbours, which its save knows.
            Q_ASSERT(node.isComment() || node.isProcessingInstruction());
            const bool instruction = node.isProcessingInstruction();
            const int entry = begin(instruction ? Kind::Instruction : Kind::Comment,
                                    instruction ? node.nodeName() : QString());
            m_text += ItemWriter::toText(node);
            end(entry);
        }
    }

    void addElement(const QDomNode &element)
    {
        const QString name = element.nodeName();
        const int entry = begin(Kind::Element, name);
        const QDomNode first = element.firstChild();
        const bool attributes = element.hasAttributes();
        if (attributes) {
            // Saved without its children, it is its start tag closed as an empty element.
            const QString empty = ItemWriter::toText(element.cloneNode(false));
            m_text += first.isNull() ? QStringView(empty) : QStringView(empty).chopped(2);
        } else {
            m_text += u'<';
            m_text += name;
            if (first.isNull())
                m_text += QLatin1String("/>");
        }
        if (first.isNull()) {
            end(entry);
            return;
        }
        m_text += u'>';
        if (!attributes && first.nextSibling().isNull() && first.isText() && !first.isCDATASection()) {
            appendEscaped(first.nodeValue());
            closeTag(element, entry);
            return;
        }
        m_open.push_back({element, entry, -1, first});
    }

    // An entry for the node about to be written, the last child of the open
    // element; named when it is an element or an instruction.
    int begin(Kind kind, const QString &name = QString())
    {
        const int index = int(m_tree.m_elements.size());
        startEntry(m_tree.m_elements.emplace_back(), int(m_text.size()), kind, name);
        if (!m_open.empty())
            m_tree.addChild(m_open.back().entry, m_open.back().lastChild, index, name);
        return index;
    }

    void end(int entry) { m_tree.m_elements[size_t(entry)].end = int(m_text.size()); }

    void closeTag(const QDomNode &element, int entry)
    {
        m_text += QLatin1String("</");
        m_text += element.nodeName();
        m_text += u'>';
        end(entry);
    }

    // As the DOM saves a text, which is as the item write escapes it.
    void appendEscaped(const QString &value)
    {
        const qsizetype at = m_text.size();
        m_text.resize(at + ItemWriter::TextWriter::escapedBound(value.size()));
        char16_t *const data = reinterpret_cast<char16_t *>(m_text.data());
        ItemWriter::TextWriter writer(data + at);
        writer.escaped(value);
        m_text.truncate(writer.at() - data);
    }

    ItemReader &m_tree;
    QString m_text;
    std::vector<Open> m_open;
};

void ItemReader::readDom(QDomDocument document)
{
    DomReader(*this).read(std::move(document));
}

namespace {

// The DOM parses, frees and saves nested elements by recursion, and parses
// them in time that grows with the square of their depth: deeper text is
// refused before the DOM sees it. A malformed text is left to the DOM's own
// error. The text is read in pieces, and the progress told after each.
void refuseDeepNesting(const QString &source, Progress *progress)
{
    QXmlStreamReader reader;
    reader.setNamespaceProcessing(false);
    qsizetype given = 0;
    int depth = 0;
    for (;;) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement && ++depth > ItemNesting::DeepestElement)
            throw AppError(ItemNesting::tooDeepXml());
        if (token == QXmlStreamReader::EndElement)
            --depth;
        if (reader.error() == QXmlStreamReader::PrematureEndOfDocumentError && given < source.size()) {
            if (given > 0 && progress)
                progress->advance(given, source.size());
            qsizetype piece = qMin(ItemReader::ReportEvery, source.size() - given);
            // Never between the halves of a surrogate pair, which would read as two other characters.
            if (given + piece < source.size() && source.at(given + piece - 1).isHighSurrogate())
                ++piece;
            reader.addData(source.mid(given, piece));
            given += piece;
        } else if (reader.atEnd()) {
            return;
        }
    }
}

} // namespace

QDomDocument ItemReader::parseDom(const QString &text, Progress *progress)
{
    QStringView source(text);
    if (source.startsWith(QChar(0xFEFF)))
        source = source.mid(1);
    const QString content = XmlAttributes::blanked(source.toString());
    refuseDeepNesting(content, progress);
    QDomDocument document;
    QString reason;
    int line = 0;
    int column = 0;
    if (!document.setContent(content, false, &reason, &line, &column)) {
        const QString lineText = line > 0 ? source.toString().split(QLatin1Char('\n')).value(line - 1) : QString();
        const QString offending = lineText.mid(qMax(0, column - 1), 40);
        throw AppError(QStringLiteral("XML error: %1 at line %2: %3").arg(reason).arg(line).arg(offending));
    }
    return document;
}

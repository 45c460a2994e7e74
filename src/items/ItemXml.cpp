/*
 * Parses item XML into a DOM, writes nodes and plain text back as XML, and reads integers from
 * cell text. In parse the order matters: a leading U+FEFF goes first, then a stream reader counts
 * the nesting, and only then does the DOM recurse over the same content. Too deep and malformed
 * texts both leave as an AppError. TextWriter has no state but its write pointer, and shares its
 * character tests with isStorable.
 */
#include "items/ItemXml.h"

#include "base/AppError.h"
#include "base/Progress.h"
#include "items/ItemNesting.h"
#include "items/XmlAttributes.h"

#include <QStringList>
#include <QTextStream>
#include <QXmlStreamReader>

namespace ItemXml {

namespace {

// The DOM parses, frees and saves nested elements by recursion, and parses
// them in time that grows with the square of their depth: deeper text is
// refused before the DOM sees it. A malformed text is left to the DOM's own
// error. The text is read in pieces, and the progress told after each.
void refuseDeepNesting(const QString &source, Progress *progress)
{
    QXmlStreamReader reader;
    // Matches the setContent call in parse. With namespaces on, an undeclared prefix would stop
    // this reader with an error, and deeper elements after it would reach the DOM uncounted.
    reader.setNamespaceProcessing(false);
    qsizetype given = 0;
    int depth = 0;
    for (;;) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // The depth counts open elements, so exactly DeepestElement levels still pass.
        if (token == QXmlStreamReader::StartElement && ++depth > ItemNesting::DeepestElement)
            throw AppError(ItemNesting::tooDeepXml());
        if (token == QXmlStreamReader::EndElement)
            --depth;
        // The reader starts without data, so its first token already lands here and fetches the
        // first piece. Later visits mean the pieces given so far are used up, which is when they
        // are reported; a text that fits in one piece reports nothing.
        if (reader.error() == QXmlStreamReader::PrematureEndOfDocumentError && given < source.size()) {
            if (given > 0 && progress)
                progress->advance(given, source.size());
            // A text of 70,000 characters goes in as 65,536 and then 4,464.
            qsizetype piece = qMin(ReportEvery, source.size() - given);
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

QDomDocument parse(const QString &text, Progress *progress)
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
        // Lines and columns count from 1. The quote is cut from source, as the text was before
        // blanking: column 5 gives up to 40 characters from index 4, and a line out of range gives
        // an empty quote.
        const QString lineText = line > 0 ? source.toString().split(QLatin1Char('\n')).value(line - 1) : QString();
        const QString offending = lineText.mid(qMax(0, column - 1), 40);
        throw AppError(QStringLiteral("XML error: %1 at line %2: %3").arg(reason).arg(line).arg(offending));
    }
    return document;
}

QString toText(const QDomNode &node)
{
    QString out;
    QTextStream stream(&out);
    node.save(stream, -1);
    return out;
}

namespace {

bool isXmlCharacter(char16_t c)
{
    return c == u'\t' || c == u'\n' || c == u'\r' || (c >= 0x20 && c < 0xD800) || (c >= 0xE000 && c <= 0xFFFD);
}

bool isSurrogatePairAt(QStringView text, qsizetype i)
{
    return text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
}

} // namespace

bool isStorable(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isSurrogatePairAt(text, i))
            ++i;
        else if (!isXmlCharacter(text.at(i).unicode()))
            return false;
    }
    return true;
}

void TextWriter::escaped(QStringView text)
{
    const char16_t *const begin = text.utf16();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = begin[i];
        // Most characters go over as they are.
        if (c >= 0x20 && c < 0xD800 && c != u'<' && c != u'&' && c != u'>') {
            *m_at++ = c;
            continue;
        }
        switch (c) {
        case u'<':
            *this += QLatin1String("&lt;");
            break;
        case u'&':
            *this += QLatin1String("&amp;");
            break;
        case u'>':
            // A character before it that XML cannot carry is never "]".
            if (i >= 2 && begin[i - 1] == u']' && begin[i - 2] == u']')
                *this += QLatin1String("&gt;");
            else
                *m_at++ = c;
            break;
        case u'\r':
            *this += QLatin1String("&#xd;");
            break;
        // Tab and line feed also arrive here, as they fail the quick test above, and are written
        // unchanged.
        default:
            if (isSurrogatePairAt(text, i)) {
                *m_at++ = c;
                *m_at++ = begin[++i];
            } else {
                *m_at++ = isXmlCharacter(c) ? c : char16_t(QChar::ReplacementCharacter);
            }
            break;
        }
    }
}

// For the name "a" and the text "<" this writes 11 characters, "<a>&lt;</a>", within the bound of
// 12.
void TextWriter::textElement(QStringView name, QStringView text)
{
    *this += u'<';
    *this += name;
    if (text.isEmpty()) {
        *this += QLatin1String("/>");
        return;
    }
    *this += u'>';
    escaped(text);
    *this += QLatin1String("</");
    *this += name;
    *this += u'>';
}

bool readInteger(const QString &text, int *value)
{
    int i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    // The sign stays in the part converted below: "  -12" has signAt 2 and digitsAt 3, and toInt
    // is given "-12".
    const int signAt = i;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    const int digitsAt = i;
    while (i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128)
        ++i;
    // Refuses empty text, blanks or a sign alone, and anything after the digits, even a blank,
    // which toInt by itself would let pass.
    if (i == digitsAt || i != text.size())
        return false;
    bool ok = false;
    // Only the range can still fail here, as with 2147483648; value is then left untouched.
    const int result = QStringView(text).mid(signAt).toInt(&ok, 10);
    if (!ok)
        return false;
    *value = result;
    return true;
}

} // namespace ItemXml

/*
 * Turns item XML into UTF-16 text in two ways: Qt's own save of a DOM node, and a writer that puts
 * escaped characters straight through a pointer into memory its caller has sized. That pointer is
 * the writer's only state and moves past what is written, so successive calls produce adjoining
 * text. isStorable shares the character tests with escaped: a text it accepts is written without a
 * single U+FFFD substitution.
 */
#include "items/ItemWriter.h"


#include <QTextStream>

namespace ItemWriter {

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
        // Pairs come first because isXmlCharacter rejects both halves. A high surrogate at the
        // very end is no pair and so fails the text.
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
        default:
            // The index moves on to the low half here, or the next turn would take it for unpaired
            // and replace it.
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

} // namespace ItemWriter

#include "items/XmlAttributes.h"

#include "items/ItemWriter.h"
#include "items/XmlNames.h"

#include <QHash>
#include <QStringView>
#include <algorithm>
#include <vector>

namespace {

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

bool isPlainName(QStringView name)
{
    if (name.isEmpty() || !XmlNames::isNameStart(name.front().unicode()) || name == u"xmlns")
        return false;
    return std::all_of(name.begin() + 1, name.end(), [](QChar c) { return XmlNames::isNameChar(c.unicode()); });
}

bool isXmlCharacter(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// The length of a reference that any document reads, at the start of the
// text, or 0: a predefined entity or a character reference.
qsizetype referenceLength(QStringView text)
{
    for (const QStringView entity : {u"&lt;", u"&gt;", u"&amp;", u"&apos;", u"&quot;"}) {
        if (text.startsWith(entity))
            return entity.size();
    }
    if (!text.startsWith(u"&#"))
        return 0;
    const bool hex = text.size() > 2 && text[2] == u'x';
    const qsizetype digitsAt = hex ? 3 : 2;
    const qsizetype end = text.indexOf(u';', digitsAt);
    // Longer numbers than any character's are left to the DOM.
    if (end <= digitsAt || end - digitsAt > 8)
        return 0;
    bool ok = false;
    const uint code = text.mid(digitsAt, end - digitsAt).toUInt(&ok, hex ? 16 : 10);
    const bool digitsOnly = std::all_of(text.begin() + digitsAt, text.begin() + end, [hex](QChar c) {
        return c.isDigit() || (hex && ((c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')));
    });
    return ok && digitsOnly && isXmlCharacter(code) ? end + 1 : 0;
}

bool isPlainValue(QStringView value)
{
    if (!ItemWriter::isStorable(value))
        return false;
    for (qsizetype at = value.indexOf(u'&'); at >= 0; at = value.indexOf(u'&', at + 1)) {
        if (referenceLength(value.mid(at)) == 0)
            return false;
    }
    return true;
}

class Blanking
{
public:
    explicit Blanking(const QString &text) : m_result(text), m_text(text) {}

    QString run()
    {
        qsizetype at = 0;
        while ((at = m_text.indexOf(u'<', at)) >= 0) {
            const QStringView rest = m_text.mid(at);
            if (rest.startsWith(u"<!--"))
                at = pastEnd(at + 4, u"-->");
            else if (rest.startsWith(u"<![CDATA["))
                at = pastEnd(at + 9, u"]]>");
            else if (rest.startsWith(u"<?"))
                at = pastEnd(at + 2, u"?>");
            else if (rest.startsWith(u"</"))
                at = pastEnd(at + 2, u">");
            else if (rest.startsWith(u"<!"))
                break;
            else
                at = startTag(at);
            if (at < 0)
                break;
        }
        return m_result;
    }

private:
    struct Attribute
    {
        qsizetype begin;
        qsizetype end;
        bool blank;
    };

    qsizetype pastEnd(qsizetype from, QStringView end) const
    {
        const qsizetype at = m_text.indexOf(end, from);
        return at < 0 ? -1 : at + end.size();
    }

    qsizetype skipSpaces(qsizetype at) const
    {
        while (at < m_text.size() && isSpace(m_text[at]))
            ++at;
        return at;
    }

    // Reads the tag at "<" and blanks its attributes; returns where it ends,
    // or -1 where the DOM would stop with an error.
    qsizetype startTag(qsizetype at)
    {
        qsizetype i = nameEnd(at + 1);
        if (i == at + 1)
            return -1;
        m_attributes.clear();
        m_names.clear();
        for (;;) {
            const qsizetype spacesAt = i;
            i = skipSpaces(i);
            if (i >= m_text.size())
                return -1;
            if (m_text[i] == u'>' || m_text.mid(i).startsWith(u"/>")) {
                i += m_text[i] == u'>' ? 1 : 2;
                break;
            }
            // Attributes stand apart from the name and from one another.
            if (i == spacesAt)
                return -1;
            i = attribute(i);
            if (i < 0)
                return -1;
        }
        for (const Attribute &attribute : m_attributes) {
            if (attribute.blank)
                blank(attribute.begin, attribute.end);
        }
        return i;
    }

    // Where a name that starts at the position ends: a name here is whatever
    // the DOM would read as one or refuse.
    qsizetype nameEnd(qsizetype at) const
    {
        while (at < m_text.size()) {
            const QChar c = m_text[at];
            if (isSpace(c) || c == u'=' || c == u'>' || c == u'/' || c == u'<' || c == u'"' || c == u'\'')
                break;
            ++at;
        }
        return at;
    }

    // Reads name="value" at the position; returns where it ends, or -1.
    qsizetype attribute(qsizetype begin)
    {
        const qsizetype nameAt = begin;
        qsizetype i = nameEnd(begin);
        const QStringView name = m_text.mid(nameAt, i - nameAt);
        i = skipSpaces(i);
        if (name.isEmpty() || i >= m_text.size() || m_text[i] != u'=')
            return -1;
        i = skipSpaces(i + 1);
        if (i >= m_text.size() || (m_text[i] != u'"' && m_text[i] != u'\''))
            return -1;
        const qsizetype close = m_text.indexOf(m_text[i], i + 1);
        if (close < 0)
            return -1;
        const QStringView value = m_text.mid(i + 1, close - i - 1);
        if (value.contains(u'<'))
            return -1;
        Attribute attribute{begin, close + 1, isPlainName(name) && isPlainValue(value)};
        const auto first = m_names.constFind(name);
        if (first == m_names.cend()) {
            m_names.insert(name, m_attributes.size());
        } else {
            // The DOM names the first that repeats another.
            attribute.blank = false;
            m_attributes[first.value()].blank = false;
        }
        m_attributes.push_back(attribute);
        return close + 1;
    }

    void blank(qsizetype begin, qsizetype end)
    {
        // Copied only once an attribute is found.
        QChar *out = m_result.data();
        for (qsizetype at = begin; at < end; ++at) {
            if (out[at] != u'\n' && out[at] != u'\r')
                out[at] = u' ';
        }
    }

    QString m_result;
    const QStringView m_text;
    std::vector<Attribute> m_attributes;
    QHash<QStringView, size_t> m_names;
};

} // namespace

namespace XmlAttributes {

QString blanked(const QString &text)
{
    // Most item texts hold no attribute.
    if (!text.contains(u'='))
        return text;
    return Blanking(text).run();
}

} // namespace XmlAttributes

#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QStringView>
#include <algorithm>

// The one set of rules by which item XML is parsed, read and written.
namespace ItemXml {

// Parses item XML: a leading byte-order mark is dropped, any declared encoding
// is accepted, white-space-only text is not kept. Malformed text throws an
// AppError naming the reason, the line and the start of the offending text.
QDomDocument parse(const QString &text);

// A node's XML text, without declaration or added white space.
QString toText(const QDomNode &node);

// The text with every character that XML cannot carry (control characters
// other than tab, line feed and carriage return, U+FFFE, U+FFFF, unpaired
// surrogates) replaced by U+FFFD, so that what is written always parses.
QString storableText(const QString &text);
// True when storableText would leave the text as it is.
bool isStorable(QStringView text);

// Takes written text piece by piece, as a string would be appended to, and
// compares it with a text written before: an item written again unchanged
// need not be built again.
class TextMatch
{
public:
    explicit TextMatch(QStringView expected) : m_expected(expected) {}
    TextMatch &operator+=(QStringView part) { return match(part); }
    TextMatch &operator+=(QLatin1String part) { return match(part); }
    TextMatch &operator+=(QChar c) { return match(QStringView(&c, 1)); }
    // True when the pieces make up exactly the expected text.
    bool matchesWhole() const { return m_matches && m_at == m_expected.size(); }

private:
    static QChar asQChar(QChar c) { return c; }
    static QChar asQChar(char c) { return QLatin1Char(c); }
    // Compared here: the pieces are a few characters long, too short for the
    // library's search to pay for its call.
    template<typename Part>
    TextMatch &match(Part part)
    {
        m_matches = m_matches && part.size() <= m_expected.size() - m_at
                 && std::equal(part.begin(), part.end(), m_expected.begin() + m_at,
                               [](auto c, QChar expected) { return asQChar(c) == expected; });
        m_at += part.size();
        return *this;
    }

    QStringView m_expected;
    qsizetype m_at = 0;
    bool m_matches = true;
};

// Appends the text escaped as toText writes it within an element: "<" and
// "&" and the ">" of "]]>" escaped, a carriage return as "&#xd;". Out is
// QString or TextMatch.
template<typename Out>
void appendEscaped(Out &out, QStringView text);

// Appends <name>text</name> (or <name/> for empty text) exactly as toText
// writes such an element, the text made storable and escaped.
template<typename Out>
void appendTextElement(Out &out, QStringView name, const QString &text);

// Reads a cell value as an integer the way the item's kind and skip code are
// read: leading blanks and a sign allowed, nothing after the digits.
bool readInteger(const QString &text, int *value);

} // namespace ItemXml

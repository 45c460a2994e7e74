#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QStringView>
#include <algorithm>

// The one set of rules by which item XML is written: a DOM node's save,
// and the writer of the text the item write makes.
namespace ItemWriter {

// A node's XML text, without declaration or added white space.
QString toText(const QDomNode &node);

// True when the text holds only characters XML can carry: no control
// characters other than tab, line feed and carriage return, no U+FFFE or
// U+FFFF, no unpaired surrogates.
bool isStorable(QStringView text);

// Writes item text into room sized beforehand by the bounds below, exactly as
// toText writes it: no checks of the room, no calls for the short pieces an
// item is made of.
class TextWriter
{
public:
    // The most characters escaped writes for a text of the size.
    static constexpr qsizetype escapedBound(qsizetype size) { return 5 * size; }
    // The most characters textElement writes for a name and a text of the sizes.
    static constexpr qsizetype textElementBound(qsizetype nameSize, qsizetype textSize)
    {
        return 2 * nameSize + 5 + escapedBound(textSize);
    }

    explicit TextWriter(char16_t *at) : m_at(at) {}
    char16_t *at() const { return m_at; }

    TextWriter &operator+=(char16_t c)
    {
        *m_at++ = c;
        return *this;
    }
    TextWriter &operator+=(QLatin1String text)
    {
        for (const char c : text)
            *m_at++ = char16_t(uchar(c));
        return *this;
    }
    TextWriter &operator+=(QStringView text)
    {
        m_at = std::copy(text.utf16(), text.utf16() + text.size(), m_at);
        return *this;
    }

    // The text as it stands within an element: every character XML cannot
    // carry written as U+FFFD, then "<" and "&" and the ">" of "]]>"
    // escaped, a carriage return as "&#xd;".
    void escaped(QStringView text);
    // <name>text</name>, or <name/> for empty text, the text escaped.
    void textElement(QStringView name, QStringView text);

private:
    char16_t *m_at;
};

} // namespace ItemWriter

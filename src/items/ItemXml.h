#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QStringView>
#include <algorithm>

class Progress;

// The one set of rules by which item XML is parsed, read and written.
namespace ItemXml {

// Parses item XML: a leading byte-order mark is dropped, any declared encoding
// is accepted, white-space-only text is not kept. Malformed text throws an
// AppError naming the reason, the line and the start of the offending text.
// A long text tells the progress how many of its characters have been
// looked at, which may throw CommandCancelled.
QDomDocument parse(const QString &text, Progress *progress = nullptr);

// How many characters of a text a reading takes between two reports.
constexpr qsizetype ReportEvery = 1 << 16;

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

// Reads a cell value as an integer the way the item's kind and skip code are
// read: leading blanks and a sign allowed, nothing after the digits.
bool readInteger(const QString &text, int *value);

} // namespace ItemXml

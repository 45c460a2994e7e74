#pragma once

#include "items/XmlNames.h"

#include <QString>
#include <QStringView>
#include <optional>

// The straight readings' tests of names and texts standing in the item
// write's own form: one for the reading of a whole text, and for the
// reading of a long text in pieces.
namespace WriteFormText {

// The parse refuses longer names.
constexpr qsizetype LongestName = 4096;

// The length of the name starting at the position; 0 when there is none the
// parse would take.
inline qsizetype nameLengthAt(QStringView text, qsizetype at)
{
    const char16_t *const chars = text.utf16();
    const qsizetype size = text.size();
    const qsizetype start = at;
    if (at < size && XmlNames::isNameStart(chars[at])) {
        ++at;
        while (at < size && XmlNames::isNameChar(chars[at]))
            ++at;
    }
    return at - start > LongestName ? 0 : at - start;
}

// What a scan of a text run met: a character the write escapes, and any
// character it escapes or cannot carry.
struct RunMarks
{
    bool escaped = false;
    bool unusual = false;
};

// Moves at up to the "<" that ends a text, or to stop.
inline void scanRun(QStringView text, qsizetype &at, qsizetype stop, RunMarks &marks)
{
    const char16_t *const chars = text.utf16();
    // Below "@": the characters the write escapes or cannot carry, and the "<" that ends the text.
    constexpr quint64 Marked = 0xFFFFFFFFull | (1ull << u'&') | (1ull << u'<') | (1ull << u'>');
    for (; at < stop; ++at) {
        const char16_t c = chars[at];
        // What the write escapes or cannot carry is looked at closely; the rest passes at one test.
        if (c >= 0x40 ? c < 0xD800 : ((Marked >> c) & 1) == 0)
            continue;
        if (c == u'<')
            return;
        marks.unusual = true;
        marks.escaped = marks.escaped || c == u'&' || c == u'>' || c == u'\r';
    }
}

// Whether a whole text run, which an end tag follows, is what the write
// makes of the text it stands for, which the parse keeps.
bool isWritten(QStringView run, RunMarks marks, bool literalAmpersands);

// The text of an escaped run, or nullopt for any escape the item write does not make.
std::optional<QString> unescaped(QStringView run);

} // namespace WriteFormText

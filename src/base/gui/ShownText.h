#pragma once

#include <QString>

// What a view is given to draw of a cell's or a caption's text. A view lays
// out the whole text at every paint, in time that grows with its length,
// while a cell or a row shows no more than its first few thousand
// characters even on the widest screen: a field of many megabytes would
// hold the window for seconds at each repaint.
namespace ShownText {

constexpr qsizetype Longest = 8192;

inline QString of(const QString &text)
{
    if (text.size() <= Longest)
        return text;
    // Not between the halves of a surrogate pair.
    return text.left(text.at(Longest - 1).isHighSurrogate() ? Longest - 1 : Longest);
}

} // namespace ShownText

#include "items/WriteFormText.h"

#include "items/ItemWriter.h"

#include <QVarLengthArray>
#include <algorithm>
#include <string_view>

namespace WriteFormText {

namespace {

// The parse drops a text of spaces alone, any of Unicode's spaces.
bool isBlank(QStringView text)
{
    // Most texts fail at their first character.
    return (text.isEmpty() || text.front().isSpace())
        && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

} // namespace

bool isWritten(QStringView run, RunMarks marks, bool literalAmpersands)
{
    if (marks.unusual && !ItemWriter::isStorable(run))
        return false;
    if (!marks.escaped)
        return !isBlank(run);
    if (literalAmpersands) {
        // Every "&" is written back as "&amp;", as it stands in the text
        // read; the write escapes a carriage return and "]]>" besides.
        return !run.contains(u'\r') && !run.contains(u"]]>");
    }
    const std::optional<QString> value = unescaped(run);
    if (!value || isBlank(*value))
        return false;
    QVarLengthArray<char16_t, 256> again(ItemWriter::TextWriter::escapedBound(value->size()));
    ItemWriter::TextWriter writer(again.data());
    writer.escaped(*value);
    return QStringView(again.data(), writer.at() - again.data()) == run;
}

// Character by character into room of the run's size: a text may be all
// escapes, and a call for each would cost more than the rest.
std::optional<QString> unescaped(QStringView run)
{
    static constexpr struct
    {
        std::u16string_view escape;
        char16_t character;
    } Escapes[] = {{u"&lt;", u'<'}, {u"&amp;", u'&'}, {u"&gt;", u'>'}, {u"&#xd;", u'\r'}};
    QString text(run.size(), Qt::Uninitialized);
    char16_t *const begin = reinterpret_cast<char16_t *>(text.data());
    char16_t *out = begin;
    const char16_t *at = run.utf16();
    const char16_t *const end = at + run.size();
    while (at < end) {
        if (*at != u'&') {
            *out++ = *at++;
            continue;
        }
        const std::u16string_view rest(at, size_t(end - at));
        const auto *escape = std::find_if(std::begin(Escapes), std::end(Escapes),
                                          [rest](const auto &e) { return rest.substr(0, e.escape.size()) == e.escape; });
        if (escape == std::end(Escapes))
            return std::nullopt;
        *out++ = escape->character;
        at += escape->escape.size();
    }
    text.truncate(out - begin);
    return text;
}

} // namespace WriteFormText

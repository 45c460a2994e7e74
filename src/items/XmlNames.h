#pragma once

#include <array>

// The names that item XML is read straight with, and whose attributes are
// set aside before the DOM: ASCII letters and "_" to start, digits, "." and
// "-" besides. Every such name is one the DOM takes. Looked up, as names
// make up much of an item's text.
namespace XmlNames {

enum Character : unsigned char { NotInName, InName, StartsName };

inline constexpr std::array<unsigned char, 128> Characters = [] {
    std::array<unsigned char, 128> table{};
    for (char16_t u = 0; u < table.size(); ++u) {
        if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || u == u'_')
            table[u] = StartsName;
        else if ((u >= u'0' && u <= u'9') || u == u'.' || u == u'-')
            table[u] = InName;
    }
    return table;
}();

inline bool isNameStart(char16_t u)
{
    return u < Characters.size() && Characters[u] == StartsName;
}

inline bool isNameChar(char16_t u)
{
    return u < Characters.size() && Characters[u] != NotInName;
}

} // namespace XmlNames

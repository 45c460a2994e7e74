#pragma once

#include <QString>

// How deep items may nest, one inside another: in the script tree, and in
// item XML as an Item inside a SubItem inside an Item. The tree view lays out
// open rows by recursion, so a much deeper tree would overflow the stack.
namespace ItemNesting {

constexpr int DeepestItem = 1000;
// Elements of item XML one inside another: a root that holds SubItems, then
// an Item and its SubItem for every level, then in the deepest Item its
// Parameter, a slot and the slot's Content.
constexpr int DeepestElement = 2 * DeepestItem + 4;

inline QString tooDeepItems()
{
    return QStringLiteral("Items nest at most %1 levels deep").arg(DeepestItem);
}

inline QString tooDeepXml()
{
    return QStringLiteral("XML error: elements nest deeper than %1 levels. %2")
        .arg(DeepestElement)
        .arg(tooDeepItems());
}

} // namespace ItemNesting

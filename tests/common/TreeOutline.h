#pragma once

#include <QString>

class ScriptTree;

// Builds script trees from outlines such as "A(A1 A2#2) B-(B1)": children in
// brackets, '#n' a picture other than 0, '-' a collapsed node. Each node
// holds an item named after its caption whose type and skip give its picture.
namespace TreeOutline {

void build(ScriptTree &tree, const QString &outline);

// The item of a node with the caption and picture (0, 1, 2, 3 or 18).
QString itemXml(const QString &caption, int picture);

} // namespace TreeOutline

#pragma once

#include "tree/ScriptTree.h"

#include <QList>
#include <QString>
#include <QStringList>

// Reads a script tree the way tests look at it.
namespace TreeWalk {

// Every node, top to bottom, collapsed parents' children included.
QList<TreeNode *> nodes(const ScriptTree &tree);

// The first node with the caption, or nullptr.
TreeNode *find(const ScriptTree &tree, const QString &caption);

// The tree as captions, children in brackets: "P(X G(S1)) Q" with a blank
// as separator.
QString outline(const ScriptTree &tree, const QString &separator);

// Every node top to bottom as "level|caption|item XML", level 1 at the top.
QStringList rows(const ScriptTree &tree);

} // namespace TreeWalk

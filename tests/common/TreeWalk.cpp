/*
 * Gives tests flat and textual views of a script tree. nodes() follows next() from the first
 * top-level node, and find() and rows() build on its list, while outline() goes down through the
 * children itself to place the brackets.
 */
#include "TreeWalk.h"

#include <QStringList>

namespace TreeWalk {

namespace {

QString outlineOf(const TreeNode *node, const QString &separator)
{
    // A node A with children A1 and A2 and a blank as separator gives "A(A1 A2)"; a leaf gives its
    // caption alone.
    QString outline = node->caption;
    if (node->hasChildren()) {
        QStringList children;
        for (int row = 0; row < node->childCount(); ++row)
            children << outlineOf(node->child(row), separator);
        outline += '(' + children.join(separator) + ')';
    }
    return outline;
}

} // namespace

QList<TreeNode *> nodes(const ScriptTree &tree)
{
    QList<TreeNode *> all;
    for (TreeNode *node = tree.isEmpty() ? nullptr : tree.topLevel(0); node; node = tree.next(node))
        all << node;
    return all;
}

TreeNode *find(const ScriptTree &tree, const QString &caption)
{
    for (TreeNode *node : nodes(tree)) {
        if (node->caption == caption)
            return node;
    }
    return nullptr;
}

QString outline(const ScriptTree &tree, const QString &separator)
{
    QStringList topLevel;
    for (int row = 0; row < tree.topLevelCount(); ++row)
        topLevel << outlineOf(tree.topLevel(row), separator);
    return topLevel.join(separator);
}

QStringList rows(const ScriptTree &tree)
{
    QStringList rows;
    for (const TreeNode *node : nodes(tree)) {
        // The depth goes in first and both texts in one later call, so a "%2" within a caption
        // stays as it is.
        rows << QStringLiteral("%1|%2|%3")
                    .arg(ScriptTree::depthOf(node))
                    .arg(node->caption, node->payload.XML_insdie.toString());
    }
    return rows;
}

} // namespace TreeWalk

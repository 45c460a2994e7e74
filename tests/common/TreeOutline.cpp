/*
 * Builds a tree in one pass over the outline's tokens, with a stack of parents that the brackets
 * push and pop. Pictures and item XML are set as each node is appended, while expansion waits
 * until the whole tree stands.
 */
#include "TreeOutline.h"

#include "TreeWalk.h"
#include "tree/ScriptTree.h"

#include <QHash>
#include <QRegularExpression>

namespace TreeOutline {

QString itemXml(const QString &caption, int picture)
{
    // Picture to item type and skip: picture 3, for one, gives ItemType 2 and Skip 2.
    static const QHash<int, std::pair<const char *, const char *>> codes = {
        {0, {"1", "1"}}, {1, {"1", "2"}}, {2, {"2", "1"}}, {3, {"2", "2"}}, {18, {"3", "1"}}};
    const auto [itemType, skip] = codes.value(picture);
    return QStringLiteral("<Item><Text>%1</Text><Description>%1</Description><ItemType>%2</ItemType>"
                          "<Skip>%3</Skip></Item>")
        .arg(caption, QLatin1String(itemType), QLatin1String(skip));
}

void build(ScriptTree &tree, const QString &outline)
{
    // The tree a test starts from, not a step to undo.
    TreeHistory::Unrecorded fixture(tree.history());
    // The null at the bottom stands for the top level, so the outline's brackets must balance to
    // keep it there.
    QList<TreeNode *> parents{nullptr};
    TreeNode *last = nullptr;
    QList<TreeNode *> collapsed;
    static const QRegularExpression token(QStringLiteral(R"(\(|\)|(\w+)(?:#(\d+))?(-)?)"));
    for (auto it = token.globalMatch(outline); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.captured() == QLatin1String("(")) {
            parents << last;
        } else if (match.captured() == QLatin1String(")")) {
            parents.removeLast();
        } else {
            last = tree.append(parents.last(), match.captured(1));
            // Without "#n" the capture is empty and toInt() gives 0.
            const int picture = match.captured(2).toInt();
            last->imageIndex = last->selectedImageIndex = picture;
            last->payload.XML_insdie = itemXml(last->caption, picture);
            if (!match.captured(3).isEmpty())
                collapsed << last;
        }
    }
    // Done last because hasChildren() is only settled once all nodes are appended.
    for (TreeNode *n : TreeWalk::nodes(tree))
        tree.setExpanded(n, n->hasChildren() && !collapsed.contains(n));
}

} // namespace TreeOutline

/*
 * Turns the zone bits of a drop point into a target and placement, then lets the tree refuse the
 * move, so a drop carries out just what the plan answers.
 */
#include "tree/NodeDrop.h"

#include "tree/NodeIcon.h"

namespace NodeDrop {

namespace {

std::optional<Move> byRule(const Hit &hit)
{
    // The first matching zone wins; an item hit without a target falls through to the tests below.
    if ((hit.zones & (Hit::OnItem | Hit::OnIcon)) && hit.target) {
        // The picture decides, not the item's XML: a node showing neither step picture takes the
        // dropped node as its last child.
        const int picture = hit.target->imageIndex;
        const bool step = picture == NodePicture::Step || picture == NodePicture::SkippedStep;
        return Move{hit.target, step ? ScriptTree::Placement::After : ScriptTree::Placement::LastChild};
    }
    if (hit.zones & Hit::Nowhere)
        return Move{nullptr, ScriptTree::Placement::LastSibling};
    if ((hit.zones & Hit::OnIndent) && hit.target)
        return Move{hit.target, ScriptTree::Placement::Before};
    return std::nullopt;
}

} // namespace

std::optional<Move> planned(const ScriptTree &tree, const Hit &hit)
{
    TreeNode *node = tree.selected();
    if (!node)
        return std::nullopt;
    const std::optional<Move> move = byRule(hit);
    if (!move || !tree.canMove(node, move->target, move->placement))
        return std::nullopt;
    return move;
}

bool drop(ScriptTree &tree, const Hit &hit)
{
    const std::optional<Move> move = planned(tree, hit);
    return move && tree.move(tree.selected(), move->target, move->placement);
}

} // namespace NodeDrop

#include "TreeInfTarget.h"

#include "items/GridLayouts.h"

TreeInfTarget::TreeInfTarget(bool pellMode, QChar decimalSeparator)
    : m_pellMode(pellMode), m_decimalSeparator(decimalSeparator)
{
}

void TreeInfTarget::outdent()
{
    // A top-level node stays where it is (the window says so in a box).
    TreeNode *node = m_tree.selected();
    if (node && node->parent())
        m_tree.move(node, node->parent(), ScriptTree::Placement::LastSibling);
}

void TreeInfTarget::applyStepLayout()
{
    GridLayouts::applyStepLayout(m_grid);
}

void TreeInfTarget::applyInfStepTemplate()
{
    GridLayouts::applyInfStepTemplate(m_grid, m_pellMode);
}

/*
 * Both layout calls go to GridLayouts with the target's own grid; only the step template depends
 * on the pell mode.
 */
#include "TreeInfTarget.h"

#include "items/GridLayouts.h"

TreeInfTarget::TreeInfTarget(bool pellMode, QChar decimalSeparator)
    : m_pellMode(pellMode), m_decimalSeparator(decimalSeparator)
{
}

void TreeInfTarget::applyStepLayout()
{
    GridLayouts::applyStepLayout(m_grid);
}

void TreeInfTarget::applyInfStepTemplate()
{
    GridLayouts::applyInfStepTemplate(m_grid, m_pellMode);
}

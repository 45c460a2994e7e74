/*
 * Makes one tree step from one key line: add a node, lay out the grid, apply the template, fill
 * the cells, store the grid. Each stage writes over the one before, so the order matters.
 */
#include "inf/InfStepBuilder.h"

#include "inf/InfScanState.h"
#include "inf/InfStepCells.h"
#include "inf/InfStepTarget.h"

namespace {

void buildStep(InfStepKind kind, InfStepTarget &target, const QString &sectionName, const QString &line,
               InfScanState &state)
{
    // Leaving before the flag is touched lets a line without "=" after a header pass, and the
    // first real step still goes under the group.
    const std::optional<InfKeyLine> keyLine = InfStepCells::splitKeyLine(line);
    if (!keyLine)
        return;
    if (state.NextStepAsChild)
        target.addChildNode();
    else
        target.addNode();
    // Later steps become siblings of this one.
    state.NextStepAsChild = false;
    target.applyStepLayout();
    target.applyInfStepTemplate();
    InfStepCells::write(target.grid(), kind, sectionName, *keyLine, target.decimalSeparator());
    target.writeGridToNode();
}

} // namespace

void BuildReadStep(InfStepTarget &target, const QString &sectionName, const QString &line, InfScanState &state)
{
    buildStep(InfStepKind::Read, target, sectionName, line, state);
}

void BuildWriteStep(InfStepTarget &target, const QString &sectionName, const QString &line, InfScanState &state)
{
    buildStep(InfStepKind::Write, target, sectionName, line, state);
}

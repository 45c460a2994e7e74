#pragma once

#include <QChar>

class PropertyGrid;

// The window operations a step builder drives, one per command it runs.
class InfStepTarget
{
public:
    virtual ~InfStepTarget() = default;

    virtual PropertyGrid &grid() = 0;
    // Adds a step as the last sibling of the selected node and selects it.
    virtual void addNode() = 0;
    // Adds a step as the last child of the selected node and selects it.
    virtual void addChildNode() = 0;
    // The step layout: every label of the grid.
    virtual void applyStepLayout() = 0;
    // The INF step template, with the station library of the current mode.
    virtual void applyInfStepTemplate() = 0;
    // Writes the grid into the selected node's item XML.
    virtual void writeGridToNode() = 0;
    // The decimal separator of the user's regional settings.
    virtual QChar decimalSeparator() const = 0;
};

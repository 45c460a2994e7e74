#pragma once

#include "items/PropertyGrid.h"

// The three fixed ways of filling the property grid.
namespace GridLayouts {

// Writes every label; sets the descriptions of slots i1 and i2 to "Min" and "Max".
void applyStepLayout(PropertyGrid &grid);

// Labels of rows 1..4 only, Skip "1", rows 5..15 and the slot rows emptied.
void applyGroupLayout(PropertyGrid &grid);

// The layout a load gives an item of the kind: its ItemType code, then the
// step layout for a step and the group layout for the other kinds.
void applyKindLayout(PropertyGrid &grid, ItemKind kind);

// The values of an INF read step, unless (1,3) is exactly "1"; sets the dirty marker.
void applyInfStepTemplate(PropertyGrid &grid, bool pellMode);

// Empties the value cells a load fills, so no value of the previous item survives.
void clearValueCells(PropertyGrid &grid);

} // namespace GridLayouts

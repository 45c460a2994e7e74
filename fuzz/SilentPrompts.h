#pragma once

#include "tree/StructurePrompts.h"

// The structure edits' questions answered "no" and their errors dropped, as
// when nobody is at the window.
class SilentPrompts : public StructurePrompts
{
public:
    bool confirmDeleteAll() override { return false; }
    void reportNothingToIndentBeneath() override {}
    void reportAlreadyFullyOutdented() override {}
};

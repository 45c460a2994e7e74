#pragma once

#include "document/ScriptDocument.h"

// The document's questions answered "no", its errors dropped and its focus
// requests ignored, as when nobody is at a window: the command line's
// conversion and the fuzz targets.
class SilentPrompts : public ScriptDocument::Host
{
public:
    bool confirmDeleteAll() override { return false; }
    void reportNothingToIndentBeneath() override {}
    void reportAlreadyFullyOutdented() override {}
    void focusTree() override {}
};

#pragma once

// The questions and errors of the structure edits, shown by the window.
class StructurePrompts
{
public:
    virtual ~StructurePrompts() = default;
    // Removing a node that has children: true only when the user says yes.
    virtual bool confirmDeleteAll() = 0;
    virtual void reportNothingToIndentBeneath() = 0;
    virtual void reportAlreadyFullyOutdented() = 0;
};

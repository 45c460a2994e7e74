#pragma once

#include "tree/StructurePrompts.h"

class QWidget;

// The structure edits' questions and errors as the window's message boxes.
class StructureMessageBoxes : public StructurePrompts
{
public:
    explicit StructureMessageBoxes(QWidget *parent) : m_parent(parent) {}

    bool confirmDeleteAll() override;
    void reportNothingToIndentBeneath() override;
    void reportAlreadyFullyOutdented() override;

private:
    QWidget *m_parent;
};

/*
 * Turns the structure edits' prompts into MessageBoxes calls, with the stored widget as their
 * parent.
 */
#include "app/StructureMessageBoxes.h"

#include "base/MessageBoxes.h"

bool StructureMessageBoxes::confirmDeleteAll()
{
    // Only Yes confirms; No and Cancel both come back as false.
    return MessageBoxes::askWarningYesNoCancel(m_parent, QStringLiteral("Delete them all?")) == QMessageBox::Yes;
}

void StructureMessageBoxes::reportNothingToIndentBeneath()
{
    MessageBoxes::showError(m_parent, QStringLiteral("There is nothing to indent this item beneath!"));
}

void StructureMessageBoxes::reportAlreadyFullyOutdented()
{
    MessageBoxes::showError(m_parent, QStringLiteral("this item is already fully outdented"));
}

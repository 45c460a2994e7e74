/*
 * Turns the document's questions and errors into MessageBoxes calls, with the stored widget as
 * their parent.
 */
#include "app/gui/DocumentMessageBoxes.h"

#include "base/gui/MessageBoxes.h"

bool DocumentMessageBoxes::confirmDeleteAll()
{
    // Anything but Yes, so No or Cancel, leaves the deletion unconfirmed.
    return MessageBoxes::askWarningYesNoCancel(m_parent, QStringLiteral("Delete them all?")) == QMessageBox::Yes;
}

void DocumentMessageBoxes::reportNothingToIndentBeneath()
{
    MessageBoxes::showError(m_parent, QStringLiteral("There is nothing to indent this item beneath!"));
}

void DocumentMessageBoxes::reportAlreadyFullyOutdented()
{
    MessageBoxes::showError(m_parent, QStringLiteral("this item is already fully outdented"));
}

#pragma once

#include <QMessageBox>

class QWidget;

// Every message the program shows goes through here, so wording and buttons
// stay the same everywhere.
namespace MessageBoxes {

// A plain message with an OK button.
void showMessage(QWidget *parent, const QString &text);

// An error dialog with an OK button; also the default error box.
void showError(QWidget *parent, const QString &text);

// A warning with Yes, No and Cancel; returns the button pressed.
QMessageBox::StandardButton askWarningYesNoCancel(QWidget *parent, const QString &text);

// A confirmation with Yes, No and Cancel; returns the button pressed.
QMessageBox::StandardButton askConfirmYesNoCancel(QWidget *parent, const QString &text);

} // namespace MessageBoxes

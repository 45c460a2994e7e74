/*
 * Builds the program's message boxes through one helper, ask, which sets the title and waits for
 * the answer; the public functions differ only in icon and buttons.
 */
#include "base/gui/MessageBoxes.h"

#include <QApplication>

namespace MessageBoxes {

namespace {
// Blocks in exec until the box closes. Escape counts as Cancel where that button exists, and as OK
// in a box with OK alone, so a caller always gets one of the buttons it passed.
QMessageBox::StandardButton ask(QWidget *parent, QMessageBox::Icon icon, const QString &text,
                                QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, QApplication::applicationName(), text, buttons, parent);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}
} // namespace

void showMessage(QWidget *parent, const QString &text)
{
    ask(parent, QMessageBox::NoIcon, text, QMessageBox::Ok);
}

void showError(QWidget *parent, const QString &text)
{
    ask(parent, QMessageBox::Critical, text, QMessageBox::Ok);
}

QMessageBox::StandardButton askWarningYesNoCancel(QWidget *parent, const QString &text)
{
    return ask(parent, QMessageBox::Warning, text,
               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
}

QMessageBox::StandardButton askConfirmYesNoCancel(QWidget *parent, const QString &text)
{
    return ask(parent, QMessageBox::Question, text,
               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
}

} // namespace MessageBoxes

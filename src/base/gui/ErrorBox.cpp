/*
 * Turns an exception of any type into a message and a false result.
 */
#include "base/gui/ErrorBox.h"

#include "base/gui/MessageBoxes.h"
#include "base/AppError.h"

#include <exception>
#include <new>

bool runGuarded(QWidget *parent, const std::function<void()> &handler)
{
    QString message;
    // The order matters: AppError and bad_alloc derive from std::exception, whose handler would
    // otherwise take them and lose their own wording.
    try {
        handler();
        return true;
    } catch (const AppError &error) {
        message = error.message();
    } catch (const std::bad_alloc &) {
        message = QStringLiteral("Out of memory");
    } catch (const std::exception &error) {
        message = QString::fromLocal8Bit(error.what());
    } catch (...) {
        message = QStringLiteral("Unknown error");
    }
    // Shown after the catch blocks, so the exception is already released while the box is open.
    MessageBoxes::showError(parent, message);
    return false;
}

/*
 * Passes each target to one replaceable function, by default QDesktopServices::openUrl.
 */
#include "about/gui/ShellOpen.h"

#include <QDesktopServices>

namespace ShellOpen {

namespace {
Opener &current()
{
    static Opener opener = [](const QUrl &target) { QDesktopServices::openUrl(target); };
    return opener;
}
} // namespace

void open(const QUrl &target)
{
    current()(target);
}

Opener replace(Opener opener)
{
    // After the swap the parameter holds the former opener, ready to return.
    std::swap(current(), opener);
    return opener;
}

} // namespace ShellOpen

#pragma once

#include <QUrl>
#include <functional>

// The shell's "open" for files and web pages: one seam, so that a test can
// see what would be opened without anything being opened.
namespace ShellOpen {

using Opener = std::function<void(const QUrl &target)>;

// Opens the file or page; whether that succeeds is not reported.
void open(const QUrl &target);

// Makes open() call the opener instead; returns the one it replaces.
Opener replace(Opener opener);

} // namespace ShellOpen

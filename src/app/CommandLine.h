#pragma once

#include <optional>

// What the program does without its window: --help, --version and
// "convert", decided before any QApplication exists, so none needs a display.
namespace CommandLine {

// The exit code when the arguments ask for the command line or are wrong;
// nullopt when the window is to start (no arguments, or options that are not
// ours, as Qt's own are).
std::optional<int> run(int argc, char *argv[]);

} // namespace CommandLine

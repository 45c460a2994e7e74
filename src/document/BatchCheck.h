#pragma once

#include <QString>
#include <functional>
#include <vector>

// The check of item files against an INF text without a window, as the
// window checks its tree against the INF pane.
namespace BatchCheck {

struct NamedText
{
    QString name;
    QString text;
};

struct Outcome
{
    QString summary;
    bool stepHasError = false;
};

// Checks the steps of each items file, in order, against the INF text,
// read as a conversion reads its input. Hands on one line for each problem:
// "ITEMS:LINE: error: CAPTION: MESSAGE" at the line where the step's
// top-level item begins, then "INF:LINE: note: MESSAGE" for each key line
// no step of any file names. Throws AppError, before any line and with a
// message that begins with the file's name, when the INF text holds more
// than a conversion takes or a file's text is not items.
Outcome check(const NamedText &inf, const std::vector<NamedText> &items,
              const std::function<void(const QString &line)> &report);

} // namespace BatchCheck

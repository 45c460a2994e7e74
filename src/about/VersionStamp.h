#pragma once

#include <QString>

// The file version embedded in the executable at the path, as four decimal
// numbers joined by dots: "?.?.?.?" when the file carries no version section
// or cannot be read, "0.0.0.0" when its section holds no fixed file
// information record. Never throws.
QString ReadVersionStamp(const QString &path);

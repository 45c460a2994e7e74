#pragma once

#include <QString>

// The file version embedded in the executable at the path, as four decimal
// numbers joined by dots; "?.?.?.?" when the file carries none.
QString ReadVersionStamp(const QString &path);

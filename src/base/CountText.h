#pragma once

#include <QString>
#include <QStringView>

// A count and its noun in the number's form, "1 error" and "2 errors", with
// the group separators of the program's other messages ("1,234 errors").
QString countOf(qsizetype count, QStringView singular, QStringView plural);

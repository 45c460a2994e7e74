#pragma once

#include <QString>

// A count with its noun, in the word for one or for several: "1 error",
// "2,000 errors".
inline QString counted(qsizetype count, const QString &one, const QString &several)
{
    return QStringLiteral("%L1 %2").arg(count).arg(count == 1 ? one : several);
}

/*
 * Joins count and noun; 0 takes the plural, as in "0 errors".
 */
#include "base/CountText.h"

QString countOf(qsizetype count, QStringView singular, QStringView plural)
{
    return QStringLiteral("%L1 %2").arg(count).arg(count == 1 ? singular : plural);
}

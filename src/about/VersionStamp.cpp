#include "about/VersionStamp.h"

QString ReadVersionStamp(const QString &)
{
    return QStringLiteral("?.?.?.?");
}

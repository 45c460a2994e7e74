/*
 * Loads icons from the program's resources on first use and keeps them for later calls.
 */
#include "base/gui/ImageList.h"

#include <QHash>

namespace ImageList {

QIcon icon(int index)
{
    if (index < 0 || index >= Count)
        return {};
    static QHash<int, QIcon> cache;
    auto it = cache.find(index);
    // The number is padded to two digits: index 3 loads ":/icons/03.svg".
    if (it == cache.end())
        it = cache.insert(index, QIcon(QStringLiteral(":/icons/%1.svg").arg(index, 2, 10, QLatin1Char('0'))));
    return *it;
}

QIcon programIcon()
{
    static const QIcon icon(QStringLiteral(":/icons/velbrook.svg"));
    return icon;
}

} // namespace ImageList

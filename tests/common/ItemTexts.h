#pragma once

#include <QString>
#include <QStringList>

// Item XML written by hand, as the station's editor puts it on the clipboard.
namespace ItemTexts {

// An item named for both captions a write can give it (Text for a group,
// Description for a step), with extra content after its kind.
inline QString item(const QString &type, const QString &name, const QString &inner = QString())
{
    return "<Item><Text>" + name + "</Text><Description>" + name + "</Description><ItemType>" + type
         + "</ItemType>" + inner + "</Item>";
}

inline QString group(const QString &name, const QString &inner = QString())
{
    return item("1", name, inner);
}

inline QString step(const QString &name, const QString &inner = QString())
{
    return item("2", name, inner);
}

inline QString subItem(const QStringList &items)
{
    return "<SubItem>" + items.join(QString()) + "</SubItem>";
}

} // namespace ItemTexts

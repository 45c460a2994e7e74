/*
 * Builds the texts from their arguments alone, with no shared state. The download caption and the
 * tooltip both carry the status lines of updateStatus, the first by calling it and the second by
 * being handed its result.
 */
#include "about/AboutTexts.h"

#include <QDate>
#include <QFileInfo>
#include <QLocale>

namespace AboutTexts {

QString notAvailable()
{
    return QStringLiteral("Web site upgrade not available.");
}

QString appBaseName(const QString &fileName)
{
    // Drops just the last extension: "app-1.2.exe" gives "app-1.2".
    return QFileInfo(fileName).completeBaseName();
}

QString versionLine(const QString &stamp, const QDate &released, const QString &dateSeparator)
{
    // The separator is joined outside the format strings, so it is not read as part of a date
    // pattern.
    const QString date = released.toString(QStringLiteral("yyyy")) + dateSeparator
        + released.toString(QStringLiteral("MM")) + dateSeparator + released.toString(QStringLiteral("dd"));
    return QStringLiteral("Ver: ") + stamp + QStringLiteral(", Released on ") + date;
}

QString dateSeparator(const QLocale &locale)
{
    // The first character of the short date format that is no field
    // letter, quote or space separates the fields; formats that spell out
    // the month, like the C locale's, have none.
    for (const QChar c : locale.dateFormat(QLocale::ShortFormat)) {
        // "dd.MM.yy" gives a dot and "M/d/yy" a slash.
        if (!c.isLetter() && c != QLatin1Char('\'') && !c.isSpace())
            return QString(c);
    }
    return QStringLiteral("/");
}

QString updateStatus(const QString &onlineVersion)
{
    return QStringLiteral("Version:  ") + onlineVersion + QStringLiteral("\r\navailable online");
}

QString downloadCaption(const QString &ownVersion, const QString &onlineVersion)
{
    // Compares plain text, not order, so an older online version also counts as different.
    if (ownVersion != onlineVersion)
        return QStringLiteral("Different ") + updateStatus(onlineVersion);
    return QStringLiteral("version up-to-date (") + onlineVersion + QLatin1Char(')');
}

QString clickToDownloadTip(const QString &updateStatus)
{
    return updateStatus + QStringLiteral("\r\nClick to Download");
}

QString downloadQuestion(const QString &fileName, const QString &version)
{
    return QStringLiteral("File: ") + fileName + QStringLiteral("\r\nVersion: ") + version
        + QStringLiteral("\r\ndownload online?");
}

QString downloadProgress(const QString &fileName, qint64 received, qint64 total)
{
    // A total of 0 counts as known and gives "0 of 0 bytes".
    const QString amount = total < 0 ? QStringLiteral("%1 bytes").arg(received)
                                     : QStringLiteral("%1 of %2 bytes").arg(received).arg(total);
    return QStringLiteral("Downloading ") + fileName + QLatin1Char('\n') + amount;
}

QString downloadError(const QString &fileName)
{
    return QStringLiteral("Error while downloading ") + fileName;
}

} // namespace AboutTexts

#pragma once

#include <QString>

class QDate;
class QLocale;

// The texts the About box shows, built from the values they depend on.
namespace AboutTexts {

// The download button's caption when no index could be had.
QString notAvailable();

// The executable's name without its extension.
QString appBaseName(const QString &fileName);

// "Ver: <stamp>, Released on <yyyy/mm/dd>", / being the date separator.
QString versionLine(const QString &stamp, const QDate &released, const QString &dateSeparator);

// The separator the locale writes between the parts of a short date.
QString dateSeparator(const QLocale &locale);

// The two lines that say which version the server offers.
QString updateStatus(const QString &onlineVersion);

// The download button's caption once an index has been read.
QString downloadCaption(const QString &ownVersion, const QString &onlineVersion);

// The download button's tooltip after the HTTP check.
QString clickToDownloadTip(const QString &updateStatus);

// The question asked before a release file is downloaded.
QString downloadQuestion(const QString &fileName, const QString &version);

// The progress of a release download: the bytes so far, and the total when
// it is known (not negative).
QString downloadProgress(const QString &fileName, qint64 received, qint64 total);

// The message for a release file that could not be downloaded or verified.
QString downloadError(const QString &fileName);

} // namespace AboutTexts

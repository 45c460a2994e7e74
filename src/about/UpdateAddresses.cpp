#include "about/UpdateAddresses.h"

namespace UpdateAddresses {

QString updateFolderUrl(const QString &serverBase, const QString &appBaseName)
{
    return serverBase + appBaseName + QLatin1Char('/');
}

QUrl fileUrl(const QString &folderUrl, const QString &fileName)
{
    QUrl url(folderUrl);
    url.setPath(url.path(QUrl::FullyDecoded) + fileName, QUrl::DecodedMode);
    return url;
}

QUrl signatureUrl(const QUrl &fileAddress)
{
    QUrl url = fileAddress;
    url.setPath(url.path(QUrl::FullyDecoded) + QStringLiteral(".minisig"), QUrl::DecodedMode);
    return url;
}

bool isBlankName(const QString &fileName)
{
    // QString::trimmed would also strip non-breaking and other Unicode
    // spaces, which may belong to a name.
    for (const QChar c : fileName) {
        if (c > QLatin1Char(' '))
            return false;
    }
    return true;
}

bool isBareFileName(const QString &fileName)
{
    for (const QChar c : fileName) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.isNull())
            return false;
    }
    // Some systems drop trailing blanks from a name, turning
    // ".. " into the parent folder.
    const QString bare = fileName.trimmed();
    return bare != QLatin1String(".") && bare != QLatin1String("..");
}

bool isReleaseFileName(const QString &fileName, const QString &programFileName)
{
    // Blanks and case count for nothing, as on the systems that ignore them.
    return isBareFileName(fileName)
        && fileName.trimmed().compare(programFileName, Qt::CaseInsensitive) != 0;
}

QUrl webPageToOpen(const QString &website, const QString &defaultWebPage)
{
    const QUrl url(website, QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
        return url;
    return QUrl(defaultWebPage);
}

} // namespace UpdateAddresses

#pragma once

#include <QString>
#include <QUrl>

// Release files come with a detached minisign signature beside them
// ("<name>.minisig") and are accepted only when it is the publisher's and
// its trusted comment names the release the index offers.
namespace ReleaseDownload {

struct Release
{
    QUrl address;
    QString localPath;
    // What the index says the release is.
    QString fileName;
    QString version;
};

// Fetches the signature and, only when it is the publisher's and names the
// release, downloads the release and puts it at the local path when the
// signature covers it. True when it is in place.
bool downloadSigned(const Release &release, const QString &publicKey);

} // namespace ReleaseDownload

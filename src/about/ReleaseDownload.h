#pragma once

#include "about/HttpTransfer.h"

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
// release, downloads the release, shown by the watcher, and puts it at the
// local path when the signature covers it. Done when it is in place. The
// timeout bounds each wait for data.
HttpTransfer::Outcome downloadSigned(const Release &release, const QString &publicKey,
                                     std::chrono::milliseconds timeout, HttpTransfer::Watcher &watcher);

} // namespace ReleaseDownload

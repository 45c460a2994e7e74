#pragma once

#include <QString>
#include <QUrl>

// Release files come with a detached minisign signature beside them
// ("<name>.minisig") and are accepted only when it is the publisher's.
namespace ReleaseDownload {

// Downloads the release file and puts it at the local path only when its
// signature verifies against the public key; true when it is in place.
bool downloadSigned(const QUrl &address, const QString &localPath, const QString &publicKey);

} // namespace ReleaseDownload

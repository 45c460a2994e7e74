#pragma once

#include <QByteArray>
#include <QString>

// The trusted comment of a release's signature names the release it was
// made for, so that a signature cannot be reused for another file name or
// an older release: minisign's tab-separated "key:value" fields, of which
// "file" holds the release's file name and "version" its version stamp.
namespace ReleaseComment {

// True when the comment names exactly this file and this version, each in
// one field; other fields (minisign's timestamp) do not matter.
bool namesRelease(const QByteArray &trustedComment, const QString &fileName, const QString &version);

} // namespace ReleaseComment

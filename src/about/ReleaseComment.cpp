#include "about/ReleaseComment.h"

#include <QList>

namespace ReleaseComment {

namespace {

// The values of every field with this key.
QList<QByteArray> values(const QByteArray &trustedComment, const QByteArray &key)
{
    const QByteArray prefix = key + ':';
    QList<QByteArray> found;
    for (const QByteArray &field : trustedComment.split('\t')) {
        if (field.startsWith(prefix))
            found.append(field.mid(prefix.size()));
    }
    return found;
}

} // namespace

bool namesRelease(const QByteArray &trustedComment, const QString &fileName, const QString &version)
{
    // Two fields of one key would leave it open which one counts.
    return values(trustedComment, "file") == QList<QByteArray>{fileName.toUtf8()}
        && values(trustedComment, "version") == QList<QByteArray>{version.toUtf8()};
}

} // namespace ReleaseComment

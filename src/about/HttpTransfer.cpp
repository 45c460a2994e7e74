#include "about/HttpTransfer.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryFile>
#include <QTimer>
#include <filesystem>
#include <memory>

namespace HttpTransfer {

namespace {

using Sink = std::function<bool(const QByteArray &chunk)>;

// Runs one GET, handing the body to the sink chunk by chunk, and waits for
// it in a local event loop that leaves user input queued.
bool get(const QUrl &address, const Limits &limits, const Sink &sink)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(address);
    request.setTransferTimeout(int(limits.stallTimeout.count()));
    const std::unique_ptr<QNetworkReply> reply(manager.get(request));

    bool failed = false;
    qint64 received = 0;
    const auto fail = [&] {
        failed = true;
        reply->abort();
    };
    const auto take = [&] {
        const QByteArray chunk = reply->readAll();
        received += chunk.size();
        if (received > limits.maxBytes || !sink(chunk))
            fail();
    };

    QEventLoop loop;
    QObject::connect(reply.get(), &QIODevice::readyRead, &loop, take);
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, fail);
    if (limits.totalTimeout.count() > 0)
        deadline.start(limits.totalTimeout);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!failed)
        take();
    return !failed && reply->error() == QNetworkReply::NoError;
}

std::filesystem::path fileSystemPath(const QString &path)
{
    return std::filesystem::path(path.toStdU16String());
}

bool moveIntoPlace(QTemporaryFile &file, const QString &localPath)
{
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                        | QFileDevice::ReadOther);
    // A rename within one folder replaces the old file in one step, so the
    // place never holds half a file.
    std::error_code error;
    std::filesystem::rename(fileSystemPath(file.fileName()), fileSystemPath(localPath), error);
    if (error)
        return false;
    file.setAutoRemove(false);
    return true;
}

} // namespace

std::optional<QByteArray> fetch(const QUrl &address, const Limits &limits)
{
    QByteArray body;
    const bool done = get(address, limits, [&](const QByteArray &chunk) {
        body += chunk;
        return true;
    });
    if (!done)
        return std::nullopt;
    return body;
}

bool DownloadToFile(const QUrl &address, const QString &localPath, const Limits &limits, const DownloadCheck &accept)
{
    const QFileInfo target(localPath);
    QTemporaryFile file(target.absolutePath() + QStringLiteral("/.") + target.fileName()
                        + QStringLiteral(".XXXXXX.part"));
    if (!file.open())
        return false;
    const bool done = get(address, limits, [&](const QByteArray &chunk) {
        return file.write(chunk) == chunk.size();
    });
    if (!done || !file.flush())
        return false;
    if (accept && !accept(file.fileName()))
        return false;
    return moveIntoPlace(file, localPath);
}

} // namespace HttpTransfer

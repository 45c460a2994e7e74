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
// it in a local event loop. That loop leaves user input queued, except while
// a watcher shows the transfer: its modal window takes input, Cancel
// included, and keeps it from the rest of the program.
Outcome get(const QUrl &address, const Limits &limits, const Sink &sink, Watcher *watcher = nullptr)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(address);
    request.setTransferTimeout(int(limits.stallTimeout.count()));
    const std::unique_ptr<QNetworkReply> reply(manager.get(request));

    bool failed = false;
    bool cancelled = false;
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
    QEventLoop::ProcessEventsFlags events = QEventLoop::ExcludeUserInputEvents;
    if (watcher) {
        events = QEventLoop::AllEvents;
        QObject::connect(reply.get(), &QNetworkReply::downloadProgress, watcher, &Watcher::progressed);
        QObject::connect(watcher, &Watcher::cancelRequested, &loop, [&] {
            cancelled = true;
            fail();
        });
        watcher->progressed(0, -1);
    }
    if (!reply->isFinished())
        loop.exec(events);
    if (cancelled)
        return Outcome::Cancelled;
    if (!failed)
        take();
    return !failed && reply->error() == QNetworkReply::NoError ? Outcome::Done : Outcome::Failed;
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
    const Outcome outcome = get(address, limits, [&](const QByteArray &chunk) {
        body += chunk;
        return true;
    });
    if (outcome != Outcome::Done)
        return std::nullopt;
    return body;
}

Outcome DownloadToFile(const QUrl &address, const QString &localPath, const Limits &limits,
                       const DownloadCheck &accept, Watcher *watcher)
{
    const QFileInfo target(localPath);
    QTemporaryFile file(target.absolutePath() + QStringLiteral("/.") + target.fileName()
                        + QStringLiteral(".XXXXXX.part"));
    if (!file.open())
        return Outcome::Failed;
    const Outcome outcome = get(
        address, limits, [&](const QByteArray &chunk) { return file.write(chunk) == chunk.size(); }, watcher);
    if (outcome != Outcome::Done)
        return outcome;
    if (!file.flush() || (accept && !accept(file.fileName())) || !moveIntoPlace(file, localPath))
        return Outcome::Failed;
    return Outcome::Done;
}

} // namespace HttpTransfer

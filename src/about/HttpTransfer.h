#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <optional>

// HTTP GETs that the caller waits for, as the About box does. A transfer
// fails when it errs, when no data comes for the stall time, when it takes
// longer than its total time, or when it brings more than its size limit.
namespace HttpTransfer {

struct Limits
{
    std::chrono::milliseconds stallTimeout;
    std::chrono::milliseconds totalTimeout; // zero: no total limit
    qint64 maxBytes;
};

enum class Outcome { Done, Failed, Cancelled };

// Shows a long transfer to the user, who may end it. While a transfer has a
// watcher, the user's input is handled: the watcher's window must be modal.
class Watcher : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Told as the transfer starts and as data comes; total is -1 while the
    // server has not said it.
    virtual void progressed(qint64 received, qint64 total) = 0;

signals:
    // Ends the transfer at once; it counts as cancelled.
    void cancelRequested();
};

// The body at the address, or nothing when the transfer failed.
std::optional<QByteArray> fetch(const QUrl &address, const Limits &limits);

// Decides whether a downloaded file, still under its temporary name, may
// take the place it was downloaded for.
using DownloadCheck = std::function<bool(const QString &downloadedPath)>;

// Downloads the address into a temporary file in the local path's folder and
// moves it to the local path, replacing a file of that name, only when the
// download is complete and the check (if any) accepts it. Nothing is left
// behind otherwise. Done when the file is in place.
Outcome DownloadToFile(const QUrl &address, const QString &localPath, const Limits &limits,
                       const DownloadCheck &accept = {}, Watcher *watcher = nullptr);

} // namespace HttpTransfer

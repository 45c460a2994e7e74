#pragma once

#include <QByteArray>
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

// The body at the address, or nothing when the transfer failed.
std::optional<QByteArray> fetch(const QUrl &address, const Limits &limits);

// Decides whether a downloaded file, still under its temporary name, may
// take the place it was downloaded for.
using DownloadCheck = std::function<bool(const QString &downloadedPath)>;

// Downloads the address into a temporary file in the local path's folder and
// moves it to the local path, replacing a file of that name, only when the
// download is complete and the check (if any) accepts it. Nothing is left
// behind otherwise. True when the file is in place.
bool DownloadToFile(const QUrl &address, const QString &localPath, const Limits &limits,
                    const DownloadCheck &accept = {});

} // namespace HttpTransfer

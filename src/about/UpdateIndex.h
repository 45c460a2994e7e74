#pragma once

#include "about/HttpTransfer.h"

#include <QString>

struct AboutUnitValues;

// The update index: the JSON object on the server that names the release
// file, its version and its web page.
namespace UpdateIndex {

// Larger indexes are refused, wherever they come from.
constexpr qint64 MaxBytes = 1 << 20;

// An index must arrive whole within the transfer timeout.
HttpTransfer::Limits transferLimits(std::chrono::milliseconds timeout);

// The text of the index file at the path, by its byte-order mark or in the
// system's 8-bit encoding. Throws AppError when unreadable.
QString readFile(const QString &path);

// Reads "file_name", "version" and "website", in that order, into the unit's
// OnlineFileName, OnlineVersion and OnlineWebsite. Throws AppError for text
// that is not a JSON object or lacks a member; members read before the
// missing one keep their new values.
void readMembers(const QString &text, AboutUnitValues &unit);

} // namespace UpdateIndex

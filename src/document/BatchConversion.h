#pragma once

#include "inf/CrLfPaneText.h"

#include <QByteArrayView>
#include <QString>
#include <functional>

// The conversion of a whole INF text without a window: as "Read inf Function"
// (or "Write inf Function") converts the selection pane holding that text
// with nothing selected, into a fresh script.
namespace BatchConversion {

struct Options
{
    bool write = false; // the write step builder
    bool krx = false;   // "Pell KRX mode" ticked
};

// The whole text as the selection pane holds it, all of it selected. Throws
// AppError when a conversion would leave part of it out.
CrLfPaneText wholeText(const QString &text);

// Writes, in order, the text that Ctrl+C puts on the clipboard for each node
// the conversion leaves at the top level, each followed by a line feed, as
// UTF-8 in pieces. Throws AppError, before writing anything when the
// conversion would leave part of the text out.
void convert(const QString &text, Options options, const std::function<void(QByteArrayView)> &write);

} // namespace BatchConversion

#pragma once

#include <QByteArrayView>
#include <QString>

// Reading INF/INI text files: a UTF-8 or UTF-16 byte-order mark selects that
// encoding and is not part of the text; any other file is in the system's
// 8-bit encoding. Bytes that do not decode become replacement characters.
namespace InfTextFile {

QString decode(QByteArrayView bytes);

// The whole text of the file at path. Throws AppError naming the file when
// it cannot be opened or read.
QString read(const QString &path);

} // namespace InfTextFile

#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringConverter>

// Reading text files: a UTF-8 or UTF-16 byte-order mark selects that encoding
// and is not part of the text; any other text is in the fallback encoding, the
// system's 8-bit one unless said otherwise. Bytes that do not decode become
// replacement characters.
namespace TextFile {

QString decode(QByteArrayView bytes, QStringConverter::Encoding fallback = QStringConverter::System);

// The whole text of the file at path. Throws AppError naming the file when
// it cannot be opened or read.
QString read(const QString &path);

} // namespace TextFile

#pragma once

#include <QByteArray>
#include <QString>

// Whole files, read and written by tests that set up or check them.
namespace TestFiles {

// The file's bytes; empty when it cannot be read.
QByteArray read(const QString &path);

// Makes the bytes the file's whole content; false when that failed.
[[nodiscard]] bool write(const QString &path, const QByteArray &bytes);

} // namespace TestFiles

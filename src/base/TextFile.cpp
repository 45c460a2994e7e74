#include "base/TextFile.h"

#include "base/AppError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace TextFile {

namespace {

struct ByteOrderMark
{
    QByteArrayView bytes;
    QStringConverter::Encoding encoding;
};

QString shownName(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

QString decode(QByteArrayView bytes, QStringConverter::Encoding fallback)
{
    static const ByteOrderMark marks[] = {
        {"\xEF\xBB\xBF", QStringConverter::Utf8},
        {"\xFF\xFE", QStringConverter::Utf16LE},
        {"\xFE\xFF", QStringConverter::Utf16BE},
    };
    QStringConverter::Encoding encoding = fallback;
    for (const ByteOrderMark &mark : marks) {
        if (bytes.startsWith(mark.bytes)) {
            encoding = mark.encoding;
            bytes = bytes.sliced(mark.bytes.size());
            break;
        }
    }
    // Stateless: a sequence cut off at the end of the file becomes a
    // replacement character instead of vanishing.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

QString read(const QString &path)
{
    const QFileInfo info(path);
    // Reading a folder, a pipe or a device would fail or never end.
    if (info.exists() && !info.isFile())
        throw AppError(QStringLiteral("Cannot open file \"%1\": it is not a regular file.").arg(shownName(path)));

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Cannot open file \"%1\": %2.").arg(shownName(path), file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw AppError(QStringLiteral("Cannot read file \"%1\": %2.").arg(shownName(path), file.errorString()));
    return decode(bytes);
}

} // namespace TextFile

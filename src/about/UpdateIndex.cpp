/*
 * Turns the update index, from a file or from text fetched elsewhere, into three values of the
 * about unit. Loading and parsing are separate steps: readFile yields decoded text and readMembers
 * takes any text, so an index that never touched the disk passes the same checks.
 */
#include "about/UpdateIndex.h"

#include "about/AboutUnitValues.h"
#include "about/JsonFirstMembers.h"
#include "base/TextFile.h"
#include "base/AppError.h"

#include <QFile>
#include <QJsonDocument>

namespace UpdateIndex {

HttpTransfer::Limits transferLimits(std::chrono::milliseconds timeout)
{
    return {timeout, timeout, MaxBytes};
}

QString readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    // Asking for one byte past the limit tells an index of exactly MaxBytes, which passes, from a
    // larger one, without loading the rest of a huge file.
    const QByteArray bytes = file.read(MaxBytes + 1);
    if (bytes.size() > MaxBytes)
        throw AppError(QStringLiteral("The update index \"%1\" is too large.").arg(path));
    return TextFile::decode(bytes);
}

void readMembers(const QString &text, AboutUnitValues &unit)
{
    const QByteArray json = text.toUtf8();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        throw AppError(QStringLiteral("The update index is not valid JSON: %1").arg(error.errorString()));
    if (!document.isObject())
        throw AppError(QStringLiteral("The update index is not a JSON object."));

    // The parsed document serves only to check the syntax and the top-level type; the values are
    // read from the same bytes by JsonFirstMembers.
    const QHash<QString, QString> members = JsonFirstMembers::read(json);
    const auto member = [&](const QString &name) {
        const auto found = members.constFind(name);
        if (found == members.cend())
            throw AppError(QStringLiteral("The update index has no member \"%1\".").arg(name));
        return *found;
    };
    unit.OnlineFileName = member(QStringLiteral("file_name"));
    unit.OnlineVersion = member(QStringLiteral("version"));
    unit.OnlineWebsite = member(QStringLiteral("website"));
}

} // namespace UpdateIndex

// Any bytes as the downloaded update index: decoded by its byte-order mark
// (or the input's first byte choosing the fallback), then read for its three
// members. A text that parses as a JSON object must yield the same member
// names from the first-member reading as from the JSON library.
#include "FuzzSupport.h"

#include "about/AboutUnitValues.h"
#include "about/JsonFirstMembers.h"
#include "about/UpdateIndex.h"
#include "base/TextFile.h"
#include "base/AppError.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace {

void checkSameNames(const QString &text)
{
    const QByteArray json = text.toUtf8();
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return;
    const QStringList keys = JsonFirstMembers::read(json).keys();
    const QStringList expected = document.object().keys();
    fuzzCheck(QSet<QString>(keys.begin(), keys.end()) == QSet<QString>(expected.begin(), expected.end()),
              "the first-member reading finds every member name", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    static constexpr QStringConverter::Encoding fallbacks[] = {QStringConverter::System, QStringConverter::Latin1,
                                                               QStringConverter::Utf8};
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QString text = TextFile::decode(bytes, fallbacks[data[0] % 3]);
    AboutUnitValues unit;
    try {
        UpdateIndex::readMembers(text, unit);
    } catch (const AppError &) {
        // Shown in the error box.
    }
    checkSameNames(text);
    return 0;
}

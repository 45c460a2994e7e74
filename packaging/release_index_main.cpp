// Writes the update index of a release to standard output: the release
// file's name, the version stamp of the program shipped in it, and the web
// page about the release. The stamp is read from the program itself, so the
// index names exactly the version the About box will compare with.
#include "about/UpdateAddresses.h"
#include "about/VersionStamp.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "velbrook_release_index: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s PROGRAM FILE_NAME WEBSITE\n", argv[0]);
        return 2;
    }
    const QString program = QString::fromLocal8Bit(argv[1]);
    const QString fileName = QString::fromLocal8Bit(argv[2]);
    const QString website = QString::fromLocal8Bit(argv[3]);

    const QString version = ReadVersionStamp(program);
    if (version.contains('?') || version == "0.0.0.0")
        return fail(program + " carries no version stamp");
    if (UpdateAddresses::isBlankName(fileName) || !UpdateAddresses::isBareFileName(fileName))
        return fail("the release file name must be a bare file name: " + fileName);
    // The About box would open its default page instead of any other website.
    if (UpdateAddresses::webPageToOpen(website, QString()).isEmpty())
        return fail("the website must be an http or https address: " + website);

    const QJsonObject index{{"file_name", fileName}, {"version", version}, {"website", website}};
    const QByteArray text = QJsonDocument(index).toJson();
    return std::fwrite(text.constData(), 1, text.size(), stdout) == size_t(text.size()) ? 0 : 1;
}

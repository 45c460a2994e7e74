#include "app/CommandLine.h"

#include "about/VersionStamp.h"
#include "base/AppError.h"
#include "base/TextFile.h"
#include "document/BatchConversion.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <cstdio>

namespace CommandLine {

namespace {

const char *const Description = R"(Turns INF text into test-script items for the station's script editor.

Without arguments the window starts.

  Velbrook convert [--write] [--krx] [-o FILE] INPUT

converts the whole INF file INPUT ("-" for standard input) as "Read inf
Function" converts it with nothing selected ("Write inf Function" with
--write, "Pell KRX mode" with --krx). For each group the conversion leaves at
the top level, in order, it writes the text that Ctrl+C on that group puts
on the clipboard, and a line feed: one group a line. The output goes to
standard output, or with -o to FILE, which a failed run leaves as it was.

Exit codes: 0 done, 1 a file could not be read or written or the conversion
failed, 2 wrong arguments.

Example, every INF file of a folder into a file of its own:

  for f in inf/*.inf; do Velbrook convert -o "items/$(basename "$f" .inf).xml" "$f" || exit 1; done)";

void print(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

int usageError(const QCommandLineParser &parser, const QString &message)
{
    print(stderr, QStringLiteral("Velbrook: %1\n\n%2").arg(message, parser.helpText()));
    return 2;
}

QString readInput(const QString &input)
{
    if (input != QLatin1String("-"))
        return TextFile::read(input);
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        throw AppError(QStringLiteral("standard input cannot be read"));
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        throw AppError(QStringLiteral("standard input cannot be read: %1").arg(in.errorString()));
    return TextFile::decode(bytes);
}

int convert(const QCommandLineParser &parser)
{
    const QStringList inputs = parser.positionalArguments().mid(1);
    if (inputs.size() != 1)
        return usageError(parser, QStringLiteral("convert takes one INPUT file"));
    const QString input = inputs.first();
    const QString output = parser.value(QStringLiteral("o"));
    BatchConversion::Options options;
    options.write = parser.isSet(QStringLiteral("write"));
    options.krx = parser.isSet(QStringLiteral("krx"));
    try {
        const QString text = readInput(input);
        if (output.isEmpty()) {
            BatchConversion::convert(text, options, [](QByteArrayView bytes) { std::fwrite(bytes.data(), 1, size_t(bytes.size()), stdout); });
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        // Through a temporary file: a failed run leaves an earlier output as it was.
        QSaveFile file(output);
        if (!file.open(QIODevice::WriteOnly))
            throw AppError(QStringLiteral("%1: %2").arg(output, file.errorString()));
        BatchConversion::convert(text, options, [&file](QByteArrayView bytes) { file.write(bytes.data(), bytes.size()); });
        if (!file.commit())
            throw AppError(QStringLiteral("%1: %2").arg(output, file.errorString()));
        return 0;
    } catch (const AppError &error) {
        print(stderr, QStringLiteral("Velbrook: %1: %2\n").arg(input, error.message()));
        return 1;
    }
}

} // namespace

std::optional<int> run(int argc, char *argv[])
{
    static const QStringList Ours = {"convert", "--help", "-h", "--version", "-v"};
    if (argc < 2 || !Ours.contains(QString::fromLocal8Bit(argv[1])))
        return std::nullopt;
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Velbrook Generator"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QLatin1String(Description));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("convert"), QStringLiteral("Converts INPUT, see above."),
                                 QStringLiteral("convert [options] INPUT"));
    parser.addOption({QStringLiteral("write"), QStringLiteral("Converts as \"Write inf Function\" does.")});
    parser.addOption({QStringLiteral("krx"), QStringLiteral("Converts as with \"Pell KRX mode\" ticked.")});
    parser.addOption({QStringLiteral("o"), QStringLiteral("Writes to FILE instead of standard output."),
                      QStringLiteral("FILE")});
    QCoreApplication::setApplicationVersion(ReadVersionStamp(QCoreApplication::applicationFilePath()));
    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser, parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        print(stdout, parser.helpText());
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        print(stdout, QStringLiteral("Velbrook Generator %1\n").arg(QCoreApplication::applicationVersion()));
        return 0;
    }
    return convert(parser);
}

} // namespace CommandLine

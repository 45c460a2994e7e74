/*
 * Decides from the first argument whether the program works as a command-line tool or leaves the
 * start to the window, and carries out the tool's two commands. run returns an exit code when the
 * work is finished here, and nullopt, with no application object created, when the window should
 * start. Both commands check their arguments, read their inputs, send results through a
 * ConvertOutput and turn the exceptions they catch into a message on standard error and exit code
 * 1.
 */
#include "app/CommandLine.h"

#include "about/VersionStamp.h"
#include "app/ConvertOutput.h"
#include "base/AppError.h"
#include "base/TextFile.h"
#include "document/BatchCheck.h"
#include "document/BatchConversion.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <new>

namespace CommandLine {

namespace {

// Shown by --help and again after each usage error. The limits and exit codes it states are plain
// text, so a change to a return value in convert, check or usageError has to be repeated here.
const char *const Description = R"(Turns INF text into test-script items for the station's script editor.

Without arguments, or with Qt's own options only (such as -style), the
window starts.

  Velbrook convert [--write] [--krx] [-o FILE] INPUT

converts the whole INF file INPUT ("-" for standard input) as "Read inf
Function" converts it with nothing selected ("Write inf Function" with
--write, "Pell KRX mode" with --krx). For each group the conversion leaves at
the top level, in order, it writes the text that Ctrl+C on that group puts
on the clipboard, and a line feed: one group a line. The output goes to
standard output, or with -o to FILE: a regular FILE is replaced only when
all went well, so a failed run leaves it as it was; a device or a pipe is
written in place.

A conversion takes at most 10,000,000 characters after the first line break
of INPUT, and a last line of at most 100,000 characters. INPUT with more
than that is refused before anything is written.

Exit codes: 0 done, 1 a file could not be read or written, INPUT was
refused, the conversion failed or memory ran out, 2 wrong arguments.

Example, every INF file of a folder into a file of its own:

  for f in inf/*.inf; do Velbrook convert -o "items/$(basename "$f" .inf).xml" "$f" || exit 1; done

  Velbrook check INF ITEMS...

checks the steps of each ITEMS file ("-" for standard input) against the
INF file, as F7 in the window checks the tree against the INF pane. ITEMS
holds items as convert writes them, one a line, or a clipboard text of
items; INF is read as convert reads INPUT. Each problem goes to standard
output as "ITEMS:LINE: error|warning|note: CAPTION: MESSAGE", LINE being
the line on which the step's top-level item begins (with convert's output,
the line of its group), then each key line of INF that no step of any
ITEMS names as "INF:LINE: note: MESSAGE". A summary goes to standard error.

Exit codes: 0 no step has an error, 1 a step has one, a file could not be
read or memory ran out, 2 wrong arguments.

Example, in a build pipeline: are the items made from last month's INF
file still right for today's?

  Velbrook convert old/product.inf | Velbrook check product.inf - || exit 1)";

void print(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

// Hands back the exit code for wrong arguments, so that a caller can report and leave in one
// return statement.
int usageError(const QCommandLineParser &parser, const QString &message)
{
    print(stderr, QStringLiteral("Velbrook: %1\n\n%2").arg(message, parser.helpText()));
    return 2;
}

// Only a bare "-" means standard input; a file of that name can be given as "./-".
QString readInput(const QString &input)
{
    if (input != QLatin1String("-"))
        return TextFile::read(input);
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        throw AppError(QStringLiteral("standard input cannot be read"));
    const QByteArray bytes = in.readAll();
    // readAll returns whatever arrived before a failure, so only the error state tells a complete
    // input from one cut short.
    if (in.error() != QFileDevice::NoError)
        throw AppError(QStringLiteral("standard input cannot be read: %1").arg(in.errorString()));
    return TextFile::decode(bytes);
}

int convert(const QCommandLineParser &parser)
{
    // The first positional argument is the command word itself.
    const QStringList inputs = parser.positionalArguments().mid(1);
    if (inputs.size() != 1)
        return usageError(parser, QStringLiteral("convert takes one INPUT file"));
    const QString input = inputs.first();
    const QString output = parser.value(QStringLiteral("o"));
    // An empty name stands for standard output in ConvertOutput, so an empty -o value has to be
    // refused here or it would pass for no -o at all.
    if (parser.isSet(QStringLiteral("o")) && output.isEmpty())
        return usageError(parser, QStringLiteral("-o takes a FILE name"));
    BatchConversion::Options options;
    options.write = parser.isSet(QStringLiteral("write"));
    options.krx = parser.isSet(QStringLiteral("krx"));
    try {
        ConvertOutput out(output);
        BatchConversion::convert(readInput(input), options, [&out](QByteArrayView bytes) { out.write(bytes); });
        // Reached only when the whole conversion went through. An exception skips it, and the
        // output is dropped unfinished, which lets a failed run leave FILE as it was.
        out.finish();
        return 0;
    } catch (const ConvertOutput::Failed &error) {
        // Trouble with the output is reported without INPUT's name, which the handler for AppError
        // puts in front of its message.
        print(stderr, QStringLiteral("Velbrook: %1\n").arg(error.message()));
    } catch (const AppError &error) {
        print(stderr, QStringLiteral("Velbrook: %1: %2\n").arg(input, error.message()));
    } catch (const std::bad_alloc &) {
        print(stderr, QStringLiteral("Velbrook: out of memory\n"));
    }
    return 1;
}

// Reads a file that check names, naming it in any error.
BatchCheck::NamedText readNamed(const QString &name)
{
    // With several files in play, the name has to be added where the file is read; the handler in
    // check could no longer tell which one failed.
    try {
        return {name, readInput(name)};
    } catch (const AppError &error) {
        throw AppError(QStringLiteral("%1: %2").arg(name, error.message()));
    }
}

int check(const QCommandLineParser &parser)
{
    const QStringList files = parser.positionalArguments().mid(1);
    if (files.size() < 2)
        return usageError(parser, QStringLiteral("check takes an INF file and at least one ITEMS file"));
    // Both commands share one parser, which therefore accepts convert's options here too.
    for (const char *option : {"write", "krx", "o"}) {
        if (parser.isSet(QLatin1String(option)))
            return usageError(parser, QStringLiteral("check takes no options"));
    }
    try {
        // The INF file and all ITEMS are read before the check starts, so one unreadable file ends
        // the run before any finding is written.
        const BatchCheck::NamedText inf = readNamed(files.first());
        std::vector<BatchCheck::NamedText> items;
        for (const QString &name : files.mid(1))
            items.push_back(readNamed(name));
        ConvertOutput out{QString()};
        const BatchCheck::Outcome outcome = BatchCheck::check(
            inf, items, [&out](const QString &line) { out.write((line + u'\n').toUtf8()); });
        out.finish();
        // Comes after finish, so no summary appears when the findings could not be delivered.
        // Standard error keeps it out of a pipe that reads the findings.
        print(stderr, outcome.summary + u'\n');
        // A step with an error and a run that broke off both give 1; the text on standard error
        // tells them apart.
        return outcome.stepHasError ? 1 : 0;
    } catch (const AppError &error) {
        print(stderr, QStringLiteral("Velbrook: %1\n").arg(error.message()));
    } catch (const std::bad_alloc &) {
        print(stderr, QStringLiteral("Velbrook: out of memory\n"));
    }
    return 1;
}

} // namespace

// Looks at the first argument before any application object exists, since Qt allows only one at a
// time and the window needs its own. Thus "convert" leads on to the parser, "-style" returns
// nullopt and "conver" is refused with 2.
std::optional<int> run(int argc, char *argv[])
{
    // Only the first argument is compared, so a command has to come before its options: with
    // --write in front, the window would start.
    static const QStringList Ours = {"convert", "check", "--help", "-h", "--version", "-v"};
    if (argc < 2)
        return std::nullopt;
    const QString first = QString::fromLocal8Bit(argv[1]);
    if (!Ours.contains(first)) {
        // Options are left to the window, which takes Qt's own such as -style;
        // it takes no other argument, so anything else is a mistyped command.
        if (first.startsWith(QLatin1Char('-')))
            return std::nullopt;
        print(stderr, QStringLiteral("Velbrook: '%1' is neither a command nor an option; see Velbrook --help\n")
                          .arg(first));
        return 2;
    }
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Velbrook Generator"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QLatin1String(Description));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("convert"), QStringLiteral("Converts INPUT, see above."),
                                 QStringLiteral("convert [options] INPUT"));
    parser.addPositionalArgument(QStringLiteral("check"), QStringLiteral("Checks ITEMS against INF, see above."),
                                 QStringLiteral("check INF ITEMS..."));
    parser.addOption({QStringLiteral("write"), QStringLiteral("Converts as \"Write inf Function\" does.")});
    parser.addOption({QStringLiteral("krx"), QStringLiteral("Converts as with \"Pell KRX mode\" ticked.")});
    parser.addOption({QStringLiteral("o"), QStringLiteral("Writes to FILE instead of standard output."),
                      QStringLiteral("FILE")});
    // Needs the application object, which knows the executable's path, and must precede the
    // --version branch, which prints this value.
    QCoreApplication::setApplicationVersion(ReadVersionStamp(QCoreApplication::applicationFilePath()));
    // parse, unlike process, neither prints nor exits by itself, so errors, help and version leave
    // through this function with its own exit codes.
    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser, parser.errorText());
    // Tested before the command, so "convert --help" succeeds without an INPUT; with both options
    // given, help wins over version.
    if (parser.isSet(QStringLiteral("help"))) {
        print(stdout, parser.helpText());
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        print(stdout, QStringLiteral("Velbrook Generator %1\n").arg(QCoreApplication::applicationVersion()));
        return 0;
    }
    if (parser.positionalArguments().value(0) == QLatin1String("check"))
        return check(parser);
    // The first argument was one of ours, and help and version are dealt with, so what is not
    // check is convert.
    return convert(parser);
}

} // namespace CommandLine

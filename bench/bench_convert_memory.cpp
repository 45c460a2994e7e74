// The peak resident memory of "Velbrook convert", per key line, for INF
// text of N key lines in one section and in sections of 100.
//
//   bench_convert_memory [--sizes 100000,500000] [--runs 3] [--program PATH]
//
// Each run is a fresh child process converting a file to standard output,
// which goes to a file of its own; its peak comes from the kernel's account
// of that child (ru_maxrss), with the CPU time it took. A run over an empty
// file gives what the program takes before any step; the table shows the
// peak over the key lines, and the peak less that, over the key lines. The
// smallest peak of --runs runs is taken. --program measures another build
// of the program.
#include "InfBenchText.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Run
{
    qint64 peakKiB = 0;
    // User and system time: on a shared machine, what the run itself took.
    double cpuSeconds = 0;
    qint64 outputBytes = 0;
};

double seconds(const timeval &time)
{
    return time.tv_sec + time.tv_usec / 1e6;
}

// One "convert" of the input by the program; nullopt when it failed.
std::optional<Run> convert(const QString &program, const QString &input, const QString &output)
{
    const QByteArray programPath = QFile::encodeName(program);
    const QByteArray inputPath = QFile::encodeName(input);
    const QByteArray outputPath = QFile::encodeName(output);
    char convertWord[] = "convert";
    char *const arguments[] = {const_cast<char *>(programPath.constData()), convertWord,
                               const_cast<char *>(inputPath.constData()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, programPath.constData(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return std::nullopt;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return Run{usage.ru_maxrss, seconds(usage.ru_utime) + seconds(usage.ru_stime), QFile(output).size()};
}

std::optional<Run> smallestPeak(const QString &program, const QString &input, const QString &output, int runs)
{
    std::optional<Run> best;
    for (int i = 0; i < runs; ++i) {
        const std::optional<Run> run = convert(program, input, output);
        if (!run)
            return std::nullopt;
        if (!best || run->peakKiB < best->peakKiB)
            best = run;
    }
    return best;
}

bool writeFile(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0 && file.flush();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QList<int> sizes{100000, 500000};
    int runs = 3;
    QString program = QStringLiteral(VELBROOK_EXECUTABLE);
    const QStringList arguments = app.arguments();
    for (int i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments[i] == QLatin1String("--sizes")) {
            sizes.clear();
            for (const QString &size : arguments[i + 1].split(u','))
                sizes << size.toInt();
        } else if (arguments[i] == QLatin1String("--runs")) {
            runs = qMax(1, arguments[i + 1].toInt());
        } else if (arguments[i] == QLatin1String("--program")) {
            program = arguments[i + 1];
        }
    }
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("input.inf"));
    const QString output = dir.filePath(QStringLiteral("output.xml"));
    if (!writeFile(input, QString())) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(input));
        return 1;
    }
    const std::optional<Run> empty = smallestPeak(program, input, output, runs);
    if (!empty) {
        std::fprintf(stderr, "%s convert failed\n", qPrintable(program));
        return 1;
    }
    std::printf("empty input: peak %.1f MB\n\n", empty->peakKiB * 1024 / 1e6);
    std::printf("| key lines | sections | CPU time | output | peak | peak a line | peak less empty, a line |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (const int n : std::as_const(sizes)) {
        for (const int sections : {1, qMax(1, n / 100)}) {
            if (!writeFile(input, infBenchText(n, sections)))
                return 1;
            const std::optional<Run> run = smallestPeak(program, input, output, runs);
            if (!run) {
                std::fprintf(stderr, "%s convert failed at %d key lines\n", qPrintable(program), n);
                return 1;
            }
            std::printf("| %d | %d | %.2f s | %.1f MB | %.1f MB | %.2f KB | %.2f KB |\n", n, sections,
                        run->cpuSeconds, run->outputBytes / 1e6, run->peakKiB * 1024 / 1e6, run->peakKiB * 1024.0 / n / 1000,
                        (run->peakKiB - empty->peakKiB) * 1024.0 / n / 1000);
            std::fflush(stdout);
        }
    }
    return 0;
}

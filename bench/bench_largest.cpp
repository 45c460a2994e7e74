// The largest texts through the window: the first conversion in a fresh
// process, against an append floor, with the resident memory it leaves.
//
//   bench_largest [--sizes 10000,100000,400000] [--runs 3]
//   bench_largest --window N    one conversion through the window, one line of figures
//   bench_largest --floor N     one run of the floor, one line of figures
//
// The floor splits the same text and appends each step's item XML, as UTF-8,
// to a byte string kept in a vector: no XML library, no tree, no widgets. Its
// pieces come from a step the conversion made of marker text beforehand.
// Each figure is the best of --runs fresh processes, the window's and the
// floor's taken in turn.
#include "InfBenchText.h"
#include "WindowBench.h"
#include "app/gui/Unit_velbrook.h"
#include "document/ScriptDocument.h"
#include "document/SilentPrompts.h"
#include "inf/InfStepBuilder.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

int sectionsFor(int n)
{
    return qMax(1, n / 100);
}

// Resident and peak resident memory of this process, in KiB.
struct Memory
{
    qint64 resident = 0;
    qint64 peak = 0;
};

Memory memoryNow()
{
    Memory memory;
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return memory;
    for (const QByteArray &line : status.readAll().split('\n')) {
        const auto value = [&line] { return line.mid(6).trimmed().split(' ').first().toLongLong(); };
        if (line.startsWith("VmRSS:"))
            memory.resident = value();
        else if (line.startsWith("VmHWM:"))
            memory.peak = value();
    }
    return memory;
}

int window(int n)
{
    const QString text = infBenchText(n, sectionsFor(n));
    TForm_Velbrook form;
    form.show();
    QApplication::processEvents();
    const Memory empty = memoryNow();
    form.Memo_temp_area->setPlainText(text);
    QApplication::processEvents();
    const Memory withText = memoryNow();
    QElapsedTimer timer;
    timer.start();
    form.action(QStringLiteral("Action_process_inf"))->trigger();
    QApplication::processEvents();
    const double seconds = timer.nsecsElapsed() / 1e9;
    const Memory converted = memoryNow();
    std::printf("%.4f %lld %lld %lld %lld %d\n", seconds, empty.resident, withText.resident, converted.resident,
                converted.peak, form.tree().count());
    return 0;
}

// The stored item XML of a step made of marker text, cut at the markers.
struct StepPieces
{
    std::vector<std::string> pieces;
    std::vector<int> fills; // between piece i and i + 1: 0 section, 1 key, 2 value
    size_t size = 0;        // of all pieces
};

StepPieces stepPieces()
{
    SilentPrompts prompts;
    ScriptDocument document(prompts, u'.');
    TreeHistory::Unrecorded unrecorded(document.tree().history());
    const QString text = QStringLiteral("[SECTIONMARK]\r\nKEYMARK= VALUEMARK");
    document.convertInf(text, 0, 0, BuildReadStep);
    const std::string xml = document.tree().selected()->payload.XML_insdie.toString().toUtf8().toStdString();
    StepPieces result;
    const char *const markers[] = {"SECTIONMARK", "KEYMARK", "VALUEMARK"};
    size_t from = 0;
    for (;;) {
        size_t best = std::string::npos;
        int which = -1;
        for (int m = 0; m < 3; ++m) {
            const size_t at = xml.find(markers[m], from);
            if (at < best) {
                best = at;
                which = m;
            }
        }
        if (which < 0)
            break;
        result.pieces.push_back(xml.substr(from, best - from));
        result.fills.push_back(which);
        from = best + std::strlen(markers[which]);
    }
    result.pieces.push_back(xml.substr(from));
    for (const std::string &piece : result.pieces)
        result.size += piece.size();
    return result;
}

void appendUtf8(std::string &to, QStringView text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x80)
            to.push_back(char(c.unicode()));
        else
            to += QStringView(&c, 1).toUtf8().toStdString();
    }
}

int floor(int n)
{
    const QString text = infBenchText(n, sectionsFor(n));
    const StepPieces step = stepPieces();
    QElapsedTimer timer;
    timer.start();
    std::vector<std::string> written;
    QStringView section;
    for (QStringView line : QStringView(text).tokenize(u'\n')) {
        if (line.startsWith(u'[')) {
            section = line.sliced(1, line.size() - 2);
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        const QStringView fills[] = {section, line.first(equals).trimmed(), line.sliced(equals + 1).trimmed()};
        std::string xml;
        xml.reserve(step.size + size_t(4 * line.size()));
        for (size_t i = 0; i < step.fills.size(); ++i) {
            xml += step.pieces[i];
            appendUtf8(xml, fills[step.fills[i]]);
        }
        xml += step.pieces.back();
        written.push_back(std::move(xml));
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    size_t bytes = 0;
    for (const std::string &xml : written)
        bytes += xml.size();
    std::printf("%.4f %zu %zu\n", seconds, written.size(), bytes);
    return 0;
}

// The figures of one run of a child process.
QList<double> childRun(const QString &mode, int n)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {mode, QString::number(n)});
    child.waitForFinished(-1);
    QList<double> figures;
    for (const QByteArray &figure : child.readAllStandardOutput().trimmed().split(' '))
        figures << figure.toDouble();
    return figures;
}

// The best of the given runs of the window and of the floor, taken in
// turn, as the machine's speed drifts.
std::pair<QList<double>, QList<double>> bestRuns(int n, int runs)
{
    std::pair<QList<double>, QList<double>> best;
    const auto keepBest = [](QList<double> &kept, QList<double> figures) {
        if (kept.isEmpty() || figures.value(0) < kept.value(0))
            kept = std::move(figures);
    };
    for (int i = 0; i < runs; ++i) {
        keepBest(best.first, childRun(QStringLiteral("--window"), n));
        keepBest(best.second, childRun(QStringLiteral("--floor"), n));
    }
    return best;
}

} // namespace

int main(int argc, char *argv[])
{
    offscreenUnlessTold();
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args.first() == QLatin1String("--window"))
        return window(args.last().toInt());
    if (args.size() == 2 && args.first() == QLatin1String("--floor"))
        return floor(args.last().toInt());
    QList<int> sizes = {10000, 100000, 400000};
    int runs = 3;
    for (int i = 0; i + 1 < args.size(); i += 2) {
        if (args.at(i) == QLatin1String("--sizes")) {
            sizes.clear();
            for (const QString &size : args.at(i + 1).split(QLatin1Char(',')))
                sizes << size.toInt();
        } else if (args.at(i) == QLatin1String("--runs")) {
            runs = args.at(i + 1).toInt();
        }
    }
    std::printf("%8s %9s %9s %9s %7s %8s %8s %8s %8s %8s %9s\n", "lines", "nodes", "window s", "floor s", "ratio",
                "empty MB", "text MB", "after MB", "peak MB", "growth", "KB/step");
    for (int n : sizes) {
        const auto [w, f] = bestRuns(n, runs);
        const double growth = (w.value(3) - w.value(1)) / 1024;
        std::printf("%8d %9.0f %9.3f %9.3f %7.2f %8.1f %8.1f %8.1f %8.1f %8.1f %9.2f\n", n, w.value(5), w.value(0),
                    f.value(0), w.value(0) / f.value(0), w.value(1) / 1024, w.value(2) / 1024, w.value(3) / 1024,
                    w.value(4) / 1024, growth, growth * 1024 / n);
        std::fflush(stdout);
    }
    return 0;
}

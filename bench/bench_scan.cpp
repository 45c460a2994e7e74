// Times the INF section scanner without widgets, alone and with the step
// cells, and reports how the time grows when the input doubles.
//
//   bench_scan                 the timing tables
//   bench_scan --corpus DIR    groups, steps and outdent errors for every file in DIR

#include "inf/CrLfPaneText.h"
#include "inf/InfScanTarget.h"
#include "inf/InfScanner.h"
#include "inf/InfStepBuilder.h"
#include "inf/InfStepTarget.h"
#include "items/GridLayouts.h"
#include "items/PropertyGrid.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <limits>

namespace {

// Plays the window with counters; the depth of the selected node is enough
// to know where groups land and when an outdent fails.
class CountingTarget : public InfScanTarget, public InfStepTarget
{
public:
    PropertyGrid &grid() override { return m_grid; }
    void commitPendingEdits() override {}
    // A new group leaves the depth as it is, except the first one in an empty tree, which raises
    // it from -1 to 0.
    void addGroup() override
    {
        ++groups;
        m_depth = std::max(m_depth, 0);
        GridLayouts::applyGroupLayout(m_grid);
        m_grid.setField(FieldRow::ItemType, itemTypeCode(ItemKind::Group));
    }
    // An outdent at depth 0 counts as an error and leaves the depth at 0, so the scan goes on
    // after it.
    void outdent() override
    {
        if (m_depth == 0)
            ++outdentErrors;
        else
            --m_depth;
    }
    void writeGridToNode() override
    {
        // There is no node to store into, so the write is only counted; clearing the dirty mark
        // leaves the grid as saved.
        ++writes;
        m_grid.clearDirty();
    }
    void updateNodeIcon() override { ++icons; }
    void addNode() override { addStep(m_depth); }
    // With nothing selected the child lands at the top level: -1 + 1 gives depth 0.
    void addChildNode() override { addStep(m_depth + 1); }
    void applyStepLayout() override { GridLayouts::applyStepLayout(m_grid); }
    void applyInfStepTemplate() override { GridLayouts::applyInfStepTemplate(m_grid, false); }
    // Fixed, so the results don't change with the machine's locale.
    QChar decimalSeparator() const override { return u'.'; }

    qint64 groups = 0;
    qint64 steps = 0;
    qint64 lines = 0;
    qint64 outdentErrors = 0;
    qint64 writes = 0;
    qint64 icons = 0;

private:
    // The new step becomes the selected node: a following addNode stays at its depth, and
    // addChildNode goes one deeper.
    void addStep(int depth)
    {
        ++steps;
        m_depth = depth;
        m_grid.setField(FieldRow::ItemType, itemTypeCode(ItemKind::Step));
    }

    PropertyGrid m_grid;
    int m_depth = -1; // nothing selected
};

// The timings run in both modes, so the difference between the two tables is the cost of building
// the step cells.
enum class Mode { ScanOnly, WithStepCells };

void scan(const QString &text, qsizetype start, qsizetype length, Mode mode, CountingTarget &target)
{
    ScanInfSelection(text, start, length, target,
                     [&target, mode](const QString &section, const QString &line, InfScanState &state) {
                         // Counted in both modes. The scan-only branch adds no step itself, but
                         // still clears NextStepAsChild at a line with an equals sign, because the
                         // scanner shares that state.
                         ++target.lines;
                         if (mode == Mode::WithStepCells)
                             BuildReadStep(target, section, line, state);
                         else if (line.contains(u'='))
                             state.NextStepAsChild = false;
                     });
}

// The best of at least five runs and of half a second of runs, in
// nanoseconds: the machine is shared, so the best run is the steadiest figure.
qint64 timeScan(const QString &text, Mode mode)
{
    // Both limits must be met: runs of 1 ms go on for about 500 rounds, while runs of 200 ms stop
    // after five, at one second in total.
    constexpr int MinimumRuns = 5;
    constexpr qint64 MinimumTotal = 500 * 1000 * 1000;
    qint64 best = std::numeric_limits<qint64>::max();
    qint64 total = 0;
    for (int run = 0; run < MinimumRuns || total < MinimumTotal; ++run) {
        // Each run needs a fresh target, or depth, counters and grid would carry over. It is built
        // before the timer starts, so its cost stays out of the figure.
        CountingTarget target;
        QElapsedTimer timer;
        timer.start();
        scan(text, 0, text.size(), mode, target);
        const qint64 elapsed = timer.nsecsElapsed();
        best = std::min(best, elapsed);
        total += elapsed;
    }
    return best;
}

QString keyLines(qsizetype keyCount, int sectionCount)
{
    static const char *const values[] = {" 111", " 222.456", " this is a string", "3", " 1e5", " $1E"};
    QString text;
    text.reserve(keyCount * 24 + sectionCount * 16);
    // 1000 keys in 100 sections put a heading before every tenth key. The division rounds down, so
    // 250 keys get 2 per section and 125 headings; with fewer keys than sections, each key gets
    // its own.
    const qsizetype perSection = std::max<qsizetype>(1, keyCount / sectionCount);
    for (qsizetype key = 0; key < keyCount; ++key) {
        if (key % perSection == 0)
            text += QStringLiteral("[section %1]\r\n").arg(key / perSection + 1);
        text += QStringLiteral("item_%1=").arg(key) + QLatin1String(values[key % 6]) + QStringLiteral("\r\n");
    }
    return text;
}

// The result has exactly the asked length, so the cut may fall inside the last line, even between
// its CR and LF.
QString keyLinesOfSize(qsizetype characters)
{
    QString text = QStringLiteral("[big section]\r\n");
    text.reserve(characters + 64);
    for (qsizetype key = 0; text.size() < characters; ++key)
        text += QStringLiteral("item_%1= %2\r\n").arg(key).arg(key * 7);
    text.truncate(characters);
    return text;
}

// Only whole CR LF pairs are added, so an odd size comes out one short: 5 gives 4 characters.
QString blankLinesOfSize(qsizetype characters)
{
    QString text;
    text.reserve(characters);
    while (text.size() + 2 <= characters)
        text += QStringLiteral("\r\n");
    return text;
}

// Needs a size of at least 2, which the key and the equals sign take up; the rest is one value
// with no line end.
QString oneLineOfSize(qsizetype characters)
{
    return QStringLiteral("k=") + QString(characters - 2, u'v');
}

void printGrowth(QTextStream &out, const QString &label, qsizetype units, const QString &unitName,
                 const std::function<QString(qsizetype)> &make, Mode mode)
{
    // Both texts are made before any timing. A ratio near 2 means linear cost, near 4 quadratic.
    const QString single = make(units);
    const QString doubled = make(units * 2);
    const qint64 timeN = timeScan(single, mode);
    const qint64 time2N = timeScan(doubled, mode);
    // Each arg fills the lowest marker left, so the values must follow marker order; the unit name
    // fills both places of %3. Times are in nanoseconds: 500,000 for 1000 lines prints 0.50 ms and
    // 500.0 ns per line.
    out << QStringLiteral("%1 %2 %3: %4 ms, %5 ns per %3; 2N: %6 ms; time(2N)/time(N) = %7\n")
               .arg(label, -28)
               .arg(units, 9)
               .arg(unitName)
               .arg(timeN / 1e6, 8, 'f', 2)
               .arg(double(timeN) / double(units), 8, 'f', 1)
               .arg(time2N / 1e6, 8, 'f', 2)
               .arg(double(time2N) / double(timeN), 0, 'f', 2);
    out.flush();
}

void runTimings(QTextStream &out)
{
    // The section count stays at 100 while the keys double, so sections grow longer, from 10 to 20
    // lines at 1000 keys, rather than more numerous.
    const auto sections = [](qsizetype keys) { return keyLines(keys, 100); };
    for (Mode mode : {Mode::ScanOnly, Mode::WithStepCells}) {
        out << (mode == Mode::ScanOnly ? "Scanner, recording builder\n" : "Scanner with the read step cells\n");
        for (qsizetype keys : {1000, 10000, 50000})
            printGrowth(out, QStringLiteral("key lines in 100 sections"), keys, QStringLiteral("line"), sections,
                        mode);
        // Counted in characters; at two bytes each in a QString the text takes 10 MB, and the
        // doubled one 20 MB.
        const qsizetype fiveMb = 5 * 1000 * 1000;
        printGrowth(out, QStringLiteral("selection of key lines"), fiveMb, QStringLiteral("char"), keyLinesOfSize,
                    mode);
        printGrowth(out, QStringLiteral("selection of blank lines"), fiveMb, QStringLiteral("char"),
                    blankLinesOfSize, mode);
        printGrowth(out, QStringLiteral("selection of one line"), fiveMb, QStringLiteral("char"), oneLineOfSize, mode);
        out << '\n';
    }
}

int runCorpus(QTextStream &out, const QString &folder)
{
    const QDir dir(folder);
    if (!dir.exists()) {
        out << "no such folder: " << folder << '\n';
        return 1;
    }
    out << QStringLiteral("%1 %2 %3 %4 %5\n").arg("file", -40).arg("lines", 7).arg("groups", 7).arg("steps", 7)
               .arg("outdent errors", 15);
    // Sorted by name, so the tables of two runs can be compared row by row. Subfolders are not
    // entered.
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files, QDir::Name)) {
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // The selection passed in is empty at the start of the text, while the timings select all
        // of it. The scan must use the positions from the converted pane, which belong to its CR
        // LF text.
        const CrLfPaneText pane = toCrLfPaneText(QString::fromUtf8(file.readAll()), 0, 0);
        CountingTarget target;
        scan(pane.text, pane.selectionStart, pane.selectionLength, Mode::WithStepCells, target);
        out << QStringLiteral("%1 %2 %3 %4 %5\n")
                   .arg(info.fileName(), -40)
                   .arg(target.lines, 7)
                   .arg(target.groups, 7)
                   .arg(target.steps, 7)
                   .arg(target.outdentErrors, 15);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList arguments = app.arguments();
    const qsizetype corpus = arguments.indexOf(QStringLiteral("--corpus"));
    // Index 0 is the program itself and -1 means not found, so only a real argument passes. The
    // next argument is the folder; without one the exit code is 2.
    if (corpus > 0) {
        if (corpus + 1 >= arguments.size()) {
            out << "usage: bench_scan [--corpus DIR]\n";
            return 2;
        }
        return runCorpus(out, arguments.at(corpus + 1));
    }
    runTimings(out);
    return 0;
}

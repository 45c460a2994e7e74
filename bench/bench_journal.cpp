// The journal against the conversion it keeps: converts N steps through the
// real window (offscreen unless QT_QPA_PLATFORM says otherwise), then times
// what one journal costs the window's thread (taking the nodes' stored
// texts) as a ratio to that conversion, and what its own thread spends
// writing the whole tree and appending one changed node. Then edits one node
// after another without pause for a while, once with the journal and once
// without, and reports the journal's share of a core and its lag: the time
// from an edit until a write that holds it has ended.
//
//   bench_journal [--steps 50000,400000] [--edit-seconds 20]
#include "InfBenchText.h"
#include "WindowBench.h"
#include "app/gui/Unit_velbrook.h"
#include "document/JournalWriter.h"
#include "document/TreeJournal.h"
#include "items/PropertyGrid.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <deque>
#include <sys/resource.h>

namespace {

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
         + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

template <typename Run>
double bestSeconds(int runs, Run run)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        best = qMin(best, timer.nsecsElapsed() / 1e9);
    }
    return best;
}

struct Editing
{
    double cpu = 0;
    double wall = 0;
    int edits = 0;
    double journalS = 0;
    double maxLagS = 0;
    double meanLagS = 0;
};

// Edits one step after another, each a command of its own, for the given time.
Editing edit(TForm_Velbrook &form, double seconds)
{
    ScriptTree &tree = form.tree();
    TreeJournal *journal = form.journal();
    struct Pending
    {
        std::uint64_t revision;
        qint64 at;
    };
    std::deque<Pending> pending;
    Editing result;
    double lagSum = 0;
    int lags = 0;
    QElapsedTimer clock;
    clock.start();
    if (journal) {
        QObject::connect(journal, &TreeJournal::written, journal, [&] {
            while (!pending.empty() && pending.front().revision <= journal->writtenRevision()) {
                const double lag = double(clock.elapsed() - pending.front().at) / 1e3;
                result.maxLagS = qMax(result.maxLagS, lag);
                lagSum += lag;
                ++lags;
                pending.pop_front();
            }
        });
    }
    QTimer editor;
    editor.setInterval(20);
    QObject::connect(&editor, &QTimer::timeout, &form, [&] {
        form.runHandler([&] {
            TreeNode *node = tree.nodeAt(int((quint64(result.edits) * 7919u) % quint64(tree.count())));
            form.editor().selectOnly(node);
            form.grid().setField(FieldRow::Description, QStringLiteral("edit %1").arg(result.edits));
            form.editor().writeGridToNode();
        });
        ++result.edits;
        pending.push_back({tree.revision(), clock.elapsed()});
    });
    const double cpuBefore = cpuSeconds();
    const qint64 spentBefore = journal ? journal->spentMs() : 0;
    editor.start();
    while (clock.elapsed() < qint64(seconds * 1000))
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    editor.stop();
    result.cpu = cpuSeconds() - cpuBefore;
    result.journalS = journal ? double(journal->spentMs() - spentBefore) / 1e3 : 0;
    result.wall = double(clock.elapsed()) / 1e3;
    if (journal) {
        // The lag of the last edits too.
        while (!pending.empty() && clock.elapsed() < qint64(seconds * 1000) + 60000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        QObject::disconnect(journal, &TreeJournal::written, journal, nullptr);
    }
    result.meanLagS = lags ? lagSum / lags : 0;
    return result;
}

void measure(int steps, double editSeconds)
{
    QTemporaryDir data;
    const RecoveryFolder folder(data.filePath(QStringLiteral("recovery")));
    TForm_Velbrook form;
    form.startJournal(folder);
    form.show();
    form.Memo_temp_area->setPlainText(infBenchText(steps, 100));
    QApplication::processEvents();
    const double conversion =
        timedInWindow([&] { form.action(QStringLiteral("Action_process_inf"))->trigger(); });
    const int nodes = form.tree().count();

    // What the window's thread does for one journal: the nodes' stored texts
    // and a pane's text, which the conversion just read.
    const double taking = bestSeconds(5, [&] {
        JournalEntries entries = JournalText::entriesOf(form.tree());
        const QString pane = form.Memo_temp_area->toPlainText();
        Q_UNUSED(pane);
    });
    JournalWriter writer(data.filePath(QStringLiteral("timed.journal")));
    const double whole = bestSeconds(3, [&] {
        JournalWriter fresh(writer.path());
        fresh.write(JournalText::entriesOf(form.tree()), {});
    });
    writer.write(JournalText::entriesOf(form.tree()), {});
    const qint64 bytes = QFileInfo(writer.path()).size();
    int round = 0;
    const double append = bestSeconds(5, [&] {
        form.runHandler([&] {
            form.editor().selectOnly(form.tree().nodeAt(nodes / 2));
            form.grid().setField(FieldRow::Description, QStringLiteral("append %1").arg(++round));
            form.editor().writeGridToNode();
        });
        writer.write(JournalText::entriesOf(form.tree()), {});
    });

    std::printf("%d steps (%d nodes): conversion %.2f s; journal on the window's thread %.1f ms, "
                "ratio %.4f; whole write %.0f ms (%.1f MB); one change taken and appended %.1f ms\n",
                steps, nodes, conversion, taking * 1e3, taking / conversion, whole * 1e3, double(bytes) / 1e6,
                append * 1e3);
    std::fflush(stdout);

    form.journal()->writeNow();
    const Editing with = edit(form, editSeconds);
    std::printf("  editing %.0f s with the journal: %d edits, CPU %.1f%% of a core, of which the journal's "
                "writes took %.1f%% (wall time on both threads); lag mean %.2f s, max %.2f s\n",
                with.wall, with.edits, 100 * with.cpu / with.wall, 100 * with.journalS / with.wall, with.meanLagS,
                with.maxLagS);
    std::fflush(stdout);
    form.journal()->close();
    const Editing without = edit(form, editSeconds);
    std::printf("  editing %.0f s without: %d edits, CPU %.1f%% of a core; the journal's share %.1f%% of a core\n",
                without.wall, without.edits, 100 * without.cpu / without.wall,
                100 * (with.cpu / with.wall - without.cpu / without.wall));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    offscreenUnlessTold();
    QApplication app(argc, argv);
    QList<int> sizes{50000, 400000};
    double editSeconds = 20;
    const QStringList args = QCoreApplication::arguments();
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--steps")) {
            sizes.clear();
            for (const QString &size : args[i + 1].split(u','))
                sizes << size.toInt();
        } else if (args[i] == QLatin1String("--edit-seconds")) {
            editSeconds = args[i + 1].toDouble();
        }
    }
    for (const int steps : sizes)
        measure(steps, editSeconds);
    return 0;
}

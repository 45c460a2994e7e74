// Times the check of N converted steps against the INF text they came from,
// and against the same text with every tenth key line removed: through the
// real main window (offscreen unless QT_QPA_PLATFORM says otherwise, F7's
// action with the tree view and the list attached), on the document alone,
// and as the command line runs it from the text of the items. Each is given
// as a ratio to the conversion of the N key lines through the same path, and
// each size N is timed against 2N.
//
//   bench_check [--sizes 25000,50000] [--runs 3] [window|document|command]...
#include "InfBenchText.h"
#include "WindowBench.h"
#include "app/gui/Unit_velbrook.h"
#include "document/BatchCheck.h"
#include "document/BatchConversion.h"
#include "document/SilentPrompts.h"
#include "document/TreeCheck.h"
#include "inf/CrLfPaneText.h"
#include "inf/InfStepBuilder.h"
#include "items/GridLayouts.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>

namespace {

// Wall-clock seconds of the call alone. No events are processed here, which suits the paths
// without a window; the window path uses timedInWindow instead.
double seconds(const std::function<void()> &run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return timer.nsecsElapsed() / 1e9;
}

// The best of the runs.
double best(int runs, const std::function<double()> &run)
{
    // Starts at the largest double so that the first run always replaces it.
    double fastest = std::numeric_limits<double>::max();
    for (int i = 0; i < runs; ++i)
        fastest = std::min(fastest, run());
    // The minimum rather than the mean: other load on the machine can only lengthen a run, so the
    // shortest is nearest to the cost of the code itself.
    return fastest;
}

// Drops the 10th, 20th, 30th... line holding '=', and keeps all others, section headers included.
// With 25000 key lines, 2500 go and 22500 stay, the first to go being item_9.
QString withoutEveryTenthKey(const QString &text)
{
    QStringList kept;
    int key = 0;
    for (const QString &line : text.split(u'\n')) {
        // The order of the operands matters: the counter advances only on lines with '=', so
        // headers do not shift which keys are dropped.
        if (line.contains(u'=') && ++key % 10 == 0)
            continue;
        kept << line;
    }
    return kept.join(u'\n');
}

// Best times of one path at one size, in seconds; report() turns them into milliseconds and
// ratios.
struct Figures
{
    double conversion = 0;
    double same = 0;
    double changed = 0;
};

Figures inWindow(const QString &text, int runs)
{
    const QString changed = withoutEveryTenthKey(text);
    Figures figures;
    // Each run converts in a new window, so none starts with the tree of the run before. Building
    // and showing the window stay outside the timed call.
    figures.conversion = best(runs, [&] {
        TForm_Velbrook window;
        window.show();
        QApplication::processEvents();
        window.Memo_temp_area->setPlainText(text);
        return timedInWindow([&] { window.action(QStringLiteral("Action_process_inf"))->trigger(); });
    });
    // One converted window serves the runs of both checks; this conversion is not timed.
    TForm_Velbrook window;
    window.show();
    window.Memo_temp_area->setPlainText(text);
    window.action(QStringLiteral("Action_process_inf"))->trigger();
    // Handles what the conversion left queued, which the first timed check would otherwise be
    // charged for.
    QApplication::processEvents();
    QAction *check = window.action(QStringLiteral("Action_check_inf"));
    // Pairs each text with the field its time goes to, so both checks run through the same code.
    for (auto [against, figure] : {std::pair{&text, &figures.same}, {&changed, &figures.changed}}) {
        window.Memo1->setPlainText(*against);
        *figure = best(runs, [&] { return timedInWindow([&] { check->trigger(); }); });
    }
    return figures;
}

Figures onDocument(const QString &text, int runs)
{
    const CrLfPaneText pane = toCrLfPaneText(text, 0, text.size());
    const CrLfPaneText changed = toCrLfPaneText(withoutEveryTenthKey(text), 0, 0);
    SilentPrompts prompts;
    Figures figures;
    figures.conversion = best(runs, [&] {
        // Document and grid layout are made anew for each run, before the clock starts: only
        // convertInf is measured.
        ScriptDocument document(prompts);
        TreeHistory::Unrecorded unrecorded(document.tree().history());
        GridLayouts::applyStepLayout(document.grid());
        return seconds([&] { document.convertInf(pane.text, 0, 0, BuildReadStep); });
    });
    ScriptDocument document(prompts);
    GridLayouts::applyStepLayout(document.grid());
    document.convertInf(pane.text, 0, 0, BuildReadStep);
    for (auto [against, figure] : {std::pair{&pane, &figures.same}, {&changed, &figures.changed}}) {
        *figure = best(runs, [&] {
            return seconds([&] {
                // Local to the timed call, so filling the rows and freeing them both count, and
                // each run begins with none.
                std::vector<CheckRow> rows;
                TreeCheck::ofTree(against->text, document.decimalSeparator(), document.editor(), rows);
            });
        });
    }
    return figures;
}

Figures fromCommandLine(const QString &text, int runs)
{
    QByteArray items;
    Figures figures;
    figures.conversion = best(runs, [&] {
        // Without this the output of each run would be appended to the last, and the check below
        // would get the items several times over.
        items.clear();
        return seconds([&] {
            BatchConversion::convert(text, {}, [&items](QByteArrayView bytes) { items.append(bytes); });
        });
    });
    // Holds the output of the last conversion run, decoded once and outside the timing.
    const BatchCheck::NamedText itemsFile{QStringLiteral("items"), QString::fromUtf8(items)};
    const QString changed = withoutEveryTenthKey(text);
    for (auto [against, figure] : {std::pair{&text, &figures.same}, {&changed, &figures.changed}}) {
        *figure = best(runs, [&] {
            return seconds([&] {
                // The empty callback discards the text the check hands out, so no output cost is
                // measured.
                BatchCheck::check({QStringLiteral("inf"), *against}, {itemsFile}, [](const QString &) {});
            });
        });
    }
    return figures;
}

// Prints one table row, its columns in the order of the header printed by main. The last two
// figures divide the time at 2N by that at N: 50 ms growing to 100 ms gives 2.00, linear growth,
// while a quadratic check would come near 4.
void report(const char *path, int n, const Figures &figures, const Figures &twice)
{
    std::printf("| %s | %d | %.0f ms | %.0f ms | %.2f | %.0f ms | %.2f | %.2f | %.2f |\n", path, n,
                figures.conversion * 1e3, figures.same * 1e3, figures.same / figures.conversion,
                figures.changed * 1e3, figures.changed / figures.conversion, twice.same / figures.same,
                twice.changed / figures.changed);
}

} // namespace

int main(int argc, char *argv[])
{
    offscreenUnlessTold();
    QApplication app(argc, argv);
    QList<int> sizes = {25000, 50000};
    int runs = 3;
    QStringList paths;
    const QStringList arguments = app.arguments();
    for (int i = 1; i < arguments.size(); ++i) {
        // An option counts only when a value follows it, and ++i consumes that value; any other
        // word is taken as a path name.
        if (arguments[i] == QLatin1String("--sizes") && i + 1 < arguments.size()) {
            sizes.clear();
            for (const QString &size : arguments[++i].split(u','))
                sizes << size.toInt();
        } else if (arguments[i] == QLatin1String("--runs") && i + 1 < arguments.size()) {
            runs = arguments[++i].toInt();
        } else {
            paths << arguments[i];
        }
    }
    // With no path named, all three run.
    const auto wanted = [&paths](const char *path) { return paths.isEmpty() || paths.contains(QLatin1String(path)); };
    std::printf("| Path | N | conversion | check, same text | ratio | check, every tenth key gone | ratio | "
                "2N/N same | 2N/N gone |\n|---|---|---|---|---|---|---|---|---|\n");
    for (const int n : sizes) {
        const QString text = infBenchText(n, qMax(1, n / 100));
        // n / 50 is 2n / 100, so doubling the keys doubles the sections and leaves their length
        // alone: 25000 keys in 250 sections, 50000 in 500, 100 keys in each. qMax keeps one
        // section for small sizes, as zero sections would give an empty text.
        const QString twice = infBenchText(2 * n, qMax(1, n / 50));
        if (wanted("window"))
            report("window", n, inWindow(text, runs), inWindow(twice, runs));
        if (wanted("document"))
            report("document", n, onDocument(text, runs), onDocument(twice, runs));
        if (wanted("command"))
            report("command line", n, fromCommandLine(text, runs), fromCommandLine(twice, runs));
        // Shows the rows of a finished size at once, even when the output goes to a pipe or file.
        std::fflush(stdout);
    }
    return 0;
}

// The whole INF conversion through the real window (offscreen) against a
// floor: a plain loop that builds the same item XML with the same XML
// library and no widgets. Reports the cost per step, the ratio to the floor
// and time(2N)/time(N).
#include "WindowBench.h"
#include "app/gui/Unit_velbrook.h"
#include "inf/InfStepCells.h"
#include "items/GridCodec.h"
#include "items/GridLayouts.h"
#include "items/PropertyGrid.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <cstdio>

namespace {

QString infText(int keyLines)
{
    const int sections = 100;
    QString text;
    for (int s = 0; s < sections; ++s) {
        text += QStringLiteral("[section %1]\n").arg(s);
        for (int k = s; k < keyLines; k += sections) {
            switch (k % 3) {
            case 0: text += QStringLiteral("item_%1= %2\n").arg(k).arg(k); break;
            case 1: text += QStringLiteral("item_%1= %2.5\n").arg(k).arg(k); break;
            default: text += QStringLiteral("item_%1= value %2\n").arg(k).arg(k); break;
            }
        }
    }
    return text;
}

// Seconds for one conversion through the window, the view's layout included.
double windowSeconds(const QString &text)
{
    TForm_Velbrook form;
    form.show();
    form.Memo_temp_area->setPlainText(text);
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    form.action(QStringLiteral("Action_process_inf"))->trigger();
    QApplication::processEvents();
    return timer.nsecsElapsed() / 1e9;
}

// Seconds for the floor: the same cells and item XML, no tree, no widgets.
// The texts are kept, as the tree keeps them: memory that stays taken costs
// its pages, and memory given back at once is taken again for nothing.
double floorSeconds(const QString &text)
{
    QElapsedTimer timer;
    timer.start();
    PropertyGrid grid;
    QString section;
    QStringList written;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('['))) {
            section = line.mid(1, line.size() - 2);
            GridLayouts::applyGroupLayout(grid);
            grid.setField(FieldRow::Text, section);
            grid.setField(FieldRow::ItemType, itemTypeCode(ItemKind::Group));
            written += GridCodec::write(grid).xml;
            continue;
        }
        const std::optional<InfKeyLine> keyLine = InfStepCells::splitKeyLine(line);
        if (!keyLine)
            continue;
        grid.setField(FieldRow::ItemType, itemTypeCode(ItemKind::Step));
        GridLayouts::applyStepLayout(grid);
        GridLayouts::applyInfStepTemplate(grid, false);
        InfStepCells::write(grid, InfStepKind::Read, section, *keyLine, QLatin1Char('.'));
        written += GridCodec::write(grid).xml;
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    return written.isEmpty() ? 0 : seconds;
}

template <typename Run>
double best(Run run, const QString &text, int repeats)
{
    double result = run(text);
    for (int i = 1; i < repeats; ++i)
        result = qMin(result, run(text));
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    offscreenUnlessTold();
    QApplication app(argc, argv);
    // "--window N": one conversion through the window, for a profiler.
    if (argc == 3 && qstrcmp(argv[1], "--window") == 0) {
        std::printf("%.3f s\n", windowSeconds(infText(QByteArray(argv[2]).toInt())));
        return 0;
    }
    std::printf("%8s %12s %12s %10s %10s %8s %10s\n", "steps", "window s", "floor s", "us/step", "floor us", "ratio",
                "2N/N");
    for (int n : {1000, 10000, 50000}) {
        // Three runs of each at every size: a first run pays for fresh memory
        // pages, which later runs of either kind find already taken.
        const int repeats = 3;
        const double window = best(windowSeconds, infText(n), repeats);
        const double window2 = best(windowSeconds, infText(2 * n), repeats);
        const double floor = best(floorSeconds, infText(n), repeats);
        std::printf("%8d %12.3f %12.3f %10.1f %10.1f %8.2f %10.2f\n", n, window, floor, window / n * 1e6,
                    floor / n * 1e6, window / floor, window2 / window);
    }
    return 0;
}

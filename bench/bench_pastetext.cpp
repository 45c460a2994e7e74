// Pastes clipboard texts of many shapes through the real main window
// (offscreen unless QT_QPA_PLATFORM says otherwise) at two sizes, S and 2S
// megabytes of text, and times the paste and then the selection of the
// first pasted node. A paste whose cost grows with its text gives
// time(2S)/time(S) near 2 for every shape.
//
//   bench_pastetext [--mb 1,2] [--cap SECONDS] [SHAPE...]
#include "WindowBench.h"
#include "app/gui/Unit_velbrook.h"
#include "tree/ScriptTree.h"
#include "tree/gui/ScriptTreeView.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>

namespace {

const QString StepFields = QStringLiteral("<Description>d</Description><ItemType>2</ItemType>");

// A step whose Text holds the given text, as the clipboard carries it.
QString stepWithText(const QString &text)
{
    return QStringLiteral("<Item><Text>") + text + QStringLiteral("</Text>") + StepFields + QStringLiteral("</Item>");
}

// Repeats the piece until the text has at least size characters.
QString repeated(const QString &piece, qsizetype size)
{
    QString text;
    text.reserve(size + piece.size());
    while (text.size() < size)
        text += piece;
    return text;
}

// Items in one SubItem of a group, each made by item(i), to the size.
QString subItems(qsizetype size, const std::function<QString(int)> &item)
{
    QString text = QStringLiteral("<Item><Text>g</Text><ItemType>1</ItemType><SubItem>");
    for (int i = 0; text.size() < size; ++i)
        text += item(i);
    return text + QStringLiteral("</SubItem></Item>");
}

// Attributes name0="v" name1="v"... to the size.
QString attributes(qsizetype size)
{
    QString text;
    for (int i = 0; text.size() < size; ++i)
        text += QStringLiteral(" a%1=\"v\"").arg(i);
    return text;
}

// Each shape's clipboard text of about size characters.
const std::map<QString, std::function<QString(qsizetype)>> &shapes()
{
    static const std::map<QString, std::function<QString(qsizetype)>> all = {
        {"field", [](qsizetype size) { return stepWithText(repeated(QStringLiteral("lorem ipsum "), size)); }},
        {"field-dom",
         [](qsizetype size) {
             // The declaration sends the text through the DOM.
             return QStringLiteral("<?xml version=\"1.0\"?>")
                  + stepWithText(repeated(QStringLiteral("lorem ipsum "), size));
         }},
        {"line", [](qsizetype size) { return stepWithText(repeated(QStringLiteral("x"), size)); }},
        {"attributes",
         [](qsizetype size) {
             return QStringLiteral("<Item") + attributes(size) + QStringLiteral("><Text>t</Text>") + StepFields
                  + QStringLiteral("</Item>");
         }},
        {"attributes-spread",
         [](qsizetype size) {
             return subItems(size, [](int i) {
                 return QStringLiteral("<Item k=\"%1\"><Text a=\"1\" b=\"2\">t%1</Text><ItemType x=\"y\">2</ItemType>"
                                       "</Item>")
                     .arg(i);
             });
         }},
        {"long-names",
         [](qsizetype size) {
             // Fields named with 4,000 characters, near the longest name the DOM takes.
             const QString name = QStringLiteral("Text") + repeated(QStringLiteral("n"), 3996);
             QString fields;
             for (int i = 0; fields.size() < size; ++i)
                 fields += QStringLiteral("<%1>v%2</%1>").arg(name).arg(i);
             return QStringLiteral("<Item>") + fields + StepFields + QStringLiteral("</Item>");
         }},
        {"deep",
         [](qsizetype size) {
             // An item of some 10,000 characters a level: 1 MB nests about 100 deep.
             const QString open = QStringLiteral("<Item><Text>") + repeated(QStringLiteral("d"), 9900)
                                + QStringLiteral("</Text>") + StepFields + QStringLiteral("<SubItem>");
             const int depth = int(qBound(qsizetype(1), size / open.size(), qsizetype(999)));
             return open.repeated(depth) + QStringLiteral("<Item/>")
                  + QStringLiteral("</SubItem></Item>").repeated(depth);
         }},
        {"references", [](qsizetype size) { return stepWithText(repeated(QStringLiteral("&lt;&#65;&amp;"), size)); }},
        {"siblings",
         [](qsizetype size) {
             return subItems(size, [](int i) {
                 return QStringLiteral("<Item><Text>s%1</Text>").arg(i) + StepFields + QStringLiteral("</Item>");
             });
         }},
        {"ampersands", [](qsizetype size) { return stepWithText(repeated(QStringLiteral("&"), size)); }},
    };
    return all;
}

// Answers every message box with OK while it lives, so an error ends the paste.
class BoxAnswer
{
public:
    BoxAnswer()
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                m_text = box->text();
                box->button(QMessageBox::Ok)->click();
            }
        });
        m_timer.start();
    }
    QString text() const { return m_text; }

private:
    QTimer m_timer;
    QString m_text;
};

struct Times
{
    double paste = std::numeric_limits<double>::infinity();
    double select = std::numeric_limits<double>::infinity();
};

// One paste on a fresh window that holds one node, then a click back on the
// node pasted first.
Times pasteOnce(const QString &text)
{
    TForm_Velbrook form;
    form.show();
    form.activateWindow();
    QApplication::processEvents();
    form.runHandler([&] { form.editor().selectOnly(form.tree().append(nullptr, QStringLiteral("first"))); });
    QApplication::processEvents();
    QApplication::clipboard()->setText(text);
    form.TreeView1->setFocus();
    QApplication::processEvents();
    BoxAnswer box;
    Times times;
    times.paste = timedInWindow([&] { form.action(QStringLiteral("Action_paste_form_testScrip"))->trigger(); });
    if (!box.text().isEmpty())
        std::fprintf(stderr, "the paste said: %s\n", qPrintable(box.text().left(120)));
    if (form.tree().topLevelCount() < 2)
        return times;
    TreeNode *pasted = form.tree().topLevel(1);
    form.runHandler([&] { form.editor().selectOnly(form.tree().topLevel(0)); });
    QApplication::processEvents();
    times.select = timedInWindow([&] { form.runHandler([&] { form.editor().selectOnly(pasted); }); });
    return times;
}

// The best of a few runs: three under a second, one otherwise.
Times measure(const QString &text)
{
    Times best = pasteOnce(text);
    for (int run = 1; run < (best.paste < 1 ? 3 : 1); ++run) {
        const Times times = pasteOnce(text);
        best = {qMin(best.paste, times.paste), qMin(best.select, times.select)};
    }
    return best;
}

} // namespace

int main(int argc, char *argv[])
{
    offscreenUnlessTold();
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QList<double> sizes = {1, 2};
    double cap = 30;
    QStringList chosen;
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--mb") && i + 1 < args.size()) {
            sizes.clear();
            for (const QString &size : args.at(++i).split(QLatin1Char(',')))
                sizes << size.toDouble();
        } else if (args.at(i) == QLatin1String("--cap") && i + 1 < args.size()) {
            cap = args.at(++i).toDouble();
        } else if (shapes().count(args.at(i))) {
            chosen << args.at(i);
        } else {
            std::fprintf(stderr, "unknown argument %s\n", qPrintable(args.at(i)));
            return 2;
        }
    }
    if (chosen.isEmpty()) {
        for (const auto &shape : shapes())
            chosen << shape.first;
    }
    std::printf("%-18s %6s %10s %10s %8s %6s %10s %10s\n", "shape", "MB", "paste(S) s", "s/MB", "paste(2S)", "2S/S",
                "select(S)", "select(2S)");
    for (const QString &name : chosen) {
        for (double mb : sizes) {
            // Characters counted as the bytes of their UTF-8: these texts are ASCII.
            const qsizetype size = qsizetype(mb * 1024 * 1024);
            const QString text = shapes().at(name)(size);
            const Times atS = measure(text);
            Times at2S;
            if (atS.paste <= cap)
                at2S = measure(shapes().at(name)(2 * size));
            const double textMb = text.size() / (1024.0 * 1024.0);
            std::printf("%-18s %6.2f %10.4f %10.4f %8.3f %6.2f %10.4f %10.4f\n", qPrintable(name), textMb, atS.paste,
                        atS.paste / textMb, at2S.paste, at2S.paste / atS.paste, atS.select, at2S.select);
            std::fflush(stdout);
        }
    }
    return 0;
}

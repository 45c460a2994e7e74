// The progress dialog of a long conversion, paste or copy, worked as an
// engineer works it: Cancel clicked at a report the test chooses leaves the
// window as it was before the command.
#include "GridCells.h"
#include "GridTyping.h"
#include "ItemTexts.h"
#include "ModalAnswer.h"
#include "TreeState.h"
#include "TreeWalk.h"
#include "app/gui/CommandProgress.h"
#include "app/gui/Unit_velbrook.h"
#include "items/PropertyGrid.h"
#include "tree/gui/ScriptTreeModel.h"
#include "tree/gui/ScriptTreeView.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include <memory>

namespace {

const QString Inf = QStringLiteral("[first]\nalpha=1\nbeta=two\n[second]\ngamma=3.5\n");
const QString LongerInf = QStringLiteral("[third]\nd=4\ne=5\nf=6\n[fourth]\ng=7\nh=8\n");

// Two sections of 60 keys: more changes than the views follow one by one.
QString manyLines()
{
    QString text;
    for (const char *section : {"[many]\n", "[more]\n"}) {
        text += QLatin1String(section);
        for (int k = 0; k < 60; ++k)
            text += QStringLiteral("k%1=%1\n").arg(k);
    }
    return text;
}

// One step whose Text fills a megabyte: its reading alone reports some
// sixteen times before the step is added.
QString oneLargeStep()
{
    return ItemTexts::step(QString(1 << 20, QLatin1Char('x')));
}

enum class Command { Convert, Paste, Copy };

// What the dialog was like when Cancel was clicked.
struct SeenDialog
{
    bool seen = false;
    Qt::WindowModality modality = Qt::NonModal;
    int minimumDuration = 0;
    QString label;
};

} // namespace

Q_DECLARE_METATYPE(Command)

class TestCommandProgress : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void cancelLeavesNoTrace_data();
    void cancelLeavesNoTrace();
    void uncancelledCommandRunsToItsEnd();
    void pasteShowsProgressWhileItsTextIsRead();
    void treeShowsNoRowsWhileItsModelIsReset();
    void boxOfTheCommandStaysTheOneToAnswer();

private:
    void clickNode(const TreeNode *node)
    {
        const QModelIndex index = m_window->treeModel()->indexOf(node);
        m_window->TreeView1->scrollTo(index);
        QTest::mouseClick(m_window->TreeView1->viewport(), Qt::LeftButton, {},
                          m_window->TreeView1->visualRect(index).center());
    }
    void pressOnTree(Qt::Key key)
    {
        m_window->TreeView1->setFocus();
        QTest::keyClick(m_window->TreeView1, key, Qt::ControlModifier);
    }
    // Clicks the dialog's Cancel at the given report of the next command.
    void cancelAtReport(qint64 chosen)
    {
        m_window->commandProgress().setReportWatcher([this, chosen](QProgressDialog &dialog, qint64 report) {
            if (report != chosen)
                return;
            m_seen = {true, dialog.windowModality(), dialog.minimumDuration(), dialog.labelText()};
            // Shown now rather than after its half second: the test does not wait on the clock.
            dialog.show();
            QTest::mouseClick(dialog.findChild<QPushButton *>(), Qt::LeftButton);
        });
    }
    QString outline() const { return TreeWalk::outline(m_window->tree(), QStringLiteral(" ")); }
    TreeNode *find(const char *caption) const { return TreeWalk::find(m_window->tree(), QLatin1String(caption)); }

    std::unique_ptr<TForm_Velbrook> m_window;
    SeenDialog m_seen;
};

void TestCommandProgress::init()
{
    m_window = std::make_unique<TForm_Velbrook>();
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_seen = {};
}

void TestCommandProgress::cleanup()
{
    m_window.reset();
}

void TestCommandProgress::cancelLeavesNoTrace_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<int>("cancelAt");
    QTest::addColumn<QString>("label");
    // The INF text converted; the clipboard text pasted (null: a copy of the first group).
    QTest::addColumn<QString>("text");

    const QString converting = "Converting the INF text...";
    QTest::newRow("conversion, first line") << Command::Convert << 1 << converting << LongerInf;
    QTest::newRow("conversion, second section") << Command::Convert << 6 << converting << LongerInf;
    QTest::newRow("conversion, past the changes followed one by one")
        << Command::Convert << 100 << converting << manyLines();
    QTest::newRow("paste, first item") << Command::Paste << 1 << "Pasting the items..." << QString();
    QTest::newRow("paste, last item") << Command::Paste << 3 << "Pasting the items..." << QString();
    QTest::newRow("paste, while its text is read") << Command::Paste << 1 << "Pasting the items..." << oneLargeStep();
    QTest::newRow("copy, last node") << Command::Copy << 2 << "Copying the items..." << QString();
}

void TestCommandProgress::cancelLeavesNoTrace()
{
    QFETCH(Command, command);
    QFETCH(int, cancelAt);
    QFETCH(QString, label);
    QFETCH(QString, text);

    MessageBoxAnswers boxes;
    m_window->Memo_temp_area->setPlainText(Inf);
    QTest::mouseClick(m_window->Button1, Qt::LeftButton);
    const QString converted = outline();
    const QString copied = QStringLiteral("held before the command");
    QApplication::clipboard()->setText(copied);
    clickNode(find("first"));
    if (command == Command::Paste && text.isNull()) {
        pressOnTree(Qt::Key_C);
        clickNode(find("first"));
    } else if (command == Command::Paste) {
        QApplication::clipboard()->setText(text);
    }
    // An edit typed into the grid and not yet stored in the node.
    QVERIFY(GridTyping::type(m_window->StringGrid1, PropertyGrid::ValueColumn, FieldRow::Description, "typed"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(m_window->grid().isDirty());

    const TreeState before = TreeState::of(m_window->tree());
    const QStringList cells = gridCells(m_window->grid());
    const int undoCount = m_window->tree().history().undoCount();
    cancelAtReport(cancelAt);
    switch (command) {
    case Command::Convert:
        m_window->Memo_temp_area->setPlainText(text);
        QTest::mouseClick(m_window->Button1, Qt::LeftButton);
        break;
    case Command::Paste:
        pressOnTree(Qt::Key_V);
        break;
    case Command::Copy:
        pressOnTree(Qt::Key_C);
        QCOMPARE(QApplication::clipboard()->text(), copied);
        break;
    }
    QVERIFY(m_seen.seen);
    QCOMPARE(m_seen.modality, Qt::WindowModal);
    QCOMPARE(m_seen.minimumDuration, 500);
    QCOMPARE(m_seen.label, label);
    QVERIFY(!m_window->findChild<QProgressDialog *>());
    QCOMPARE(TreeState::of(m_window->tree()).differenceFrom(before), QString());
    QCOMPARE(gridCells(m_window->grid()), cells);
    QCOMPARE(m_window->tree().history().undoCount(), undoCount);
    QCOMPARE(m_window->StringGrid1->model()->index(FieldRow::Description, PropertyGrid::ValueColumn).data().toString(),
             QStringLiteral("typed"));
    QVERIFY(boxes.texts.isEmpty());

    // The typed edit is a step of its own; the conversion before the cancel replays.
    m_window->commandProgress().setReportWatcher({});
    pressOnTree(Qt::Key_Z);
    QCOMPARE(m_window->grid().field(FieldRow::Description), QStringLiteral("first"));
    pressOnTree(Qt::Key_Z);
    QCOMPARE(outline(), QString());
    pressOnTree(Qt::Key_Y);
    QCOMPARE(outline(), converted);
}

void TestCommandProgress::uncancelledCommandRunsToItsEnd()
{
    qint64 reports = 0;
    m_window->commandProgress().setReportWatcher([&](QProgressDialog &, qint64 report) { reports = report; });
    m_window->Memo_temp_area->setPlainText(LongerInf);
    QTest::mouseClick(m_window->Button1, Qt::LeftButton);
    QCOMPARE(reports, 7);
    QCOMPARE(outline(), QStringLiteral("third(third:d third:e third:f) fourth(fourth:g fourth:h)"));
    QVERIFY(!m_window->findChild<QProgressDialog *>());
}

void TestCommandProgress::treeShowsNoRowsWhileItsModelIsReset()
{
    m_window->Memo_temp_area->setPlainText(Inf);
    QTest::mouseClick(m_window->Button1, Qt::LeftButton);
    ScriptTreeView *view = m_window->TreeView1;
    const QPoint firstRow = view->visualRect(m_window->treeModel()->index(0, 0)).center();
    QVERIFY(view->indexAt(firstRow).isValid());

    // Far enough into a conversion of many lines that the views wait for the whole tree.
    bool rowFound = true;
    bool rowsPainted = true;
    m_window->commandProgress().setReportWatcher([&](QProgressDialog &, qint64 report) {
        if (report != 100)
            return;
        rowFound = view->indexAt(firstRow).isValid();
        const QImage shown = view->viewport()->grab().toImage();
        rowsPainted = false;
        for (int y = 0; y < shown.height() && !rowsPainted; ++y) {
            for (int x = 0; x < shown.width() && !rowsPainted; ++x)
                rowsPainted = shown.pixel(x, y) != shown.pixel(0, 0);
        }
    });
    m_window->Memo_temp_area->setPlainText(manyLines());
    QTest::mouseClick(m_window->Button1, Qt::LeftButton);
    QVERIFY(!rowFound);
    QVERIFY(!rowsPainted);
    QVERIFY(view->indexAt(firstRow).isValid());
}

void TestCommandProgress::pasteShowsProgressWhileItsTextIsRead()
{
    QApplication::clipboard()->setText(oneLargeStep());
    struct Report
    {
        int nodes;
        bool shown;
    };
    QList<Report> reports;
    m_window->commandProgress().setReportWatcher([&](QProgressDialog &dialog, qint64 report) {
        reports << Report{m_window->tree().count(), dialog.isVisible()};
        // Past the dialog's half second, which it then shows at its next report.
        if (report == 1)
            QTest::qSleep(600);
    });
    pressOnTree(Qt::Key_V);
    QVERIFY(reports.size() > 2);
    QCOMPARE(reports.at(1).nodes, 0);
    QVERIFY(reports.at(1).shown);
    QCOMPARE(reports.last().nodes, 1);
    QCOMPARE(m_window->grid().field(FieldRow::Text), QString(1 << 20, QLatin1Char('x')));
    QVERIFY(!m_window->findChild<QProgressDialog *>());
}

void TestCommandProgress::boxOfTheCommandStaysTheOneToAnswer()
{
    // An empty section before another: the conversion's outdent of the
    // second group finds it fully outdented and says so in a box.
    bool boxActive = false;
    bool progressShown = true;
    MessageBoxAnswers boxes([&](const QMessageBox &box) {
        // Longer than the dialog's half second, which a timer of its own would use to show it.
        QTest::qWait(600);
        boxActive = QApplication::activeModalWidget() == &box;
        const auto *progress = m_window->findChild<QProgressDialog *>();
        progressShown = progress && progress->isVisible();
        return QMessageBox::Ok;
    });
    m_window->Memo_temp_area->setPlainText(QStringLiteral("[a]\n[b]\nx=1\n"));
    QTest::mouseClick(m_window->Button1, Qt::LeftButton);
    QCOMPARE(boxes.texts, QStringList{"this item is already fully outdented"});
    QVERIFY(boxActive);
    QVERIFY(!progressShown);
    QCOMPARE(outline(), QStringLiteral("a b(b:x)"));
}

QTEST_MAIN(TestCommandProgress)
#include "tst_commandprogress.moc"

// Every look of the look menu leaves the find bar readable: its text and the
// count beside it, while something matches and while nothing does; and the
// check's panel: its summary and its rows.
#include "RenderedContrast.h"
#include "app/gui/CheckListModel.h"
#include "app/gui/CheckPanel.h"
#include "app/gui/FindBar.h"
#include "app/gui/Unit_velbrook.h"
#include "base/gui/Contrast.h"
#include "tree/gui/ScriptTreeView.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <QtTest>
#include <memory>

class TestLookContrast : public QObject
{
    Q_OBJECT
private slots:
    void findBarIsReadableInEveryLook();
    void checkPanelIsReadableInEveryLook();
};

namespace {

// Where the edit shows its text: inside the frame, and left of the clear button.
QRect textArea(QLineEdit *edit)
{
    const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit) + 1;
    const int width = edit->fontMetrics().horizontalAdvance(edit->text()) + 4;
    return QRect(frame, frame, width, edit->height() - 2 * frame);
}

} // namespace

void TestLookContrast::findBarIsReadableInEveryLook()
{
    TForm_Velbrook window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.Memo_temp_area->setPlainText(QStringLiteral("[first]\nalpha=1\nbeta=two\n"));
    QTest::mouseClick(window.Button1, Qt::LeftButton);
    window.TreeView1->setFocus();
    QTest::keyClick(window.TreeView1, Qt::Key_F, Qt::ControlModifier);
    FindBar *bar = window.Panel_find;
    QVERIFY(bar->isVisible());
    const auto type = [bar](const QString &text) {
        bar->Edit_find->selectAll();
        QTest::keyClicks(bar->Edit_find, text);
    };
    const auto check = [&window, bar](const QString &look, const QString &count) {
        QCOMPARE(bar->Label_find_count->text(), count);
        // The text cursor inverts what it covers, and blinks: it is drawn only with the focus.
        window.TreeView1->setFocus();
        for (const auto &[name, measured] :
             {std::pair{"text", RenderedContrast::of(bar->Edit_find, textArea(bar->Edit_find))},
              {"count", RenderedContrast::of(bar->Label_find_count)}}) {
            QVERIFY2(measured.ratio >= Contrast::Readable,
                     qPrintable(QStringLiteral("%1, \"%2\", %3: %4").arg(look, count, name, measured.describe())));
        }
    };
    const QList<QAction *> looks = window.StyleMenu->actions();
    QCOMPARE(looks.size(), 40);
    // Each look comes while nothing matches, so the warning follows the look.
    type(QStringLiteral("zzz"));
    for (QAction *look : looks) {
        look->trigger();
        // The widgets take up the new palette from the event loop.
        QCoreApplication::processEvents();
        QVERIFY(look->isChecked());
        check(look->text(), QStringLiteral("No matches"));
        type(QStringLiteral("alpha"));
        check(look->text(), QStringLiteral("1 of 1"));
        if (QTest::currentTestFailed())
            return;
        type(QStringLiteral("zzz"));
    }
}

void TestLookContrast::checkPanelIsReadableInEveryLook()
{
    TForm_Velbrook window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.Memo_temp_area->setPlainText(QStringLiteral("[first]\nalpha=1\nbeta=two\n"));
    QTest::mouseClick(window.Button1, Qt::LeftButton);
    window.Memo1->setPlainText(QStringLiteral("[first]\nalpha=one\n"));
    window.TreeView1->setFocus();
    QTest::keyClick(window.TreeView1, Qt::Key_F7);
    CheckPanel *panel = window.Panel_check;
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->model()->rowCount(), 2);
    // Away from the list, which draws its current row with the focus.
    window.TreeView1->setFocus();
    QTreeView *list = panel->List_check;
    for (QAction *look : window.StyleMenu->actions()) {
        look->trigger();
        QCoreApplication::processEvents();
        const QRect row = list->visualRect(panel->model()->index(1, CheckListModel::ProblemColumn));
        for (const auto &[name, measured] :
             {std::pair{"summary", RenderedContrast::of(panel->Label_check_summary)},
              {"row", RenderedContrast::of(list->viewport(), row)}}) {
            QVERIFY2(measured.ratio >= Contrast::Readable,
                     qPrintable(QStringLiteral("%1, %2: %3").arg(look->text(), name, measured.describe())));
        }
    }
}

QTEST_MAIN(TestLookContrast)
#include "tst_lookcontrast.moc"

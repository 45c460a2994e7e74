// A command that ends in an unforeseen error, worked as an engineer works
// it: a fill by Ctrl+Enter whose loads on the cores run out of memory, a
// paste by Ctrl+V that fails after some of its items. The command is taken
// back whole before the error box shows; an error of the program's own
// keeps what the command did until then.
#include "GridCells.h"
#include "GridTyping.h"
#include "ModalAnswer.h"
#include "TreeState.h"
#include "TreeWalk.h"
#include "app/gui/CommandProgress.h"
#include "app/gui/Unit_velbrook.h"
#include "base/AppError.h"
#include "base/InParallel.h"
#include "items/PropertyGrid.h"
#include "tree/gui/ScriptTreeModel.h"
#include "tree/gui/ScriptTreeView.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include <memory>
#include <new>
#include <stdexcept>

namespace {

enum class Failure { OutOfMemory, Unforeseen, ProgramError };

[[noreturn]] void fail(Failure failure)
{
    switch (failure) {
    case Failure::OutOfMemory:
        throw std::bad_alloc();
    case Failure::Unforeseen:
        throw std::runtime_error("a fault nobody foresaw");
    case Failure::ProgramError:
        break;
    }
    throw AppError(QStringLiteral("an error of the program's own"));
}

// One section of 200 keys: more pieces than one core takes.
QString manyKeys()
{
    QString text = QStringLiteral("[many]\n");
    for (int k = 0; k < 200; ++k)
        text += QStringLiteral("k%1=%1\n").arg(k);
    return text;
}

// The window's state that a command taken back must leave as it was.
struct WindowState
{
    TreeState tree;
    QStringList cells;
    int undoCount;
    int redoCount;
    qint8 pasteDepth;

    static WindowState of(TForm_Velbrook &window)
    {
        return {TreeState::of(window.tree()), gridCells(window.grid()), window.tree().history().undoCount(),
                window.tree().history().redoCount(), window.document().pasteDepth()};
    }
    // The first difference, or an empty text.
    QString differenceFrom(const WindowState &other) const
    {
        if (const QString tree = this->tree.differenceFrom(other.tree); !tree.isEmpty())
            return tree;
        if (cells != other.cells)
            return QStringLiteral("grid");
        if (undoCount != other.undoCount || redoCount != other.redoCount)
            return QStringLiteral("undo %1, redo %2").arg(undoCount).arg(redoCount);
        if (pasteDepth != other.pasteDepth)
            return QStringLiteral("paste depth %1").arg(pasteDepth);
        return {};
    }
};

} // namespace

Q_DECLARE_METATYPE(Failure)

class TestCommandFailure : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void failedFillIsTakenBack_data();
    void failedFillIsTakenBack();
    void failedPasteIsTakenBackUnlessTheProgramsOwn_data();
    void failedPasteIsTakenBackUnlessTheProgramsOwn();

private:
    void clickNode(const QString &caption, Qt::KeyboardModifiers modifiers = {})
    {
        const QModelIndex index = m_window->treeModel()->indexOf(TreeWalk::find(m_window->tree(), caption));
        QVERIFY(index.isValid());
        m_window->TreeView1->scrollTo(index);
        QTest::mouseClick(m_window->TreeView1->viewport(), Qt::LeftButton, modifiers,
                          m_window->TreeView1->visualRect(index).center());
    }
    void convert(const QString &inf)
    {
        m_window->Memo_temp_area->setPlainText(inf);
        QTest::mouseClick(m_window->Button1, Qt::LeftButton);
    }
    void pressOnTree(Qt::Key key)
    {
        m_window->TreeView1->setFocus();
        QTest::keyClick(m_window->TreeView1, key, Qt::ControlModifier);
    }
    // Answers the error box, noting what the window was like behind it.
    MessageBoxAnswers answerBoxesSeeing(const WindowState &before)
    {
        return MessageBoxAnswers([this, before](const QMessageBox &) {
            m_behindTheBox = WindowState::of(*m_window).differenceFrom(before);
            return QMessageBox::Ok;
        });
    }

    std::unique_ptr<TForm_Velbrook> m_window;
    QString m_behindTheBox;
};

void TestCommandFailure::init()
{
    m_window = std::make_unique<TForm_Velbrook>();
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_behindTheBox = QStringLiteral("no box");
}

void TestCommandFailure::cleanup()
{
    m_window.reset();
}

void TestCommandFailure::failedFillIsTakenBack_data()
{
    QTest::addColumn<qsizetype>("failAt");
    QTest::newRow("the first node loaded") << qsizetype(0);
    QTest::newRow("a node of a later piece") << qsizetype(150);
}

void TestCommandFailure::failedFillIsTakenBack()
{
    QFETCH(qsizetype, failAt);
    convert(manyKeys());
    clickNode("many:k0");
    clickNode("many:k199", Qt::ShiftModifier);
    QCOMPARE(m_window->tree().selectionList().size(), 200);
    // The loads of the other listed nodes run out of memory part-way, on
    // whichever core reaches that node.
    m_window->editor().setParallelRun([failAt](qsizetype count, const ScriptEditor::Work &work) {
        inParallel(count, [&](qsizetype begin, qsizetype end) {
            const bool failing = failAt >= begin && failAt < end;
            work(begin, failing ? failAt : end);
            if (failing)
                throw std::bad_alloc();
        });
    });

    QVERIFY(GridTyping::type(m_window->StringGrid1, PropertyGrid::ValueColumn, FieldRow::RetryTimes, "7"));
    const QPointer<QLineEdit> editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    QVERIFY(m_window->grid().isDirty());
    const WindowState before = WindowState::of(*m_window);
    MessageBoxAnswers boxes = answerBoxesSeeing(before);
    QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);

    QCOMPARE(boxes.texts, QStringList{"Out of memory"});
    QCOMPARE(m_behindTheBox, QString());
    QCOMPARE(WindowState::of(*m_window).differenceFrom(before), QString());
    // The typed value stays in the grid, not yet stored, and the views show it all.
    QCOMPARE(m_window->StringGrid1->model()->index(FieldRow::RetryTimes, PropertyGrid::ValueColumn).data().toString(),
             QStringLiteral("7"));
    QCOMPARE(m_window->TreeView1->selectionModel()->selectedRows().size(), 200);
}

void TestCommandFailure::failedPasteIsTakenBackUnlessTheProgramsOwn_data()
{
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<int>("failAt");
    QTest::addColumn<QString>("box");

    QTest::newRow("out of memory at the first item") << Failure::OutOfMemory << 1 << "Out of memory";
    QTest::newRow("out of memory at the last item") << Failure::OutOfMemory << 3 << "Out of memory";
    QTest::newRow("another unforeseen error") << Failure::Unforeseen << 2 << "a fault nobody foresaw";
    QTest::newRow("the program's own error") << Failure::ProgramError << 3 << "an error of the program's own";
}

void TestCommandFailure::failedPasteIsTakenBackUnlessTheProgramsOwn()
{
    QFETCH(Failure, failure);
    QFETCH(int, failAt);
    QFETCH(QString, box);
    convert(QStringLiteral("[first]\nalpha=1\nbeta=two\n[second]\ngamma=3.5\n"));
    clickNode("first");
    pressOnTree(Qt::Key_C);
    clickNode("first");
    // An edit typed into the grid and not yet stored in the node.
    QVERIFY(GridTyping::type(m_window->StringGrid1, PropertyGrid::ValueColumn, FieldRow::Description, "typed"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(m_window->grid().isDirty());
    m_window->document().setPasteDepth(1);

    const WindowState before = WindowState::of(*m_window);
    const int nodesBefore = m_window->tree().count();
    m_window->commandProgress().setReportWatcher([failure, failAt](QProgressDialog &, qint64 report) {
        if (report == failAt)
            fail(failure);
    });
    MessageBoxAnswers boxes = answerBoxesSeeing(before);
    pressOnTree(Qt::Key_V);

    QCOMPARE(boxes.texts, QStringList{box});
    QVERIFY(!m_window->findChild<QProgressDialog *>());
    if (failure != Failure::ProgramError) {
        QCOMPARE(m_behindTheBox, QString());
        QCOMPARE(WindowState::of(*m_window).differenceFrom(before), QString());
        return;
    }
    // The items pasted before the error stay, as one step to undo.
    QVERIFY(m_window->tree().count() > nodesBefore);
    QCOMPARE(m_window->tree().history().undoCount(), before.undoCount + 1);
}

QTEST_MAIN(TestCommandFailure)
#include "tst_commandfailure.moc"

#include "GridTyping.h"

#include <QLineEdit>
#include <QTableView>
#include <QtTest>

namespace GridTyping {

QLineEdit *openEditor(QTableView *grid, int column, int row)
{
    // A click activates the window, as a closed message box may leave none active.
    if (QApplication::activeWindow() != grid->window()) {
        grid->window()->activateWindow();
        if (!QTest::qWaitForWindowActive(grid->window()))
            return nullptr;
    }
    const QModelIndex index = grid->model()->index(row, column);
    grid->scrollTo(index);
    // A click on the cell that is current already would open its editor
    // only after the double-click time, and refuses F2 until then.
    if (grid->currentIndex() != index || !grid->selectionModel()->isSelected(index))
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    QTest::keyClick(grid, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    return editor && editor->parentWidget() == grid->viewport() ? editor : nullptr;
}

bool type(QTableView *grid, int column, int row, const QString &text)
{
    QLineEdit *editor = openEditor(grid, column, row);
    if (!editor)
        return false;
    // An editor that was open already keeps its text unselected.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    return true;
}

} // namespace GridTyping

/*
 * Filters the mouse events of a table's viewport: a left press near a column border in row 0
 * starts a drag, moves set the width, and a release ends it. m_column is the drag's state: -1
 * means none, otherwise m_pressX and m_widthAtPress hold where it began. The press, moves and
 * release of a drag are swallowed, so the table does not select or edit with them.
 */
#include "app/gui/GridColumnResizer.h"

#include <QMouseEvent>
#include <QTableView>

namespace {
constexpr int GripHalfWidth = 3;
constexpr int MinimumWidth = 8;
} // namespace

GridColumnResizer::GridColumnResizer(QTableView *grid)
    : QObject(grid), m_grid(grid)
{
    // Without tracking, moves arrive only while a button is held, and the cursor could not change
    // over a border.
    grid->viewport()->setMouseTracking(true);
    grid->viewport()->installEventFilter(this);
}

int GridColumnResizer::borderAt(const QPoint &point) const
{
    // Negative when row 0 is scrolled off the top or the model has no rows; neither has a border
    // to grip.
    const int top = m_grid->rowViewportPosition(0);
    if (top < 0 || point.y() < top || point.y() >= top + m_grid->rowHeight(0))
        return -1;
    for (int column = 0; column < m_grid->model()->columnCount(); ++column) {
        const int right = m_grid->columnViewportPosition(column) + m_grid->columnWidth(column);
        // A border at x 90 is hit from 87 to 93. Where two borders are that close, the lower
        // column wins.
        if (qAbs(point.x() - right) <= GripHalfWidth)
            return column;
    }
    return -1;
}

bool GridColumnResizer::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return mousePress(static_cast<QMouseEvent *>(event));
    case QEvent::MouseMove:
        return mouseMove(static_cast<QMouseEvent *>(event));
    case QEvent::MouseButtonRelease:
        if (m_column < 0)
            return false;
        m_column = -1;
        return true;
    default:
        return false;
    }
}

bool GridColumnResizer::mousePress(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    const int column = borderAt(event->position().toPoint());
    if (column < 0)
        return false;
    m_column = column;
    m_pressX = event->position().toPoint().x();
    m_widthAtPress = m_grid->columnWidth(column);
    return true;
}

bool GridColumnResizer::mouseMove(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    if (m_column >= 0) {
        // The release may not have reached the viewport; a move without the left button ends the
        // drag then.
        if (!event->buttons().testFlag(Qt::LeftButton)) {
            m_column = -1;
            return false;
        }
        // Measured from the press, not the last move, so clamping loses nothing: 120 wide, pressed
        // at 200 and now at 50, gives -30 and is held at 8.
        m_grid->setColumnWidth(m_column, qMax(MinimumWidth, m_widthAtPress + point.x() - m_pressX));
        return true;
    }
    if (borderAt(point) >= 0)
        m_grid->viewport()->setCursor(Qt::SplitHCursor);
    else
        m_grid->viewport()->unsetCursor();
    return false;
}

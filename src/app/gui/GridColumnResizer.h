#pragma once

#include <QObject>

class QMouseEvent;
class QTableView;

// Lets the engineer drag a column border in the grid's fixed top row to
// resize the column, as a header would, while no header row is shown.
class GridColumnResizer : public QObject
{
    Q_OBJECT
public:
    explicit GridColumnResizer(QTableView *grid);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The column whose right border lies under the point in the top row, or -1.
    int borderAt(const QPoint &point) const;
    bool mousePress(QMouseEvent *event);
    bool mouseMove(QMouseEvent *event);

    QTableView *m_grid;
    int m_column = -1; // the column being resized
    int m_pressX = 0;
    int m_widthAtPress = 0;
};

#pragma once

#include <QWidget>
#include <vector>

class CheckListModel;
class QLabel;
class QPushButton;
class QToolButton;
class QTreeView;

// The panel under the tree that lists what a check against the INF text
// found. It reports what the engineer asks for; the window acts. Enter or a
// double-click on a row asks for its step, Esc closes the panel.
class CheckPanel : public QWidget
{
    Q_OBJECT
public:
    explicit CheckPanel(QWidget *parent = nullptr);

    CheckListModel *model() const { return m_model; }
    // The rows selected in the list, in order; every row when none is.
    std::vector<int> chosenRows() const;

    QTreeView *List_check;
    QLabel *Label_check_summary;
    QPushButton *Button_check_update;
    QToolButton *Button_check_close;

signals:
    void rowActivated(int row);
    void updateRequested();
    void closed();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void closePanel();

    CheckListModel *m_model;
};

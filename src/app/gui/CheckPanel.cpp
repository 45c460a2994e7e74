/*
 * Builds the problem list with its summary and buttons, and turns clicks and keys into signals.
 * The panel changes nothing outside itself: the owner fills the model, listens for the signals and
 * reads chosenRows() to learn which rows are meant.
 */
#include "app/gui/CheckPanel.h"

#include "app/gui/CheckListModel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

CheckPanel::CheckPanel(QWidget *parent)
    : QWidget(parent), List_check(new QTreeView(this)), Label_check_summary(new QLabel(this)),
      Button_check_update(new QPushButton(QStringLiteral("Update from INF"), this)),
      Button_check_close(new QToolButton(this)), m_model(new CheckListModel(this))
{
    setObjectName(QStringLiteral("Panel_check"));
    List_check->setObjectName(QStringLiteral("List_check"));
    Label_check_summary->setObjectName(QStringLiteral("Label_check_summary"));
    Button_check_update->setObjectName(QStringLiteral("Button_check_update"));
    Button_check_close->setObjectName(QStringLiteral("Button_check_close"));
    Button_check_close->setText(QStringLiteral("Close"));
    Button_check_close->setToolTip(QStringLiteral("Close (Esc)"));

    // The model is set before the column width, because the header has no sections to size until
    // then. It also brings the selection model that chosenRows() reads.
    List_check->setModel(m_model);
    List_check->setRootIsDecorated(false);
    List_check->setUniformRowHeights(true);
    List_check->setSelectionMode(QAbstractItemView::ExtendedSelection);
    List_check->setSelectionBehavior(QAbstractItemView::SelectRows);
    List_check->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List_check->header()->setStretchLastSection(true);
    List_check->setColumnWidth(CheckListModel::StepColumn, 180);

    auto *top = new QHBoxLayout;
    top->addWidget(Label_check_summary, 1);
    top->addWidget(Button_check_update);
    top->addWidget(Button_check_close);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addLayout(top);
    layout->addWidget(List_check, 1);
    // Focus given to the panel goes to the list, so the arrow keys work at once.
    setFocusProxy(List_check);
    // Starts hidden; the owner shows it.
    hide();

    // Both columns of a row give the same signal, since only the row number is passed on.
    connect(List_check, &QAbstractItemView::activated, this,
            [this](const QModelIndex &index) { emit rowActivated(index.row()); });
    connect(Button_check_update, &QPushButton::clicked, this, &CheckPanel::updateRequested);
    connect(Button_check_close, &QToolButton::clicked, this, &CheckPanel::closePanel);
}

// With rows 5 and 2 selected the result is 2, 5. With nothing selected in a list of three it is 0,
// 1, 2, and an empty model gives an empty result.
std::vector<int> CheckPanel::chosenRows() const
{
    std::vector<int> rows;
    for (const QModelIndex &index : List_check->selectionModel()->selectedRows())
        rows.push_back(index.row());
    if (rows.empty()) {
        for (int row = 0; row < m_model->rowCount(); ++row)
            rows.push_back(row);
    }
    // selectedRows() promises no order, so the rows are sorted into list order here.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// A key arrives here only when the focused child has left it unhandled.
void CheckPanel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        closePanel();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CheckPanel::closePanel()
{
    // Hidden before the signal, so a listener that moves the focus finds the panel already gone.
    hide();
    emit closed();
}

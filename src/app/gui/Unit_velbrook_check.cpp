// The check of the tree's steps against the INF text of Memo1: a layer that
// reads the tree and changes it only through the update.
#include "app/gui/Unit_velbrook.h"

#include "app/gui/CheckListModel.h"
#include "app/gui/CheckPanel.h"
#include "inf/CrLfPaneText.h"
#include "tree/gui/ScriptTreeModel.h"
#include "tree/gui/ScriptTreeView.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTreeView>
#include <algorithm>

namespace {

// Adding the action to the window is what makes its shortcut work without a menu or button. The
// window owns it, and the object name must match the string that action() is asked for elsewhere.
QAction *windowAction(QWidget *window, const char *name, const QString &caption, const QKeySequence &shortcut)
{
    auto *action = new QAction(caption, window);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    window->addAction(action);
    return action;
}

} // namespace

void TForm_Velbrook::connectCheck()
{
    // Turns a member handler into a slot that goes through runHandler, so its errors reach the
    // default error box and the views are synced afterwards.
    const auto handled = [this](void (TForm_Velbrook::*handler)()) {
        return [this, handler] { runHandler([=] { (this->*handler)(); }); };
    };
    connect(windowAction(this, "Action_check_inf", QStringLiteral("Check against INF"), Qt::Key_F7),
            &QAction::triggered, this, handled(&TForm_Velbrook::Action_check_infExecute));
    connect(windowAction(this, "Action_update_from_inf", QStringLiteral("Update from INF"), {}), &QAction::triggered,
            this, handled(&TForm_Velbrook::Action_update_from_infExecute));
    // Only while the panel is open.
    QAction *next = windowAction(this, "Action_check_next", QStringLiteral("Next problem"), Qt::Key_F8);
    QAction *previous =
        windowAction(this, "Action_check_previous", QStringLiteral("Previous problem"), Qt::SHIFT | Qt::Key_F8);
    // Action_check_infExecute enables both and closeCheck disables them again.
    for (QAction *step : {next, previous})
        step->setEnabled(false);
    connect(next, &QAction::triggered, this, [this] { runHandler([this] { goToProblem(true); }); });
    connect(previous, &QAction::triggered, this, [this] { runHandler([this] { goToProblem(false); }); });

    // A row can outlive its node when the tree is edited after the check; activating such a row
    // does nothing.
    connect(Panel_check, &CheckPanel::rowActivated, this, [this](int row) {
        runHandler([this, row] {
            if (TreeNode *node = checkedNodeInTree(row))
                goToMatch(node);
        });
    });
    connect(Panel_check, &CheckPanel::updateRequested, action(QStringLiteral("Action_update_from_inf")),
            &QAction::trigger);
    connect(Panel_check, &CheckPanel::closed, this, handled(&TForm_Velbrook::closeCheck));
    // The callback reads m_checkMarks each time it is called, so a new check or a closed panel
    // needs only a viewport update to change the colours. An invalid QColor stands for no mark.
    TreeView1->showMarks([this](const QModelIndex &index) {
        const TreeNode *node = ScriptTreeModel::nodeOf(index);
        const auto mark = m_checkMarks.constFind(node);
        // A node changed since the check may no longer have the problem.
        if (mark == m_checkMarks.cend() || mark->revision != node->revision())
            return QColor();
        return mark->severity == CheckSeverity::Error ? QColor(215, 25, 25) : QColor(235, 140, 0);
    });
}

void TForm_Velbrook::Action_check_infExecute()
{
    const QString pane = Memo1->toPlainText();
    const CrLfPaneText text = toCrLfPaneText(pane, 0, pane.size());
    std::vector<CheckRow> rows;
    m_check.emplace(TreeCheck::ofTree(text.text, m_document.decimalSeparator(), m_document.editor(), rows));

    m_checkMarks.clear();
    // Rows without a node, and notes, get no mark in the tree; they are still listed in the panel.
    for (const CheckRow &row : rows) {
        if (row.node && row.severity != CheckSeverity::Note)
            m_checkMarks.insert(row.node, {row.severity, row.revision});
    }
    // The summary has to be made before the next statement moves the rows into the model.
    Panel_check->Label_check_summary->setText(summaryOf(rows, m_check->stepCount()));
    Panel_check->model()->setRows(std::move(rows));
    Panel_check->show();
    Panel_check->setFocus(Qt::OtherFocusReason);
    for (const char *name : {"Action_check_next", "Action_check_previous"})
        action(QLatin1String(name))->setEnabled(true);
    TreeView1->viewport()->update();
}

void TForm_Velbrook::Action_update_from_infExecute()
{
    // This action is not disabled with the panel, so it can be triggered with no check to work
    // from.
    if (!m_check || Panel_check->isHidden())
        return;
    std::vector<TreeNode *> nodes;
    for (const int row : Panel_check->chosenRows()) {
        const CheckRow &chosen = Panel_check->model()->row(row);
        if (chosen.node && chosen.mendable)
            nodes.push_back(chosen.node);
    }
    // Nodes deleted since the check must be dropped before mend works on them.
    nodes = nodesInTree(m_document.tree(), nodes);
    m_document.runCommand([&] { TreeCheck::mend(m_document.editor(), m_check->check(), nodes); });
    // Checks again so that the rows, marks and stored revisions describe the mended tree. It
    // replaces m_check, so it must follow the mend, which still uses the old one.
    Action_check_infExecute();
}

void TForm_Velbrook::closeCheck()
{
    m_check.reset();
    m_checkMarks.clear();
    Panel_check->model()->setRows({});
    for (const char *name : {"Action_check_next", "Action_check_previous"})
        action(QLatin1String(name))->setEnabled(false);
    TreeView1->viewport()->update();
    TreeView1->setFocus(Qt::OtherFocusReason);
}

// The row's pointer may be to a node that is gone, so it is only handed to nodesInTree and used if
// that returns it.
TreeNode *TForm_Velbrook::checkedNodeInTree(int row)
{
    TreeNode *node = Panel_check->model()->row(row).node;
    const std::vector<TreeNode *> found = nodesInTree(m_document.tree(), {node});
    return found.empty() ? nullptr : found.front();
}

// Works on positions in the whole tree instead of row order, so the panel's order does not matter.
// With problems at 2, 5 and 9 and node 5 selected, forward goes to 9 and back to 2; from 9,
// forward wraps to 2.
void TForm_Velbrook::goToProblem(bool forward)
{
    std::vector<TreeNode *> nodes;
    for (const CheckRow &row : Panel_check->model()->rows()) {
        if (row.node)
            nodes.push_back(row.node);
    }
    const ScriptTree &tree = m_document.tree();
    std::vector<int> places;
    for (const TreeNode *node : nodesInTree(tree, nodes))
        places.push_back(tree.absoluteIndex(node));
    if (places.empty())
        return;
    // Both binary searches below need ascending places. With nothing selected, from is -1, which
    // lies before every place: forward takes the first problem and backward wraps to the last.
    std::sort(places.begin(), places.end());
    const int from = tree.selected() ? tree.absoluteIndex(tree.selected()) : -1;
    int to;
    if (forward) {
        const auto after = std::upper_bound(places.begin(), places.end(), from);
        to = after == places.end() ? places.front() : *after;
    } else {
        // The first place not below from is the selected node itself or a later one, so the entry
        // before it is the previous problem.
        const auto before = std::lower_bound(places.begin(), places.end(), from);
        to = before == places.begin() ? places.back() : *(before - 1);
    }
    goToMatch(tree.nodeAt(to));
}

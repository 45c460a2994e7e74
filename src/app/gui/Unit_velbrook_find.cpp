// Find in the tree: a layer over the tree's own selection path.
#include "app/gui/Unit_velbrook.h"

#include "app/gui/FindBar.h"
#include "base/gui/ErrorBox.h"
#include "tree/gui/ScriptTreeModel.h"
#include "tree/gui/ScriptTreeView.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QShortcut>
#include <QTableView>

void TForm_Velbrook::connectFind()
{
    // Where the tree or the grid has the focus; in the bar it selects the text.
    for (QWidget *widget : {static_cast<QWidget *>(TreeView1), static_cast<QWidget *>(StringGrid1),
                            static_cast<QWidget *>(Panel_find)}) {
        auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), widget);
        shortcut->setObjectName(QStringLiteral("Shortcut_find_") + widget->objectName());
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, Panel_find, &FindBar::open);
    }
    // Not commands themselves: a handler runs one where the tree changes.
    // Inside a handler they wait for its end, which shows the find anyway.
    const auto outsideHandlers = [this](void (TForm_Velbrook::*handler)()) {
        return [this, handler] {
            if (m_handlerDepth == 0)
                runGuarded(this, [=] { (this->*handler)(); });
        };
    };
    connect(Panel_find->Edit_find, &QLineEdit::textChanged, this, outsideHandlers(&TForm_Velbrook::Edit_findChange));
    connect(Panel_find->CheckBox_find_filter, &QCheckBox::toggled, this,
            outsideHandlers(&TForm_Velbrook::CheckBox_find_filterClick));
    connect(Panel_find, &FindBar::nextRequested, this, outsideHandlers(&TForm_Velbrook::findNext));
    connect(Panel_find, &FindBar::previousRequested, this, outsideHandlers(&TForm_Velbrook::findPrevious));
    connect(Panel_find, &FindBar::closed, this, outsideHandlers(&TForm_Velbrook::closeFind));
    // A reset shows every row again, and a caption edited in place changes the tree.
    connect(m_treeModel, &QAbstractItemModel::modelReset, this, outsideHandlers(&TForm_Velbrook::showFindState));
    connect(TreeView1->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            outsideHandlers(&TForm_Velbrook::syncViews));
}

void TForm_Velbrook::Edit_findChange()
{
    m_search.setText(Panel_find->Edit_find->text());
    if (TreeNode *match = m_search.firstFrom(m_document.tree().selected()))
        goToMatch(match);
    else
        syncViews();
}

void TForm_Velbrook::findNext()
{
    if (TreeNode *match = m_search.next(m_document.tree().selected()))
        goToMatch(match);
}

void TForm_Velbrook::findPrevious()
{
    if (TreeNode *match = m_search.previous(m_document.tree().selected()))
        goToMatch(match);
}

void TForm_Velbrook::CheckBox_find_filterClick()
{
    syncViews();
}

void TForm_Velbrook::closeFind()
{
    // The bar closes only once its text is empty.
    m_search.forget();
    syncViews();
    TreeView1->setFocus(Qt::OtherFocusReason);
}

void TForm_Velbrook::goToMatch(TreeNode *node)
{
    runHandler([this, node] {
        ScriptTree &tree = m_document.tree();
        tree.reveal(node);
        m_document.editor().clickSelect(node, false, false);
    });
}

bool TForm_Velbrook::isFiltering() const
{
    return Panel_find->CheckBox_find_filter->isChecked() && !m_search.text().isEmpty();
}

void TForm_Velbrook::keepSelectionToFilter()
{
    ScriptTree &tree = m_document.tree();
    QList<TreeNode *> shown = tree.selectionList();
    shown.removeIf([this, &tree](TreeNode *node) { return m_search.isFilteredOut(node, tree.selected()); });
    tree.setSelectionList(shown);
}

void TForm_Velbrook::showFindState()
{
    // Whatever put hidden rows in the selection list (a search, an undo, a
    // command), a command on the list must not reach rows out of sight.
    if (isFiltering())
        keepSelectionToFilter();
    const TreeNode *selected = m_document.tree().selected();
    const bool finding = !m_search.text().isEmpty();
    Panel_find->showCount(finding && selected ? m_search.matchNumber(selected) : 0, finding ? m_search.matchCount() : 0);
    ScriptTreeDelegate::FindLook look{m_search.text(), nullptr};
    std::vector<int> filteredOut;
    if (isFiltering()) {
        look.dimmed = [this](const QModelIndex &index) { return !m_search.isMatch(ScriptTreeModel::nodeOf(index)); };
        filteredOut = m_search.filteredOut(selected);
    }
    TreeView1->showFind(std::move(look), filteredOut);
}

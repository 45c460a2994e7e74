// Undo and redo of the tree's steps, and moving and deleting nodes from the keyboard.
#include "app/gui/Unit_velbrook.h"

#include "tree/gui/ScriptTreeView.h"

#include <QShortcut>
#include <QTableView>

void TForm_Velbrook::connectHistoryKeys()
{
    // Only where the tree or the grid itself has the focus: an open cell or
    // caption editor and the text panes keep their own undo and Delete.
    struct Key
    {
        QWidget *widget;
        QKeySequence keys;
        const char *name;
        void (TForm_Velbrook::*handler)();
    };
    const Key keys[] = {
        {TreeView1, QKeySequence(Qt::CTRL | Qt::Key_Z), "Shortcut_tree_undo", &TForm_Velbrook::undoStep},
        {TreeView1, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), "Shortcut_tree_redo", &TForm_Velbrook::redoStep},
        {TreeView1, QKeySequence(Qt::CTRL | Qt::Key_Y), "Shortcut_tree_redo_y", &TForm_Velbrook::redoStep},
        {StringGrid1, QKeySequence(Qt::CTRL | Qt::Key_Z), "Shortcut_grid_undo", &TForm_Velbrook::undoStep},
        {StringGrid1, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), "Shortcut_grid_redo", &TForm_Velbrook::redoStep},
        {StringGrid1, QKeySequence(Qt::CTRL | Qt::Key_Y), "Shortcut_grid_redo_y", &TForm_Velbrook::redoStep},
        {TreeView1, QKeySequence(Qt::ALT | Qt::Key_Up), "Shortcut_node_up", &TForm_Velbrook::moveNodeUp},
        {TreeView1, QKeySequence(Qt::ALT | Qt::Key_Down), "Shortcut_node_down", &TForm_Velbrook::moveNodeDown},
        {TreeView1, QKeySequence(Qt::ALT | Qt::Key_Right), "Shortcut_node_indent", &TForm_Velbrook::Action_IndentExecute},
        {TreeView1, QKeySequence(Qt::ALT | Qt::Key_Left), "Shortcut_node_outdent", &TForm_Velbrook::Action_OutdentExecute},
        {TreeView1, QKeySequence(Qt::Key_Delete), "Shortcut_node_delete", &TForm_Velbrook::deleteByKey},
    };
    for (const Key &key : keys) {
        auto *shortcut = new QShortcut(key.keys, key.widget);
        shortcut->setObjectName(QLatin1String(key.name));
        shortcut->setContext(Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this,
                [this, handler = key.handler] { runHandler([=] { (this->*handler)(); }); });
    }
}

void TForm_Velbrook::undoStep()
{
    m_document.undo();
}

void TForm_Velbrook::redoStep()
{
    m_document.redo();
}

void TForm_Velbrook::moveNodeUp()
{
    m_document.edits().moveAmongSiblings(-1);
}

void TForm_Velbrook::moveNodeDown()
{
    m_document.edits().moveAmongSiblings(1);
}

void TForm_Velbrook::deleteByKey()
{
    // As the tool bar's buttons: the listed nodes when there are several, else the selected one.
    if (m_document.tree().selectionList().size() > 1)
        Action_multi_deleteExecute();
    else
        Action_deleteExecute();
}

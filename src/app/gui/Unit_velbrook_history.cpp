// Undo and redo of the tree's steps, and moving nodes from the keyboard.
#include "app/gui/Unit_velbrook.h"

#include "tree/gui/ScriptTreeView.h"

#include <QShortcut>
#include <QTableView>

void TForm_Velbrook::connectHistoryKeys()
{
    // Only where the tree or the grid itself has the focus: an open cell
    // editor and the text panes keep their own undo.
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

// Tree nodes and the item codec.
#include "app/gui/Unit_velbrook.h"

#include "tree/gui/ScriptTreeModel.h"
#include "tree/gui/ScriptTreeView.h"

#include <QPlainTextEdit>
#include <QTextCursor>

void TForm_Velbrook::connectTree()
{
    connect(TreeView1, &ScriptTreeView::nodeClicked, this, [this](TreeNode *node, Qt::KeyboardModifiers modifiers) {
        runHandler([=] {
            m_document.editor().clickSelect(node, modifiers.testFlag(Qt::ControlModifier), modifiers.testFlag(Qt::ShiftModifier));
        });
    });
    connect(TreeView1, &ScriptTreeView::nodeReachedByKey, this,
            [this](TreeNode *node) { runHandler([=] { m_document.editor().selectOnly(node); }); });
    connect(m_treeModel, &ScriptTreeModel::expansionRequested, TreeView1, &QTreeView::setExpanded);
    connect(TreeView1, &QTreeView::expanded, this, [this](const QModelIndex &index) {
        if (TreeNode *node = ScriptTreeModel::nodeOf(index))
            m_document.tree().viewExpanded(node, true);
    });
    connect(TreeView1, &QTreeView::collapsed, this, [this](const QModelIndex &index) {
        TreeNode *node = ScriptTreeModel::nodeOf(index);
        // An undone step puts back its own selection.
        if (!node || m_document.tree().history().isReplaying())
            return;
        ScriptTree &tree = m_document.tree();
        const auto collapse = [&tree, node] {
            tree.viewExpanded(node, false);
            tree.dropHiddenFromSelection();
        };
        // As desktop trees do, a selected node hidden by the collapse hands
        // the selection to the collapsed node. The collapse goes into the
        // same step as the pending edits that move commits: an undo that
        // selects the hidden node again must find it shown, or the view
        // would open its parent outside any step.
        if (tree.selected() && tree.selected() != node && tree.selected()->isInSubtreeOf(node)) {
            runHandler([&] {
                collapse();
                m_document.editor().selectOnly(node);
            });
        } else {
            collapse();
        }
    });
}

void TForm_Velbrook::Action_create_node_from_table_to_xmlExecute()
{
    m_document.editor().writeGridToNode();
}

void TForm_Velbrook::Action_exract_node_xmlExecute()
{
    m_document.editor().load();
}

void TForm_Velbrook::Action_Add_GroupExecute()
{
    m_document.editor().addGroup();
}

void TForm_Velbrook::Action_Add_NodeExecute()
{
    m_document.editor().addNode();
}

void TForm_Velbrook::Action_Add_child_GroupExecute()
{
    m_document.editor().addChildGroup();
}

void TForm_Velbrook::Action_Add_child_NodeExecute()
{
    m_document.editor().addChildNode();
}

void TForm_Velbrook::Action_change_to_groupExecute()
{
    m_document.editor().changeToGroup();
}

void TForm_Velbrook::Action_change_to_NodeExecute()
{
    m_document.editor().changeToNode();
}

void TForm_Velbrook::Action_update_node_iconExecute()
{
    m_document.editor().updateNodeIcon();
}

void TForm_Velbrook::Action_Group_Node_autoExecute()
{
    const int count = m_document.tree().count();
    Memo1->appendPlainText(QString::number(count));
    m_document.editor().groupNodesAuto();
}

void TForm_Velbrook::Action_show_treenode_xml_strExecute()
{
    if (m_document.tree().isEmpty())
        return;
    if (const TreeNode *node = m_document.tree().selected()) {
        // One edit of the pane, so that its own undo brings the text back.
        QTextCursor cursor(Memo1->document());
        cursor.select(QTextCursor::Document);
        cursor.insertText(node->payload.XML_insdie.toString());
    }
}

// Structure edits: removing, indenting, outdenting, clearing, drag and drop.
#include "app/gui/Unit_velbrook.h"

#include "tree/NodeDrop.h"
#include "tree/StructureEdits.h"
#include "tree/gui/ScriptTreeView.h"

#include <QPlainTextEdit>

void TForm_Velbrook::connectTreeDrops()
{
    // Answering a drag changes nothing, so it runs outside runHandler, whose
    // view update would scroll back to the selected node at each pointer move.
    connect(TreeView1, &ScriptTreeView::nodeDragOver, this,
            [this](const QPoint &point, bool &accepted) { accepted = TreeView1DragOver(point); });
    connect(TreeView1, &ScriptTreeView::nodeDropped, this,
            [this](const QPoint &point) { runHandler([=] { TreeView1DragDrop(point); }); });
}

void TForm_Velbrook::Action_deleteExecute()
{
    if (m_document.edits().removeSelected() == StructureEdits::Focus::Tree)
        TreeView1->setFocus();
}

void TForm_Velbrook::Action_multi_deleteExecute()
{
    if (const std::optional<int> listed = m_document.edits().removeSelectionList()) {
        Memo1->appendPlainText(QStringLiteral("0"));
        Memo1->appendPlainText(QString::number(*listed));
    }
}

void TForm_Velbrook::Action_IndentExecute()
{
    if (m_document.edits().indent() == StructureEdits::Focus::Tree)
        TreeView1->setFocus();
}

void TForm_Velbrook::Action_OutdentExecute()
{
    m_document.outdent();
}

void TForm_Velbrook::Action_TreeView_ClearExecute()
{
    m_document.tree().clear();
}

bool TForm_Velbrook::TreeView1DragOver(const QPoint &)
{
    return true;
}

void TForm_Velbrook::TreeView1DragDrop(const QPoint &point)
{
    NodeDrop::drop(m_document.tree(), TreeView1->dropHitAt(point));
}

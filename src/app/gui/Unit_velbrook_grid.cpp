// Property grid layouts and the dirty marker.
#include "app/gui/Unit_velbrook.h"

#include "items/GridLayouts.h"
#include "tree/CellFill.h"

#include <QCheckBox>

void TForm_Velbrook::Action_Build_basic_nodeExecute()
{
    GridLayouts::applyStepLayout(m_document.grid());
}

void TForm_Velbrook::Action_Build_Group_nodeExecute()
{
    GridLayouts::applyGroupLayout(m_document.grid());
}

void TForm_Velbrook::Action_build_inf_node_tmpExecute()
{
    GridLayouts::applyInfStepTemplate(m_document.grid(), CheckBox_pell->isChecked());
}

// The cell does not matter: an edit anywhere marks the whole grid as changed.
void TForm_Velbrook::StringGrid1SetEditText(int, int)
{
    m_document.grid().setDirty();
}

void TForm_Velbrook::fillCellIntoSelection(int column, int row)
{
    const QString label = m_document.grid().cell(PropertyGrid::LabelColumn, row);
    // The fill runs first, as the inner argument, and its result becomes the message, which names
    // the row by its label. Storing the message instead of showing it here keeps a box from
    // opening before the views show the filled values.
    m_reportAfterCommand =
        CellFill::skippedMessage(CellFill::fillSelection(m_document.editor(), column, row), label);
}

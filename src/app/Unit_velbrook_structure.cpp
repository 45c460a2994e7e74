/*
 * The five structure handlers have empty bodies, so calling them leaves the tree alone.
 */
#include "app/Unit_velbrook.h"

void TForm_Velbrook::Action_deleteExecute() {}
void TForm_Velbrook::Action_multi_deleteExecute() {}
void TForm_Velbrook::Action_IndentExecute() {}
void TForm_Velbrook::Action_OutdentExecute() {}
void TForm_Velbrook::Action_TreeView_ClearExecute() {}

/*
 * Tree handlers with empty bodies. Some of them are called by an INF scan through WindowInfTarget
 * too, not just as actions, so whatever a body does happens in the middle of a conversion as well.
 */
#include "app/Unit_velbrook.h"

void TForm_Velbrook::Action_create_node_from_table_to_xmlExecute() {}
void TForm_Velbrook::Action_exract_node_xmlExecute() {}
void TForm_Velbrook::Action_Add_GroupExecute() {}
void TForm_Velbrook::Action_Add_NodeExecute() {}
void TForm_Velbrook::Action_Add_child_GroupExecute() {}
void TForm_Velbrook::Action_Add_child_NodeExecute() {}
void TForm_Velbrook::Action_change_to_groupExecute() {}
void TForm_Velbrook::Action_change_to_NodeExecute() {}
void TForm_Velbrook::Action_update_node_iconExecute() {}
void TForm_Velbrook::Action_Group_Node_autoExecute() {}
void TForm_Velbrook::Action_show_treenode_xml_strExecute() {}

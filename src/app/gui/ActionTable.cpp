/*
 * Holds the window's actions as data: a row ties an action's texts, picture and shortcut to the
 * TForm_Velbrook member function that carries it out. The table is built on the first call and
 * shared by later ones. A handler is a pointer to a member, so the caller must supply the form to
 * run it on.
 */
#include "app/gui/ActionTable.h"

#include "app/gui/Unit_velbrook.h"

// The local static is initialised once, even if two threads make the first call together, and
// lives until the program exits. The texts are string literals, so their pointers last as long.
const std::vector<ActionEntry> &actionTable()
{
    // Fields are filled by position, so a change to the order in ActionEntry must be made in each
    // row too. An empty {} means no shortcut. Action_copy_node, for example, has picture 8 and
    // Ctrl+C, while Action_Add_child_Group has -1 and {}, so neither picture nor shortcut.
    // Pictures may repeat: both INF conversions use 17. The caption may differ from the name, as
    // "Read inf Function" does for Action_process_inf.
    static const std::vector<ActionEntry> table = {
        {"Action_Add_Group", "Action_Add_Group", "", 7, {}, &TForm_Velbrook::Action_Add_GroupExecute},
        {"Action_Add_Node", "Action_Add_Node", "", 6, {}, &TForm_Velbrook::Action_Add_NodeExecute},
        {"Action_Add_child_Group", "Action_Add_child_Group", "", -1, {}, &TForm_Velbrook::Action_Add_child_GroupExecute},
        {"Action_Add_child_Node", "Action_Add_child_Node", "", -1, {}, &TForm_Velbrook::Action_Add_child_NodeExecute},
        {"Action_change_to_group", "Action_change_to_group", "", 0, {}, &TForm_Velbrook::Action_change_to_groupExecute},
        {"Action_change_to_Node", "Action_change_to_Node", "", 2, {}, &TForm_Velbrook::Action_change_to_NodeExecute},
        {"Action_delete", "Action_delete", "", 14, {}, &TForm_Velbrook::Action_deleteExecute},
        {"Action_Outdent", "Action_Outdent", "", 4, {}, &TForm_Velbrook::Action_OutdentExecute},
        {"Action_Indent", "Action_Indent", "", 5, {}, &TForm_Velbrook::Action_IndentExecute},
        {"Action_create_node_from_table_to_xml", "Create XML String form a table", "", -1, {}, &TForm_Velbrook::Action_create_node_from_table_to_xmlExecute},
        {"Action_exract_node_xml", "Action_exract_node_xml", "", -1, {}, &TForm_Velbrook::Action_exract_node_xmlExecute},
        {"Action_build_inf_node_tmp", "Action_build_inf_node_tmp", "", -1, {}, &TForm_Velbrook::Action_build_inf_node_tmpExecute},
        {"Action_Build_basic_node", "Action_Build_basic_node", "", -1, {}, &TForm_Velbrook::Action_Build_basic_nodeExecute},
        {"Action_Group_Node_auto", "Action_Group_Node_auto", "", -1, {}, &TForm_Velbrook::Action_Group_Node_autoExecute},
        {"Action_Build_Group_node", "Action_Build_Group_node", "", -1, {}, &TForm_Velbrook::Action_Build_Group_nodeExecute},
        {"Action_TreeView_Clear", "Action_TreeView_Clear", "", -1, {}, &TForm_Velbrook::Action_TreeView_ClearExecute},
        {"Action_show_treenode_xml_str", "Action_show_treenode_xml_str", "", -1, {}, &TForm_Velbrook::Action_show_treenode_xml_strExecute},
        {"Action_copy_node", "Action_copy_node", "", 8, QKeySequence(Qt::CTRL | Qt::Key_C), &TForm_Velbrook::Action_copy_nodeExecute},
        {"Action_update_node_icon", "Action_update_node_icon", "", 15, {}, &TForm_Velbrook::Action_update_node_iconExecute},
        {"Action_process_inf", "Read inf Function", "Process Inf format  to test Scrip", 17, {}, &TForm_Velbrook::Action_process_infExecute},
        {"Action_paste_form_testScrip", "Action_paste_form_testScrip", "", 9, QKeySequence(Qt::CTRL | Qt::Key_V), &TForm_Velbrook::Action_paste_form_testScripExecute},
        {"Action_multi_delete", "Action_multi_delete", "", 16, {}, &TForm_Velbrook::Action_multi_deleteExecute},
        {"Action_load_inf_from_file", "Action_load_inf_from_file", "load inf file", 19, {}, &TForm_Velbrook::Action_load_inf_from_fileExecute},
        {"Action_about", "Action_about", "", 20, {}, &TForm_Velbrook::Action_aboutExecute},
        {"Action_process_write_inf", "Write inf Function", "", 17, {}, &TForm_Velbrook::Action_process_write_infExecute},
    };
    // No copy is made, and the vector is const, so pointers to its rows stay valid.
    return table;
}

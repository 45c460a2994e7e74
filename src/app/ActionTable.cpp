/*
 * Supplies one fixed list of actions, each row holding an action's name, two further strings, a
 * number and an optional key sequence. Callers share the same read-only table.
 */
#include "app/ActionTable.h"

const std::vector<ActionSpec> &actionTable()
{
    // Built on the first call and kept until the program ends, so a returned reference stays good.
    // The second string repeats the first in all but three rows. The number does not identify a
    // row: -1 occurs many times and 17 stands in both Action_process_inf and
    // Action_process_write_inf. Only Action_copy_node and Action_paste_form_testScrip carry keys,
    // Ctrl+C and Ctrl+V.
    static const std::vector<ActionSpec> table = {
        {"Action_Add_Group", "Action_Add_Group", "", 7, {}},
        {"Action_Add_Node", "Action_Add_Node", "", 6, {}},
        {"Action_Add_child_Group", "Action_Add_child_Group", "", -1, {}},
        {"Action_Add_child_Node", "Action_Add_child_Node", "", -1, {}},
        {"Action_change_to_group", "Action_change_to_group", "", 0, {}},
        {"Action_change_to_Node", "Action_change_to_Node", "", 2, {}},
        {"Action_delete", "Action_delete", "", 14, {}},
        {"Action_Outdent", "Action_Outdent", "", 4, {}},
        {"Action_Indent", "Action_Indent", "", 5, {}},
        {"Action_create_node_from_table_to_xml", "Create XML String form a table", "", -1, {}},
        {"Action_exract_node_xml", "Action_exract_node_xml", "", -1, {}},
        {"Action_build_inf_node_tmp", "Action_build_inf_node_tmp", "", -1, {}},
        {"Action_Build_basic_node", "Action_Build_basic_node", "", -1, {}},
        {"Action_Group_Node_auto", "Action_Group_Node_auto", "", -1, {}},
        {"Action_Build_Group_node", "Action_Build_Group_node", "", -1, {}},
        {"Action_TreeView_Clear", "Action_TreeView_Clear", "", -1, {}},
        {"Action_show_treenode_xml_str", "Action_show_treenode_xml_str", "", -1, {}},
        {"Action_copy_node", "Action_copy_node", "", 8, QKeySequence(Qt::CTRL | Qt::Key_C)},
        {"Action_update_node_icon", "Action_update_node_icon", "", 15, {}},
        {"Action_process_inf", "Read inf Function", "Process Inf format  to test Scrip", 17, {}},
        {"Action_paste_form_testScrip", "Action_paste_form_testScrip", "", 9, QKeySequence(Qt::CTRL | Qt::Key_V)},
        {"Action_multi_delete", "Action_multi_delete", "", 16, {}},
        {"Action_load_inf_from_file", "Action_load_inf_from_file", "load inf file", 19, {}},
        {"Action_about", "Action_about", "", 20, {}},
        {"Action_process_write_inf", "Write inf Function", "", 17, {}},
    };
    return table;
}

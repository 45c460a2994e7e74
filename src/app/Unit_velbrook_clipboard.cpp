/*
 * Both clipboard handlers have empty bodies, so calling them changes nothing.
 */
#include "app/Unit_velbrook.h"

void TForm_Velbrook::Action_copy_nodeExecute() {}
void TForm_Velbrook::Action_paste_form_testScripExecute() {}

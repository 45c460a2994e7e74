/*
 * The load handler returns at once and leaves the window as it was.
 */
#include "app/Unit_velbrook.h"

void TForm_Velbrook::Action_load_inf_from_fileExecute() {}

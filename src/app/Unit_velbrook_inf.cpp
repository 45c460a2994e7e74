#include "app/Unit_velbrook.h"

void TForm_Velbrook::Action_process_infExecute() {}
void TForm_Velbrook::Action_process_write_infExecute() {}

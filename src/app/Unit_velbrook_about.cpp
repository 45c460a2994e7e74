#include "app/Unit_velbrook.h"

void TForm_Velbrook::Action_aboutExecute() {}

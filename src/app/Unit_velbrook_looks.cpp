/*
 * Both style menu functions are empty, and the clicked action is ignored.
 */
#include "app/Unit_velbrook.h"

#include <QMenu>

void TForm_Velbrook::fillStyleMenu() {}
void TForm_Velbrook::StyleMenuClick(QAction *) {}

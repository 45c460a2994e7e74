/*
 * Opens the About box with the settings given at construction.
 */
#include "app/gui/Unit_velbrook.h"

#include "about/gui/About.h"

void TForm_Velbrook::Action_aboutExecute()
{
    ShowAboutBox(m_aboutSettings);
}

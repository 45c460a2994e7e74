/*
 * Opens the about box with the window's own m_aboutSettings.
 */
#include "app/Unit_velbrook.h"

#include "about/About.h"

void TForm_Velbrook::Action_aboutExecute()
{
    ShowAboutBox(m_aboutSettings);
}

#pragma once

#include <QKeySequence>
#include <vector>

class TForm_Velbrook;

// One row of the main window's action list.
struct ActionEntry
{
    const char *name;
    const char *caption;
    const char *hint;
    int picture; // index into the image list, -1 for none
    QKeySequence shortcut;
    void (TForm_Velbrook::*handler)();
};

// The window's 25 actions, in their fixed order.
const std::vector<ActionEntry> &actionTable();

#pragma once

#include <QString>

// The state of one INF conversion run, shared by the scanner and the step builder.
struct InfScanState
{
    QString SectionName;          // the section whose lines are being converted; may be empty
    bool NextStepAsChild = false; // a group was just added: the next step goes under it
};

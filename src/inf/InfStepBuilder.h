#pragma once

#include <QString>

class InfStepTarget;
struct InfScanState;

// Make a read or a write step of a key line in the given section; a line
// without "=" changes nothing. The new step is left selected.
void BuildReadStep(InfStepTarget &target, const QString &sectionName, const QString &line, InfScanState &state);
void BuildWriteStep(InfStepTarget &target, const QString &sectionName, const QString &line, InfScanState &state);

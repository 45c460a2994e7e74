#pragma once

#include "inf/InfScanState.h"

#include <QString>
#include <QStringView>
#include <functional>

class InfScanTarget;

// Called for every trimmed, non-empty line with the current section name.
using InfLineHandler = std::function<void(const QString &sectionName, const QString &line, InfScanState &state)>;

// The name of the first section of the selection [start, start + length) of
// a CR LF text: between the selection's first "[" and "]" when an "=" comes
// after that "[", otherwise from the nearest header at or before the start.
QString FindFirstSectionName(QStringView text, qsizetype selectionStart, qsizetype selectionLength);

// Converts the selected part of a CR LF text into one group per section and
// one step per key line. A selection length of 0 means the whole text.
void ScanInfSelection(QStringView text, qsizetype selectionStart, qsizetype selectionLength,
                      InfScanTarget &target, const InfLineHandler &buildStep);

// How many lines of the selection a conversion does not take whole: the
// scanner keeps a bounded part of the text after the first line break, and
// of the last line. Lines cut off that hold only blanks do not count.
qsizetype LinesBeyondScan(QStringView text, qsizetype selectionStart, qsizetype selectionLength);

// Says that so many lines lie beyond those bounds, and what the bounds are.
QString LinesBeyondScanText(qsizetype lines);

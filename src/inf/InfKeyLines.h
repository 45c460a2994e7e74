#pragma once

#include "inf/InfStepCells.h"

#include <QString>
#include <QStringView>
#include <vector>

// A key line of an INF text as a conversion makes a step of it.
struct InfKey
{
    QString section;
    InfKeyLine line;
    qsizetype lineNumber = 0; // from 1, in the CR LF text
};

// Every key line of a whole CR LF text, in order, with the section and the
// split a conversion of that text with nothing selected gives it.
std::vector<InfKey> ReadInfKeys(QStringView crLfText);

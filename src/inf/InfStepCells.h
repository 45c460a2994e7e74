#pragma once

#include "inf/ValueClass.h"

#include <QChar>
#include <QString>
#include <optional>

class PropertyGrid;

enum class InfStepKind { Read, Write };

// What a step's sub-command (slot i3) asks of the station.
struct InfStepCommand
{
    InfStepKind kind;
    ValueClass valueClass;
};

// A key line split at its first "=".
struct InfKeyLine
{
    QString key;        // everything before the "=", unchanged
    QString value;      // up to 100000 characters after the "=", trimmed
    QString shortValue; // up to 1000 characters after the "=", trimmed
};

namespace InfStepCells {

// Splits a line at its first "="; nothing when it holds none.
std::optional<InfKeyLine> splitKeyLine(const QString &line);

// Section, "_" and key, without ".", "+", "*", "/" and blanks.
QString fieldName(const QString &sectionName, const QString &key);

// The sub-command of slot i3 for a value of the class.
QString subCommand(InfStepCommand command);
// The sub-command read back; nothing for any other text.
std::optional<InfStepCommand> readSubCommand(const QString &text);

// A read step's slot i1 for a text value.
QString bracketed(const QString &value);

// Writes the cells that follow from the key line's value: the sub-command,
// and slot i1 of a read step or slot i7 of a write step.
void writeValueCells(PropertyGrid &grid, InfStepKind kind, const InfKeyLine &keyLine, QChar decimalSeparator);

// Writes a step's section, key, value and sub-command over the INF step
// template already in the grid.
void write(PropertyGrid &grid, InfStepKind kind, const QString &sectionName, const InfKeyLine &keyLine,
           QChar decimalSeparator);

} // namespace InfStepCells

#pragma once

#include <QChar>
#include <QString>
#include <optional>

class PropertyGrid;

enum class InfStepKind { Read, Write };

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

// Writes a step's section, key, value and sub-command over the INF step
// template already in the grid.
void write(PropertyGrid &grid, InfStepKind kind, const QString &sectionName, const InfKeyLine &keyLine,
           QChar decimalSeparator);

} // namespace InfStepCells

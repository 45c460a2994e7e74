#pragma once

#include "inf/InfKeyLines.h"
#include "inf/InfStepCells.h"

#include <QChar>
#include <QHash>
#include <QSet>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

class PropertyGrid;

enum class CheckSeverity { Error, Warning, Note };

// What the check reads of an INF step's item.
struct CheckedStep
{
    InfStepCommand command;
    QString section; // slot i5
    QString key;     // slot i6
    QString written; // slot i7
};

// The step an item loaded into a grid holds, if it is a read or a write
// step of one of the station's INF libraries.
std::optional<CheckedStep> readCheckedStep(const PropertyGrid &item);

// A step's problem against the key lines of a text.
struct StepProblem
{
    CheckSeverity severity = CheckSeverity::Error;
    // A changed class or value, which the text's key line mends.
    bool mendable = false;
    qsizetype key = -1; // the key line the step was found at; -1 when none
    QString message;
};

// Checks steps against the key lines of one INF text, as a conversion of
// that text reads them, and keeps which key lines the steps name.
class InfCheck
{
public:
    InfCheck(std::vector<InfKey> keys, QChar decimalSeparator);

    const std::vector<InfKey> &keys() const { return m_keys; }
    QChar decimalSeparator() const { return m_decimalSeparator; }

    // The step's first problem; nothing when it has none.
    std::optional<StepProblem> problemOf(const CheckedStep &step) const;
    // The same, noting the key lines the step names, letter case ignored.
    std::optional<StepProblem> check(const CheckedStep &step);
    // The key lines no step named, in the text's order; of a key repeated
    // in a section, the first line.
    std::vector<qsizetype> keysWithoutStep() const;
    QString keyWithoutStepMessage(qsizetype key) const;

private:
    using SectionKey = std::pair<QString, QString>;
    static SectionKey folded(const QString &section, const QString &key);
    // The step's first problem with the key line it names exactly, if any.
    std::optional<StepProblem> problemAt(const CheckedStep &step, std::optional<qsizetype> exact) const;
    std::optional<qsizetype> exactKey(const CheckedStep &step) const;

    std::vector<InfKey> m_keys;
    const QChar m_decimalSeparator;
    // The first key line of each section and key, as written and case-folded.
    QHash<SectionKey, qsizetype> m_exact;
    QHash<SectionKey, qsizetype> m_folded;
    QSet<QString> m_foldedSections;
    // Per key line: whether it is the first of its section and key, and the
    // first line of its section and key case-folded.
    std::vector<char> m_firstOfKey;
    std::vector<qsizetype> m_foldedFirst;
    // Per first line of a case-folded section and key: a step names it.
    std::vector<char> m_named;
};

// "2 errors, 1 warning, 3 notes in 120 steps", or "No problems in 120 steps".
QString checkSummary(qsizetype errors, qsizetype warnings, qsizetype notes, qsizetype steps);

/*
 * Compares read and write steps with the key lines of one INF text and words what does not fit. A
 * step is first drawn out of a loaded item, then looked up through two indexes built once in the
 * constructor, one by exact spelling and one case-folded, and an exact hit goes on to a comparison
 * of value class and value. Both public lookups share that comparison, but only one of them marks
 * the key as named. The list of keys without a step rests on those marks, so it means something
 * only after the steps have been checked.
 */
#include "document/InfCheck.h"

#include "base/CountText.h"
#include "items/PropertyGrid.h"

#include <QStringList>

namespace {

bool isInfLibrary(const QString &command)
{
    return command == QLatin1String("VOXA_INF.dll") || command == QLatin1String("KRX_INF.dll");
}

QString classText(ValueClass valueClass)
{
    switch (valueClass) {
    case ValueClass::Integer:
        return QStringLiteral("an integer");
    case ValueClass::Floating:
        return QStringLiteral("a floating-point number");
    case ValueClass::Text:
        break;
    }
    return QStringLiteral("text");
}

// Long values stay readable in one row.
QString shown(const QString &value)
{
    constexpr qsizetype Longest = 60;
    // A value of 60 characters stays whole; one of 61 keeps its first 60 and gains the ellipsis.
    return value.size() <= Longest ? value : value.first(Longest) + QChar(0x2026);
}

} // namespace

std::optional<CheckedStep> readCheckedStep(const PropertyGrid &item)
{
    // The plain cells are tested first, so slot 3 is decoded only for an item of an INF library.
    // An item that fails a test is simply no step to check, not an error.
    if (item.field(FieldRow::ItemType) != QLatin1String("2")
        || item.field(FieldRow::ItemSection1) != QLatin1String("DLL") || !isInfLibrary(item.field(FieldRow::ItemCommand)))
        return std::nullopt;
    const std::optional<InfStepCommand> command = InfStepCells::readSubCommand(item.slotContent(3));
    if (!command)
        return std::nullopt;
    return CheckedStep{*command, item.slotContent(5), item.slotContent(6), item.slotContent(7)};
}

InfCheck::InfCheck(std::vector<InfKey> keys, QChar decimalSeparator)
    : m_keys(std::move(keys)), m_decimalSeparator(decimalSeparator), m_firstOfKey(m_keys.size(), 0),
      m_foldedFirst(m_keys.size(), 0), m_named(m_keys.size(), 0)
{
    m_exact.reserve(qsizetype(m_keys.size()));
    m_folded.reserve(qsizetype(m_keys.size()));
    for (qsizetype at = 0; at < qsizetype(m_keys.size()); ++at) {
        const InfKey &key = m_keys[size_t(at)];
        SectionKey sectionKey{key.section, key.line.key};
        if (!m_exact.contains(sectionKey)) {
            m_exact.insert(std::move(sectionKey), at);
            m_firstOfKey[size_t(at)] = 1;
        }
        SectionKey foldedKey = folded(key.section, key.line.key);
        // Has to come before foldedKey is moved into the map below.
        m_foldedSections.insert(foldedKey.first);
        auto first = m_folded.constFind(foldedKey);
        if (first == m_folded.cend())
            first = m_folded.insert(std::move(foldedKey), at);
        m_foldedFirst[size_t(at)] = *first;
    }
}

InfCheck::SectionKey InfCheck::folded(const QString &section, const QString &key)
{
    return {section.toCaseFolded(), key.toCaseFolded()};
}

std::optional<qsizetype> InfCheck::exactKey(const CheckedStep &step) const
{
    const auto exact = m_exact.constFind({step.section, step.key});
    return exact == m_exact.cend() ? std::nullopt : std::optional<qsizetype>(*exact);
}

std::optional<StepProblem> InfCheck::problemOf(const CheckedStep &step) const
{
    return problemAt(step, exactKey(step));
}

std::optional<StepProblem> InfCheck::check(const CheckedStep &step)
{
    const std::optional<qsizetype> exact = exactKey(step);
    if (exact) {
        // The mark sits at the case-folded first line, so a step that hits one spelling exactly
        // also covers the others of that key.
        m_named[size_t(m_foldedFirst[size_t(*exact)])] = 1;
    } else {
        const auto found = m_folded.constFind(folded(step.section, step.key));
        if (found != m_folded.cend())
            m_named[size_t(*found)] = 1;
    }
    return problemAt(step, exact);
}

std::optional<StepProblem> InfCheck::problemAt(const CheckedStep &step, std::optional<qsizetype> exact) const
{
    if (!exact) {
        const SectionKey foldedStep = folded(step.section, step.key);
        const auto found = m_folded.constFind(foldedStep);
        if (found == m_folded.cend()) {
            // Both cases end as an absent pair in m_folded; the set of sections tells a missing
            // section from a missing key.
            if (!m_foldedSections.contains(foldedStep.first))
                return StepProblem{CheckSeverity::Error, false, -1,
                                   QStringLiteral("the INF text has no section [%1]").arg(step.section)};
            return StepProblem{CheckSeverity::Error, false, -1,
                               QStringLiteral("[%1] has no key %2").arg(step.section, step.key)};
        }
        // Neither class nor value is compared here: a difference in letter case alone ends the
        // check.
        const InfKey &key = m_keys[size_t(*found)];
        return StepProblem{CheckSeverity::Warning, false, *found,
                           QStringLiteral("found only as [%1] %2, in other letter case").arg(key.section, key.line.key)};
    }
    const InfKey &key = m_keys[size_t(*exact)];
    const ValueClass now = ClassifyValue(key.line.value, m_decimalSeparator);
    const bool reads = step.command.kind == InfStepKind::Read;
    // Class comes before value, so a read step found exactly can fail only here, and a write step
    // whose class changed never reaches the comparison of values.
    if (now != step.command.valueClass)
        return StepProblem{CheckSeverity::Warning, true, *exact,
                           QStringLiteral("%1 %2, but the value is now %3")
                               .arg(reads ? QStringLiteral("reads") : QStringLiteral("writes"),
                                    classText(step.command.valueClass), classText(now))};
    if (!reads && step.written != key.line.shortValue)
        return StepProblem{CheckSeverity::Note, true, *exact,
                           QStringLiteral("writes %1, the text now holds %2")
                               .arg(shown(step.written), shown(key.line.shortValue))};
    return std::nullopt;
}

std::vector<qsizetype> InfCheck::keysWithoutStep() const
{
    std::vector<qsizetype> keys;
    for (size_t at = 0; at < m_keys.size(); ++at) {
        // Each spelling is listed once, at its first line, yet a mark on the shared case-folded
        // line drops them all.
        if (m_firstOfKey[at] && !m_named[size_t(m_foldedFirst[at])])
            keys.push_back(qsizetype(at));
    }
    return keys;
}

QString InfCheck::keyWithoutStepMessage(qsizetype key) const
{
    const InfKey &line = m_keys[size_t(key)];
    return QStringLiteral("[%1] %2 has no step").arg(line.section, line.line.key);
}

QString checkSummary(qsizetype errors, qsizetype warnings, qsizetype notes, qsizetype steps)
{
    QStringList counts;
    if (errors > 0)
        counts << countOf(errors, u"error", u"errors");
    if (warnings > 0)
        counts << countOf(warnings, u"warning", u"warnings");
    if (notes > 0)
        counts << countOf(notes, u"note", u"notes");
    const QString inSteps = countOf(steps, u"step", u"steps");
    if (counts.isEmpty())
        return QStringLiteral("No problems in %1").arg(inSteps);
    return QStringLiteral("%1 in %2").arg(counts.join(QStringLiteral(", ")), inSteps);
}

/*
 * Turns a key line into the grid cells of a read or write step. splitKeyLine separates key and
 * value, and write fills the cells, leaving those that depend on the value to writeValueCells,
 * which can also run alone. The value's class picks the sub-command, and one table serves both to
 * write that text and to read it back.
 */
#include "inf/InfStepCells.h"

#include "inf/InfText.h"
#include "items/PropertyGrid.h"

namespace {

// Both limits count from right behind the "=" before trimming, so leading blanks use up part of
// them.
constexpr qsizetype ValueLimit = 100000;
constexpr qsizetype WrittenValueLimit = 1000;

// Rows follow the kind, read then write, and columns the numeric codes of ValueClass, so the order
// here must match that enum. A write of an Integer is [1][1], "01:WriteInteger".
constexpr QStringView SubCommands[2][3] = {
    {u"13:ReadString", u"11:ReadInteger", u"12:ReadFloat"},
    {u"03:WriteString", u"01:WriteInteger", u"02:WriteFloat"},
};

} // namespace

namespace InfStepCells {

QString subCommand(InfStepCommand command)
{
    return SubCommands[command.kind == InfStepKind::Write][int(command.valueClass)].toString();
}

std::optional<InfStepCommand> readSubCommand(const QString &text)
{
    for (const InfStepKind kind : {InfStepKind::Read, InfStepKind::Write}) {
        for (const ValueClass valueClass : {ValueClass::Text, ValueClass::Integer, ValueClass::Floating}) {
            // The whole text must match, code and name.
            if (text == SubCommands[kind == InfStepKind::Write][int(valueClass)])
                return InfStepCommand{kind, valueClass};
        }
    }
    return std::nullopt;
}

QString bracketed(const QString &value)
{
    return QStringLiteral("[\"") + value + QStringLiteral("\"]");
}

void writeValueCells(PropertyGrid &grid, InfStepKind kind, const InfKeyLine &keyLine, QChar decimalSeparator)
{
    // The class comes from the longer value, also for a write step, which stores the short one.
    const ValueClass valueClass = ClassifyValue(keyLine.value, decimalSeparator);
    grid.setSlotContent(3, subCommand({kind, valueClass}));
    // A number empties slot 1, so no text from an earlier value or the template stays there.
    if (kind == InfStepKind::Read)
        grid.setSlotContent(1, valueClass == ValueClass::Text ? bracketed(keyLine.value) : QString());
    else
        grid.setSlotContent(7, keyLine.shortValue);
}

std::optional<InfKeyLine> splitKeyLine(const QString &line)
{
    // Later "=" signs belong to the value: "k=a=b" gives key "k" and value "a=b".
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return std::nullopt;
    const QStringView afterEquals = QStringView(line).sliced(equals + 1);
    QString value = InfText::trimmed(afterEquals.left(ValueLimit)).toString();
    // Most values are short: both are then one text.
    QString shortValue = afterEquals.size() <= WrittenValueLimit
        ? value
        : InfText::trimmed(afterEquals.left(WrittenValueLimit)).toString();
    return InfKeyLine{line.first(equals), std::move(value), std::move(shortValue)};
}

QString fieldName(const QString &sectionName, const QString &key)
{
    // Section "Net.1" and key "IP Address" give "Net1_IPAddress".
    QString name = sectionName + u'_' + key;
    name.removeIf([](QChar c) { return c == u'.' || c == u'+' || c == u'*' || c == u'/' || c == u' '; });
    return name;
}

void write(PropertyGrid &grid, InfStepKind kind, const QString &sectionName, const InfKeyLine &keyLine,
           QChar decimalSeparator)
{
    // Section and key keep their dots and blanks here and in slots 5 and 6; the field name alone
    // is stripped.
    grid.setField(FieldRow::Description, sectionName + u':' + keyLine.key);
    if (kind == InfStepKind::Read)
        grid.setField(FieldRow::FieldName, fieldName(sectionName, keyLine.key));
    grid.setSlotContent(5, sectionName);
    grid.setSlotContent(6, keyLine.key);
    if (kind == InfStepKind::Write)
        grid.setSlotContent(8, QString());
    writeValueCells(grid, kind, keyLine, decimalSeparator);
}

} // namespace InfStepCells

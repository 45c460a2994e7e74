#include "inf/InfStepCells.h"

#include "inf/InfText.h"
#include "inf/ValueClass.h"
#include "items/PropertyGrid.h"

namespace {

constexpr qsizetype ValueLimit = 100000;
constexpr qsizetype WrittenValueLimit = 1000;

QString subCommand(InfStepKind kind, ValueClass valueClass)
{
    switch (valueClass) {
    case ValueClass::Integer:
        return kind == InfStepKind::Read ? QStringLiteral("11:ReadInteger") : QStringLiteral("01:WriteInteger");
    case ValueClass::Floating:
        return kind == InfStepKind::Read ? QStringLiteral("12:ReadFloat") : QStringLiteral("02:WriteFloat");
    case ValueClass::Text:
        break;
    }
    return kind == InfStepKind::Read ? QStringLiteral("13:ReadString") : QStringLiteral("03:WriteString");
}

} // namespace

namespace InfStepCells {

std::optional<InfKeyLine> splitKeyLine(const QString &line)
{
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return std::nullopt;
    const QStringView afterEquals = QStringView(line).sliced(equals + 1);
    return InfKeyLine{line.first(equals), InfText::trimmed(afterEquals.left(ValueLimit)).toString(),
                      InfText::trimmed(afterEquals.left(WrittenValueLimit)).toString()};
}

QString fieldName(const QString &sectionName, const QString &key)
{
    QString name = sectionName + u'_' + key;
    name.removeIf([](QChar c) { return c == u'.' || c == u'+' || c == u'*' || c == u'/' || c == u' '; });
    return name;
}

void write(PropertyGrid &grid, InfStepKind kind, const QString &sectionName, const InfKeyLine &keyLine,
           QChar decimalSeparator)
{
    grid.setField(FieldRow::Description, sectionName + u':' + keyLine.key);
    if (kind == InfStepKind::Read)
        grid.setField(FieldRow::FieldName, fieldName(sectionName, keyLine.key));
    grid.setSlotContent(5, sectionName);
    grid.setSlotContent(6, keyLine.key);
    if (kind == InfStepKind::Write) {
        grid.setSlotContent(7, keyLine.shortValue);
        grid.setSlotContent(8, QString());
    }

    const ValueClass valueClass = ClassifyValue(keyLine.value, decimalSeparator);
    grid.setSlotContent(3, subCommand(kind, valueClass));
    if (kind == InfStepKind::Read && valueClass == ValueClass::Text)
        grid.setSlotContent(1, QStringLiteral("[\"") + keyLine.value + QStringLiteral("\"]"));
}

} // namespace InfStepCells

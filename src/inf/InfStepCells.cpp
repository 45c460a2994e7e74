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
    grid.setCell(1, 2, sectionName + u':' + keyLine.key);
    if (kind == InfStepKind::Read)
        grid.setCell(1, 9, fieldName(sectionName, keyLine.key));
    grid.setCell(2, 21, sectionName);
    grid.setCell(2, 22, keyLine.key);
    if (kind == InfStepKind::Write) {
        grid.setCell(2, 23, keyLine.shortValue);
        grid.setCell(2, 24, QString());
    }

    const ValueClass valueClass = ClassifyValue(keyLine.value, decimalSeparator);
    grid.setCell(2, 19, subCommand(kind, valueClass));
    if (kind == InfStepKind::Read && valueClass == ValueClass::Text)
        grid.setCell(2, 17, QStringLiteral("[\"") + keyLine.value + QStringLiteral("\"]"));
}

} // namespace InfStepCells

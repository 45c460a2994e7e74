#include "items/GridCodec.h"

#include "items/GridLayouts.h"
#include "items/ItemWriter.h"
#include "items/PropertyGrid.h"

#include <QVarLengthArray>
#include <algorithm>
#include <array>

namespace GridCodec {

namespace {
// Made once: a view of a literal counts its characters where it is made.
const QStringView ItemTypeName = u"ItemType";
const QStringView SkipName = u"Skip";
const QStringView ParameterName = u"Parameter";
const QStringView ContentName = u"Content";
const QStringView DescriptionName = u"Description";
} // namespace

std::optional<int> readCode(const QString &text)
{
    // Leading blanks and a sign allowed, nothing after the digits.
    int i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    const int signAt = i;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    const int digitsAt = i;
    while (i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128)
        ++i;
    if (i == digitsAt || i != text.size())
        return std::nullopt;
    bool ok = false;
    const int value = QStringView(text).mid(signAt).toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<ItemKind> kindOf(const QString &itemType)
{
    const int code = readCode(itemType).value_or(0);
    if (code < int(ItemKind::Group) || code > int(ItemKind::Type3))
        return std::nullopt;
    return ItemKind(code);
}

namespace {

// The most characters writeItem writes for the grid.
qsizetype itemBound(const PropertyGrid &grid)
{
    using ItemWriter::TextWriter;
    qsizetype bound = qsizetype(sizeof("<Item></Item><Parameter></Parameter>"));
    for (int row = FieldRow::Text; row <= PropertyGrid::LastFieldRow; ++row)
        bound += TextWriter::textElementBound(grid.cell(PropertyGrid::LabelColumn, row).size(), grid.field(row).size());
    for (int slot = 1; slot <= PropertyGrid::SlotCount; ++slot) {
        bound += 2 * grid.cell(PropertyGrid::LabelColumn, PropertyGrid::slotRow(slot)).size() + 5
               + TextWriter::textElementBound(ContentName.size(), grid.slotContent(slot).size())
               + TextWriter::textElementBound(DescriptionName.size(), grid.slotDescription(slot).size());
    }
    return bound;
}

// The write's text, into room of itemBound characters; returns the caption.
std::optional<QString> writeItem(const PropertyGrid &grid, std::optional<ItemKind> kind, ItemWriter::TextWriter &xml)
{
    // Written straight as text: the same bytes a DOM would save, at a fraction of the cost.
    xml += QLatin1String("<Item>");
    for (int row = FieldRow::Text; row <= PropertyGrid::LastFieldRow; ++row) {
        const QString &label = grid.cell(PropertyGrid::LabelColumn, row);
        if (label.isEmpty())
            break;
        xml.textElement(label, grid.field(row));
    }
    std::optional<QString> caption;
    switch (kind ? int(*kind) : -1) {
    case int(ItemKind::Group):
        caption = grid.field(FieldRow::Text);
        break;
    case int(ItemKind::Step):
        xml += QLatin1String("<Parameter>");
        for (int slot = 1; slot <= PropertyGrid::SlotCount; ++slot) {
            const QString &slotName = grid.cell(PropertyGrid::LabelColumn, PropertyGrid::slotRow(slot));
            xml += u'<';
            xml += slotName;
            xml += u'>';
            xml.textElement(ContentName, grid.slotContent(slot));
            xml.textElement(DescriptionName, grid.slotDescription(slot));
            xml += QLatin1String("</");
            xml += slotName;
            xml += u'>';
        }
        xml += QLatin1String("</Parameter>");
        caption = grid.field(FieldRow::Description);
        break;
    case int(ItemKind::Type3):
        caption = grid.field(FieldRow::Description);
        break;
    default:
        break;
    }
    xml += QLatin1String("</Item>");
    return caption;
}

} // namespace

WrittenItem write(PropertyGrid &grid)
{
    WrittenItem item;
    write(grid, [&](QStringView text, std::optional<QString> caption, std::optional<ItemKind>) {
        item = {text.toString(), std::move(caption)};
    });
    return item;
}

void write(PropertyGrid &grid, const TakeWritten &take)
{
    grid.clearDirty();
    GridLayouts::applyStepLayout(grid);
    // Built on the stack, then handed over to be copied once, at its size, or
    // not at all: most items fit, and a string grown piece by piece pays a
    // call for every piece.
    QVarLengthArray<char16_t, 4096> room(itemBound(grid));
    ItemWriter::TextWriter xml(room.data());
    const std::optional<ItemKind> kind = kindOf(grid.field(FieldRow::ItemType));
    std::optional<QString> caption = writeItem(grid, kind, xml);
    take(QStringView(room.data(), xml.at() - room.data()), std::move(caption), kind);
}

namespace {

// The load's substring tests, straight: the library's search prepares for
// long texts, and names, labels and codes are a few characters long.
bool containsPart(QStringView text, QStringView part)
{
    if (part.isEmpty())
        return true;
    const QChar first = part.front();
    for (qsizetype at = 0; at + part.size() <= text.size(); ++at) {
        if (text[at] == first && std::equal(part.begin() + 1, part.end(), text.begin() + at + 1))
            return true;
    }
    return false;
}

// One bit for every character code modulo 64: a text holds a part only if
// it has all of the part's bits, which rules out most labels at once.
quint64 characterBits(QStringView text)
{
    quint64 bits = 0;
    for (const QChar c : text)
        bits |= quint64(1) << (c.unicode() % 64);
    return bits;
}

// The field rows' labels as the load matches names against them: the rows
// up to the first empty label, with their characters' bits.
struct FieldLabels
{
    int end = FieldRow::Text;
    std::array<quint64, PropertyGrid::RowCount> bits{};
};

FieldLabels fieldLabels(const PropertyGrid &grid)
{
    FieldLabels labels;
    for (; labels.end < PropertyGrid::RowCount; ++labels.end) {
        const QString &label = grid.cell(PropertyGrid::LabelColumn, labels.end);
        if (label.isEmpty())
            break;
        labels.bits[size_t(labels.end)] = characterBits(label);
    }
    return labels;
}

void fieldPass(PropertyGrid &grid, const FieldLabels &labels, const ItemReader::Node &child)
{
    const ItemReader::Node first = child.firstChild();
    if (first.isNull() || !first.nextSibling().isNull())
        return;
    const QStringView name = child.name();
    const quint64 nameBits = characterBits(name);
    for (int row = FieldRow::Text; row < labels.end; ++row) {
        if ((labels.bits[size_t(row)] & ~nameBits) == 0
            && containsPart(name, grid.cell(PropertyGrid::LabelColumn, row)))
            grid.setCell(PropertyGrid::ValueColumn, row, child.text());
    }
}

void parameterPass(PropertyGrid &grid, const ItemReader::Node &parameter)
{
    const int m = parameter.childCount();
    for (ItemReader::Node slot = parameter.firstChild(); !slot.isNull(); slot = slot.nextSibling()) {
        if (!slot.isElement())
            continue;
        const QStringView slotName = slot.name();
        for (int row = PropertyGrid::FirstSlotRow; row <= PropertyGrid::FirstSlotRow + m && row < PropertyGrid::RowCount;
             ++row) {
            if (!containsPart(grid.cell(PropertyGrid::LabelColumn, row), slotName))
                continue;
            grid.setCell(PropertyGrid::ValueColumn, row, slot.find(DescriptionName).text());
            grid.setCell(PropertyGrid::ContentColumn, row, slot.find(ContentName).text());
            break;
        }
    }
}

} // namespace

std::optional<ItemKind> layoutKindOf(const QString &itemType)
{
    for (const ItemKind kind : {ItemKind::Group, ItemKind::Step, ItemKind::Type3}) {
        if (containsPart(itemType, itemTypeCode(kind)))
            return kind;
    }
    return std::nullopt;
}

bool load(PropertyGrid &grid, const QString &xml, const std::function<void(ItemKind, const ItemCodes &)> &retype)
{
    if (xml.isEmpty())
        return false;
    const ItemReader item = ItemReader::parse(xml);
    return load(grid, item.root(), retype);
}

bool load(PropertyGrid &grid, const ItemReader::Node &root, const std::function<void(ItemKind, const ItemCodes &)> &retype)
{
    if (root.firstChild().isNull())
        return false;

    // Clear first, so no value of the previously shown item leaks into this one.
    const ItemCodes codes{root.find(ItemTypeName).text(), root.find(SkipName).textOnly()};
    GridLayouts::clearValueCells(grid);
    if (const std::optional<ItemKind> kind = layoutKindOf(codes.itemType))
        retype(*kind, codes);

    const FieldLabels labels = fieldLabels(grid);
    for (ItemReader::Node child = root.firstChild(); !child.isNull(); child = child.nextSibling()) {
        fieldPass(grid, labels, child);
        if (containsPart(child.name(), ParameterName))
            parameterPass(grid, child);
    }
    return true;
}

bool loadLaidOut(PropertyGrid &grid, const QString &xml)
{
    if (xml.isEmpty())
        return false;
    const ItemReader item = ItemReader::parse(xml);
    return loadLaidOut(grid, item.root());
}

bool loadLaidOut(PropertyGrid &grid, const ItemReader::Node &root)
{
    return load(grid, root, [&grid](ItemKind kind, const ItemCodes &) { GridLayouts::applyKindLayout(grid, kind); });
}

namespace {

// Hands each field element and each slot's Content and Description elements
// of a step standing in exactly the form the write gives a step to take,
// which says whether they hold what the write gives; false for any other
// item. The root's name is the caller's to check.
template <typename TakeField, typename TakeSlot>
bool readWrittenStep(const ItemReader::Node &root, TakeField takeField, TakeSlot takeSlot)
{
    static const PropertyGrid written = [] {
        PropertyGrid layout;
        GridLayouts::applyStepLayout(layout);
        return layout;
    }();
    const auto label = [](int row) { return QStringView(written.cell(PropertyGrid::LabelColumn, row)); };
    ItemReader::Node child = root.firstChild();
    for (int row = FieldRow::Text; row <= PropertyGrid::LastFieldRow; ++row, child = child.nextSibling()) {
        if (child.isNull() || !child.hasName(label(row)) || !takeField(row, child))
            return false;
    }
    if (child.isNull() || !child.hasName(ParameterName) || !child.nextSibling().isNull())
        return false;
    ItemReader::Node slot = child.firstChild();
    for (int number = 1; number <= PropertyGrid::SlotCount; ++number, slot = slot.nextSibling()) {
        if (slot.isNull() || !slot.hasName(label(PropertyGrid::slotRow(number))))
            return false;
        const ItemReader::Node content = slot.firstChild();
        const ItemReader::Node description = content.nextSibling();
        if (content.isNull() || !content.hasName(ContentName) || description.isNull()
            || !description.hasName(DescriptionName) || !description.nextSibling().isNull()
            || !takeSlot(number, content, description))
            return false;
    }
    return slot.isNull();
}

} // namespace

bool loadWrittenStep(PropertyGrid &grid, const ItemReader::Node &root)
{
    // Each element holds text alone, which a load takes whole, or nothing.
    const auto take = [](const ItemReader::Node &element, QString &cell) {
        std::optional<QString> text = element.textOnly();
        if (!text)
            return false;
        cell = std::move(*text);
        return true;
    };
    const bool read = readWrittenStep(
        root,
        [&](int row, const ItemReader::Node &element) {
            QString value;
            if (!take(element, value))
                return false;
            grid.setField(row, std::move(value));
            return true;
        },
        [&](int number, const ItemReader::Node &content, const ItemReader::Node &description) {
            QString contentText;
            QString descriptionText;
            if (!take(content, contentText) || !take(description, descriptionText))
                return false;
            grid.setSlotContent(number, std::move(contentText));
            grid.setSlotDescription(number, std::move(descriptionText));
            return true;
        });
    // A load lays out any other ItemType as the kind it finds in it.
    return read && grid.field(FieldRow::ItemType) == itemTypeCode(ItemKind::Step);
}

std::optional<WrittenStepTexts> writtenStepTexts(const ItemReader::Node &root)
{
    if (!root.hasName(u"Item"))
        return std::nullopt;
    WrittenStepTexts texts;
    const bool read = readWrittenStep(
        root,
        [&texts](int row, const ItemReader::Node &element) {
            QString *const text = row == FieldRow::Description ? &texts.description
                                  : row == FieldRow::ItemType  ? &texts.itemType
                                  : row == FieldRow::Skip      ? &texts.skip
                                                               : nullptr;
            if (!text)
                return element.holdsTextOnly();
            std::optional<QString> content = element.textOnly();
            if (content)
                *text = std::move(*content);
            return content.has_value();
        },
        [](int, const ItemReader::Node &content, const ItemReader::Node &description) {
            return content.holdsTextOnly() && description.holdsTextOnly();
        });
    if (!read || texts.itemType != itemTypeCode(ItemKind::Step))
        return std::nullopt;
    return texts;
}

bool loadValues(PropertyGrid &grid, const QString &xml)
{
    if (xml.isEmpty())
        return false;
    const ItemReader item = ItemReader::parse(xml);
    // A load clears every value a partial read left.
    return loadWrittenStep(grid, item.root()) || loadLaidOut(grid, item.root());
}

} // namespace GridCodec

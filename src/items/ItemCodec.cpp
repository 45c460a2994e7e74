/*
 * Turns the grid's cells into item XML and item XML back into cells, with the label column tying
 * rows to element names in both directions. The write lays the step labels first, then emits the
 * field rows and, for a step, the slots. The load reads the type, clears the values, has the
 * caller lay the grid out through retype, and only then matches the item's children against the
 * labels. That order matters, since the labels decide which elements find a row.
 */
#include "items/ItemCodec.h"

#include "items/GridLayouts.h"
#include "items/ItemXml.h"
#include "items/PropertyGrid.h"

namespace ItemCodec {

std::optional<int> readCode(const QString &text)
{
    int value = 0;
    if (ItemXml::readInteger(text, &value))
        return value;
    return std::nullopt;
}

WrittenItem write(PropertyGrid &grid)
{
    grid.clearDirty();
    // All kinds are written from the step labels, so a group gets the elements of rows 5 to 15
    // too. The grid keeps this layout after the write.
    GridLayouts::applyStepLayout(grid);

    // Written straight as text: the same bytes a DOM would save, at a fraction of the cost.
    WrittenItem item;
    QString &xml = item.xml;
    xml.reserve(1024);
    xml += QLatin1String("<Item>");
    for (int row = FieldRow::Text; row <= PropertyGrid::LastFieldRow; ++row) {
        const QString &label = grid.cell(PropertyGrid::LabelColumn, row);
        if (label.isEmpty())
            break;
        ItemXml::appendTextElement(xml, label, grid.field(row));
    }
    // Text that is no integer becomes -1. A code without a case here still gives the field
    // elements, but no slots and no caption.
    switch (readCode(grid.field(FieldRow::ItemType)).value_or(-1)) {
    case int(ItemKind::Group):
        item.caption = grid.field(FieldRow::Text);
        break;
    case int(ItemKind::Step):
        xml += QLatin1String("<Parameter>");
        for (int slot = 1; slot <= PropertyGrid::SlotCount; ++slot) {
            const QString &slotName = grid.cell(PropertyGrid::LabelColumn, PropertyGrid::slotRow(slot));
            // Slot names go in unescaped, as they are the fixed labels i1 to i9 just laid out.
            xml += QLatin1Char('<') + slotName + QLatin1Char('>');
            ItemXml::appendTextElement(xml, u"Content", grid.slotContent(slot));
            ItemXml::appendTextElement(xml, u"Description", grid.slotDescription(slot));
            xml += QLatin1String("</") + slotName + QLatin1Char('>');
        }
        xml += QLatin1String("</Parameter>");
        item.caption = grid.field(FieldRow::Description);
        break;
    case int(ItemKind::Type3):
        item.caption = grid.field(FieldRow::Description);
        break;
    default:
        break;
    }
    xml += QLatin1String("</Item>");
    return item;
}

namespace {

void fieldPass(PropertyGrid &grid, const QDomNode &child)
{
    const QString name = child.nodeName();
    const QDomNode first = child.firstChild();
    // An element with no child, such as an empty Skip, leaves the cell as the layout set it: "1"
    // in a group.
    const bool singleChild = !first.isNull() && first.nextSibling().isNull();
    for (int row = FieldRow::Text; row < PropertyGrid::RowCount; ++row) {
        const QString &label = grid.cell(PropertyGrid::LabelColumn, row);
        // Any name contains the empty string, so without this stop an unlabelled row would take
        // the text of every element with a single child.
        if (label.isEmpty())
            break;
        if (singleChild && name.contains(label))
            grid.setCell(PropertyGrid::ValueColumn, row, ItemXml::text(child.toElement()));
    }
}

void parameterPass(PropertyGrid &grid, const QDomNode &parameter)
{
    const QDomNodeList slotNodes = parameter.childNodes();
    const int m = slotNodes.count();
    for (int s = 0; s < m; ++s) {
        const QDomNode slot = slotNodes.at(s);
        if (!slot.isElement())
            continue;
        const QString slotName = slot.nodeName();
        // The number of child nodes, comments included, bounds the search: one child tries rows i1
        // and i2 only, and nine reach all the slots. The first label containing the slot's name
        // wins.
        for (int row = PropertyGrid::FirstSlotRow; row <= PropertyGrid::FirstSlotRow + m && row < PropertyGrid::RowCount;
             ++row) {
            if (!grid.cell(PropertyGrid::LabelColumn, row).contains(slotName))
                continue;
            const QDomElement slotElement = slot.toElement();
            grid.setCell(PropertyGrid::ValueColumn, row,
                         ItemXml::text(ItemXml::find(slotElement, QStringLiteral("Description"))));
            grid.setCell(PropertyGrid::ContentColumn, row,
                         ItemXml::text(ItemXml::find(slotElement, QStringLiteral("Content"))));
            break;
        }
    }
}

} // namespace

bool load(PropertyGrid &grid, const QString &xml, const std::function<void(ItemKind, const ItemCodes &)> &retype)
{
    if (xml.isEmpty())
        return false;
    const QDomDocument document = ItemXml::parse(xml);
    return load(grid, document.documentElement(), retype);
}

bool load(PropertyGrid &grid, const QDomElement &root, const std::function<void(ItemKind, const ItemCodes &)> &retype)
{
    if (root.firstChild().isNull())
        return false;

    // Clear first, so no value of the previously shown item leaks into this one.
    const ItemCodes codes{ItemXml::text(ItemXml::find(root, QStringLiteral("ItemType"))),
                          ItemXml::textOnly(ItemXml::find(root, QStringLiteral("Skip")))};
    // Must come before retype, whose layout may preset Skip, Min and Max; clearing later would
    // wipe them. The codes are read earlier, so an error in their text leaves the old values
    // standing.
    GridLayouts::clearValueCells(grid);
    // The first code contained in the text wins, so "12" is laid out as a group. With no match
    // retype is not called and the present labels stay.
    if (codes.itemType.contains(itemTypeCode(ItemKind::Group)))
        retype(ItemKind::Group, codes);
    else if (codes.itemType.contains(itemTypeCode(ItemKind::Step)))
        retype(ItemKind::Step, codes);
    else if (codes.itemType.contains(itemTypeCode(ItemKind::Type3)))
        retype(ItemKind::Type3, codes);

    // Children are taken in document order, so when two fill the same cell the later one stays.
    for (QDomNode child = root.firstChild(); !child.isNull(); child = child.nextSibling()) {
        fieldPass(grid, child);
        if (child.nodeName().contains(QLatin1String("Parameter")))
            parameterPass(grid, child);
    }
    return true;
}

} // namespace ItemCodec

/*
 * Chooses a node's picture from its type and skip codes, read from grid texts or from the item's
 * XML, with one switch deciding for both.
 */
#include "tree/NodeIcon.h"

#include "items/GridCodec.h"
#include "items/ItemReader.h"

std::optional<int> nodePicture(const QString &itemTypeText, const QString &skipText)
{
    const std::optional<int> itemType = GridCodec::readCode(itemTypeText);
    const std::optional<int> skip = GridCodec::readCode(skipText);
    if (!itemType || !skip)
        return std::nullopt;
    const bool skipped = *skip == 2;
    // Skip must be 1 or 2 whatever the type: a step with skip 3 gets no picture.
    if (*skip != 1 && !skipped)
        return std::nullopt;
    switch (*itemType) {
    case int(ItemKind::Group):
        return skipped ? NodePicture::SkippedGroup : NodePicture::Group;
    case int(ItemKind::Step):
        return skipped ? NodePicture::SkippedStep : NodePicture::Step;
    case int(ItemKind::Type3):
        // Skipped or not, this kind shows the same picture.
        return NodePicture::Type3;
    default:
        return std::nullopt;
    }
}

std::optional<int> nodePictureForItem(const QString &itemXml)
{
    // An empty item gives no picture, while text that does not parse throws AppError.
    if (itemXml.isEmpty())
        return std::nullopt;
    const ItemReader item = ItemReader::parse(itemXml);
    return nodePictureForItem(item.root());
}

std::optional<int> nodePictureForItem(const ItemReader::Node &item)
{
    return nodePicture(item.find(u"ItemType").text(), item.find(u"Skip").text());
}

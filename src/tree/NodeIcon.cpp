#include "tree/NodeIcon.h"

#include "items/ItemCodec.h"
#include "items/ItemTree.h"

std::optional<int> nodePicture(const QString &itemTypeText, const QString &skipText)
{
    const std::optional<int> itemType = ItemCodec::readCode(itemTypeText);
    const std::optional<int> skip = ItemCodec::readCode(skipText);
    if (!itemType || !skip)
        return std::nullopt;
    const bool skipped = *skip == 2;
    if (*skip != 1 && !skipped)
        return std::nullopt;
    switch (*itemType) {
    case int(ItemKind::Group):
        return skipped ? NodePicture::SkippedGroup : NodePicture::Group;
    case int(ItemKind::Step):
        return skipped ? NodePicture::SkippedStep : NodePicture::Step;
    case int(ItemKind::Type3):
        return NodePicture::Type3;
    default:
        return std::nullopt;
    }
}

std::optional<int> nodePictureForItem(const QString &itemXml)
{
    if (itemXml.isEmpty())
        return std::nullopt;
    const ItemTree item = ItemTree::parse(itemXml);
    return nodePictureForItem(item.root());
}

std::optional<int> nodePictureForItem(const ItemTree::Node &item)
{
    return nodePicture(item.find(u"ItemType").text(), item.find(u"Skip").text());
}

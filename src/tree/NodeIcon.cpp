#include "tree/NodeIcon.h"

#include "items/ItemCodec.h"
#include "items/ItemXml.h"

std::optional<int> nodePicture(std::optional<int> itemType, std::optional<int> skip)
{
    if (!itemType || !skip)
        return std::nullopt;
    const bool skipped = *skip == 2;
    if (*skip != 1 && !skipped)
        return std::nullopt;
    switch (*itemType) {
    case 1:
        return skipped ? 1 : 0;
    case 2:
        return skipped ? 3 : 2;
    case 3:
        return 18;
    default:
        return std::nullopt;
    }
}

std::optional<int> nodePictureForItem(const QString &itemXml)
{
    if (itemXml.isEmpty())
        return std::nullopt;
    QDomDocument document = ItemXml::parse(itemXml);
    QDomElement root = document.documentElement();
    const QString itemType = ItemXml::text(ItemXml::child(root, QStringLiteral("ItemType")));
    const QString skip = ItemXml::text(ItemXml::child(root, QStringLiteral("Skip")));
    return nodePicture(ItemCodec::readCode(itemType), ItemCodec::readCode(skip));
}

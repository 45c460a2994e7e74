#pragma once

#include <QString>
#include <optional>

// The picture of a node by its item: group 0 (skipped 1), step 2 (skipped 3),
// type-3 item 18; nullopt where the item's codes give no picture.
std::optional<int> nodePicture(std::optional<int> itemType, std::optional<int> skip);

// The picture for a node's stored item XML; nullopt for an empty item or
// codes without a picture. Parse errors throw AppError.
std::optional<int> nodePictureForItem(const QString &itemXml);

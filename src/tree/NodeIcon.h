#pragma once

#include "items/ItemReader.h"

#include <QString>
#include <optional>

namespace NodePicture {
constexpr int Group = 0;
constexpr int SkippedGroup = 1;
constexpr int Step = 2;
constexpr int SkippedStep = 3;
constexpr int Type3 = 18;
} // namespace NodePicture

// The picture of a node by its item's ItemType and Skip texts; nullopt where
// the codes give no picture.
std::optional<int> nodePicture(const QString &itemType, const QString &skip);

// The picture for a node's stored item XML; nullopt for an empty item or
// codes without a picture. Parse errors throw AppError.
std::optional<int> nodePictureForItem(const QString &itemXml);
// The same picture for the item already read: the root element of its text.
// Text errors throw AppError.
std::optional<int> nodePictureForItem(const ItemReader::Node &item);

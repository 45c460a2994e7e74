#pragma once

#include "items/ItemReader.h"
#include "items/PropertyGrid.h"

#include <QString>
#include <functional>
#include <optional>

// Converts between the property grid and item XML.
namespace GridCodec {

struct WrittenItem
{
    QString xml;
    std::optional<QString> caption; // the node's new caption, by the item's kind
};

// The write: clears the marker, lays the step layout over the grid and builds
// the item from its labelled rows (and the slots for a step). A character
// that XML cannot carry is written as U+FFFD.
WrittenItem write(PropertyGrid &grid);
// The same write, handing the text over while it lies in the write's own
// buffer, for a caller that keeps it in another form, with the kind whose
// layout the item was written in (nullopt for another code).
using TakeWritten =
    std::function<void(QStringView xml, std::optional<QString> caption, std::optional<ItemKind> kind)>;
void write(PropertyGrid &grid, const TakeWritten &take);

// The item's ItemType and Skip texts, as the load read them.
struct ItemCodes
{
    QString itemType;
    // nullopt when Skip holds more than text: the load itself never reads it.
    std::optional<QString> skip;
};

// The kind a load lays the grid out for, by the substring test on the
// ItemType text: the first of the codes it holds; nullopt for none, which
// leaves the grid laid out as it was.
std::optional<ItemKind> layoutKindOf(const QString &itemType);
// The load of item XML into the grid. The kind found by the substring test is
// handed to retype, which lays the grid out for it. Parse and text errors throw
// AppError. Returns false when the text holds nothing to load.
bool load(PropertyGrid &grid, const QString &xml, const std::function<void(ItemKind, const ItemCodes &)> &retype);
// The same load of an item already read, given by its root element.
bool load(PropertyGrid &grid, const ItemReader::Node &root,
          const std::function<void(ItemKind, const ItemCodes &)> &retype);
// The same load into a grid of its own, laid out for the item's kind as a
// click on its node lays the window's grid out.
bool loadLaidOut(PropertyGrid &grid, const QString &xml);

// The same of an item already read, given by its root element.
bool loadLaidOut(PropertyGrid &grid, const ItemReader::Node &root);
// The values a load into an empty grid gives a step whose item stands in
// exactly the form the write gives a step, read off the item at a fraction
// of a load's cost; the grid's labels stay as they were. False, leaving the
// grid's values unspecified, for any other item: only a load reads it.
bool loadWrittenStep(PropertyGrid &grid, const ItemReader::Node &root);
// The texts a write after the load reads for the node, of a step standing in
// exactly the form the write gives a step; nullopt for any other item. Read
// off an item in the write's own form (ItemReader::isInWriteForm), such a
// step's load and write give back its XML text itself.
struct WrittenStepTexts
{
    QString description;
    QString itemType;
    QString skip;
};
std::optional<WrittenStepTexts> writtenStepTexts(const ItemReader::Node &root);
// The value and content cells of the field and slot rows that loadLaidOut
// gives an empty grid, read straight off the item where it stands as the
// write gives a step; the grid's other cells are unspecified. For readers of
// every item, who need the values alone. False when the text holds nothing to
// load; parse and text errors throw AppError.
bool loadValues(PropertyGrid &grid, const QString &xml);
// The kind's integer code as the write and the icon rule read it, or nullopt.
std::optional<int> readCode(const QString &text);
// The kind that an ItemType text's code names, or nullopt.
std::optional<ItemKind> kindOf(const QString &itemType);

} // namespace GridCodec

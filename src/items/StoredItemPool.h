#pragma once

#include "items/PropertyGrid.h"
#include "items/StoredItem.h"

#include <QStringView>
#include <array>
#include <memory>
#include <optional>

// The references a tree's item texts are kept against, one for each layout
// the write gives an item: one for each kind and one for any other code.
// A layout's reference is the text of that layout last kept whole, at first
// the first one stored: the same texts stored in the same order give the
// same bytes.
class StoredItemPool
{
public:
    // The text against its layout's reference where that saves enough, else
    // whole. Reads the pool only: workers encode at once while the pool is
    // left as it is.
    StoredItem encode(QStringView xml, std::optional<ItemKind> layout) const;
    // The text as a node stores it. One kept whole becomes its layout's
    // reference, so that the next ones of the layout are kept against it.
    // Only where nothing encodes meanwhile.
    StoredItem keep(StoredItem text, std::optional<ItemKind> layout);

private:
    static size_t indexOf(std::optional<ItemKind> layout) { return layout ? size_t(*layout) : 0; }

    std::array<std::shared_ptr<const StoredItem::Reference>, 4> m_references;
};

/*
 * Keeps one reference per layout, and a text kept whole in UTF-8 replaces its layout's.
 */
#include "items/StoredItemPool.h"

StoredItem StoredItemPool::encode(QStringView xml, std::optional<ItemKind> layout) const
{
    return StoredItem(xml, m_references[indexOf(layout)]);
}

StoredItem StoredItemPool::keep(StoredItem text, std::optional<ItemKind> layout)
{
    std::shared_ptr<const StoredItem::Reference> &reference = m_references[indexOf(layout)];
    // Also returns an empty text while the layout has no reference: both pointers are null.
    if (text.m_reference == reference)
        return text;
    if (std::shared_ptr<const StoredItem::Reference> whole = text.asReference()) {
        reference = whole;
        return StoredItem(std::move(whole));
    }
    return text;
}

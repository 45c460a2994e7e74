/*
 * Holds one reference per layout slot: keep() returns a text already on the slot's reference as it
 * came, and otherwise lets asReference() replace that reference.
 */
#include "items/ItemTextPool.h"

ItemText ItemTextPool::encode(QStringView xml, std::optional<ItemKind> layout) const
{
    return ItemText(xml, m_references[indexOf(layout)]);
}

ItemText ItemTextPool::keep(ItemText text, std::optional<ItemKind> layout)
{
    std::shared_ptr<const ItemText::Reference> &reference = m_references[indexOf(layout)];
    if (text.m_reference == reference)
        return text;
    if (std::shared_ptr<const ItemText::Reference> whole = text.asReference()) {
        reference = whole;
        return ItemText(std::move(whole));
    }
    return text;
}

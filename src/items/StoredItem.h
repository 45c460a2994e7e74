#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <memory>

class StoredItemPool;

// Item XML as a node keeps it. Items of one layout differ in a few values:
// a text made against its layout's reference (see StoredItemPool) keeps, as
// UTF-8, only the elements in which it differs from it; any other is kept
// whole. What toString() gives back is exactly the text stored, whatever it
// holds.
class StoredItem
{
public:
    StoredItem() = default;
    // Implicit: a node takes item XML as text. Kept whole.
    StoredItem(const QString &xml) : StoredItem(QStringView(xml)) {}
    explicit StoredItem(QStringView xml) : StoredItem(xml, nullptr) {}

    QString toString() const;
    // The same text in UTF-8, without a detour through UTF-16 where it is kept so.
    QByteArray toUtf8() const;
    bool isEmpty() const { return !m_reference; }
    // At least the length of the text toString() gives.
    qsizetype lengthBound() const;
    // Bytes this text holds apart from a reference it shares.
    qsizetype ownBytes() const;
    // True when both hold those bytes in one buffer, as copies of one text do.
    bool sharesBytesWith(const StoredItem &other) const
    {
        return m_reference == other.m_reference && m_delta.isSharedWith(other.m_delta);
    }

    bool operator==(const StoredItem &other) const;
    bool operator!=(const StoredItem &other) const { return !(*this == other); }

    // A text whole, and where its pieces start when it is a reference.
    struct Reference;

private:
    friend class StoredItemPool;
    // Against the reference where that saves enough, else whole; a null
    // reference keeps it whole.
    StoredItem(QStringView xml, const std::shared_ptr<const Reference> &reference);
    explicit StoredItem(std::shared_ptr<const Reference> reference) : m_reference(std::move(reference)) {}
    // The text as a reference for others: null unless it is kept whole in UTF-8.
    std::shared_ptr<const Reference> asReference() const;

    QByteArray utf8() const;
    // Hands over the text's UTF-8 in runs, in order.
    template <class TakeRun>
    void forEachRun(const TakeRun &take) const;
    // At least the text's size in UTF-8.
    qsizetype utf8Bound() const;

    std::shared_ptr<const Reference> m_reference;
    // Empty when the text is kept whole, in the reference's place; else the
    // runs of the reference's elements kept and the bytes of those replaced.
    QByteArray m_delta;
};

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <memory>

// Item XML as a node keeps it. Items of one layout differ in a few values:
// each keeps, as UTF-8, only the elements in which it differs from a
// reference text that all such items share. What toString() gives back is
// exactly the text stored, whatever it holds.
class ItemText
{
public:
    ItemText() = default;
    // Implicit: a node takes item XML as text.
    ItemText(const QString &xml) : ItemText(QStringView(xml)) {}
    explicit ItemText(QStringView xml);

    QString toString() const;
    // The same text in UTF-8, without a detour through UTF-16 where it is kept so.
    QByteArray toUtf8() const;
    bool isEmpty() const { return !m_reference; }
    // Bytes this text holds apart from a reference it shares.
    qsizetype ownBytes() const;
    // True when both hold those bytes in one buffer, as copies of one text do.
    bool sharesBytesWith(const ItemText &other) const
    {
        return m_reference == other.m_reference && m_delta.isSharedWith(other.m_delta);
    }

    bool operator==(const ItemText &other) const;
    bool operator!=(const ItemText &other) const { return !(*this == other); }

    // A text shared by the items of one layout, with where its pieces start.
    struct Reference;

private:
    QByteArray utf8() const;
    // Hands over the text's UTF-8 in runs, in order.
    template <class TakeRun>
    void forEachRun(const TakeRun &take) const;
    // At least the text's size in UTF-8.
    qsizetype utf8Bound() const;

    std::shared_ptr<const Reference> m_reference;
    // Empty when the text is the reference itself; else the runs of the
    // reference's elements kept and the bytes of those replaced.
    QByteArray m_delta;
};

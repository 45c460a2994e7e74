#pragma once

#include <QByteArray>
#include <QString>

// Item XML as a node keeps it. Items of one layout differ in a few values:
// each keeps, as UTF-8, only the elements in which it differs from a
// reference text that all such items share. What toString() gives back is
// exactly the text stored, whatever it holds.
class ItemText
{
public:
    ItemText() = default;
    // Implicit: a node takes item XML as text.
    ItemText(const QString &xml);

    QString toString() const;
    bool isEmpty() const { return m_reference.isEmpty() && m_delta.isEmpty(); }
    // Bytes this text holds apart from a reference it shares.
    qsizetype ownBytes() const { return m_delta.isEmpty() ? m_reference.size() : m_delta.size(); }

    bool operator==(const ItemText &other) const;
    bool operator!=(const ItemText &other) const { return !(*this == other); }

private:
    QByteArray utf8() const;
    bool sharesReferenceWith(const ItemText &other) const;

    // UTF-8, or the raw UTF-16 of a text that UTF-8 cannot carry (a lone surrogate).
    QByteArray m_reference;
    // Empty when the text is the reference itself; else the runs of the
    // reference's elements kept and the bytes of those replaced.
    QByteArray m_delta;
    bool m_utf16 = false;
};

/*
 * Walks the top level of the object's text with one position that moves past each name and value
 * in turn. A value's end is found by counting brackets, so a nested object or array comes out
 * whole as text, while strings are decoded by QJsonDocument. The scanner does not check syntax and
 * relies on text that has already parsed.
 */
#include "about/JsonFirstMembers.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace JsonFirstMembers {

namespace {

class Scanner
{
public:
    explicit Scanner(const QByteArray &text) : m_text(text) {}

    QHash<QString, QString> members()
    {
        QHash<QString, QString> found;
        skipSpace();
        ++m_pos; // {
        for (;;) {
            skipSpace();
            if (m_pos >= m_text.size() || m_text[m_pos] == '}')
                return found;
            const QString name = stringContent(take(endOfString(m_pos)));
            skipSpace();
            ++m_pos; // :
            skipSpace();
            const QByteArray value = take(endOfValue(m_pos)).trimmed();
            // Inserting again would replace the earlier value. Names are compared after decoding,
            // so an escaped spelling matches the plain one.
            if (!found.contains(name))
                found.insert(name, value.startsWith('"') ? stringContent(value) : QString::fromUtf8(value));
            skipSpace();
            if (m_pos < m_text.size() && m_text[m_pos] == ',')
                ++m_pos;
        }
    }

private:
    void skipSpace()
    {
        while (m_pos < m_text.size() && QByteArrayView(" \t\r\n").contains(m_text[m_pos]))
            ++m_pos;
    }

    QByteArray take(qsizetype end)
    {
        const QByteArray part = m_text.mid(m_pos, end - m_pos);
        m_pos = end;
        return part;
    }

    // Index just past the string that starts at the quote at start.
    qsizetype endOfString(qsizetype start) const
    {
        qsizetype i = start + 1;
        // A backslash takes the next character with it, so an escaped quote does not end the
        // string.
        while (i < m_text.size() && m_text[i] != '"')
            i += m_text[i] == '\\' ? 2 : 1;
        return i + 1;
    }

    // Index just past the value that starts at start.
    qsizetype endOfValue(qsizetype start) const
    {
        int depth = 0;
        qsizetype i = start;
        while (i < m_text.size()) {
            const char c = m_text[i];
            if (c == '"') {
                // Skips strings whole, so brackets and commas inside them do not count.
                i = endOfString(i);
                continue;
            }
            if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']') {
                // This bracket closes the surrounding object; it stays unread for members to stop
                // at.
                if (depth == 0)
                    return i;
                --depth;
            } else if (c == ',' && depth == 0) {
                // In [1,2],"b" the first comma is at depth 1 and is passed over; the second, at
                // depth 0, ends the value.
                return i;
            }
            ++i;
        }
        return i;
    }

    static QString stringContent(const QByteArray &quoted)
    {
        // The string is wrapped in an array to make it a JSON document.
        return QJsonDocument::fromJson('[' + quoted + ']').array().at(0).toString();
    }

    // A reference, so the text must outlive the scanner.
    const QByteArray &m_text;
    qsizetype m_pos = 0;
};

} // namespace

QHash<QString, QString> read(const QByteArray &objectJson)
{
    return Scanner(objectJson).members();
}

} // namespace JsonFirstMembers

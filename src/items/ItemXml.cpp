#include "items/ItemXml.h"

#include "base/AppError.h"

#include <QStringList>
#include <QTextStream>

namespace ItemXml {

QDomDocument parse(const QString &text)
{
    QStringView source(text);
    if (source.startsWith(QChar(0xFEFF)))
        source = source.mid(1);
    QDomDocument document;
    QString reason;
    int line = 0;
    int column = 0;
    if (!document.setContent(source.toString(), false, &reason, &line, &column)) {
        const QString lineText = line > 0 ? source.toString().split(QLatin1Char('\n')).value(line - 1) : QString();
        const QString offending = lineText.mid(qMax(0, column - 1), 40);
        throw AppError(QStringLiteral("XML error: %1 at line %2: %3").arg(reason).arg(line).arg(offending));
    }
    return document;
}

QDomElement find(const QDomElement &parent, const QString &name)
{
    for (QDomNode node = parent.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isElement() && node.nodeName() == name)
            return node.toElement();
    }
    return QDomElement();
}

QDomElement child(QDomElement parent, const QString &name)
{
    if (QDomElement found = find(parent, name); !found.isNull())
        return found;
    QDomElement added = parent.ownerDocument().createElement(name);
    parent.appendChild(added);
    return added;
}

std::optional<QString> textOnly(const QDomElement &element)
{
    const QDomNode first = element.firstChild();
    if (first.isNull())
        return QString();
    if (first.nextSibling().isNull() && (first.isText() || first.isCDATASection()))
        return first.nodeValue();
    return std::nullopt;
}

QString text(const QDomElement &element)
{
    if (std::optional<QString> content = textOnly(element))
        return *content;
    throw AppError(QStringLiteral("Element \"%1\" does not hold text only").arg(element.nodeName()));
}

QString toText(const QDomNode &node)
{
    QString out;
    QTextStream stream(&out);
    node.save(stream, -1);
    return out;
}

namespace {

bool isXmlCharacter(char16_t c)
{
    return c == u'\t' || c == u'\n' || c == u'\r' || (c >= 0x20 && c < 0xD800) || (c >= 0xE000 && c <= 0xFFFD);
}

bool isSurrogatePairAt(const QString &text, qsizetype i)
{
    return text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
}

} // namespace

QString storableText(const QString &text)
{
    QString storable;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isSurrogatePairAt(text, i)) {
            ++i;
            continue;
        }
        if (isXmlCharacter(text.at(i).unicode()))
            continue;
        // Copied only for the rare text that needs it.
        if (storable.isNull())
            storable = text;
        storable[i] = QChar::ReplacementCharacter;
    }
    return storable.isNull() ? text : storable;
}

namespace {

void appendEscaped(QString &out, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'<')
            out += QLatin1String("&lt;");
        else if (c == u'&')
            out += QLatin1String("&amp;");
        else if (c == u'>' && i >= 2 && text.at(i - 1) == u']' && text.at(i - 2) == u']')
            out += QLatin1String("&gt;");
        else if (c == u'\r')
            out += QLatin1String("&#xd;");
        else
            out += QChar(c);
    }
}

} // namespace

void appendTextElement(QString &out, QStringView name, const QString &text)
{
    out += QLatin1Char('<');
    out += name;
    if (text.isEmpty()) {
        out += QLatin1String("/>");
        return;
    }
    out += QLatin1Char('>');
    appendEscaped(out, storableText(text));
    out += QLatin1String("</");
    out += name;
    out += QLatin1Char('>');
}

bool readInteger(const QString &text, int *value)
{
    int i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    const int signAt = i;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    const int digitsAt = i;
    while (i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128)
        ++i;
    if (i == digitsAt || i != text.size())
        return false;
    bool ok = false;
    const int result = QStringView(text).mid(signAt).toInt(&ok, 10);
    if (!ok)
        return false;
    *value = result;
    return true;
}

} // namespace ItemXml

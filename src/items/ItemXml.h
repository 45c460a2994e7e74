#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QString>

// The one set of rules by which item XML is parsed, read and written.
namespace ItemXml {

// Parses item XML: a leading byte-order mark is dropped, any declared encoding
// is accepted, white-space-only text is not kept. Malformed text throws an
// AppError naming the reason, the line and the start of the offending text.
QDomDocument parse(const QString &text);

// The first child element with exactly this name; null when missing, which
// text and textOnly read as empty.
QDomElement find(const QDomElement &parent, const QString &name);

// The first child element with exactly this name; added empty when missing.
QDomElement child(QDomElement parent, const QString &name);

// The element's text: empty without children, the single text or CDATA
// child's text, and nullopt for any other content.
std::optional<QString> textOnly(const QDomElement &element);

// The element's text as textOnly reads it; an AppError for any other content.
QString text(const QDomElement &element);

// A node's XML text, without declaration or added white space.
QString toText(const QDomNode &node);

// The text with every character that XML cannot carry (control characters
// other than tab, line feed and carriage return, U+FFFE, U+FFFF, unpaired
// surrogates) replaced by U+FFFD, so that what is written always parses.
QString storableText(const QString &text);

// Appends <name>text</name> (or <name/> for empty text) exactly as toText
// writes such an element: "<" and "&" and the ">" of "]]>" escaped, a carriage
// return as "&#xd;", the text made storable first.
void appendTextElement(QString &out, QStringView name, const QString &text);

// Reads a cell value as an integer the way the item's kind and skip code are
// read: leading blanks and a sign allowed, nothing after the digits.
bool readInteger(const QString &text, int *value);

} // namespace ItemXml

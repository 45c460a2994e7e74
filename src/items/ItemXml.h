#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QStringView>

// The one set of rules by which item XML is parsed, read and written.
namespace ItemXml {

// Parses item XML: a leading byte-order mark is dropped, any declared encoding
// is accepted, white-space-only text is not kept. Malformed text throws an
// AppError naming the reason, the line and the start of the offending text.
QDomDocument parse(const QString &text);

// A node's XML text, without declaration or added white space.
QString toText(const QDomNode &node);

// The text with every character that XML cannot carry (control characters
// other than tab, line feed and carriage return, U+FFFE, U+FFFF, unpaired
// surrogates) replaced by U+FFFD, so that what is written always parses.
QString storableText(const QString &text);
// True when storableText would leave the text as it is.
bool isStorable(QStringView text);

// Appends the text escaped as toText writes it within an element: "<" and
// "&" and the ">" of "]]>" escaped, a carriage return as "&#xd;".
void appendEscaped(QString &out, QStringView text);

// Appends <name>text</name> (or <name/> for empty text) exactly as toText
// writes such an element, the text made storable and escaped.
void appendTextElement(QString &out, QStringView name, const QString &text);

// Reads a cell value as an integer the way the item's kind and skip code are
// read: leading blanks and a sign allowed, nothing after the digits.
bool readInteger(const QString &text, int *value);

} // namespace ItemXml

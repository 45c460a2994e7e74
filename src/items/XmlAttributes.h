#pragma once

#include <QString>

// Items carry no attributes, and the DOM's reader checks every attribute of
// an element against each one before it, in time that grows with the square
// of their number. The DOM is therefore given its text with each attribute
// it would take turned into spaces, the line breaks in them kept, so that its
// nodes are those it reads today and its errors name the same line and
// column. An attribute it might refuse, and both of two with one name, stay
// for it to judge; so does everything after markup it would refuse, and
// everything after a document type, whose declarations may give attributes
// a meaning.
namespace XmlAttributes {

QString blanked(const QString &text);

} // namespace XmlAttributes

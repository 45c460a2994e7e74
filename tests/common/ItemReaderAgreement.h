#pragma once

#include <QString>

// Empty when the light reading of the text and the DOM's agree: the same
// error, or the same nodes with the same names, texts and XML texts, each
// element holding a child named SubItem or not alike, and the same document
// text. The same holds for the light reading with literal
// ampersands against the DOM's of the text with every "&" escaped. Otherwise
// the two readings that differ, one node a line.
QString itemTreeDisagreement(const QString &xml);

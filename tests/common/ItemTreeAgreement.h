#pragma once

#include <QString>

// Empty when the light reading of the text and the DOM's agree: the same
// error, or the same nodes with the same names, texts and XML texts, and the
// same document text. Otherwise the two readings, one node a line.
QString itemTreeDisagreement(const QString &xml);

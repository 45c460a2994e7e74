#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// The members of a JSON object, the first of each name counting (a plain
// JSON object keeps the last). Each value is given as text: a string's
// content, or the value's JSON text for any other kind.
namespace JsonFirstMembers {

// Expects text that already parsed as a JSON object.
QHash<QString, QString> read(const QByteArray &objectJson);

} // namespace JsonFirstMembers

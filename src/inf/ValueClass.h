#pragma once

#include <QChar>
#include <QString>

// What an INF value reads as; the codes are those the step sub-commands follow.
enum class ValueClass { Text = 0, Integer = 1, Floating = 2 };

// Classifies a value text (trimmed by the caller) with the user's decimal separator.
ValueClass ClassifyValue(const QString &value, QChar decimalSeparator);

#pragma once

#include <QStringView>

// Text rules shared by the section scanner and the step builders.
namespace InfText {

// Removes every character up to U+0020 (blanks, tabs, line breaks, other
// control characters) at both ends; other white space stays.
QStringView trimmed(QStringView text);

} // namespace InfText

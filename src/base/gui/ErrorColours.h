#pragma once

#include <QColor>

class QPalette;

// The colours of a field that reports a failure, such as a find that matches
// nothing: the palette's Base tinted red, so that light and dark looks alike
// keep their own shade, and text that stays readable on it.
struct ErrorColours
{
    QColor background;
    QColor text;
};

ErrorColours errorColours(const QPalette &palette);

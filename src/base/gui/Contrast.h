#pragma once

class QColor;

// Legibility of text on a background as WCAG measures it: the ratio of
// relative luminances, from 1 (the same colour) to 21 (black on white).
namespace Contrast {

// What ordinary text needs to be read easily.
constexpr double Readable = 4.5;

double ratio(const QColor &a, const QColor &b);

} // namespace Contrast

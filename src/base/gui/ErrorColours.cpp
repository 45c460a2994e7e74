#include "base/gui/ErrorColours.h"

#include "base/gui/Contrast.h"

#include <QPalette>

ErrorColours errorColours(const QPalette &palette)
{
    // A fifth of red: pale pink on white, a deep red on black.
    constexpr double RedShare = 0.2;
    const QColor base = palette.color(QPalette::Base);
    const QColor background = QColor::fromRgbF(base.redF() + (1 - base.redF()) * RedShare,
                                               base.greenF() * (1 - RedShare), base.blueF() * (1 - RedShare));
    QColor text = palette.color(QPalette::Text);
    // A look whose text is barely readable on its own Base gets black or white,
    // one of which always is.
    if (Contrast::ratio(text, background) < Contrast::Readable)
        text = Contrast::ratio(Qt::black, background) >= Contrast::ratio(Qt::white, background) ? QColor(Qt::black)
                                                                                               : QColor(Qt::white);
    return {background, text};
}

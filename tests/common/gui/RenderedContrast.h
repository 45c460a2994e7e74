#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class QWidget;

// The contrast of what a widget shows, measured on its rendering: between
// the colour most of an area has, its background, and the pixel that stands
// out from it most, which inside a glyph's stem is the text's own colour.
struct RenderedContrast
{
    QColor background;
    QColor text;
    double ratio = 1;

    // The area is in the widget's coordinates; an empty one is the whole widget.
    static RenderedContrast of(QWidget *widget, const QRect &area = {});
    // The colours and the ratio, for a failure's message.
    QString describe() const;
};

#include "RenderedContrast.h"

#include "base/gui/Contrast.h"

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QWidget>

RenderedContrast RenderedContrast::of(QWidget *widget, const QRect &area)
{
    const QImage image = widget->grab(area.isEmpty() ? widget->rect() : area).toImage();
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    }
    RenderedContrast measured;
    int most = 0;
    for (auto count = counts.cbegin(); count != counts.cend(); ++count) {
        if (count.value() > most) {
            most = count.value();
            measured.background = QColor(count.key());
        }
    }
    measured.text = measured.background;
    for (auto count = counts.cbegin(); count != counts.cend(); ++count) {
        const double ratio = Contrast::ratio(QColor(count.key()), measured.background);
        if (ratio > measured.ratio) {
            measured.ratio = ratio;
            measured.text = QColor(count.key());
        }
    }
    return measured;
}

QString RenderedContrast::describe() const
{
    return QStringLiteral("%1 on %2: %3:1").arg(text.name(), background.name()).arg(ratio, 0, 'f', 2);
}

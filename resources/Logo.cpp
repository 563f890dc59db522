/*
 * Paints the logo on transparent images: a rounded dark plate, a mast with a short foot, and three
 * pairs of arcs around the mast's top, all in one 100 x 98 design area; LogoImage scales that area
 * to any square, AboutLogoImage paints it at its own size.
 */
#include "Logo.h"

#include <QPainter>

namespace {

// Drawn in a 100 x 98 design area.
void paintLogo(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 48, 92));
    p.drawRoundedRect(QRectF(2, 2, 96, 94), 14, 14);
    p.setPen(QPen(QColor(240, 240, 240), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(50, 30), QPointF(50, 84));
    p.drawLine(QPointF(50, 84), QPointF(34, 84));
    p.drawLine(QPointF(50, 84), QPointF(66, 84));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(250, 200, 60), 4, Qt::SolidLine, Qt::RoundCap));
    for (int r : {12, 22, 32}) {
        const QRectF circle(50 - r, 30 - r, 2 * r, 2 * r);
        // Qt angles are sixteenths of a degree: this arc runs from -40 to +40 degrees.
        p.drawArc(circle, -40 * 16, 80 * 16);  // to the right of the mast's top
        p.drawArc(circle, 140 * 16, 80 * 16);  // and to the left
    }
}

QImage transparentImage(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage's pixels are undefined, so the corners outside the plate must be cleared.
    image.fill(Qt::transparent);
    return image;
}

}  // namespace

QImage LogoImage(int size) {
    QImage image = transparentImage(size, size);
    QPainter p(&image);
    const double scale = size / 100.0;
    p.scale(scale, scale);
    // Given after scale(), so the shift is in design units: 1 unit is size / 100 pixels, 0.64 px
    // at size 64.
    p.translate(0, 1);  // the 98 high design centred in 100
    paintLogo(p);
    return image;
}

QImage AboutLogoImage() {
    QImage image = transparentImage(100, 98);
    QPainter p(&image);
    paintLogo(p);
    return image;
}

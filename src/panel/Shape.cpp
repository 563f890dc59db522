/*
 * Paints a panel element either as a filled, outlined rectangle or as a shaded disc, using palette
 * colours while the stored colours are invalid, and reports each mouse release with its button
 * through released.
 */
#include "Shape.h"

#include <QMouseEvent>
#include <QPainter>

TShape::TShape(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {}

void TShape::SetBrushColor(const QColor& color) {
    brush_ = color;
    update();
}

void TShape::SetPenColor(const QColor& color) {
    pen_ = color;
    update();
}

void TShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = brush_.isValid() ? brush_ : palette().color(QPalette::Button);
    const QColor outline = pen_.isValid() ? pen_ : palette().color(QPalette::Shadow);
    if (kind_ == Kind::Rectangle) {
        painter.fillRect(rect(), fill);
        painter.setPen(outline);
        // Shrunk by one so the right and bottom edges of the outline fall inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        return;
    }
    // A lamp: a disc with a small highlight, inside a dark rim like a panel bezel.
    const int side = std::min(width(), height());
    if (side <= 1) return;
    // A centred square inset half a pixel: a 30 by 20 widget gives side 20 and a 19 by 19 disc at
    // (5.5, 0.5).
    const QRectF disc((width() - side) / 2.0 + 0.5, (height() - side) / 2.0 + 0.5, side - 1.0, side - 1.0);
    QRadialGradient glow(disc.center() - QPointF(side / 6.0, side / 6.0), side / 1.6);
    glow.setColorAt(0.0, fill.lighter(150));
    glow.setColorAt(1.0, fill);
    painter.setBrush(glow);
    painter.setPen(QPen(outline, 1.0));
    painter.drawEllipse(disc);
}

void TShape::mouseReleaseEvent(QMouseEvent* event) {
    emit released(this, event->button());
}

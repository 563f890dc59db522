#include "DigitText.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

namespace {

enum : int { A = 1, B = 2, C = 4, D = 8, E = 16, F = 32, G = 64, DP = 128 };

// One segment as a six-sided bar from p to q of the given thickness.
QPolygonF segmentShape(QPointF p, QPointF q, double t) {
    const double h = t / 2.0;
    QPolygonF poly;
    if (p.y() == q.y()) {  // horizontal
        poly << QPointF(p.x() + h * 0.2, p.y()) << QPointF(p.x() + h, p.y() - h)
             << QPointF(q.x() - h, q.y() - h) << QPointF(q.x() - h * 0.2, q.y())
             << QPointF(q.x() - h, q.y() + h) << QPointF(p.x() + h, p.y() + h);
    } else {  // vertical
        poly << QPointF(p.x(), p.y() + h * 0.2) << QPointF(p.x() + h, p.y() + h)
             << QPointF(q.x() + h, q.y() - h) << QPointF(q.x(), q.y() - h * 0.2)
             << QPointF(q.x() - h, q.y() - h) << QPointF(p.x() - h, p.y() + h);
    }
    return poly;
}

}  // namespace

TDigitText::TDigitText(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
}

void TDigitText::SetFontColor(const QColor& color) {
    fontColor_ = color;
    update();
}

int TDigitText::Segments(QChar c) {
    switch (c.unicode()) {
        case ' ':
            return 0;
        case '0':
        case 'O':
            return A | B | C | D | E | F;
        case '1':
            return B | C;
        case '2':
        case 'Z':
            return A | B | G | E | D;
        case '3':
            return A | B | G | C | D;
        case '4':
            return F | G | B | C;
        case '5':
        case 'S':
            return A | F | G | C | D;
        case '6':
            return A | F | G | E | D | C;
        case '7':
            return A | B | C;
        case '8':
            return A | B | C | D | E | F | G;
        case '9':
            return A | B | C | D | F | G;
        case '-':
            return G;
        case '_':
            return D;
        case '=':
            return G | D;
        case '.':
            return DP;
        case 'A':
            return A | B | C | E | F | G;
        case 'B':
        case 'b':
            return C | D | E | F | G;
        case 'C':
            return A | D | E | F;
        case 'D':
        case 'd':
            return B | C | D | E | G;
        case 'E':
            return A | D | E | F | G;
        case 'F':
            return A | E | F | G;
        case 'G':
            return A | C | D | E | F;
        case 'H':
            return B | C | E | F | G;
        case 'I':
            return E | F;
        case 'J':
            return B | C | D | E;
        case 'L':
            return D | E | F;
        case 'N':
            return A | B | C | E | F;
        case 'n':
            return C | E | G;
        case 'P':
            return A | B | E | F | G;
        case 'R':
        case 'r':
            return E | G;
        case 'T':
        case 't':
            return D | E | F | G;
        case 'U':
            return B | C | D | E | F;
        case 'u':
        case 0x2294:
            return C | D | E;  // U+2294: the clock's separator
        case 'Y':
            return B | C | D | F | G;
        default:
            return -1;
    }
}

void TDigitText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QString shown = text();
    const QChar c = shown.isEmpty() ? QChar(' ') : shown.at(0);
    const int segments = Segments(c);

    const int fontHeight = font().pixelSize() > 0 ? font().pixelSize() : fontMetrics().height();
    // The figure's outer edges lie half a segment beyond h (t = h / 10): keep them,
    // and the point resting on the bottom edge, inside the place.
    const double h = std::max(4.0, std::min<double>(fontHeight, (height() - 4) / 1.1));
    const double w = std::min(h * 0.52, width() - 6.0);
    if (w <= 2) return;
    const double t = std::max(1.5, h / 10.0);
    const double left = (width() - w) / 2.0;
    const double top = (height() - h) / 2.0;
    const double midY = top + h / 2.0;

    // A slight forward slant, as on the displays of the period.
    painter.translate(width() / 2.0, height() / 2.0);
    painter.shear(-0.05, 0);
    painter.translate(-width() / 2.0, -height() / 2.0);

    const QPointF tl(left, top), tr(left + w, top), ml(left, midY), mr(left + w, midY), bl(left, top + h),
        br(left + w, top + h);
    const double gap = t * 0.35;
    const QPolygonF shapes[7] = {
        segmentShape(tl + QPointF(gap, 0), tr - QPointF(gap, 0), t),
        segmentShape(tr + QPointF(0, gap), mr - QPointF(0, gap), t),
        segmentShape(mr + QPointF(0, gap), br - QPointF(0, gap), t),
        segmentShape(bl + QPointF(gap, 0), br - QPointF(gap, 0), t),
        segmentShape(ml + QPointF(0, gap), bl - QPointF(0, gap), t),
        segmentShape(tl + QPointF(0, gap), ml - QPointF(0, gap), t),
        segmentShape(ml + QPointF(gap, 0), mr - QPointF(gap, 0), t),
    };
    QColor ghost = fontColor_;
    ghost.setAlpha(22);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 7; ++i) {
        const bool lit = segments > 0 && (segments & (1 << i));
        painter.setBrush(lit ? fontColor_ : ghost);
        painter.drawPolygon(shapes[i]);
    }
    // The decimal point has a place of its own: a lit square of about one and a half
    // segment thicknesses, centred in the place and resting on the figure's bottom
    // edge, so that it is never clipped by the place and reads as brightly as a
    // segment. An unlit point is not drawn: it would only thicken the faint bottom bar.
    if (segments > 0 && (segments & DP)) {
        const double side = std::min(t * 1.5, w);
        const QRectF dot(width() / 2.0 - side / 2.0, top + h + t / 2.0 - side, side, side);
        painter.setBrush(fontColor_);
        painter.drawRoundedRect(dot, side * 0.2, side * 0.2);
    }

    if (segments < 0) {
        painter.resetTransform();
        QFont f = font();
        f.setPixelSize(static_cast<int>(h));
        f.setBold(true);
        painter.setFont(f);
        painter.setPen(fontColor_);
        painter.drawText(rect(), Qt::AlignCenter, QString(c));
    }
}

void TDigitText::mouseReleaseEvent(QMouseEvent* event) {
    emit released(this, event->button());
}

void TDigitText::wheelEvent(QWheelEvent* event) {
    bool handled = false;
    emit wheelTurned(this, event->angleDelta().y(), &handled);
    if (handled)
        event->accept();
    else
        event->ignore();
}

/*
 * Draws a panel key as a gradient face inside a bevel, with a scaled picture and a centred caption
 * over the inner area. The key filters the mouse events of both parts. Depending on the two
 * forward flags, a press on a part either moves the bevel and clicks the key, or is re-emitted
 * with the part as sender. doubleClicked_ carries state from a part's double-click press to the
 * release that follows it, so a double click yields one click.
 */
#include "JButton.h"

#include <QMouseEvent>
#include <QPainter>

TKeyPicture::TKeyPicture(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Image"));
}

void TKeyPicture::SetPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void TKeyPicture::paintEvent(QPaintEvent*) {
    // With an empty pixmap or a zero-sized widget there is nothing to draw.
    if (picture_.isNull() || width() <= 0 || height() <= 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSize shown = picture_.size().scaled(size(), Qt::KeepAspectRatio);
    // For example, a 40x20 picture in a 57x57 area is shown at 57x28, at y = (57 - 28) / 2 = 14.
    const QRect target(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
    painter.drawPixmap(target, picture_);
}

TJButton::TJButton(QWidget* parent) : QFrame(parent) {
    resize(DefaultSize, DefaultSize);
    image_ = new TKeyPicture(this);
    caption_ = new TJLabel(this);
    caption_->setObjectName(QStringLiteral("JLabel"));
    caption_->setAlignment(Qt::AlignCenter);
    // TJCustomLabel starts with lsRaised; the key caption draws with no shadow copies.
    caption_->SetLabelStyle(TLabelStyle::lsNone);
    image_->installEventFilter(this);
    caption_->installEventFilter(this);
    // The parts are created after the resize above, so their geometry is set here.
    placeParts();
}

void TJButton::SetColor(const QColor& color) {
    color_ = color;
    update();
}

void TJButton::SetBevelWidth(int width) {
    // A negative width is taken as 0.
    bevelWidth_ = std::max(0, width);
    placeParts();
    update();
}

void TJButton::SetBevelLowered(bool lowered) {
    if (lowered_ == lowered) return;
    lowered_ = lowered;
    update();
}

void TJButton::Click() {
    emit clicked(this);
}

void TJButton::placeParts() {
    // For example, a 65x65 key with bevel 4 places both parts at (4,4) with size 57x57.
    const QRect inside = rect().adjusted(bevelWidth_, bevelWidth_, -bevelWidth_, -bevelWidth_);
    image_->setGeometry(inside);
    caption_->setGeometry(inside);
}

void TJButton::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    placeParts();
}

void TJButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect r = rect();
    if (r.width() <= 0 || r.height() <= 0) return;
    const QColor face = color_.isValid() ? color_ : palette().color(QPalette::Button);

    // The face: a soft vertical gradient, lighter at the top, as on a moulded key.
    QLinearGradient gradient(r.topLeft(), r.bottomLeft());
    // When lowered, the gradient is reversed: dark at the top and slightly light at the bottom.
    gradient.setColorAt(0.0, lowered_ ? face.darker(112) : face.lighter(112));
    gradient.setColorAt(1.0, lowered_ ? face.lighter(104) : face.darker(112));
    painter.fillRect(r, gradient);

    // The bevel: light edges at the top and left, dark at the bottom and right when
    // raised; the other way round when lowered.
    const int b = std::min({bevelWidth_, r.width() / 2, r.height() / 2});
    const QColor light = face.lighter(150);
    const QColor dark = face.darker(170);
    const QColor& topLeft = lowered_ ? dark : light;
    const QColor& bottomRight = lowered_ ? light : dark;
    // Each pass i draws a one-pixel ring inset by i. b is at most half the width and half the
    // height, so the rings never cross.
    for (int i = 0; i < b; ++i) {
        painter.setPen(topLeft);
        painter.drawLine(r.left() + i, r.top() + i, r.right() - i, r.top() + i);
        painter.drawLine(r.left() + i, r.top() + i, r.left() + i, r.bottom() - i);
        painter.setPen(bottomRight);
        painter.drawLine(r.left() + i, r.bottom() - i, r.right() - i, r.bottom() - i);
        painter.drawLine(r.right() - i, r.top() + i, r.right() - i, r.bottom() - i);
    }
    painter.setPen(face.darker(250));
    // The rectangle is one pixel smaller so that the outline stays inside the widget.
    painter.drawRect(r.adjusted(0, 0, -1, -1));
}

void TJButton::mousePressEvent(QMouseEvent* event) {
    emit pressed(this, event->button());
}

void TJButton::mouseReleaseEvent(QMouseEvent* event) {
    emit released(this, event->button());
    // A click needs the release over the key, so moving off the key before releasing cancels it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked(this);
}

bool TJButton::eventFilter(QObject* watched, QEvent* event) {
    if (watched != caption_ && watched != image_) return QFrame::eventFilter(watched, event);
    auto* part = static_cast<QWidget*>(watched);
    // Event filters see the mouse even on a disabled widget: a disabled key does nothing.
    if (!part->isEnabled()) return QFrame::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // With forwardMouse_ off, only the caption moves the bevel; a press on the picture
            // leaves it as it is.
            if (forwardMouse_)
                emit pressed(part, mouse->button());
            else if (part == caption_)
                SetBevelLowered(true);
            // The double click of the caption performs the key's click whatever the
            // window gave the part for single clicks.
            if (event->type() == QEvent::MouseButtonDblClick && part == caption_ &&
                mouse->button() == Qt::LeftButton)
                Click();
            // Remembers the part that was double-clicked so its closing release is skipped; a
            // plain press clears this.
            doubleClicked_ = event->type() == QEvent::MouseButtonDblClick ? part : nullptr;
            // The event is consumed, so the part itself never sees the mouse.
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (forwardMouse_)
                emit released(part, mouse->button());
            else if (part == caption_)
                SetBevelLowered(false);
            // The release that ends a double click clicks no more: the double click did.
            const bool afterDouble = doubleClicked_ == part;
            doubleClicked_ = nullptr;
            // The release must be within the part's own rectangle for a click.
            if (!afterDouble && mouse->button() == Qt::LeftButton &&
                part->rect().contains(mouse->position().toPoint())) {
                if (forwardClicks_)
                    emit clicked(part);
                else if (part == caption_)
                    Click();
            }
            return true;
        }
        default:
            return QFrame::eventFilter(watched, event);
    }
}

/*
 * Labels that draw their text up to three times: shadow copies offset one pixel each way, then the
 * text itself. A style picks the two shadow colours from the palette's button light and dark.
 * Setting either colour directly switches the style to lsCustom. CalcTextPos and paintEvent use
 * the same alignment rule for where the text starts.
 */
#include "JLabel.h"

#include <QPainter>

TJCustomLabel::TJCustomLabel(QWidget* parent) : QLabel(parent) {
    setAutoFillBackground(false);
    // Applies the default lsRaised colours. They are copied from the palette now and stay until a
    // different style is set.
    applyStyleColours();
}

QColor TJCustomLabel::BtnHighlight() const {
    return palette().color(QPalette::Light);
}
QColor TJCustomLabel::BtnShadow() const {
    return palette().color(QPalette::Dark);
}

void TJCustomLabel::applyStyleColours() {
    // lsCustom leaves both colours as they were set.
    switch (style_) {
        case TLabelStyle::lsNone:
            shadow_ = QColor();
            shadow2_ = QColor();
            break;
        case TLabelStyle::lsRaised:
            shadow_ = BtnHighlight();
            shadow2_ = BtnShadow();
            break;
        case TLabelStyle::lsRecessed:
            shadow_ = BtnShadow();
            shadow2_ = BtnHighlight();
            break;
        case TLabelStyle::lsShadow:
            shadow_ = BtnHighlight();
            shadow2_ = QColor();
            break;
        case TLabelStyle::lsShadow2:
            shadow_ = QColor();
            shadow2_ = BtnHighlight();
            break;
        case TLabelStyle::lsCustom:
            break;
    }
}

void TJCustomLabel::SetShadowColor(const QColor& color) {
    // Setting the same colour does nothing, so the style does not turn into lsCustom.
    if (color == shadow_) return;
    style_ = TLabelStyle::lsCustom;
    shadow_ = color;
    update();
}

void TJCustomLabel::SetShadowColor2(const QColor& color) {
    if (color == shadow2_) return;
    style_ = TLabelStyle::lsCustom;
    shadow2_ = color;
    update();
}

void TJCustomLabel::SetLabelStyle(TLabelStyle style) {
    if (style == style_) return;
    style_ = style;
    applyStyleColours();
    update();
}

void TJCustomLabel::SetColor(const QColor& color) {
    color_ = color;
    update();
}

void TJCustomLabel::SetTransparent(bool transparent) {
    transparent_ = transparent;
    update();
}

void TJCustomLabel::CalcTextPos(int& top, int& left) const {
    left = 0;
    const Qt::Alignment vertical = alignment() & Qt::AlignVertical_Mask;
    // A top alignment needs no measuring.
    if (vertical & Qt::AlignTop) {
        top = 0;
        return;
    }
    const int flags = (wordWrap() ? Qt::TextWordWrap : 0) | Qt::TextExpandTabs;
    // The text is measured in a box as wide as the label and very tall, so its height is never
    // cut. With label height 30 and text height 14, a centred top is 8.
    const int textHeight = fontMetrics().boundingRect(QRect(0, 0, width(), 100000), flags, text()).height();
    if (vertical & Qt::AlignBottom)
        top = height() - textHeight;
    else
        top = (height() - textHeight) / 2;
}

void TJCustomLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect r(0, 0, width(), height());
    // An invalid colour means no background, so the parent shows through.
    if (color_.isValid() && !transparent_) painter.fillRect(r, color_);
    painter.setFont(font());

    int top = 0;
    int left = 0;
    CalcTextPos(top, left);

    // The origin is applied by the alignment for the centre and bottom layouts; only a
    // top layout moves the origin itself, the others draw the copies in shifted boxes.
    Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
    // With no horizontal flag, the text is aligned left.
    if (!horizontal) horizontal = Qt::AlignLeft;
    // Under right-to-left layout, left and right swap as for other widgets.
    if (layoutDirection() == Qt::RightToLeft) {
        if (horizontal & Qt::AlignLeft)
            horizontal = Qt::AlignRight;
        else if (horizontal & Qt::AlignRight)
            horizontal = Qt::AlignLeft;
    }
    const Qt::Alignment vertical = alignment() & Qt::AlignVertical_Mask;
    // With no vertical flag, CalcTextPos gives the centred top. The text is then drawn top-aligned
    // in a box moved down by that amount, so it still appears centred.
    const bool topLayout = (vertical & Qt::AlignTop) || !vertical;
    int flags = static_cast<int>(horizontal | (topLayout ? Qt::AlignTop : vertical)) | Qt::TextExpandTabs;
    const QString shown = text();
    if (wordWrap()) flags |= Qt::TextWordWrap;
    // A single line is drawn only when there is no wrapping and no line break in the text.
    if (!wordWrap() && !shown.contains(QLatin1Char('\n')) && !shown.contains(QLatin1Char('\r')))
        flags |= Qt::TextSingleLine;

    auto drawCopy = [&](const QColor& colour, int dx, int dy) {
        painter.setPen(colour);
        if (topLayout)
            painter.drawText(r.translated(left + dx, top + dy), flags, shown);
        else
            painter.drawText(r.translated(dx, dy), flags, shown);
    };

    const QColor fontColour = palette().color(foregroundRole());
    QColor current = fontColour;
    // A disabled label is drawn engraved: a light copy one pixel down-right, with the text in the
    // dark colour. A valid shadow colour puts the text back in the font colour.
    if (!isEnabled()) {
        drawCopy(BtnHighlight(), 1, 1);
        current = BtnShadow();
    }
    if (shadow2_.isValid()) {
        drawCopy(shadow2_, -1, -1);
        current = fontColour;
    }
    if (shadow_.isValid()) {
        drawCopy(shadow_, 1, 1);
        current = fontColour;
    }
    // The text itself is drawn last, over any copies.
    drawCopy(current, 0, 0);
}

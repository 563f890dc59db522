/*
 * Keeps a design size and each control's design rectangle, and maps them to the current size with
 * layout::ScaleBounds on every resize. A subclass that calls followSizingRule also has each
 * non-spontaneous show run FormShow, which sets the text font, size and position from
 * layout::ScaleDialog.
 */
#include "SmallWindow.h"

#include <QResizeEvent>
#include <QScreen>
#include <cstdlib>

#include "PanelLayout.h"

TSmallWindow::TSmallWindow(QWidget* owner, const char* name, const QString& caption, QSize design,
                           std::function<int()> magnification)
    : QWidget(owner, Qt::Window), design_(design), magnification_(std::move(magnification)) {
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(caption);
    resize(design_);
}

void TSmallWindow::ShowInFront() {
    if (!isVisible()) show();
    raise();
    activateWindow();
}

void TSmallWindow::addControl(QWidget* control, QRect designBounds) {
    controls_.push_back({control, designBounds});
    control->setGeometry(layout::ScaleBounds(designBounds, size(), design_));
}

void TSmallWindow::setDesignWidth(int width) {
    design_.setWidth(width);
    resize(design_);
}

void TSmallWindow::followSizingRule(QWidget* text, int fontHeight) {
    text_ = text;
    designFontHeight_ = fontHeight;
    setFontHeight(text, fontHeight);
}

void TSmallWindow::setFontHeight(QWidget* control, int height) {
    QFont f = control->font();
    // The sign is dropped and the size kept at least 1: -19 gives 19, 0 gives 1.
    f.setPixelSize(std::max(1, std::abs(height)));
    control->setFont(f);
}

void TSmallWindow::FormShow(int magnification) {
    if (!text_) return;
    // Without a screen the design size is used as the screen size.
    const QSize screenSize = screen() ? screen()->geometry().size() : design_;
    const layout::DialogPlacement p =
        layout::ScaleDialog(design_, designFontHeight_, magnification, screenSize);
    setFontHeight(text_, p.fontHeight);
    resize(p.width, p.height);
    move(p.left, p.top);
}

void TSmallWindow::showEvent(QShowEvent* event) {
    // Runs before the window appears, so it opens at its scaled size and place.
    if (!event->spontaneous()) FormShow(magnification_ ? magnification_() : 100);
    QWidget::showEvent(event);
}

void TSmallWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Each pass scales from the design bounds, not the last geometry, so rounding does not build
    // up.
    for (const Control& c : controls_)
        c.widget->setGeometry(layout::ScaleBounds(c.bounds, event->size(), design_));
}

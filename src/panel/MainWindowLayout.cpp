// The main window's layout: first placement, proportional layout on every resize,
// font scaling, and the light colour items.

#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>

#include "MainWindow.h"
#include "PanelLayout.h"

QSize TTRP::ClientSize() const {
    return client_->size();
}

void TTRP::FormShow() {
    const QSize screenSize = screen() ? screen()->geometry().size() : QSize(DesignClientW, DesignClientH);
    const layout::Placement p =
        layout::FirstPlacement(config_.WindowWidthCfg, config_.WindowHeightCfg, config_.WindowLeftCfg,
                               config_.WindowTopCfg, screenSize, QSize(DesignClientW, DesignClientH));
    // The menu bar sits above the client area inside the window, on more than one row
    // when the window is too narrow for it on one.
    const int width = std::max(p.width, MinimumWidth);
    const int menuBarHeight =
        menuBar()->hasHeightForWidth() ? menuBar()->heightForWidth(width) : menuBar()->sizeHint().height();
    const layout::WindowRequest request = layout::FirstWindowRequest(p, menuBarHeight, MinimumWidth);
    resize(request.size);
    // Runs before the window system's window exists (setVisible), when a position is
    // taken as the frame's, as the save takes it.
    move(request.framePosition);
    FontMagnify(true);
}

void TTRP::FormResize() {
    if (designClientWidth_ == 0 || designClientHeight_ == 0) return;
    const QSize client = ClientSize();
    const QSize designClient(designClientWidth_, designClientHeight_);
    for (const DesignEntry& entry : design_)
        entry.control->setGeometry(layout::ScaleBounds(entry.bounds, client, designClient));
    EnterWideWidth = BENTER->width();
    EnterNarrowWidth = layout::EnterNarrowWidth(BENTER->width(), BMINUS->width());
    if (trx_.KeyState == ksBFO) BENTER->resize(EnterNarrowWidth, BENTER->height());
    // The displays are shown again without processing events: the new texts are
    // painted with the resize, and no handler (a timer, a click, a reply) may run in
    // the middle of a layout.
    if (trx_.CurState.RXFreq > 0 && trx_.KeyState != ksOff && trx_.KeyState != ksBFO) {
        DispRXf(false);
        DispTXf(false);
    }
    FontMagnify(true);
}

void TTRP::FontMagnify(bool all) {
    if (designClientWidth_ == 0 || designClientHeight_ == 0) return;
    const int magnification = config_.FontMagnification;
    const int m1 = (all || MenuItem(QStringLiteral("MMAGAF"))->isChecked()) ? magnification : 100;
    const QSize client = ClientSize();
    const QSize designClient(designClientWidth_, designClientHeight_);
    for (const DesignEntry& entry : design_) {
        if (entry.fontHeight == 0) continue;
        auto* digit = qobject_cast<TDigitText*>(entry.control);
        const int m = (digit && digit->Tag() != 0) ? m1 : magnification;
        const int height = layout::ScaledFontHeight(entry.fontHeight, client, designClient, m);
        QWidget* target = entry.control;
        if (auto* key = qobject_cast<TJButton*>(entry.control)) target = key->LCaption();
        QFont f = target->font();
        f.setPixelSize(height);
        target->setFont(f);
    }
}

void TTRP::MFONTMAGNClick(QAction* item) {
    config_.FontMagnification = item->data().toInt();
    SaveConfig();
    FontMagnify(false);
}

void TTRP::MMAGAFClick() {
    SaveConfig();
    FontMagnify(MenuItem(QStringLiteral("MMAGAF"))->isChecked());
}

void TTRP::ApplyLedColour(const QString& name) {
    const layout::LedColours colours = layout::LedColoursFor(name);
    LedDimColor = colours.dim;
    LedLitColor = colours.lit;
    config_.LEDColor = colours.name;
    for (TDigitText* d : RXDigits) d->SetFontColor(LedLitColor);
    for (TDigitText* d : TXDigits) d->SetFontColor(LedLitColor);
    Pictures.Load(folders_.ImgDir, config_.LEDColor);
    const int volume = trx_.CurState.VolumeAtt;
    BVOLDN->Image()->SetPicture(volume >= 99 ? Pictures.ArrowDownOnPic : Pictures.ArrowDownOffPic);
    BVOLUP->Image()->SetPicture(volume <= 0 ? Pictures.ArrowUpOnPic : Pictures.ArrowUpOffPic);
    SetMetersColor();
    SaveConfig();
    UpdatePanel();
}

void TTRP::MRedClick() {
    ApplyLedColour(QStringLiteral("red"));
}
void TTRP::MGreenClick() {
    ApplyLedColour(QStringLiteral("green"));
}
void TTRP::MYellowClick() {
    ApplyLedColour(QStringLiteral("yellow"));
}

#include "AutoRepeat.h"

#include "FrontPanel.h"
#include "Transceiver.h"

AutoRepeat::AutoRepeat(FrontPanel& panel) : panel_(panel) {
    RPT.setInterval(RepeatInterval);
    // A coarse timer may come up to 5 % early: the first repeat is one whole interval
    // after the press.
    RPT.setTimerType(Qt::PreciseTimer);
    QObject::connect(&RPT, &QTimer::timeout, [this] { RPTTimer(); });
}

bool AutoRepeat::IsRepeatKey(PanelKey key) {
    return IntervalOf(key) > 0;
}

int AutoRepeat::IntervalOf(PanelKey key) {
    switch (key) {
        case PanelKey::BTUNEDN:
        case PanelKey::BTUNEUP:
        case PanelKey::BSENSDN:
        case PanelKey::BSENSUP:
        case PanelKey::BVOLDN:
        case PanelKey::BVOLUP:
        case PanelKey::BDIMDN:
        case PanelKey::BDIMUP:
            return RepeatInterval;
        case PanelKey::BBFODN:
        case PanelKey::BBFOUP:
            return BFORepeatInterval;
        default:
            return 0;
    }
}

void AutoRepeat::MouseDown(PanelKey key) {
    const int interval = IntervalOf(key);
    if (interval <= 0) return;
    PanelDisplay& display = panel_.Display();
    if (key == PanelKey::BVOLDN || key == PanelKey::BVOLUP) display.SetVolumeArrowLit(key, true);
    RepeatButton = key;
    RPT.setInterval(interval);
    panel_.KeyReleased = false;
    RPT.start();
    display.SetKeyBevelLowered(key, true);
}

void AutoRepeat::MouseUp(PanelKey key) {
    if (!IsRepeatKey(key)) return;
    panel_.KeyReleased = true;
    RPT.stop();
    RepeatButton.reset();
    PanelDisplay& display = panel_.Display();
    const int volumeAtt = panel_.trx().CurState.VolumeAtt;
    switch (key) {
        case PanelKey::BTUNEDN:
        case PanelKey::BTUNEUP:
        case PanelKey::BBFODN:
        case PanelKey::BBFOUP:
            // The release lets the click that follows it act, also when it comes while
            // the last repeat is still under way.
            panel_.trx().link().CmdBusy = false;
            break;
        case PanelKey::BVOLDN:
            // An arrow stays lit at the end of its travel.
            if (volumeAtt < 98) display.SetVolumeArrowLit(PanelKey::BVOLDN, false);
            if (volumeAtt >= 0) display.SetVolumeArrowLit(PanelKey::BVOLUP, false);
            break;
        case PanelKey::BVOLUP:
            if (volumeAtt > 1) display.SetVolumeArrowLit(PanelKey::BVOLUP, false);
            if (volumeAtt <= 99) display.SetVolumeArrowLit(PanelKey::BVOLDN, false);
            break;
        default:
            break;
    }
    display.SetKeyBevelLowered(key, false);
}

void AutoRepeat::RPTTimer() {
    if (RptBusy) return;
    if (panel_.KeyReleased || !RepeatButton) {
        // A key that was let go without a release reaching us (the radio was let go, the
        // window lost the mouse): nothing is held any more.
        RPT.stop();
        return;
    }
    RptBusy = true;
    const PanelKey key = *RepeatButton;
    panel_.Keys().Click(key);
    RptBusy = false;
}

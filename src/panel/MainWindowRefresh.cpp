// The panel refresh as the window renders it: lights and captions from the
// radio state (in the two halves around the filter send of an idle panel, which the
// operations make), the key rules of the entry states, the power-off look and the
// flashing of split modes.

#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTimer>

#include "MainWindow.h"
#include "PanelLayout.h"

void TTRP::SetKeyLit(TJButton* key, const QPixmap& on, const QPixmap& off, bool lit) {
    key->Image()->SetPicture(lit ? on : off);
}

void TTRP::SetLit(TJButton* key, bool lit) {
    SetKeyLit(key, Pictures.LedOnPic, Pictures.LedOffPic, lit);
}

void TTRP::SetLampLit(TShape* lamp, bool lit) {
    lamp->SetBrushColor(lit ? LedLitColor : LedDimColor);
}

TJButton* TTRP::ModeKey(int mode) const {
    switch (mode) {
        case modeUSB:
            return BUSB;
        case modeLSB:
            return BLSB;
        case modeAM:
            return BAM;
        case modeR3E:
            return BR3E;
        default:
            return nullptr;
    }
}

void TTRP::ShowStateBeforeFilter() {
    const TRadioState& s = trx_.CurState;
    // The tune-step lamps; none lit for the programmable step.
    if (s.TuneStep == 10 || s.TuneStep == 100 || s.TuneStep == 1000) {
        SetLampLit(STEP10H, s.TuneStep == 10);
        SetLampLit(STEP100H, s.TuneStep == 100);
        SetLampLit(STEP1K, s.TuneStep == 1000);
    }
    if (s.ProgStepOn)
        for (TShape* lamp : {STEP10H, STEP100H, STEP1K}) SetLampLit(lamp, false);
    // Status reading.
    ShowStatusDisplay(config_.radio.MStatus);
    // Filter lights.
    if (s.Filter >= filterNone && s.Filter <= filterVeryNarrow) {
        SetLit(BWIDE, s.Filter == filterWide);
        SetLit(BINTER, s.Filter == filterInter);
        SetLit(BNAR, s.Filter == filterNarrow);
        SetLit(BVNAR, s.Filter == filterVeryNarrow);
    }
    // Switch lights.
    SetLit(BSPKR, s.Speaker);
    SetLit(BRFAMP, s.RFAmp);
    SetLit(BRFATT, s.AntAtt);
    SetLit(BSQL, s.Squelch);
    // AGC lights, kept while transmitting.
    if (!s.Transmitting && s.AGC >= agcOff && s.AGC <= agcSlow) {
        SetLit(BAGCOFF, s.AGC == agcOff);
        SetLit(BAGCON, s.AGC != agcOff);
        SetLit(BAGCFAST, s.AGC == agcFast);
        SetLit(BAGCSLOW, s.AGC == agcSlow);
    }
    // Split operation: the key of the other side flashes.
    if (s.RXMode != s.TXMode) {
        if (TJButton* k = ModeKey(s.RXMode)) FlashButtonTX = k;
        if (TJButton* k = ModeKey(s.TXMode)) FlashButton = k;
    } else {
        if (TJButton* k = s.Transmitting ? FlashButtonTX : FlashButton) SetLit(k, true);
        FlashButton = nullptr;
        FlashButtonTX = nullptr;
    }
    // Mode lights for the present direction.
    const int shown = s.Transmitting ? s.TXMode : s.RXMode;
    const std::array<TJButton*, 7> modeKeys{BUSB, BLSB, BAM, BR3E, BCW, BMCW, BTELEX};
    TJButton* lit = nullptr;
    if (shown >= modeUSB && shown <= modeTELEX)
        lit = modeKeys[static_cast<size_t>(shown - modeUSB)];
    else if (shown == mode500)
        lit = BMCW;
    else if (shown == mode2182)
        lit = BAM;
    if (lit) {
        for (TJButton* k : modeKeys) SetLit(k, k == lit);
        SetLampLit(SCUR, shown == mode500 || shown == mode2182);
    }
}

void TTRP::ShowStateAfterFilter() {
    const TRadioState& t = trx_.CurState;
    const bool status = config_.radio.MStatus;
    // Power lights.
    if (t.PowerLevel >= powerLow && t.PowerLevel <= powerFull) {
        SetLit(BLOW, t.PowerLevel == powerLow);
        SetLit(BMED, t.PowerLevel == powerMedium);
        SetLit(BFULL, t.PowerLevel == powerFull);
    }
    // TX ON/OFF and TRANSMIT; the clock shows in the TX display while TX is off (its
    // timer runs by the panel's rule).
    if (t.TXOn) {
        BTXONOFF->SetCaption(QStringLiteral("TX\nON/OFF (ON)"));
        BTXONOFF->SetColor(layout::FromBgr(0x00FF00));
        BTRANS->setEnabled(true);
    } else {
        BTRANS->setEnabled(false);
        BTXONOFF->SetCaption(QStringLiteral("TX\nON/OFF (OFF)"));
        BTXONOFF->SetColor(layout::FromBgr(0x7E7EFF));
    }
    // Also with the transmitter off: a transmission the antenna-off item ended reads
    // TRANSMIT again.
    BTRANS->SetCaption(t.Transmitting ? QStringLiteral("RECEIVE") : QStringLiteral("TRANSMIT"));
    // The VOLUME arrows light at the ends of their travel.
    SetKeyLit(BVOLDN, Pictures.ArrowDownOnPic, Pictures.ArrowDownOffPic, t.VolumeAtt >= 99);
    SetKeyLit(BVOLUP, Pictures.ArrowUpOnPic, Pictures.ArrowUpOffPic, t.VolumeAtt <= 0);
    SetLit(BSCAN, t.Scanning);
    SetLit(BDUP, t.Duplex);
    // Status lamps, shown with status reading.
    for (QWidget* w : std::initializer_list<QWidget*>{SPLOW, SCUR, SRPWR, LRP1, LRP2}) w->setVisible(status);
    for (QWidget* w : LampCaptions) w->setVisible(status);
    SetLampLit(SPLOW, !ops_.HighSWR);
    SetLampLit(SRPWR, ops_.PowerReduced);
    SetLampLit(TSHConnected, ops_.RemoteClients >= 1);
}

void TTRP::SetActiveButtons() {
    if (MenuItem(QStringLiteral("MENALL"))->isChecked()) return;
    const int k = trx_.KeyState;
    if (k == ksOff) {
        BONOFF->setEnabled(true);
        return;
    }
    const TRadioState& s = trx_.CurState;
    if (s.Scanning) {
        DisableAllButtons();
        BENTER->setEnabled(true);
        ops_.RunGUI();
        return;
    }
    BTRANS->setEnabled(s.TXOn);
    // The keys by RX mode.
    auto set = [](std::initializer_list<TJButton*> keys, bool on) {
        for (TJButton* key : keys) key->setEnabled(on);
    };
    switch (s.RXMode) {
        case modeUSB:
        case modeLSB:
        case modeR3E:
            set({BWIDE, BNAR, BVNAR, BBFODN, BBFOUP}, false);
            set({BINTER, BAGCON, BAGCFAST, BAGCSLOW, BAGCOFF}, true);
            if (s.TXOn) BTRANS->setEnabled(true);
            break;
        case modeAM:
            set({BINTER, BNAR, BVNAR, BBFODN, BBFOUP, BAGCSLOW}, false);
            set({BWIDE, BAGCON, BAGCFAST, BAGCOFF}, true);
            if (s.TXOn) BTRANS->setEnabled(true);
            break;
        case modeCW:
            set({BWIDE, BINTER, BNAR, BVNAR, BBFODN, BBFOUP, BAGCON, BAGCFAST, BAGCSLOW, BAGCOFF}, true);
            BTRANS->setEnabled(false);
            break;
        case modeMCW:
            set({BWIDE, BINTER, BNAR, BVNAR, BAGCON, BAGCFAST, BAGCSLOW, BAGCOFF}, true);
            set({BBFODN, BBFOUP}, false);
            BTRANS->setEnabled(false);
            break;
        case modeTELEX:
            set({BWIDE, BINTER, BNAR, BVNAR, BBFODN, BBFOUP, BAGCSLOW, BAGCOFF}, false);
            set({BAGCON, BAGCFAST}, true);
            if (s.TXOn) BTRANS->setEnabled(true);
            break;
        default:
            break;
    }
    if (s.AGC == agcOff)
        set({BSENSDN, BSENSUP}, true);
    else if (s.AGC >= agcOn && s.AGC <= agcSlow)
        set({BSENSDN, BSENSUP}, false);

    // The keys by entry state; "D" disables every key but SUPPLY ON/OFF first.
    const auto digits = [this](bool on) {
        for (TJButton* d : BDigits) d->setEnabled(on);
    };
    const auto only = [&](std::initializer_list<TJButton*> keys, bool withDigits) {
        DisableAllButtons();
        if (withDigits) digits(true);
        set(keys, true);
    };
    switch (k) {
        case ksNormal:
            EnableAllControls();
            digits(false);
            BENTER->setEnabled(false);
            break;
        case ksRXFreq:
            only({BENTER, BRCL, BTX}, true);
            break;
        case ksTXFreq:
            only({BENTER, BRCL, BRX}, true);
            break;
        case ksChan:
        case ksChanMode:
        case ksChanModeRX:
        case ksChanModeTX:
            only({BENTER, BRX, BTX, BRCL}, true);
            break;
        case ksChanRX:
        case ksChanTX:
        case ksWakeup:
        case ksAutoTestFromNum:
        case ksScanStop:
        case ksProgStep:
            only({BENTER}, true);
            break;
        case ksSetTime:
            only({BENTER, BRX, BRCL, BSETT}, true);
            break;
        case ksOptionReg:
        case ksPresetReg:
        case ksGuardReg:
            only({BDigits[0], BDigits[1], BENTER}, false);
            break;
        case ksAutoTest:
        case ksAutoTestFrom:
            only({}, false);
            break;
        case ksManTest:
        case ksManTestFrom:
            only({BENTER, BDIMUP, BDIMDN}, false);
            break;
        case ksManTestFromNum:
            only({BDIMUP, BDIMDN, BENTER}, true);
            break;
        case ksScanStart:
            only({BENTER, BRX, BTX, BSCAN, BSETT}, true);
            break;
        case ksScanning:
            only({BENTER}, false);
            break;
        case ksAntOff:
            only({BTXONOFF}, false);
            break;
        default:
            digits(true);
            BENTER->setEnabled(true);
            break;
    }
}

void TTRP::EnableAllControls() {
    if (trx_.KeyState == ksOff) return;
    for (const DesignEntry& entry : design_) entry.control->setEnabled(true);
    // All but TRANSMIT while the transmitter is switched off: no refresh, entry end or
    // menu item that enables the panel makes it keyable.
    BTRANS->setEnabled(trx_.CurState.TXOn);
    for (QAction* item : menuBar()->findChildren<QAction*>()) item->setEnabled(true);
    for (QAction* item : menuItems_) item->setEnabled(true);
    BMINUS->hide();
}

void TTRP::DisableAllControls() {
    for (TJButton* key : Keys) key->setEnabled(false);
    for (TShape* shape : Shapes) {
        shape->SetBrushColor(QColor());
        shape->setEnabled(false);
    }
    SetAllLEDsOff();
    for (const char* name : {"MLSTATE", "MSSTATE", "MSCHANN", "MOTFUN", "MStatus", "MTRANS", "MChannels"})
        MenuItem(QString::fromLatin1(name))->setEnabled(false);
    BONOFF->setEnabled(true);
    for (TDigitText* d : RXDigits) d->setEnabled(true);
    for (TDigitText* d : TXDigits) d->setEnabled(true);
    PutRXString(QStringLiteral("       "));
    PutTXString(QStringLiteral("       "));
}

void TTRP::DisableAllButtons() {
    for (TJButton* key : Keys) key->setEnabled(false);
    BONOFF->setEnabled(true);
}

void TTRP::SetAllLEDsOff() {
    for (TJButton* key : LightKeys) SetLit(key, false);
    BVOLDN->Image()->SetPicture(Pictures.ArrowDownOffPic);
    BVOLUP->Image()->SetPicture(Pictures.ArrowUpOffPic);
}

void TTRP::MENALLClick() {
    if (MenuItem(QStringLiteral("MENALL"))->isChecked()) ops_.EnableAllControls();
    SaveConfig();
    UpdatePanel();
}

void TTRP::FLASHTimer() {
    const TRadioState& s = trx_.CurState;
    // Split operation or the unit's scan ended: the rule stops the flash.
    if (!ops_.UpdateTimers().FLASH) return;
    FlashToggle = !FlashToggle;
    if (TJButton* key = s.Transmitting ? FlashButtonTX : FlashButton) SetLit(key, FlashToggle);
    ops_.RunGUI();
}

void TTRP::LightLamp(Lamp lamp) {
    SetLampLit(lamp == Lamp::SPLOW ? SPLOW : SCUR, true);
}

void TTRP::SetSpkrBlinkEnabled(bool) {
    // The flag lives with the operations; the blink itself is the housekeeping tick's.
}

void TTRP::ShowSpeakerLight(bool on) {
    SetLit(BSPKR, on);
}

void TTRP::ShowNetLamp(bool lit) {
    SetLampLit(TSHConnected, lit);
}

void TTRP::SetMCU920Checked(bool checked) {
    MenuItem(QStringLiteral("MCU920"))->setChecked(checked);
}

void TTRP::SetMREREADCONFEnabled(bool enabled) {
    MenuItem(QStringLiteral("MREREADCONF"))->setEnabled(enabled);
}

// The entry keys: RX, TX, RCL, STO, SET TIME and +/-. RX and TX share what they do
// alike, each for its own side (sideKey); SCAN is the unit's channel scan
// (EntryScan.cpp).

#include <QDateTime>

#include "EntryShared.h"

namespace {

constexpr double WakeupShowSecs = 3;

void enterChannelMessage(FrontPanel& panel) {
    //% "Enter channel number (0..75)."
    panel.AddMessage(qtTrId("skanti.enterchannel"));
}

}  // namespace

using entry::isChannelMode;

bool EntryMachine::sideKey(const EntrySide& side) {
    Transceiver& trx = panel_.trx();
    const int state = trx.KeyState;
    if (state == ksNormal || isChannelMode(state) || state == side.freqState ||
        state == side.other->freqState) {
        // In the other side's entry its digits stay on show: after RX the typed RX
        // digits become the common frequency, after TX the RX side takes the TX one.
        side.show(panel_, entry::promptText());
        side.text(*this).clear();
        (trx.*side.modeCmd).clear();
        trx.KeyState = state == side.other->freqState ? side.afterOtherState : side.freqState;
        return true;
    }
    if (state == ksRXTXFreq) {
        // The common entry starts again.
        prompt(true, true);
        RXEntry.clear();
        TXEntry.clear();
        return true;
    }
    if (state == ksChan) {
        // The other side shows its frequency again; the digits typed so far stay.
        side.other->redraw(panel_);
        trx.KeyState = side.chanState;
        return true;
    }
    if (state == ksScanStart) {
        setScanControlPort(side.opensScanPort);
        return true;
    }
    return false;
}

void EntryMachine::BRXClick() {
    Transceiver& trx = panel_.trx();
    if (!sideKey(RXSide)) {
        switch (trx.KeyState) {
            case ksSetTime:
                prompt(false, true);
                TXEntry.clear();
                trx.TXModeCmd.clear();
                //% "Enter wakeup time as HHMM and press ENTER when done."
                panel_.AddMessage(qtTrId("skanti.enterwakeup"));
                trx.KeyState = ksWakeup;
                break;
            case ksWakeup:
                panel_.Display().PutTXString(QString());
                TXEntry.clear();
                trx.TXModeCmd.clear();
                break;
            default:
                break;
        }
    }
    panel_.SetActiveButtons();
}

void EntryMachine::BTXClick() {
    Transceiver& trx = panel_.trx();
    if (!trx.CurState.TXOn) return;
    if (!sideKey(TXSide) && trx.KeyState == ksChanTXKey) {
        // The unit's own TX key; also a rebuilt link counts as a failure here.
        if (!trx.link().SendCommand(cu::cmdTX) && !trx.link().LastRefused()) commandFailed();
    }
    panel_.SetActiveButtons();
}

void EntryMachine::BRCLClick() {
    Transceiver& trx = panel_.trx();
    PanelDisplay& display = panel_.Display();
    CuLink& link = trx.link();
    switch (trx.KeyState) {
        case ksNormal:
        case ksChan:
        case ksChanMode:
        case ksChanModeRX:
        case ksChanModeTX:
            if (trx.KeyState == ksNormal) trx.PrevState = trx.CurState;
            display.ClearRX10Hz();
            prompt(true, false);
            display.PutTXString(QString());
            RXEntry.clear();
            enterChannelMessage(panel_);
            trx.KeyState = ksChan;
            break;
        case ksRXFreq:
            trx.KeyState = ksChanRX;
            break;
        case ksTXFreq:
            trx.KeyState = ksChanTX;
            break;
        case ksSetTime: {
            unsigned generation = link.PowerGeneration();
            const SendResult shown = send(cu::cmdShowWakeup);
            if (!link.GoesOn(generation)) return;
            if (shown || link.Reconnected) {
                //% "Required value is shown only in the CU"
                link.WaitTimeSecs(WakeupShowSecs, qtTrId("skanti.onlyinthecu"), true);
                if (!link.GoesOn(generation)) return;
                send(cu::cmdEnter);
                if (!link.GoesOn(generation)) return;
            }
            panel_.DispTXf(false);
            trx.KeyState = ksNormal;
            break;
        }
        default:
            break;
    }
    panel_.SetActiveButtons();
}

void EntryMachine::BSTOClick() {
    Transceiver& trx = panel_.trx();
    if (trx.KeyState == ksNormal || trx.KeyState == ksStoreChan) {
        prompt(true, false);
        RXEntry.clear();
        if (trx.KeyState == ksNormal) {
            enterChannelMessage(panel_);
            trx.KeyState = ksStoreChan;
        }
    }
    panel_.Display().ClearRX10Hz();
    panel_.SetActiveButtons();
}

void EntryMachine::BSETTClick() {
    Transceiver& trx = panel_.trx();
    PanelDisplay& display = panel_.Display();
    switch (trx.KeyState) {
        case ksNormal:
            // The clock leaves the TX digits while the time is typed (the timer rule).
            prompt(false, true);
            TXEntry.clear();
            // clang-format off
            //% "Enter time (4 digits).\nPress SET TIME again for PC time.\nPress RCL to display wakeup time\nPress RX to set wakeup time\nPress ENTER when done."
            panel_.AddMessage(qtTrId("skanti.entertime"));
            // clang-format on
            trx.KeyState = ksSetTime;
            break;
        case ksSetTime: {
            display.PutTXString(QString());
            QDateTime now = Now();
            if (panel_.Config().MUSEUTC) now = now.toUTC();
            TXEntry = now.time().toString(QStringLiteral("hhmm"));
            display.PutTXString(TXEntry);
            break;
        }
        case ksWakeup:
            display.PutTXString(QString());
            TXEntry.clear();
            break;
        case ksScanStart:
            // The dwell is typed afresh: the start digits typed so far are dropped.
            RXEntry.clear();
            prompt(true, false);
            //% "Enter scan dwell time (0.1..9.9)."
            panel_.AddMessage(qtTrId("skanti.enterdwell"));
            trx.KeyState = ksScanDwell;
            break;
        default:
            break;
    }
    panel_.SetActiveButtons();
}

void EntryMachine::BMINUSClick() {
    if (panel_.trx().KeyState != ksBFO) return;
    if (RXEntry.size() == 1)
        RXEntry = RXEntry == QStringLiteral("-") ? QStringLiteral("+") : QStringLiteral("-");
    else if (RXEntry.isEmpty())
        RXEntry = QStringLiteral("-");
    panel_.Display().PutRXString(RXEntry);
}

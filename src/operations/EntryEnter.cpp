// ENTER: the completion of each entry, and the state a finished ENTER leaves. The
// frequency, mode and channel cases are written once for a side given; the cases of
// the unit's channel scan, the scan buffer and the self tests are in their own files.

#include "DigitRules.h"
#include "EntryShared.h"

namespace {

void invalidTime(FrontPanel& panel) {
    //% "Invalid time."
    panel.AddMessage(qtTrId("skanti.invalidtime"));
}

}  // namespace

using entry::utf8;
using entry::withEnter;

void EntryMachine::commonEnd() {
    Transceiver& trx = panel_.trx();
    const int k = trx.KeyState;
    if (k != ksOff && !entry::isChannelMode(k) && k != ksScanStop && k != ksScanning && k != ksScanBufMode)
        trx.KeyState = ksNormal;
    panel_.UpdatePanel();
    panel_.SetActiveButtons();
}

void EntryMachine::BENTERClick() {
    Transceiver& trx = panel_.trx();
    CuLink& link = trx.link();
    unsigned generation = link.PowerGeneration();
    bool goesOn = true;
    switch (trx.KeyState) {
        case ksNormal:
            // The unit's own ENTER key.
            send(cu::cmdEnter);
            if (!link.GoesOn(generation)) return;
            trx.KeyState = ksNormal;
            panel_.EnableAllControls();
            panel_.SetActiveButtons();
            redrawDisplays();
            break;
        case ksRXFreq:
            enterFreq(RXSide);
            break;
        case ksRXMode:
            enterMode(RXSide);
            break;
        case ksTXFreq:
            enterFreq(TXSide);
            break;
        case ksTXMode:
            enterMode(TXSide);
            break;
        case ksRXTXFreq:
        case ksTXRXFreq:
            enterCommonFreq();
            break;
        case ksChan:
        case ksChanRX:
        case ksChanTX:
            goesOn = enterChannel();
            break;
        case ksStoreChan:
            enterStoreChannel();
            break;
        case ksSetTime:
            enterSetTime();
            break;
        case ksBFO:
            enterBFO();
            break;
        case ksWakeup:
            enterWakeup();
            break;
        case ksOptionReg:
        case ksPresetReg:
        case ksGuardReg:
            enterRegister();
            break;
        case ksManTest:
        case ksManTestFrom:
            // The step ends the test; the self-test reader waits for the unit's next
            // character, so nothing else may go out now: no refresh (its filter command
            // would swallow that character) and no key rules until the test has ended.
            enterManTestStep();
            return;
        case ksAutoTestFromNum:
            enterAutoTestFrom();
            break;
        case ksManTestFromNum:
            enterManTestFrom();
            break;
        case ksFillScanBuf:
            goesOn = enterScanPair();
            break;
        case ksScanStart:
            enterScanStart();
            break;
        case ksScanStop:
            enterScanStop();
            break;
        case ksScanDwell:
            enterScanDwell();
            break;
        case ksScanning:
            stopScan();
            break;
        case ksProgStep:
            goesOn = enterProgStep();
            break;
        default:
            // ksOff, ksChanTXKey, the automatic tests, the channel modes, the scan-buffer
            // mode, antenna off: only the common end.
            break;
    }
    if (!goesOn || !link.GoesOn(generation)) return;
    commonEnd();
}

void EntryMachine::enterFreq(const EntrySide& side) {
    Transceiver& trx = panel_.trx();
    CuLink& link = trx.link();
    unsigned generation = link.PowerGeneration();
    QString& typed = side.text(*this);
    if (!typed.isEmpty()) {
        const int64_t f = entry::entryHz(typed);
        if (!side.inRange(f)) {
            side.cantTune(panel_);
        } else {
            trx.CurState.*side.freq = static_cast<int32_t>(f);
            const SendResult sent = (trx.*side.setFreq)();
            if (!link.GoesOn(generation)) return;
            reportFailure(sent);
            // Transmitter follows at once: the other side takes the frequency when it
            // can (the transmitter's range lies inside the receiver's).
            const EntrySide& other = *side.other;
            if (panel_.Config().radio.Transceiver == TransmitterFollow::ImmediateUpdate && other.inRange(f)) {
                trx.CurState.*other.freq = static_cast<int32_t>(f);
                (trx.*other.setFreq)();
                if (!link.GoesOn(generation)) return;
                other.redraw(panel_);
            }
        }
    }
    typed.clear();
    side.redraw(panel_);
}

void EntryMachine::enterMode(const EntrySide& side) {
    Transceiver& trx = panel_.trx();
    CuLink& link = trx.link();
    unsigned generation = link.PowerGeneration();
    const SendResult sent = (trx.*side.setMode)();
    if (!link.GoesOn(generation)) return;
    reportFailure(sent);
    side.redraw(panel_);
}

void EntryMachine::enterCommonFreq() {
    Transceiver& trx = panel_.trx();
    CuLink& link = trx.link();
    unsigned generation = link.PowerGeneration();
    // Nothing typed: one side's frequency for both, after the checks a typed one gets
    // (a channel is no frequency, and the 500 kHz of the RX side is none the
    // transmitter can take).
    int64_t f = 0;
    if (RXEntry.isEmpty())
        f = trx.KeyState == ksRXTXFreq ? trx.CurState.RXFreq : trx.CurState.TXFreq;
    else
        f = entry::entryHz(RXEntry);
    if (!RXSide.inRange(f)) {
        RXSide.cantTune(panel_);
    } else if (!TXSide.inRange(f)) {
        TXSide.cantTune(panel_);
    } else {
        trx.CurState.RXFreq = static_cast<int32_t>(f);
        trx.CurState.TXFreq = static_cast<int32_t>(f);
        const SendResult sent = trx.SetRXTXFreq();
        if (!link.GoesOn(generation)) return;
        reportFailure(sent);
    }
    trx.KeyState = ksNormal;
    RXEntry.clear();
    TXEntry.clear();
    redrawDisplays();
}

bool EntryMachine::enterChannel() {
    Transceiver& trx = panel_.trx();
    CuLink& link = trx.link();
    const int state = trx.KeyState;
    // The side the number was typed on; a recall for one side alone starts with that
    // side's key.
    const EntrySide& side = state == ksChanTX ? TXSide : RXSide;
    QString& text = side.text(*this);
    if (text.isEmpty()) {
        // The channel entry is given up.
        redrawDisplays();
        return true;
    }
    // Only a number the channel rule could have produced (frequency digits carried
    // over by RCL are none), and none from 76 to 799: 0..75 and 800..899.
    const int64_t number = DigitRules::Value(text);
    if (!DigitRules::ChannelTextAllowed(text, false) || (number >= 76 && number <= 799)) {
        side.show(panel_, entry::promptText());
        text.clear();
        entry::invalidChannel(panel_);
        return false;  // the entry goes on
    }
    const int n = static_cast<int>(number);
    unsigned generation = link.PowerGeneration();
    std::string argument;
    if (state != ksChan) argument = std::string(side.unitKey);
    argument += withEnter(utf8(text));
    const SendResult sent = send(cu::cmdRecall, argument);
    if (!link.GoesOn(generation)) return false;
    if (sent.refused()) return false;  // nothing happened: the entry goes on
    if (sent) {
        if (!panel_.Config().radio.MCU920) {
            if (state != ksChanTX) trx.CurState.RXFreq = -n;
            if (state != ksChanRX) trx.CurState.TXFreq = -n;
            trx.KeyState = state == ksChan ? ksChanMode : state == ksChanRX ? ksChanModeRX : ksChanModeTX;
            panel_.SetAllLEDsOff();
            panel_.SetActiveButtons();
            redrawDisplays();
            //% "Channel mode, state unknown."
            panel_.AddMessage(qtTrId("skanti.channelmode"));
        } else {
            trx.PrevState = trx.CurState;
            trx.LoadStateFromCU();
            if (!link.GoesOn(generation)) return false;
            if (trx.CurState.RXFreq == 0 && trx.CurState.TXFreq == 0) {
                //% "Channel %d not defined.\nRestoring previous state."
                panel_.AddMessage(
                    qtTrId("skanti.channotdef").replace(QStringLiteral("%d"), QString::number(n)));
                trx.BringBackState(trx.PrevState);
                trx.RestoreState();
                if (!link.GoesOn(generation)) return false;
            }
        }
    }
    RXEntry.clear();
    redrawDisplays();
    return true;
}

void EntryMachine::enterStoreChannel() {
    Transceiver& trx = panel_.trx();
    CuLink& link = trx.link();
    unsigned generation = link.PowerGeneration();
    if (!RXEntry.isEmpty()) {
        send(cu::cmdStore, withEnter(utf8(RXEntry)));
        if (!link.GoesOn(generation)) return;
    }
    RXEntry.clear();
    panel_.DispRXf(false);
    trx.RestoreFilterAndAGC();
}

void EntryMachine::enterSetTime() {
    Transceiver& trx = panel_.trx();
    CuLink& link = trx.link();
    unsigned generation = link.PowerGeneration();
    if (TXEntry.isEmpty()) {
        // The dormant state: the unit is told, and after the pause the radio is let go
        // (ksOff); a failed send leaves the radio on.
        panel_.Power().EnterDormantState();
        if (!link.GoesOn(generation)) return;
    } else if (TXEntry.size() == 4) {
        const int v = static_cast<int>(DigitRules::Value(TXEntry));
        if (v / 100 < 24 && v % 100 < 60) {
            send(cu::cmdClock, withEnter(utf8(TXEntry)));
            if (!link.GoesOn(generation)) return;
        }
        panel_.DispTXf(false);
    } else {
        invalidTime(panel_);
        panel_.DispTXf(false);
    }
}

void EntryMachine::enterBFO() {
    Transceiver& trx = panel_.trx();
    CuLink& link = trx.link();
    unsigned generation = link.PowerGeneration();
    if (!RXEntry.isEmpty()) {
        QString digits = RXEntry;
        const qsizetype point = digits.indexOf(QLatin1Char('.'));
        if (point >= 0) digits.remove(point, 1);
        if (digits.size() == 2) digits += QLatin1Char('0');
        if (digits.size() == 3) {
            const SendResult sent = send(cu::cmdSetBFO, withEnter(utf8(digits)));
            if (!link.GoesOn(generation)) return;
            if (sent || link.Reconnected) {
                const int tenths = digits.mid(1).toInt();
                trx.CurState.BFOFreq = (digits.at(0) == QLatin1Char('-') ? -tenths : tenths) * 100;
            }
        }
    }
    panel_.DispRXf(false);
    panel_.Display().ShowMinusKey(false);
}

void EntryMachine::enterWakeup() {
    CuLink& link = panel_.trx().link();
    unsigned generation = link.PowerGeneration();
    if (TXEntry.size() == 4) {
        const SendResult sent = send(cu::cmdSetWakeup, withEnter(utf8(TXEntry)));
        if (!link.GoesOn(generation)) return;
        if (sent || link.Reconnected) {
            //% "Wakeup time set to: "
            panel_.AddMessage(qtTrId("skanti.wakeupset") + TXEntry);
        }
    } else if (!TXEntry.isEmpty()) {
        invalidTime(panel_);
    }
    panel_.DispTXf(false);
}

void EntryMachine::enterRegister() {
    Transceiver& trx = panel_.trx();
    CuLink& link = trx.link();
    unsigned generation = link.PowerGeneration();
    if (!RXEntry.isEmpty()) {
        int value = 0;
        for (const QChar c : RXEntry) value = value * 2 + (c == QLatin1Char('1') ? 1 : 0);
        std::string_view command = cu::cmdOptionReg;
        QString name = QStringLiteral("Option");
        if (trx.KeyState == ksPresetReg) {
            command = cu::cmdPresetReg;
            name = QStringLiteral("Preset");
        } else if (trx.KeyState == ksGuardReg) {
            command = cu::cmdGuardReg;
            name = QStringLiteral("Guard");
        }
        const SendResult sent = send(command, withEnter(value));
        if (!link.GoesOn(generation)) return;
        if (sent || link.Reconnected) {
            //% "%s register set to %sb (%dd)."
            QString text = qtTrId("skanti.registerset");
            text.replace(text.indexOf(QStringLiteral("%s")), 2, name);
            text.replace(text.indexOf(QStringLiteral("%s")), 2, RXEntry.rightJustified(8, QLatin1Char('0')));
            text.replace(QStringLiteral("%d"), QString::number(value));
            panel_.AddMessage(text);
        }
    }
    trx.KeyState = ksNormal;
    panel_.DispRXf(false);
    panel_.EnableAllControls();
    panel_.SetActiveButtons();
}

bool EntryMachine::enterProgStep() {
    Transceiver& trx = panel_.trx();
    CuLink& link = trx.link();
    unsigned generation = link.PowerGeneration();
    const int64_t n = RXEntry.isEmpty() ? trx.CurState.ProgStep / 100 : DigitRules::Value(RXEntry);
    if (n < 1 || n > 999) {
        //% "Programmable step must be 0.1 kHz...99.9 kHz."
        panel_.AddMessage(qtTrId("skanti.invalidstep"));
        return false;  // the entry goes on
    }
    const SendResult sent = send(cu::cmdProgStep, withEnter(n));
    if (!link.GoesOn(generation)) return false;
    if (sent || link.Reconnected) trx.CurState.ProgStep = static_cast<int32_t>(n * 100);
    panel_.DispRXf(false);
    RXEntry.clear();
    trx.KeyState = ksNormal;
    trx.RestoreState();
    if (!link.GoesOn(generation)) return false;
    panel_.EnableAllControls();
    panel_.SetActiveButtons();
    return true;
}

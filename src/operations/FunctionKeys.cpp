// The function keys: the filters NARROW and VERY NARROW, the four receiver switches,
// AGC, SENSITIVITY, VOLUME, DIMMER, TX TUNE, the power keys, DUPLEX, TX ON/OFF,
// TRANSMIT, TX=RX and RX=TX, and the two repeat timers (the TX repeat while
// transmitting, the command repeat of the alarms and the unit's channel scan).
//
// Sends and displays may process events, so a key can run in the middle of another
// key's exchange. The link refuses a second exchange while one is on the wire; the keys
// that do not test CmdBusy (TRANSMIT, the TX repeat, the command repeat) look at the
// link first so that none of their bytes lands inside another command, and a TRANSMIT
// off that meets a busy link is sent once it is free: the transmitter must never stay
// keyed because an off command was lost.

#include <QString>
#include <algorithm>
#include <string>

#include "CuCommands.h"
#include "FrontPanel.h"
#include "KeyOperations.h"
#include "Transceiver.h"
#include "TransmitOperation.h"

namespace {

constexpr int32_t MaxVolumeAtt = 99;
constexpr int32_t MaxDimmer = 5;
constexpr int32_t MaxSensitivity = 99;

std::string enterArgument(int32_t value, int digits) {
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < digits) text.insert(0, digits - text.size(), '0');
    return text + std::string(cu::cmdEnter);
}

}  // namespace

void KeyOperations::commandFailed() {
    //% "Command failed."
    panel_.AddMessage(qtTrId("skanti.commandfailed"));
}

KeyOperations::Outcome KeyOperations::send(std::string_view command, std::string_view argument, bool report) {
    CuLink& link = panel_.trx().link();
    unsigned generation = link.PowerGeneration();
    const SendResult sent = link.SendCommand(command, argument);
    if (sent.refused()) return Outcome::Refused;
    // Powered off (or on again) by the user in the events of the send; a DLE's own
    // power cycle is not such a case (GoesOn lets it through).
    if (!link.GoesOn(generation)) return Outcome::LetGo;
    if (sent) return Outcome::Taken;
    if (link.Reconnected) return Outcome::Excused;
    if (report) commandFailed();
    return Outcome::NotTaken;
}

// ---- Filters

void KeyOperations::narrowFilter(std::string_view command, int filter) {
    Transceiver& trx = panel_.trx();
    const int mode = trx.CurState.RXMode;
    if (trx.KeyState != ksNormal || !(mode == modeCW || mode == modeMCW)) return;
    if (trx.link().CmdBusy) return;
    const CmdBusyScope busy(trx.link());
    if (send(command) == Outcome::Taken) {
        trx.CurState.Filter = filter;
        panel_.UpdatePanel();
    }
}

void KeyOperations::BNARClick() {
    narrowFilter(cu::cmdFilterNarrow, filterNarrow);
}

void KeyOperations::BVNARClick() {
    narrowFilter(cu::cmdFilterVeryNarrow, filterVeryNarrow);
}

// ---- Receiver switches

void KeyOperations::toggleSwitch(bool& value, std::string_view onCommand, std::string_view offCommand) {
    Transceiver& trx = panel_.trx();
    if (trx.KeyState != ksNormal || trx.link().CmdBusy) return;
    const CmdBusyScope busy(trx.link());
    value = !value;
    switch (send(value ? onCommand : offCommand)) {
        case Outcome::Taken:
        case Outcome::Excused:  // the restore of the reconnection sent the new value
            break;
        case Outcome::NotTaken:
            value = !value;  // the unit kept the old one
            break;
        case Outcome::Refused:
            value = !value;
            return;
        case Outcome::LetGo:
            return;
    }
    panel_.UpdatePanel();
}

void KeyOperations::BSPKRClick() {
    toggleSwitch(panel_.trx().CurState.Speaker, cu::cmdSpeakerOn, cu::cmdSpeakerOff);
}

void KeyOperations::BRFAMPClick() {
    toggleSwitch(panel_.trx().CurState.RFAmp, cu::cmdRFAmpOn, cu::cmdRFAmpOff);
}

void KeyOperations::BRFATTClick() {
    toggleSwitch(panel_.trx().CurState.AntAtt, cu::cmdAttOn, cu::cmdAttOff);
}

void KeyOperations::BSQLClick() {
    toggleSwitch(panel_.trx().CurState.Squelch, cu::cmdSquelchOn, cu::cmdSquelchOff);
}

// ---- AGC and sensitivity

void KeyOperations::agcKey(std::string_view command, const std::function<void()>& apply) {
    Transceiver& trx = panel_.trx();
    if (trx.KeyState != ksNormal || trx.link().CmdBusy) return;
    const CmdBusyScope busy(trx.link());
    if (send(command) == Outcome::Taken) {
        apply();
        panel_.UpdatePanel();
    }
}

void KeyOperations::BAGCONClick() {
    agcKey(cu::cmdAGCOn, [this] {
        TRadioState& s = panel_.trx().CurState;
        if (s.AGC == agcOff) s.AGC = panel_.LastAGC;
    });
}

void KeyOperations::BAGCFASTClick() {
    agcKey(cu::cmdAGCFast, [this] {
        panel_.trx().CurState.AGC = agcFast;
        panel_.LastAGC = agcFast;
    });
}

void KeyOperations::BAGCSLOWClick() {
    agcKey(cu::cmdAGCSlow, [this] {
        panel_.trx().CurState.AGC = agcSlow;
        panel_.LastAGC = agcSlow;
    });
}

void KeyOperations::BAGCOFFClick() {
    agcKey(cu::cmdAGCOff, [this] { panel_.trx().CurState.AGC = agcOff; });
}

void KeyOperations::sensitivityKey(std::string_view command, int step) {
    Transceiver& trx = panel_.trx();
    if (trx.KeyState != ksNormal || trx.link().CmdBusy) return;
    const CmdBusyScope busy(trx.link());
    const Outcome outcome = send(command);
    if (outcome == Outcome::Refused || outcome == Outcome::LetGo) return;
    // The unit has no way to report its sensitivity: the count follows the presses.
    int32_t& value = trx.CurState.Sensitivity;
    value = std::clamp<int32_t>(value + step, 0, MaxSensitivity);
}

void KeyOperations::BSENSDNClick() {
    sensitivityKey(cu::cmdSensDown, -1);
}

void KeyOperations::BSENSUPClick() {
    sensitivityKey(cu::cmdSensUp, +1);
}

// ---- VOLUME

void KeyOperations::volumeKey(int step) {
    Transceiver& trx = panel_.trx();
    if (trx.KeyState != ksNormal || trx.link().CmdBusy) return;
    int32_t& volume = trx.CurState.VolumeAtt;
    if (step > 0 && volume >= MaxVolumeAtt) {
        //% "Volume attenuation at maximum (99)."
        panel_.AddMessage(qtTrId("skanti.volattmax"));
    } else if (step < 0 && volume <= 0) {
        //% "Volume attenuation at minimum (0)."
        panel_.AddMessage(qtTrId("skanti.volattmin"));
    } else {
        const int32_t before = volume;
        // A value read from the unit may lie above the range the unit takes.
        volume = std::clamp<int32_t>(volume, 0, MaxVolumeAtt + 1) + step;
        volume = std::clamp<int32_t>(volume, 0, MaxVolumeAtt);
        switch (send(cu::cmdSetVolume, enterArgument(volume, 2))) {
            case Outcome::Taken:
            case Outcome::Excused:
                //% "Volume attenuation: "
                panel_.AddMessage(qtTrId("skanti.volatt") + QString::number(volume));
                break;
            case Outcome::NotTaken:
                volume = before;
                break;
            case Outcome::Refused:
                volume = before;
                return;
            case Outcome::LetGo:
                return;
        }
    }
    panel_.UpdatePanel();
}

void KeyOperations::BVOLDNClick() {
    volumeKey(+1);  // more attenuation
}

void KeyOperations::BVOLUPClick() {
    volumeKey(-1);
}

// ---- DIMMER

void KeyOperations::dimmerKey(bool up) {
    Transceiver& trx = panel_.trx();
    const int state = trx.KeyState;
    if (state == ksNormal) {
        int32_t& dimmer = trx.CurState.Dimmer;
        if (!up && dimmer <= 0) {
            //% "Dimmer level 0 (minimum)."
            panel_.AddMessage(qtTrId("skanti.dimlevmin"));
            return;
        }
        if (up && dimmer >= MaxDimmer) {
            //% "Dimmer level 5 (maximum)."
            panel_.AddMessage(qtTrId("skanti.dimlevelmax"));
            return;
        }
        const int32_t before = dimmer;
        dimmer =
            std::clamp<int32_t>(std::clamp<int32_t>(dimmer, 0, MaxDimmer + 1) + (up ? 1 : -1), 0, MaxDimmer);
        switch (send(cu::cmdSetDimmer, enterArgument(dimmer, 1))) {
            case Outcome::Taken:
                //% "Dimmer level = "
                panel_.AddMessage(qtTrId("skanti.dimlevel") + QString::number(dimmer));
                break;
            case Outcome::Excused:
            case Outcome::LetGo:
                break;
            case Outcome::NotTaken:
            case Outcome::Refused:
                dimmer = before;
                break;
        }
    } else if (state == ksManTest || state == ksManTestFrom) {
        // The unit's own DIMMER key moves the manual self test to its next step.
        if (send(up ? cu::cmdDimmerUp : cu::cmdDimmerDown) == Outcome::Taken) panel_.ManTestKeyFlag = true;
    }
}

void KeyOperations::BDIMDNClick() {
    if (panel_.trx().link().CmdBusy) return;
    dimmerKey(false);
}

void KeyOperations::BDIMUPClick() {
    CuLink& link = panel_.trx().link();
    if (dimmerUpWaiting_ == 0 && !link.CmdBusy && !link.ExchangeInFlight()) {
        dimmerKey(true);
        return;
    }
    // Another operation holds the link, maybe lower on this very stack: the press acts
    // once it lets go (after the presses that already wait). An exchange on the wire
    // without CmdBusy (a key that only refuses) is waited for as well, so that the
    // press is not lost to the link's refusal.
    if (dimmerUpWaiting_ == 0) dimmerGeneration_ = link.PowerGeneration();
    ++dimmerUpWaiting_;
    if (!dimmerWait_.Waiting()) dimmerWait_.Start([this] { runWaitingDimmerUps(); });
}

bool KeyOperations::dimmerUpsDropped() {
    // Powered off or cycled meanwhile: the presses belonged to that radio.
    if (panel_.trx().link().PowerGeneration() == dimmerGeneration_ && panel_.trx().KeyState != ksOff)
        return false;
    dimmerUpWaiting_ = 0;
    return true;
}

void KeyOperations::runWaitingDimmerUps() {
    CuLink& link = panel_.trx().link();
    while (dimmerUpWaiting_ > 0) {
        --dimmerUpWaiting_;
        dimmerKey(true);
        if (dimmerUpsDropped()) return;
        if (dimmerUpWaiting_ > 0 && (link.CmdBusy || link.ExchangeInFlight())) {
            if (!dimmerWait_.Waiting()) dimmerWait_.Start([this] { runWaitingDimmerUps(); });
            return;
        }
    }
}

// ---- TX TUNE, power, DUPLEX

void KeyOperations::BTUNEClick() {
    Transceiver& trx = panel_.trx();
    CuLink& link = trx.link();
    if (trx.KeyState != ksNormal || link.CmdBusy) return;
    const bool statusBefore = link.StatusOn;
    link.StatusOn = false;  // no status exchange while the coupler tunes
    // A TX TUNE the unit did not take reports nothing.
    const Outcome outcome = send(cu::cmdTXTune, {}, false);
    if (outcome == Outcome::LetGo) return;
    if (outcome == Outcome::Refused) {
        link.StatusOn = statusBefore;  // nothing was sent: nothing changes
        return;
    }
    if (outcome == Outcome::Taken) {
        std::string reply;
        link.GetReply(reply, cu::replyLenTXTune, TuneReplyTimeout);
        if (reply == ">") {
            //% "Tuning completed."
            panel_.AddMessage(qtTrId("skanti.tuncompleted"));
        } else if (!link.LastRefused()) {
            commandFailed();
        }
    }
    panel_.UpdatePanel();
    link.StatusOn = true;
}

void KeyOperations::BLOWClick() {
    Transceiver& trx = panel_.trx();
    if (trx.KeyState != ksNormal || trx.link().CmdBusy) return;
    unsigned generation = trx.link().PowerGeneration();
    trx.SetLowPower();
    if (!trx.link().GoesOn(generation)) return;
    panel_.UpdatePanel();
}

void KeyOperations::powerKey(std::string_view command, int level) {
    Transceiver& trx = panel_.trx();
    if (trx.KeyState != ksNormal || trx.link().CmdBusy) return;
    if (send(command) == Outcome::Taken) {
        trx.CurState.PowerLevel = level;
        panel_.UpdatePanel();
    }
}

void KeyOperations::BMEDClick() {
    powerKey(cu::cmdPowerMedium, powerMedium);
}

void KeyOperations::BFULLClick() {
    powerKey(cu::cmdPowerFull, powerFull);
}

void KeyOperations::BDUPClick() {
    Transceiver& trx = panel_.trx();
    if (trx.KeyState != ksNormal || trx.link().CmdBusy) return;
    if (send(cu::cmdDuplex) == Outcome::Taken) {
        trx.CurState.Duplex = !trx.CurState.Duplex;
        panel_.UpdatePanel();
    }
}

// ---- TX ON/OFF

void KeyOperations::BTXONOFFClick() {
    Transceiver& trx = panel_.trx();
    CuLink& link = trx.link();
    TRadioState& s = trx.CurState;
    if (s.Transmitting || link.CmdBusy) return;
    if (trx.KeyState != ksNormal && trx.KeyState != ksAntOff) return;
    const CmdBusyScope busy(link);
    unsigned generation = link.PowerGeneration();
    // Switched before the send: the unit's transmitter is as TXOn says once it takes it
    // (a rebuilt link's own restore settles it).
    const bool on = !s.TXOn;
    WriteTXOn(on);
    const Outcome outcome = send(on ? cu::cmdTXOn : cu::cmdTXOff);
    if (outcome == Outcome::LetGo) return;
    if (outcome == Outcome::NotTaken || outcome == Outcome::Refused) {
        // The unit kept its transmitter as it was (and its antenna off, in ksAntOff).
        WriteTXOn(!on);
        if (outcome == Outcome::Refused) return;
    }
    if (outcome != Outcome::NotTaken && s.TXOn) {
        // The setter clears CmdBusy on its way out, so the refresh below runs with the
        // panel idle and sends the filter of the mode.
        (void)trx.SetTXFreq();
        if (!link.GoesOn(generation)) return;
        panel_.DispTXf(true);
        if (!link.GoesOn(generation)) return;
        if (trx.KeyState == ksAntOff) {
            // Switching the antenna off left the unit's settings unknown: all again.
            trx.RestoreState();
            if (!link.GoesOn(generation)) return;
        }
        trx.KeyState = ksNormal;
        panel_.EnableAllControls();
        panel_.SetActiveButtons();
    }
    panel_.UpdatePanel();
}

// ---- TRANSMIT and the TX repeat

void KeyOperations::BTRANSClick() {
    Transceiver& trx = panel_.trx();
    if (trx.KeyState != ksNormal && trx.KeyState != ksChanMode) return;
    const bool on = !trx.CurState.Transmitting;
    const TransmitOutcome outcome = Transmit(on, TransmitCaller::Key);
    // Refreshed (it shows RECEIVE while transmitting), unless the press did nothing or
    // the radio was let go in its events.
    if (outcome == TransmitOutcome::NothingToDo || outcome == TransmitOutcome::LetGo ||
        (on && outcome == TransmitOutcome::Busy))
        return;
    panel_.UpdatePanel();
}

// What TRANSMIT's operation (TransmitOperation.h) needs of the panel.
struct KeyOperations::TransmitRadio {
    KeyOperations& keys;
    Transmission TransmissionNow() const { return keys.TransmissionNow(); }
    void WriteTransmission(const Transmission& t) { keys.WriteTransmission(t); }
    void PutBackTransmission(const Transmission& before, const Transmission& written) {
        keys.PutBackTransmission(before, written);
    }
    void EndTransmission(Transmission::End end) { keys.EndTransmission(end); }
    void TransmitOffNotTaken() { keys.TransmitOffNotTaken(); }
    bool TXOn() const { return keys.panel_.trx().CurState.TXOn; }
    bool ExchangeInFlight() const { return keys.panel_.trx().link().ExchangeInFlight(); }
    bool Rebuilding() const { return keys.panel_.trx().link().Reconnecting(); }
    TransmitSent SendTransmit(bool on, bool report) {
        return keys.send(on ? cu::cmdTransmitOn : cu::cmdTransmitOff, {}, report);
    }
};

TransmitOutcome KeyOperations::Transmit(bool on, TransmitCaller caller) {
    TransmitRadio radio{*this};
    return RunTransmit(radio, on, caller);
}

bool KeyOperations::lineBusy() {
    const CuLink& link = panel_.trx().link();
    return link.ExchangeInFlight() || link.Reconnecting();
}

bool KeyOperations::sendOwedOff() {
    const Transmission owed = TransmissionNow();
    // An off owed because the unit did not take it had that failure reported by its
    // sender: its retries report nothing. The off stays owed while it is on the wire.
    switch (send(cu::cmdTransmitOff, {}, !owed.offNotTaken)) {
        case Outcome::Taken:
            EndTransmission(Transmission::End::OffTaken);
            return true;
        case Outcome::Excused:
            // The link was rebuilt: its power-on sent the owed off first.
            return true;
        case Outcome::NotTaken:
            TransmitOffNotTaken();
            return true;
        case Outcome::Refused:
            // Nothing went out: owed as it was.
            PutBackTransmission(owed, TransmissionNow());
            return true;
        case Outcome::LetGo:
            break;
    }
    return false;
}

void KeyOperations::retryTransmitOff() {
    // The off alone goes out: the panel shows the outcome with nothing more sent (its
    // refresh would send the mode's filter after every try).
    if (sendOwedOff()) panel_.ShowPanelState();
}

bool KeyOperations::SendOwedOff() {
    if (!offOwed_) return true;
    const CmdBusyScope busy(panel_.trx().link());
    return sendOwedOff();
}

Transmission KeyOperations::TransmissionNow() const {
    return {panel_.trx().CurState.Transmitting, transmitKeyed_, offOwed_, offNotTaken_};
}

void KeyOperations::WriteTransmission(Transmission t) {
    // The rule holds here, where the belief is written (Transmission::Written).
    holdTransmission(TransmissionNow().Written(t, panel_.trx().CurState.TXOn));
}

void KeyOperations::PutBackTransmission(const Transmission& before, const Transmission& written) {
    // before was read from this writer, so it held the rule when it was read.
    holdTransmission(TransmissionNow().PutBack(before, written));
}

void KeyOperations::EndTransmission(Transmission::End end) {
    holdTransmission(TransmissionNow().EndedBy(end));
}

void KeyOperations::holdTransmission(const Transmission& t) {
    panel_.trx().CurState.Transmitting = t.transmitting;
    transmitKeyed_ = t.keyed;
    const bool retryChanged = t.offNotTaken != offNotTaken_;
    offNotTaken_ = t.offNotTaken;
    if (!t.offOwed) {
        offOwed_ = false;
        offRetry_.Drop();
    } else if (!offOwed_ || retryChanged || !offRetry_.Waiting()) {
        // Newly owed, or owed now for another reason: its retry as the reason says. An
        // off owed already for the same reason keeps its retry's phase.
        offOwed_ = true;
        offRetry_.SetInterval(t.offNotTaken ? TransmitRepeatInterval : BusyRetryInterval);
        offRetry_.Start([this] { retryTransmitOff(); });
    }
    panel_.UpdateTimers();
}

void KeyOperations::TransmitOffNotTaken() {
    WriteTransmission(Transmission::OffNotTaken(panel_.trx().CurState.TXOn));
}

void KeyOperations::WriteTXOn(bool on) {
    panel_.trx().CurState.TXOn = on;
    // Settling is one of the ends of a transmission: not under Written's rule.
    holdTransmission(TransmissionNow().Settled(on));
}

void KeyOperations::TXTimer() {
    Transceiver& trx = panel_.trx();
    CuLink& link = trx.link();
    // Nothing keys a transmitter switched off (the antenna-off item switches it off
    // whatever the TRANSMIT key shows).
    if (!trx.CurState.Transmitting || !trx.CurState.TXOn) return;
    // Never inside another exchange, and only to a radio that is on: the next tick
    // comes 2 s later.
    if (lineBusy() || !link.PortOpen() || trx.KeyState == ksOff) return;
    send(cu::cmdTransmitOn);
}

// ---- TX=RX and RX=TX

void KeyOperations::BTXEQRXClick() {
    Transceiver& trx = panel_.trx();
    TRadioState& s = trx.CurState;
    if (trx.KeyState != ksNormal || trx.link().CmdBusy) return;
    if (s.RXFreq < TXFreqMin || s.RXFreq > TXFreqMax) {
        //% "TX can't tune to that frequency."
        panel_.AddMessage(qtTrId("skanti.txcanttune"));
        return;
    }
    // To the unit's 100 Hz, a remainder of 50 Hz rounding up (within the TX range).
    s.TXFreq = std::min((s.RXFreq + 50) / 100 * 100, TXFreqMax);
    unsigned generation = trx.link().PowerGeneration();
    (void)trx.SetTXFreq();
    if (!trx.link().GoesOn(generation)) return;
    panel_.DispTXf(true);
}

void KeyOperations::BRXEQTXClick() {
    Transceiver& trx = panel_.trx();
    TRadioState& s = trx.CurState;
    if (trx.KeyState != ksNormal || trx.link().CmdBusy) return;
    // A TX channel is no frequency the receiver could be sent to.
    if (s.TXFreq < RXFreqMin || s.TXFreq > RXFreqMax) {
        //% "RX can't tune to that frequency."
        panel_.AddMessage(qtTrId("skanti.rxcanttune"));
        return;
    }
    s.RXFreq = s.TXFreq;
    unsigned generation = trx.link().PowerGeneration();
    (void)trx.SetRXFreq();
    if (!trx.link().GoesOn(generation)) return;
    panel_.DispRXf(true);
    if (!trx.link().GoesOn(generation)) return;
    panel_.DispTXf(true);
}

// ---- The command repeat

void KeyOperations::StartCommandRepeat(std::string_view command, std::function<bool()> goesOn) {
    RepeatCmd = std::string(command);
    repeatGoesOn_ = std::move(goesOn);
    CMDRPT.start();
}

void KeyOperations::StopCommandRepeat() {
    CMDRPT.stop();
    RepeatCmd.clear();
    repeatGoesOn_ = nullptr;
}

void KeyOperations::CMDRPTTimer() {
    Transceiver& trx = panel_.trx();
    CuLink& link = trx.link();
    // The link is being rebuilt: its power cycle needs the link (and CmdBusy) for itself.
    if (link.Reconnecting()) return;
    // The radio was let go (a lost line), or what was repeated is over: nothing repeats
    // any more, and a CmdBusy set here would keep the keys (SUPPLY ON/OFF too) from ever
    // acting again.
    const auto over = [&] {
        return !link.PortOpen() || trx.KeyState == ksOff || (repeatGoesOn_ && !repeatGoesOn_());
    };
    if (over()) {
        StopCommandRepeat();
        return;
    }
    link.CmdBusy = true;
    // A running self test owns the line.
    if (CmdRptBusy || link.ExchangeInFlight() || RepeatCmd.empty() || panel_.SelfTestRunning) return;
    CmdRptBusy = true;
    send(RepeatCmd);
    CmdRptBusy = false;
    if (!RepeatCmd.empty() && !over()) link.CmdBusy = true;  // not stopped meanwhile
}

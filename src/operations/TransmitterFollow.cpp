#include "TransmitterFollow.h"

#include "ConfigFile.h"
#include "FrontPanel.h"
#include "Transceiver.h"

namespace {

// The result of a frequency send whose new value is already in the state: a failure
// is reported (the state keeps the value, as the unit may have taken part of it); a
// refusal (another exchange on the wire, nothing sent) puts the old value back. False
// for a refusal.
bool sendOrKeep(FrontPanel& panel, SendResult sent, int32_t& field, int32_t before) {
    if (sent.refused()) {
        field = before;
        return false;
    }
    panel.ReportFailure(sent);
    return true;
}

}  // namespace

TransmitterFollow::TransmitterFollow(FrontPanel& panel) : panel_(panel) {
    TXFUpTimer.setInterval(FollowInterval);
    QObject::connect(&TXFUpTimer, &QTimer::timeout, [this] {
        // Another choice, the transmitter off, the radio let go: the rule stops it.
        if (panel_.UpdateTimers().TXFUpTimer) TXFUpTimerTimer();
    });
}

void TransmitterFollow::MarkTuned(bool txSide) {
    HoldOffUntil = Clock::now() + HoldOff;
    TXChangedLast = txSide;
}

void TransmitterFollow::TXFUpTimerTimer() {
    Transceiver& trx = panel_.trx();
    CuLink& link = trx.link();
    TRadioState& s = trx.CurState;
    if (panel_.Config().radio.Transceiver != DeferredUpdate || !s.TXOn) return;
    if (Clock::now() <= HoldOffUntil || link.CmdBusy) return;
    // With the radio let go there is nobody to send to (the state stays as it was
    // saved); a send on the wire (its log output processed this tick) would refuse ours;
    // a running self test owns the line.
    if (!link.PortOpen() || link.ExchangeInFlight() || panel_.SelfTestRunning) return;

    const int64_t rx = s.RXFreq;
    const int64_t tx = s.TXFreq;
    const int64_t c = (rx + 50) / 100;
    if (c == tx / 100 || rx >= TXFreqMax) return;
    // Two channels have nothing to follow: their frequencies are the unit's.
    if (rx <= 0 && tx <= 0) return;

    if (TXChangedLast) {
        if (tx <= 0) return;  // a channel is never sent as a frequency
        const CmdBusyScope busy(link);
        const int32_t before = s.RXFreq;
        s.RXFreq = s.TXFreq;
        if (!sendOrKeep(panel_, trx.SetRXFreq(), s.RXFreq, before)) return;
        panel_.DispRXf(false);
        TXChangedLast = false;
    } else if (rx < TXFreqMin) {
        ReportTXCantTune();
    } else {
        const CmdBusyScope busy(link);
        const int32_t before = s.TXFreq;
        s.TXFreq = static_cast<int32_t>(c * 100);
        if (!sendOrKeep(panel_, trx.SetTXFreq(), s.TXFreq, before)) return;
        panel_.DispTXf(false);
    }
}

void TransmitterFollow::CopyRXToTX(bool limitsIncluded) {
    Transceiver& trx = panel_.trx();
    CuLink& link = trx.link();
    TRadioState& s = trx.CurState;
    const int32_t rx = s.RXFreq;
    const bool inside = limitsIncluded ? InTXRange(rx) : rx > TXFreqMin && rx < TXFreqMax;
    // Chosen from the events of an exchange in progress (or with the radio off): the
    // copy waits; the setting is still saved.
    if (inside && link.PortOpen() && !link.CmdBusy && !link.ExchangeInFlight()) {
        const int32_t before = s.TXFreq;
        s.TXFreq = rx;
        if (sendOrKeep(panel_, trx.SetTXFreq(), s.TXFreq, before)) panel_.DispTXf(false);
    }
    panel_.ConfigStore().SaveConfig();
}

void TransmitterFollow::MDEFUClick() {
    CopyRXToTX(true);
    panel_.UpdateTimers();
}

void TransmitterFollow::MIMMUClick() {
    CopyRXToTX(false);
    panel_.UpdateTimers();
}

bool TransmitterFollow::FollowTX(int64_t hz) {
    Transceiver& trx = panel_.trx();
    if (!InTXRange(hz)) {
        ReportTXCantTune();
        return true;
    }
    unsigned generation = trx.link().PowerGeneration();
    const int32_t before = trx.CurState.TXFreq;
    trx.CurState.TXFreq = static_cast<int32_t>(hz);
    if (!sendOrKeep(panel_, trx.SetTXFreq(), trx.CurState.TXFreq, before)) return true;
    panel_.DispTXf(true);
    return trx.link().GoesOn(generation);
}

bool TransmitterFollow::FollowRX() {
    Transceiver& trx = panel_.trx();
    if (trx.CurState.TXFreq <= 0) return true;
    unsigned generation = trx.link().PowerGeneration();
    const int32_t before = trx.CurState.RXFreq;
    trx.CurState.RXFreq = trx.CurState.TXFreq;
    if (!sendOrKeep(panel_, trx.SetRXFreq(), trx.CurState.RXFreq, before)) return true;
    panel_.DispRXf(true);
    return trx.link().GoesOn(generation);
}

void TransmitterFollow::ReportTXCantTune() {
    //% "TX can't tune to that frequency."
    panel_.AddMessage(qtTrId("skanti.txcanttune"));
}

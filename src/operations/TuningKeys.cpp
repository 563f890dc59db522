// The tuning controls: TUNE down and up, TUNE RATE, BFO down and up, the step lamps,
// clicks and the wheel on the digits of the two displays and the wheel over the rest
// of the window.
//
// Every action keeps RXFreq and TXFreq in step with what it sends. Showing a frequency
// processes events, in which the radio may be powered off or cycled: an action notes
// the power generation and stops silently once it changed. The setters clear CmdBusy
// when they return, so the rest of an action runs with it clear (a status poll may run
// in its displays, never inside one of its exchanges). Frequency arithmetic is done in
// 64 bits: values near the 32-bit limit (from a file) cannot overflow.

#include <QCoreApplication>
#include <string>

#include "CuCommands.h"
#include "FrontPanel.h"
#include "RadioSetters.h"
#include "Transceiver.h"
#include "TransmitterFollow.h"

namespace {

constexpr int PointWeight = -1;
constexpr int TenHzWeight = -10;
constexpr int32_t TenHz = 10;
constexpr double BFOShowSeconds = 0.3;
// The first characters of the formatted BFO ("+0.5") fit the RX display.
constexpr qsizetype BFOShownChars = 4;

QString rxCantTune() {
    //% "RX can't tune to that frequency."
    return qtTrId("skanti.rxcanttune");
}

// What a tuning action works on, and the power generation it started in: once that
// changed in the events a display processed, the action stops.
struct Action {
    explicit Action(FrontPanel& panel)
        : trx(panel.trx()), link(trx.link()), s(trx.CurState), generation(link.PowerGeneration()) {}
    bool goesOn() { return link.GoesOn(generation); }

    Transceiver& trx;
    CuLink& link;
    TRadioState& s;
    unsigned generation;
};

}  // namespace

bool KeyOperations::TuningIdle() {
    Transceiver& trx = panel_.trx();
    const CuLink& link = trx.link();
    return trx.KeyState == ksNormal && !link.CmdBusy && !link.ExchangeInFlight();
}

bool KeyOperations::ClickTuningKey(PanelKey key) {
    switch (key) {
        case PanelKey::BTUNEDN:
            BTUNEDNClick();
            return true;
        case PanelKey::BTUNEUP:
            BTUNEUPClick();
            return true;
        case PanelKey::BRATE:
            BRATEClick();
            return true;
        case PanelKey::BBFODN:
            BBFODNClick();
            return true;
        case PanelKey::BBFOUP:
            BBFOUPClick();
            return true;
        default:
            return false;
    }
}

// ---- TUNE down and up

void KeyOperations::BTUNEDNClick() {
    TuneStepKey(false);
}

void KeyOperations::BTUNEUPClick() {
    TuneStepKey(true);
}

void KeyOperations::TuneStepKey(bool up) {
    if (!TuningIdle()) return;
    Action a(panel_);
    {
        const CmdBusyScope busy(a.link);
        const int64_t step = a.s.TuneStep;
        const int64_t target = int64_t{a.s.RXFreq} + (up ? step : -step);
        // Out of range: nothing is sent, without a message. So for a step the program
        // does not know (the readout's -1): where the unit would go is unknown.
        if (a.s.RXFreq > 0 && step > 0 && InRXRange(target)) {
            const SendResult sent = a.link.SendCommand(up ? cu::cmdTuneUp : cu::cmdTuneDown);
            if (sent) {
                a.s.RXFreq = static_cast<int32_t>(target);
                panel_.DispRXf(true);
                if (!a.goesOn()) return;
                if (panel_.Config().radio.Transceiver == TransmitterFollow::ImmediateUpdate) {
                    // TX comes along only while one more step would still be in its range.
                    const int64_t rx = a.s.RXFreq;
                    const int64_t beyond = rx + (up ? int64_t{a.s.TuneStep} : -int64_t{a.s.TuneStep});
                    const bool fits = up ? beyond <= TXFreqMax : beyond >= TXFreqMin;
                    if (fits && InTXRange(rx)) {
                        if (!panel_.Follow().FollowTX(rx)) return;
                    } else {
                        panel_.Follow().ReportTXCantTune();
                    }
                }
            } else {
                panel_.ReportFailure(sent);
            }
        }
    }
    panel_.Follow().MarkTuned(false);
}

// ---- TUNE RATE

void KeyOperations::BRATEClick() {
    if (!TuningIdle()) return;
    Action a(panel_);
    const CmdBusyScope busy(a.link);
    if (a.s.ProgStepOn) {
        const SendResult sent = a.link.SendCommand(cu::cmdRate10);
        // Also when the link was rebuilt meanwhile: the programmable step is left either way.
        if (sent || a.link.Reconnected) {
            a.s.TuneStep = 10;
            a.trx.Step10Display = true;
            a.s.ProgStepOn = false;
        } else {
            panel_.ReportFailure(sent);
        }
    } else if (a.s.TuneStep == 10 || a.s.TuneStep == 100) {
        const SendResult sent = a.link.SendCommand(a.s.TuneStep == 10 ? cu::cmdRate100 : cu::cmdRate1k);
        if (sent)
            a.s.TuneStep = a.s.TuneStep == 10 ? 100 : 1000;
        else
            panel_.ReportFailure(sent);
    } else if (a.s.TuneStep == 1000 && panel_.Config().radio.MPROGSTEP) {
        const SendResult sent = a.link.SendCommand(cu::cmdRateProg);
        if (sent) {
            a.s.TuneStep = a.s.ProgStep;
            a.s.ProgStepOn = true;
            a.trx.Step10Display = false;
            if (a.s.RXFreq > 0) a.s.RXFreq = a.s.RXFreq / 100 * 100;
            a.trx.SetRXFreq();  // the unit's RX is on the rounded frequency either way
        } else {
            panel_.ReportFailure(sent);
        }
    } else if (a.s.TuneStep == 1000) {
        const SendResult sent = a.link.SendCommand(cu::cmdRate10);
        if (sent) {
            a.s.TuneStep = 10;
            a.s.ProgStepOn = false;
            a.trx.Step10Display = true;
        } else {
            panel_.ReportFailure(sent);
        }
    }
    if (!a.goesOn()) return;
    panel_.UpdatePanel();
    if (!a.goesOn()) return;
    panel_.DispRXf(true);
}

// ---- BFO down and up

void KeyOperations::BBFODNClick() {
    BFOKey(false);
}

void KeyOperations::BBFOUPClick() {
    BFOKey(true);
}

void KeyOperations::BFOKey(bool up) {
    if (!TuningIdle()) return;
    Action a(panel_);
    const CmdBusyScope busy(a.link);
    const SendResult sent = a.link.SendCommand(up ? cu::cmdBFOUp : cu::cmdBFODown);
    if (!sent) {
        panel_.ReportFailure(sent);
        return;
    }
    if (!a.goesOn()) return;
    std::string reply;
    a.link.GetReply(reply, cu::replyLenBFO);
    a.link.CmdBusy = true;  // the reply reader clears it
    // Only a sign and two digits is a BFO; anything else (also nothing) changes nothing.
    const std::optional<int32_t> hz = BFOReplyHz(reply);
    if (!hz) return;
    a.trx.CurState.BFOFreq = *hz;
    const QString reply3 = QString::fromLatin1(reply.data(), static_cast<qsizetype>(reply.size()));
    const QString shown = reply3.left(2) + QLatin1Char('.') + reply3.mid(2) + QStringLiteral(" kHz");
    //% "BFO = "
    panel_.AddMessage(qtTrId("skanti.bfo") + shown);
    panel_.Display().PutRXString(shown.left(BFOShownChars));
    panel_.RunGUI();
    a.link.WaitTimeSecs(BFOShowSeconds, QString(), false);
    if (!a.goesOn()) return;
    panel_.DispRXf(false);
}

// ---- The step lamps

void KeyOperations::STEP1KMouseUp(Qt::MouseButton button) {
    if (button == Qt::LeftButton) StepLamp(1000);
}

void KeyOperations::STEP100HMouseUp(Qt::MouseButton button) {
    if (button == Qt::LeftButton) StepLamp(100);
}

void KeyOperations::STEP10HMouseUp(Qt::MouseButton button) {
    if (button == Qt::LeftButton) StepLamp(TenHz);
}

void KeyOperations::StepLamp(int32_t step) {
    if (!TuningIdle()) return;
    Action a(panel_);
    const SendResult sent = a.link.SendCommand(step == 1000  ? cu::cmdRate1k
                                               : step == 100 ? cu::cmdRate100
                                                             : cu::cmdRate10);
    if (!sent) {
        panel_.ReportFailure(sent);
        return;
    }
    a.s.TuneStep = step;
    const auto show = [&] {
        panel_.DispRXf(true);
        return a.goesOn();
    };
    // The unit rounds its RX to the new step; RX follows it and is sent again.
    const auto send = [&] {
        a.trx.SetRXFreq();
        return a.goesOn();
    };
    if (step == TenHz) {
        // No rounding and no frequency: the 10 Hz step shows what RX already is.
        if (!show()) return;
        a.trx.Step10Display = true;
        a.s.ProgStepOn = false;
    } else {
        if (a.s.RXFreq > 0) a.s.RXFreq = a.s.RXFreq / step * step;
        a.trx.Step10Display = false;
        a.s.ProgStepOn = false;
        if (step == 1000 ? !(show() && send()) : !(send() && show())) return;
    }
    panel_.UpdatePanel();
}

// ---- Clicks on the digits

bool KeyOperations::FollowRoundedRX() {
    const int64_t rx = panel_.trx().CurState.RXFreq;
    // Below the TX range (or a channel): the message, TX stays.
    return panel_.Follow().FollowTX(rx > 0 ? RoundTo100Hz(rx) : 0);
}

void KeyOperations::RXfreqMouseUp(int weight, Qt::MouseButton button) {
    if (!TuningIdle()) return;
    Action a(panel_);
    {
        const CmdBusyScope busy(a.link);
        panel_.Follow().TXChangedLast = false;
        const bool left = button == Qt::LeftButton;
        const bool right = button == Qt::RightButton;
        // The point steps by nothing, so a click on it sends the frequency again.
        if (weight == PointWeight && (left || right)) weight = 0;
        const int64_t rx = a.s.RXFreq;
        if (weight == TenHzWeight && (left || right)) {
            // The 10 Hz digit tunes one TUNE step, which is 10 Hz only at that step.
            const int64_t target = rx + (right ? TenHz : -TenHz);
            if (a.s.TuneStep == TenHz && rx > 0 && InRXRange(target)) {
                a.s.RXFreq = static_cast<int32_t>(target);
                panel_.ReportFailure(a.link.SendCommand(right ? cu::cmdTuneUp : cu::cmdTuneDown));
                panel_.DispRXf(true);
                if (!a.goesOn()) return;
            }
        } else if (weight >= 0 && (left || right)) {
            // Out of range: unchanged, without a message; the frequency goes out again.
            const int64_t target = rx + (right ? weight : -int64_t{weight});
            if (rx > 0 && InRXRange(target)) a.s.RXFreq = static_cast<int32_t>(target);
        }
        if (weight >= 0 && a.s.RXFreq > 0) {
            panel_.ReportFailure(a.trx.SetRXFreq());
            if (!a.goesOn()) return;
        }
        panel_.DispRXf(true);
        if (!a.goesOn()) return;
        if (a.s.TXOn && panel_.Config().radio.Transceiver == TransmitterFollow::ImmediateUpdate &&
            !FollowRoundedRX())
            return;
    }
    panel_.Follow().MarkTuned(false);
}

void KeyOperations::TXfreqMouseUp(int weight, Qt::MouseButton button) {
    if (!TuningIdle()) return;
    Action a(panel_);
    {
        const CmdBusyScope busy(a.link);
        panel_.Follow().TXChangedLast = true;
        // With the transmitter off the TX digits show the clock: nothing to tune.
        if (a.s.TXOn && a.s.TXFreq > 0) {
            if (weight == PointWeight) weight = 0;
            const int64_t tx = a.s.TXFreq;
            if (weight >= 0 && (button == Qt::LeftButton || button == Qt::RightButton)) {
                const int64_t target = tx + (button == Qt::RightButton ? weight : -int64_t{weight});
                if (InTXRange(target)) a.s.TXFreq = static_cast<int32_t>(target);
            }
            panel_.ReportFailure(a.trx.SetTXFreq());
            if (!a.goesOn()) return;
            panel_.DispTXf(true);
            if (!a.goesOn()) return;
            if (panel_.Config().radio.Transceiver == TransmitterFollow::ImmediateUpdate &&
                !panel_.Follow().FollowRX())
                return;
        }
    }
    panel_.Follow().MarkTuned(true);
}

// ---- The wheel

bool KeyOperations::RXFreqMouseWheel(int weight, bool up) {
    if (!TuningIdle()) return false;
    Action a(panel_);
    {
        const CmdBusyScope busy(a.link);
        panel_.Follow().TXChangedLast = false;
        if (weight == PointWeight) weight = 0;
        const int64_t rx = a.s.RXFreq;
        if (weight >= 0) {
            const int64_t target = rx + (up ? weight : -int64_t{weight});
            if (rx <= 0 || !InRXRange(target)) {
                panel_.AddMessage(rxCantTune());
            } else {
                a.s.RXFreq = static_cast<int32_t>(target);
                panel_.ReportFailure(a.trx.SetRXFreq());
                if (!a.goesOn()) return true;
                panel_.DispRXf(true);
                if (!a.goesOn()) return true;
            }
        } else if (weight == TenHzWeight) {
            // Only at the 10 Hz step, where one TUNE step is this digit.
            const int64_t target = rx + (up ? TenHz : -TenHz);
            if (a.s.TuneStep == TenHz && rx > 0 && InRXRange(target)) {
                const SendResult sent = a.link.SendCommand(up ? cu::cmdTuneUp : cu::cmdTuneDown);
                a.s.RXFreq = static_cast<int32_t>(target);
                panel_.ReportFailure(sent);
                panel_.DispRXf(true);
                if (!a.goesOn()) return true;
            }
        }
        if (panel_.Config().radio.Transceiver == TransmitterFollow::ImmediateUpdate && !FollowRoundedRX())
            return true;
    }
    panel_.Follow().MarkTuned(false);
    return true;
}

bool KeyOperations::TXFreqMouseWheel(int weight, bool up) {
    if (!TuningIdle()) return false;
    Action a(panel_);
    {
        const CmdBusyScope busy(a.link);
        panel_.Follow().TXChangedLast = true;
        // Over the point (weight -1) nothing changes; the follow below still runs.
        if (weight >= 0) {
            const int64_t tx = a.s.TXFreq;
            const int64_t target = tx + (up ? weight : -int64_t{weight});
            if (tx <= 0 || !InTXRange(target)) {
                panel_.Follow().ReportTXCantTune();
            } else {
                a.s.TXFreq = static_cast<int32_t>(target);
                panel_.ReportFailure(a.trx.SetTXFreq());
                if (!a.goesOn()) return true;
                panel_.DispTXf(true);
                if (!a.goesOn()) return true;
            }
        }
        if (panel_.Config().radio.Transceiver == TransmitterFollow::ImmediateUpdate &&
            !panel_.Follow().FollowRX())
            return true;
    }
    panel_.Follow().MarkTuned(true);
    return true;
}

bool KeyOperations::FormMouseWheel(bool up) {
    if (!TuningIdle()) return false;
    Action a(panel_);
    {
        const CmdBusyScope busy(a.link);
        panel_.Follow().TXChangedLast = false;
        // A step the program does not know (the readout's -1) is not taken: the panel
        // could not follow the unit.
        if (a.s.TuneStep <= 0) {
            panel_.Follow().MarkTuned(false);
            return true;
        }
        // The step goes out first; the range is tested after it was taken.
        const SendResult sent = a.link.SendCommand(up ? cu::cmdTuneUp : cu::cmdTuneDown);
        if (sent) {
            const int64_t target =
                int64_t{a.s.RXFreq} + (up ? int64_t{a.s.TuneStep} : -int64_t{a.s.TuneStep});
            if (a.s.RXFreq <= 0 || !InRXRange(target)) {
                panel_.AddMessage(rxCantTune());
            } else {
                a.s.RXFreq = static_cast<int32_t>(target);
                panel_.DispRXf(true);
                if (!a.goesOn()) return true;
            }
        } else {
            panel_.ReportFailure(sent);
            if (!a.goesOn()) return true;
        }
        if (panel_.Config().radio.Transceiver == TransmitterFollow::ImmediateUpdate && !FollowRoundedRX())
            return true;
    }
    panel_.Follow().MarkTuned(false);
    return true;
}

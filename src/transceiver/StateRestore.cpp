// State restore: CurState sent to the unit as one fixed sequence of commands. The
// unit cannot report its state (before firmware 92.0), so CurState is the reference;
// fields the unit cannot take are corrected in CurState as the sequence goes.
//
// A failed send is logged ("Command failed." unless the link was rebuilt) and the
// sequence goes on; only the 10 Hz steps stop it. Values come from files the user
// keeps, so every sum and negation is done where it cannot overflow.
#include <QString>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <string>
#include <thread>

#include "CuCommands.h"
#include "LinkHost.h"
#include "PanelActions.h"
#include "PanelView.h"
#include "RadioSetters.h"
#include "Transceiver.h"

using namespace std::chrono_literals;

namespace {

constexpr auto ProgStepPause = 100ms;
// The highest channel number the unit knows, and the ranges of the unit's arguments.
constexpr int64_t MaxChannel = 899;
constexpr int32_t MaxRXFreq = 29999900;  // the top of the range in the unit's 100 Hz
constexpr int32_t MaxTXFreq = 29999900;
constexpr int32_t MinProgStep = 100;
constexpr int32_t MaxProgStep = 99900;
constexpr int32_t MaxBFO = 9900;
constexpr int32_t MaxVolume = 99;

std::string enterArgument(int64_t value) {
    return std::to_string(value) + std::string(cu::cmdEnter);
}

// The mode letter that sets both sides, by mode code (the 500 and 2182 kHz key modes
// are MCW and AM on the unit); empty for a code the unit has no letter for.
std::string_view rxModeLetter(int32_t mode) {
    constexpr std::string_view letters[] = {{},
                                            cu::cmdModeUSB,
                                            cu::cmdModeLSB,
                                            cu::cmdModeAM,
                                            cu::cmdModeR3E,
                                            cu::cmdModeCW,
                                            cu::cmdModeMCW,
                                            cu::cmdModeTELEX,
                                            cu::cmdModeMCW,
                                            cu::cmdModeAM};
    return mode >= modeUSB && mode <= mode2182 ? letters[mode] : std::string_view();
}

// The letter for a transmitter differing from the receiver: only the voice modes.
std::string_view txModeLetter(int32_t mode) {
    return mode == modeUSB || mode == modeLSB || mode == modeAM || mode == modeR3E ? rxModeLetter(mode)
                                                                                   : std::string_view();
}

}  // namespace

void Transceiver::RestoreState() {
    //% "Restoring state."
    host_.AddMessage(qtTrId("skanti.reststate"));
    // Noted before the line is shown: a SUPPLY ON/OFF taken in that pass of events lets
    // the radio go, and the restore must then send nothing more.
    unsigned generation = link_.PowerGeneration();
    host_.RunGUI();
    if (!link_.GoesOn(generation)) return;
    if (link_.CmdBusy) {
        // Another operation holds the link, maybe lower on this very stack (a wait
        // that processes events): the restore starts once it lets go.
        DeferRestore(generation);
        return;
    }
    RestoreStateNow(generation);
}

void Transceiver::DeferRestore(unsigned generation) {
    QTimer::singleShot(BusyRetryInterval, &timerContext_, [this, generation] {
        // Powered off or cycled meanwhile: the state went to the radio with the
        // power-on, or the radio is off; either way there is nothing left to do.
        if (link_.PowerGeneration() != generation || KeyState == ksOff) return;
        if (link_.CmdBusy) {
            DeferRestore(generation);
            return;
        }
        RestoreStateNow(generation);
    });
}

void Transceiver::RestoreStateNow(unsigned generation) {
    // True while the restore is still this radio's business: after a step that
    // processed events the radio may have been powered off or cycled. A rebuilt link
    // (DLE) is the exception the link makes: its power-on restored the state and the
    // sequence goes on with its next step.
    const auto goesOn = [&] { return link_.GoesOn(generation); };
    // One send of the sequence, its failure reported unless excused or refused.
    const auto send = [&](std::string_view command, std::string_view argument, bool runGUI) {
        const SendResult sent = link_.SendCommand(command, argument);
        if (!sent && goesOn()) ReportFailure(runGUI);
        return goesOn();
    };

    // The unit's transmitter settled in the program's state on every way out: by the
    // TX command's outcome, or as the unit had it when the sequence ends before it (a
    // channel state, a refused 10 Hz step). A radio let go meanwhile has made the
    // transmission an owed off already.
    struct TransmitterSettled {
        Transceiver& trx;
        bool settled = false;
        void Settle(bool taken) {
            if (settled) return;
            settled = true;
            trx.TransmitterRestored(taken);
        }
        ~TransmitterSettled() { Settle(false); }
    } transmitter{*this};

    link_.CmdBusy = true;
    const int32_t keptRXFreq = CurState.RXFreq;
    panel_.DispRXf(true);
    panel_.DispTXf(true);
    if (!goesOn()) return;

    // A channel state: recall the channel and nothing else.
    if (CurState.RXFreq < 0 || CurState.TXFreq < 0) {
        const bool rxSide = CurState.RXFreq < 0;
        const int64_t channel = -static_cast<int64_t>(rxSide ? CurState.RXFreq : CurState.TXFreq);
        if (channel <= MaxChannel) {
            if (!send(cu::cmdRecall, std::string(rxSide ? cu::cmdRX : cu::cmdTX) + enterArgument(channel),
                      true))
                return;
        } else {
            // No channel of the unit has that number: nothing goes out.
            LogCommandFailed(true);
            if (!goesOn()) return;
        }
        // The recall sends nothing of the transmitter: it stays as the unit had it.
        transmitter.Settle(false);
        KeyState = ksChanMode;
        panel_.SetAllLEDsOff();
        panel_.SetActiveButtons();
        link_.CmdBusy = false;
        return;
    }

    // Frequencies. The unit takes 100 Hz; the 10 Hz digit is stepped in below. A
    // frequency above the unit's range (from a file) is brought to its top.
    CurState.RXFreq = std::min(CurState.RXFreq / 100 * 100, MaxRXFreq);
    CurState.TXFreq = std::min(CurState.TXFreq, MaxTXFreq);
    KeyState = ksNormal;
    panel_.SetActiveButtons();
    // The setters clear CmdBusy after their exchange: from here on it is clear.
    if (CurState.RXFreq == CurState.TXFreq) {
        const SendResult sent = SetRXTXFreq();
        if (!goesOn()) return;
        if (!sent) ReportFailure(true);
    } else {
        const SendResult rx = SetRXFreq();
        if (!goesOn()) return;
        if (!rx) ReportFailure(true);
        const SendResult tx = SetTXFreq();
        if (!goesOn()) return;
        if (!tx) ReportFailure(true);
    }
    if (!goesOn()) return;

    // The unit takes a programmable step of 1 to 999 hundreds of hertz.
    CurState.ProgStep = std::clamp<int32_t>(CurState.ProgStep, MinProgStep, MaxProgStep);
    if (!send(cu::cmdProgStep, enterArgument(CurState.ProgStep / 100), true)) return;
    std::this_thread::sleep_for(ProgStepPause);

    if (CurState.ProgStepOn) {
        CurState.TuneStep = CurState.ProgStep;
        if (!send(cu::cmdRateProg, {}, true)) return;
    } else if (CurState.TuneStep == 10) {
        if (!send(cu::cmdRate10, {}, true)) return;
    } else if (CurState.TuneStep == 100) {
        if (!send(cu::cmdRate100, {}, true)) return;
    } else if (CurState.TuneStep == 1000) {
        if (!send(cu::cmdRate1k, {}, true)) return;
    } else {
        // No rate command for this step: a failed send of our own.
        LogCommandFailed(true);
        if (!goesOn()) return;
    }

    if (CurState.TuneStep == 10) {
        const int64_t digit = (static_cast<int64_t>(keptRXFreq) % 100) / 10;
        for (int64_t i = 0; i < digit; ++i) {
            const SendResult sent = link_.SendCommand(cu::cmdTuneUp);
            if (!goesOn()) return;
            if (!sent && !link_.Reconnected) {
                if (!sent.refused()) LogCommandFailed(false);
                link_.CmdBusy = false;
                return;
            }
        }
        if (digit > 0) {
            const int64_t stepped = static_cast<int64_t>(CurState.RXFreq) + 10 * digit;
            CurState.RXFreq =
                static_cast<int32_t>(std::min<int64_t>(stepped, std::numeric_limits<int32_t>::max()));
            panel_.DispRXf(true);
            if (!goesOn()) return;
        }
    }

    // The unit's BFO is a sign and two digits of 100 Hz.
    CurState.BFOFreq = std::clamp<int32_t>(CurState.BFOFreq, -MaxBFO, MaxBFO);
    if (!send(cu::cmdSetBFO, BFOArgument(CurState.BFOFreq), true)) return;

    std::string_view rxLetter = rxModeLetter(CurState.RXMode);
    if (rxLetter.empty()) {
        CurState.RXMode = modeUSB;
        rxLetter = cu::cmdModeUSB;
    }
    if (!send(rxLetter, {}, true)) return;

    if (CurState.TXMode != CurState.RXMode) {
        std::string_view txLetter = txModeLetter(CurState.TXMode);
        if (txLetter.empty()) {
            CurState.TXMode = modeUSB;
            txLetter = cu::cmdModeUSB;
        }
        if (!send(cu::cmdTX, std::string(txLetter) + std::string(cu::cmdEnter), true)) return;
    }

    SendFilterAndAGC(true);
    if (!goesOn()) return;

    CurState.VolumeAtt = std::clamp<int32_t>(CurState.VolumeAtt, 0, MaxVolume);
    if (!send(cu::cmdSetVolume, enterArgument(CurState.VolumeAtt), true)) return;

    if (!send(CurState.AntAtt ? cu::cmdAttOn : cu::cmdAttOff, {}, false)) return;
    if (!send(CurState.RFAmp ? cu::cmdRFAmpOn : cu::cmdRFAmpOff, {}, false)) return;
    if (!send(CurState.Speaker ? cu::cmdSpeakerOn : cu::cmdSpeakerOff, {}, false)) return;
    if (!send(CurState.Squelch ? cu::cmdSquelchOn : cu::cmdSquelchOff, {}, false)) return;
    {
        const SendResult sent = link_.SendCommand(CurState.TXOn ? cu::cmdTXOn : cu::cmdTXOff);
        if (!sent && goesOn()) ReportFailure(false);
        if (!goesOn()) return;
        transmitter.Settle(static_cast<bool>(sent));
    }

    if (options_.MALWLP) CurState.PowerLevel = powerLow;
    if (CurState.PowerLevel == powerLow) {
        if (!send(cu::cmdPowerLow, {}, false)) return;
    } else if (CurState.PowerLevel == powerMedium) {
        if (!send(cu::cmdPowerMedium, {}, false)) return;
    } else {
        CurState.PowerLevel = powerFull;
        if (!send(cu::cmdPowerFull, {}, false)) return;
    }

    if (CurState.Dimmer < 0 || CurState.Dimmer > 5) CurState.Dimmer = 5;
    if (!send(cu::cmdSetDimmer, enterArgument(CurState.Dimmer), false)) return;

    panel_.ShowStatusDisplay(options_.MStatus);

    if (CurState.Scanning) {
        KeyState = ksScanning;
        panel_.SetActiveButtons();
        if (!goesOn()) return;
        if (!send(std::string(cu::cmdScan) + std::string(cu::cmdScan), {}, false)) return;
    }

    if (options_.MPROGSTEP && CurState.ProgStepOn) CurState.TuneStep = CurState.ProgStep;
    link_.CmdBusy = false;
    //% "Done."
    host_.AddMessage(qtTrId("skanti.done"));
}

void Transceiver::TransmitterRestored(bool taken) {
    // Not switched off while the program believes it transmits: the unit goes on
    // transmitting, so its transmitter is on. The state says so, and TRANSMIT or a
    // remote PTT can end the transmission. Taken (or on): the transmitter is as TXOn
    // says, and an off ends the transmission in the program's state too.
    // Neither (an off not taken, with no transmission believed): nothing is known, and
    // an off owed to the unit stays owed.
    if (!CurState.TXOn && !taken) {
        if (!CurState.Transmitting) return;
        actions_.WriteTXOn(true);
        return;
    }
    actions_.WriteTXOn(CurState.TXOn);
}

void Transceiver::RestoreFilterAndAGC() {
    SendFilterAndAGC(false);
}

void Transceiver::SendFilterAndAGC(bool runGUIAfterAGC) {
    // By code: filter 1 WIDE .. 4 VERY NARROW (0 none), AGC 0 OFF .. 3 SLOW.
    constexpr std::string_view filterCommands[] = {
        {}, cu::cmdFilterWide, cu::cmdFilterInter, cu::cmdFilterNarrow, cu::cmdFilterVeryNarrow};
    constexpr std::string_view agcCommands[] = {cu::cmdAGCOff, cu::cmdAGCOn, cu::cmdAGCFast, cu::cmdAGCSlow};

    if (CurState.Filter >= filterWide && CurState.Filter <= filterVeryNarrow)
        SendReported(filterCommands[CurState.Filter], {}, true);
    else
        CurState.Filter = filterNone;
    if (CurState.AGC < agcOff || CurState.AGC > agcSlow) CurState.AGC = agcSlow;
    SendReported(agcCommands[CurState.AGC], {}, runGUIAfterAGC);
}

void Transceiver::MRSTATEClick() {
    if (KeyState != ksNormal) {
        //% "To exit Chan/Scan select 'Exit Chan/Scan modes' menu."
        host_.AddMessage(qtTrId("skanti.toexit"));
        return;
    }
    RestoreState();
    panel_.EnableAllControls();
    panel_.SetActiveButtons();
    actions_.UpdatePanel();
}

// State restore: CurState sent to the unit as one fixed sequence of commands. The
// unit cannot report its state (before firmware 92.0), so CurState is the reference;
// fields the unit cannot take are corrected in CurState as the sequence goes.
//
// A failed send is logged ("Command failed." unless the link was rebuilt) and the
// sequence goes on; only the 10 Hz steps stop it. Values come from files the user
// keeps, so every sum and negation is done where it cannot overflow.
#include <QString>
#include <chrono>
#include <cstdint>
#include <limits>
#include <string>
#include <thread>

#include "CuCommands.h"
#include "LinkHost.h"
#include "PanelView.h"
#include "RadioSetters.h"
#include "Transceiver.h"

using namespace std::chrono_literals;

namespace {

constexpr auto ProgStepPause = 100ms;
// Between event passes while another exchange holds the link.
constexpr auto BusyPollPause = 1ms;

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
    host_.RunGUI();
    while (link_.CmdBusy) {
        host_.RunGUI();
        std::this_thread::sleep_for(BusyPollPause);
    }
    link_.CmdBusy = true;
    const int32_t keptRXFreq = CurState.RXFreq;
    panel_.DispRXf(true);
    panel_.DispTXf(true);

    // A channel state: recall the channel and nothing else.
    if (CurState.RXFreq < 0 || CurState.TXFreq < 0) {
        const bool rxSide = CurState.RXFreq < 0;
        const int64_t channel = -static_cast<int64_t>(rxSide ? CurState.RXFreq : CurState.TXFreq);
        SendReported(cu::cmdRecall, std::string(rxSide ? cu::cmdRX : cu::cmdTX) + enterArgument(channel),
                     true);
        KeyState = ksChanMode;
        panel_.SetAllLEDsOff();
        panel_.SetActiveButtons();
        link_.CmdBusy = false;
        return;
    }

    // Frequencies. The unit takes 100 Hz; the 10 Hz digit is stepped in below.
    CurState.RXFreq = CurState.RXFreq / 100 * 100;
    KeyState = ksNormal;
    panel_.SetActiveButtons();
    if (CurState.RXFreq == CurState.TXFreq) {
        if (!SetRXTXFreq()) ReportFailure(true);
    } else {
        if (!SetRXFreq()) ReportFailure(true);
        if (!SetTXFreq()) ReportFailure(true);
    }
    // From here on CmdBusy is clear: the setters clear it after their exchange.

    SendReported(cu::cmdProgStep, enterArgument(CurState.ProgStep / 100), true);
    std::this_thread::sleep_for(ProgStepPause);

    if (CurState.ProgStepOn) {
        CurState.TuneStep = CurState.ProgStep;
        SendReported(cu::cmdRateProg, {}, true);
    } else if (CurState.TuneStep == 10) {
        SendReported(cu::cmdRate10, {}, true);
    } else if (CurState.TuneStep == 100) {
        SendReported(cu::cmdRate100, {}, true);
    } else if (CurState.TuneStep == 1000) {
        SendReported(cu::cmdRate1k, {}, true);
    } else {
        // No rate command for this step: a failed send of our own.
        LogCommandFailed(true);
    }

    if (CurState.TuneStep == 10) {
        const int64_t digit = (static_cast<int64_t>(keptRXFreq) % 100) / 10;
        for (int64_t i = 0; i < digit; ++i) {
            if (!link_.SendCommand(cu::cmdTuneUp) && !link_.Reconnected) {
                LogCommandFailed(false);
                link_.CmdBusy = false;
                return;
            }
        }
        if (digit > 0) {
            const int64_t stepped = static_cast<int64_t>(CurState.RXFreq) + 10 * digit;
            CurState.RXFreq =
                static_cast<int32_t>(std::min<int64_t>(stepped, std::numeric_limits<int32_t>::max()));
            panel_.DispRXf(true);
        }
    }

    SendReported(cu::cmdSetBFO, BFOArgument(CurState.BFOFreq), true);

    std::string_view rxLetter = rxModeLetter(CurState.RXMode);
    if (rxLetter.empty()) {
        CurState.RXMode = modeUSB;
        rxLetter = cu::cmdModeUSB;
    }
    SendReported(rxLetter, {}, true);

    if (CurState.TXMode != CurState.RXMode) {
        std::string_view txLetter = txModeLetter(CurState.TXMode);
        if (txLetter.empty()) {
            CurState.TXMode = modeUSB;
            txLetter = cu::cmdModeUSB;
        }
        SendReported(cu::cmdTX, std::string(txLetter) + std::string(cu::cmdEnter), true);
    }

    SendFilterAndAGC(true);

    SendReported(cu::cmdSetVolume, enterArgument(CurState.VolumeAtt), true);

    SendReported(CurState.AntAtt ? cu::cmdAttOn : cu::cmdAttOff, {}, false);
    SendReported(CurState.RFAmp ? cu::cmdRFAmpOn : cu::cmdRFAmpOff, {}, false);
    SendReported(CurState.Speaker ? cu::cmdSpeakerOn : cu::cmdSpeakerOff, {}, false);
    SendReported(CurState.Squelch ? cu::cmdSquelchOn : cu::cmdSquelchOff, {}, false);
    SendReported(CurState.TXOn ? cu::cmdTXOn : cu::cmdTXOff, {}, false);

    if (options_.MALWLP) CurState.PowerLevel = powerLow;
    if (CurState.PowerLevel == powerLow) {
        SendReported(cu::cmdPowerLow, {}, false);
    } else if (CurState.PowerLevel == powerMedium) {
        SendReported(cu::cmdPowerMedium, {}, false);
    } else {
        CurState.PowerLevel = powerFull;
        SendReported(cu::cmdPowerFull, {}, false);
    }

    if (CurState.Dimmer < 0 || CurState.Dimmer > 5) CurState.Dimmer = 5;
    SendReported(cu::cmdSetDimmer, enterArgument(CurState.Dimmer), false);

    panel_.ShowStatusDisplay(options_.MStatus);

    if (CurState.Scanning) {
        KeyState = ksScanning;
        panel_.SetActiveButtons();
        SendReported(std::string(cu::cmdScan) + std::string(cu::cmdScan), {}, false);
    }

    if (options_.MPROGSTEP && CurState.ProgStepOn) CurState.TuneStep = CurState.ProgStep;
    link_.CmdBusy = false;
    //% "Done."
    host_.AddMessage(qtTrId("skanti.done"));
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
    panel_.UpdatePanel();
}

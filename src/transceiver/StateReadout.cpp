// State readout from a CU 8000 with firmware 92.0: the 27-character state reply and
// its decode, the BFO read in CW, the firmware check and the option register.
//
// Reply layout (offsets from 0): "*" "Y", RX and TX frequency as six digits of 100 Hz
// (2, 8), mode code (14), volume as two hex digits (15), tune rate (17), speaker bits
// (18), TX flags (19), dimmer digit (20), filter (21), AGC (22), RF amp / attenuator
// bits (23), power (24), duplex / squelch bits (25), ">" (26).
//
// The reply comes from outside: every number in it is checked before anything is
// taken from it, so a garbled reply changes nothing.
#include <QString>
#include <chrono>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "CuCommands.h"
#include "LinkHost.h"
#include "PanelActions.h"
#include "PanelView.h"
#include "Transceiver.h"

using namespace std::chrono_literals;

namespace {

constexpr auto BFODisplayPause = 300ms;

// Offsets in the state reply.
constexpr std::size_t offRXFreq = 2, offTXFreq = 8, offMode = 14, offVolume = 15, offRate = 17,
                      offSpeaker = 18, offTXFlags = 19, offDimmer = 20, offFilter = 21, offAGC = 22,
                      offRFAtt = 23, offPower = 24, offDuplex = 25, offEnd = 26;

std::optional<int32_t> digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    return std::nullopt;
}

std::optional<int32_t> hexValue(char c) {
    if (const auto d = digitValue(c)) return d;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

// Unsigned decimal of exactly the given digits (at most 9, so it fits).
std::optional<int32_t> decimalDigits(std::string_view text) {
    if (text.empty() || text.size() > 9) return std::nullopt;
    int32_t value = 0;
    for (const char c : text) {
        const auto d = digitValue(c);
        if (!d) return std::nullopt;
        value = value * 10 + *d;
    }
    return value;
}

// A whole text as a decimal integer with an optional leading sign.
std::optional<int32_t> signedDecimal(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const auto magnitude = decimalDigits(text);
    if (!magnitude) return std::nullopt;
    return negative ? -*magnitude : *magnitude;
}

bool bit(char c, int n) {
    return (static_cast<unsigned char>(c) >> n) & 1U;
}

struct ModePair {
    int32_t rx;
    int32_t tx;  // 0: the same as RX
};

// Mode codes of the state reply by their hexadecimal value; code 7 has no pair.
// Code D stands for the one split pair of the voice modes without a code of its own.
constexpr ModePair modeCodes[16] = {
    {modeUSB, 0},      {modeR3E, 0},       {modeAM, 0},        {modeCW, 0},
    {modeMCW, 0},      {modeTELEX, 0},     {modeLSB, 0},       {0, 0},
    {modeAM, modeUSB}, {modeLSB, modeUSB}, {modeAM, modeR3E},  {modeLSB, modeR3E},
    {modeUSB, modeAM}, {modeLSB, modeAM},  {modeUSB, modeLSB}, {modeAM, modeLSB},
};

// The numbers of a framed reply all read (frequencies, volume, dimmer).
bool numbersRead(std::string_view reply) {
    return decimalDigits(reply.substr(offRXFreq, 6)) && decimalDigits(reply.substr(offTXFreq, 6)) &&
           hexValue(reply[offVolume]) && hexValue(reply[offVolume + 1]) && digitValue(reply[offDimmer]);
}

bool framed(std::string_view reply) {
    return reply.size() == static_cast<std::size_t>(cu::replyLenState) && reply[0] == '*' &&
           reply[1] == 'Y' && reply[offEnd] == '>';
}

}  // namespace

void Transceiver::LoadStateFromCU() {
    // A code the tables do not know: its text and the character as it came.
    const auto logCode = [this](const QString& text, char code) {
        host_.AddMessage(text + CuLink::ShowControlChars(std::string_view(&code, 1)));
        host_.RunGUI();
    };
    // A field coded by the digits 0, 1, ...: the value of its digit, else the code logged.
    const auto decodeDigit = [&](char code, std::initializer_list<int32_t> values, int32_t& field,
                                 const char* text) {
        const auto digit = digitValue(code);
        if (digit && static_cast<std::size_t>(*digit) < values.size())
            field = values.begin()[*digit];
        else
            logCode(QString::fromLatin1(text), code);
    };

    // The radio may be powered off or cycled in any step that processes events; the
    // readout then stops where it is (a DLE reconnection excepted).
    unsigned generation = link_.PowerGeneration();
    const auto goesOn = [&] { return link_.GoesOn(generation); };

    //% "Loading state from CU8000."
    host_.AddMessage(qtTrId("skanti.loadingsfromcu"));
    host_.RunGUI();
    if (!goesOn()) return;
    link_.CmdBusy = true;
    // Held while the readout reads; released on every way out, also one cut short by a
    // power-off or a lost line in the events of a step.
    FlashHold flashHold(actions_);

    if (!link_.SendCommand(cu::cmdReadState)) {
        if (!goesOn()) return;
        ReportFailure(false);
        flashHold.Release();
        link_.CmdBusy = false;
        return;
    }
    if (!goesOn()) return;
    std::string reply;
    link_.GetReply(reply, cu::replyLenState);  // clears CmdBusy
    if (!goesOn()) return;

    if (!framed(reply) || !numbersRead(reply)) {
        //% "Error reading current state."
        host_.AddMessage(qtTrId("skanti.errrdngstate"));
        host_.RunGUI();
    } else {
        TRadioState& s = CurState;
        s.RXFreq = *decimalDigits(reply.substr(offRXFreq, 6)) * 100;
        s.TXFreq = *decimalDigits(reply.substr(offTXFreq, 6)) * 100;

        const char mode = reply[offMode];
        const auto modeCode = hexValue(mode);
        if (mode == '7') {
            host_.AddMessage(QStringLiteral("Mode 7, record it!"));
            host_.RunGUI();
        } else if (modeCode) {
            const ModePair& pair = modeCodes[*modeCode];
            s.RXMode = pair.rx;
            s.TXMode = pair.tx != 0 ? pair.tx : pair.rx;
        } else {
            logCode(QStringLiteral("Mode = "), mode);
        }

        s.VolumeAtt = (*hexValue(reply[offVolume]) * 16 + *hexValue(reply[offVolume + 1])) * 99 / 186;

        decodeDigit(reply[offRate], {10, 100, 1000, -1}, s.TuneStep, "Rate = ");
        if (s.TuneStep == 10) Step10Display = true;
        if (s.TuneStep == -1 && s.ProgStepOn) s.TuneStep = s.ProgStep;

        switch (static_cast<unsigned char>(reply[offSpeaker]) & 3U) {
            case 1:
                s.Speaker = false;
                panel_.SetSpkrBlinkEnabled(true);
                break;
            case 2:
                s.Speaker = true;
                panel_.SetSpkrBlinkEnabled(true);
                break;
            case 0:
                //% "Found SPKR bits = 00"
                host_.AddMessage(qtTrId("skanti.spkrbits00"));
                host_.RunGUI();
                break;
            default:
                host_.AddMessage(QStringLiteral("Found SPKR bits = 11"));
                host_.RunGUI();
                break;
        }

        const char flags = reply[offTXFlags];
        s.AntTXOff = bit(flags, 1);
        // A transmitter the unit reports off carries no transmission.
        actions_.WriteTXOn(bit(flags, 0));
        if (!goesOn()) return;
        if (s.AntTXOff) {
            KeyState = ksAntOff;
            panel_.SetActiveButtons();
            actions_.UpdatePanel();
            if (!goesOn()) return;
        }
        if (bit(flags, 2)) panel_.LightLamp(PanelView::Lamp::SPLOW);
        if (bit(flags, 3)) panel_.LightLamp(PanelView::Lamp::SCUR);

        s.Dimmer = *digitValue(reply[offDimmer]);

        decodeDigit(reply[offFilter], {filterInter, filterWide, filterNarrow, filterVeryNarrow, filterNone},
                    s.Filter, "Filter = ");
        if (!goesOn()) return;
        if (s.RXMode == modeUSB || s.RXMode == modeLSB || s.RXMode == modeR3E || s.RXMode == modeMCW)
            actions_.BINTERClick();
        else if (s.RXMode == modeAM)
            actions_.BWIDEClick();
        if (!goesOn()) return;

        decodeDigit(reply[offAGC], {agcSlow, agcFast, agcOff, agcOff}, s.AGC, "AGC = ");

        s.RFAmp = bit(reply[offRFAtt], 0);
        s.AntAtt = bit(reply[offRFAtt], 1);

        decodeDigit(reply[offPower], {powerFull, powerMedium, powerLow}, s.PowerLevel, "Power = ");
        if (!goesOn()) return;
        // LOW only once the unit took it: a failed send leaves the level just read.
        if (options_.MALWLP) SetLowPower();
        if (!goesOn()) return;

        s.Duplex = bit(reply[offDuplex], 0);
        s.Squelch = bit(reply[offDuplex], 1);
        if (s.RXMode == modeCW) ReadBFOForCW();
    }
    if (!goesOn()) return;

    flashHold.Release();
    link_.CmdBusy = false;
    //% "Done."
    host_.AddMessage(qtTrId("skanti.done"));
}

void Transceiver::ReadBFOForCW() {
    link_.port().flushInput();
    //% "Reading BFO frequency."
    host_.AddMessage(qtTrId("skanti.readingbfofreq"));
    host_.RunGUI();
    if (!link_.SendCommand(cu::cmdReadBFO)) {
        ReportFailure(true);
        return;
    }
    std::string reply;
    link_.GetReply(reply, cu::replyLenBFO);
    std::this_thread::sleep_for(BFODisplayPause);
    SendReported(cu::cmdEnter, {}, true);
    if (reply.size() == static_cast<std::size_t>(cu::replyLenBFO)) {
        if (const auto v = signedDecimal(reply)) {
            CurState.BFOFreq = *v * 100;
        } else {
            //% "BFO frequency invalid."
            host_.AddMessage(qtTrId("skanti.bfofinvalid"));
            //% "Using stored BFO frequency."
            host_.AddMessage(qtTrId("skanti.usstbfo"));
            host_.RunGUI();
        }
    }
    RestoreFilterAndAGC();
}

bool Transceiver::Check_V92_Firmware() {
    link_.SendCommand(cu::cmdCUVersion);
    std::string reply;
    link_.GetReply(reply, cu::replyLenVersion);
    link_.SendCommand(cu::cmdEnter);
    return reply.find("-92") != std::string::npos;
}

void Transceiver::MCU920Click() {
    // In the middle of another exchange (a retry's log line) the unit cannot be asked:
    // the click is refused and the option stays as the user set it.
    if (link_.ExchangeInFlight()) return;
    if (!options_.MCU920) {
        panel_.SetMREREADCONFEnabled(false);
    } else if (Check_V92_Firmware()) {
        //% "OK, CU8000 V92.0 found."
        host_.AddMessage(qtTrId("skanti.okcuv92found"));
        panel_.SetMREREADCONFEnabled(true);
    } else {
        //% "CU8000 V92.0 NOT found."
        host_.AddMessage(qtTrId("skanti.cuv92notfound"));
        options_.MCU920 = false;
        panel_.SetMCU920Checked(false);
        panel_.SetMREREADCONFEnabled(false);
    }
    RestoreFilterAndAGC();
}

void Transceiver::MREREADCONFClick() {
    if (!options_.MCU920) {
        //% "Only available in CU8000 V92.0."
        host_.AddMessage(qtTrId("skanti.cuv92only"));
        return;
    }
    LoadStateFromCU();
    actions_.UpdatePanel();
    panel_.DispRXf(true);
    panel_.DispTXf(true);
}

bool Transceiver::CheckProgrammableTuneStep() {
    if (!link_.SendCommand(cu::cmdReadOptionReg)) {
        //% "Unable to read option register."
        host_.AddMessage(qtTrId("skanti.untoreadoptr"));
        host_.RunGUI();
        return false;
    }
    std::string reply;
    link_.GetReply(reply, cu::replyLenOptionReg);
    const auto value = signedDecimal(reply);
    return value && (*value & 16) != 0;
}

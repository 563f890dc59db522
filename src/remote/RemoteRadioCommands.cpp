// The remote commands that tune and key the radio or report its frequency, mode, VFO
// and split: set_freq, get_freq, set_mode, set_split_mode, get_mode, get_split_mode,
// set_vfo, get_vfo, set_ptt, get_ptt, set_split_vfo, get_split_vfo, set_split_freq,
// set_clock, quit, set_lock_mode, get_lock_mode. Mode and filter changes run the
// panel's key operations; frequencies go through the radio setters.
#include <algorithm>
#include <span>

#include "CuCommands.h"
#include "RemoteInterpreterCall.h"
#include "RemoteServerState.h"
#include "WireNumbers.h"

using namespace remote;
using Sent = RemoteRadio::Sent;

namespace {

// The whole-number part of a frequency word (cut at its first ',' or '.').
std::optional<int64_t> frequencyOf(std::string_view word) {
    const std::size_t cut = word.find_first_of(",.");
    if (cut != std::string_view::npos) word = word.substr(0, cut);
    return wire::DecimalInteger(word);
}

int32_t clampToTX(int64_t hz) {
    return static_cast<int32_t>(std::clamp<int64_t>(hz, TXFreqMin, TXFreqMax));
}

struct ModeName {
    int32_t mode;
    std::string_view name;
};
// The name get_mode answers for each mode; R3E, MCW and the two key modes read as AM.
constexpr ModeName ModeNames[] = {
    {modeUSB, "USB"}, {modeLSB, "LSB"},    {modeAM, "AM"},  {modeR3E, "AM"},  {modeCW, "CW"},
    {modeMCW, "AM"},  {modeTELEX, "RTTY"}, {mode500, "AM"}, {mode2182, "AM"},
};

// The panel keys set_mode and set_split_mode press, by the mode name and the passband
// of the protocol; other names press none.
struct NamedKey {
    std::string_view name;
    void (RemoteRadio::*key)();
};
constexpr NamedKey ModeKeys[] = {
    {"USB", &RemoteRadio::BUSBClick}, {"LSB", &RemoteRadio::BLSBClick},    {"AM", &RemoteRadio::BAMClick},
    {"CW", &RemoteRadio::BCWClick},   {"RTTY", &RemoteRadio::BTELEXClick},
};
constexpr NamedKey FilterKeys[] = {
    {"6000", &RemoteRadio::BWIDEClick},
    {"2700", &RemoteRadio::BINTERClick},
    {"1000", &RemoteRadio::BNARClick},
    {"250", &RemoteRadio::BVNARClick},
};

void press(RemoteRadio& radio, std::span<const NamedKey> keys, std::string_view name) {
    for (const NamedKey& k : keys) {
        if (k.name == name) {
            (radio.*k.key)();
            return;
        }
    }
}

std::string_view passbandOf(int32_t filter) {
    switch (filter) {
        case filterNone:
        case filterInter:
            return "2700";
        case filterWide:
            return "6000";
        case filterNarrow:
            return "1000";
        case filterVeryNarrow:
            return "250";
        default:
            return {};
    }
}

struct VfoName {
    std::string_view name;
    int32_t vfo;
};
constexpr VfoName SetVfoNames[] = {
    {"VFOA", 1}, {"VFOB", 2}, {"VFOC", 3}, {"VFO", 5}, {"MEM", 6},
    {"Main", 7}, {"Sub", 8},  {"TX", 9},   {"RX", 10},
};

// The VFO names get_split_vfo answers, by VFO number ("" for 0, none, and 4, unused).
constexpr std::string_view SplitVfoNames[] = {"",    "VFOA", "VFOB", "VFOC", "",  "VFO",
                                              "MEM", "Main", "SUB",  "TX",   "RX"};

std::string_view splitVfoName(int32_t vfo) {
    return vfo >= 0 && vfo < static_cast<int32_t>(std::size(SplitVfoNames)) ? SplitVfoNames[vfo] : "";
}

// get_vfo answers the same, but "VFOA" for Sub, TX and RX.
std::string_view getVfoName(int32_t vfo) {
    return vfo >= 8 && vfo <= 10 ? std::string_view("VFOA") : splitVfoName(vfo);
}

bool receiveSide(int32_t vfo) {
    return vfo == 1 || vfo == 10;
}
bool transmitSide(int32_t vfo) {
    return vfo == 2 || vfo == 9;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// "HH:MM" at the first ':' of the word: exactly two digits on each side (the ISO form
// "2024-05-01T14:30:00Z" passes, "1:30", "114:30", "!!:00" and ":" do not), hours
// 00..23, minutes 00..59. The four digits, or empty.
std::string clockDigits(std::string_view word) {
    const std::size_t colon = word.find(':');
    if (colon == std::string_view::npos || colon < 2 || colon + 3 > word.size()) return {};
    const char h1 = word[colon - 2], h2 = word[colon - 1], m1 = word[colon + 1], m2 = word[colon + 2];
    if (!isDigit(h1) || !isDigit(h2) || !isDigit(m1) || !isDigit(m2)) return {};
    if (colon >= 3 && isDigit(word[colon - 3])) return {};
    if (colon + 3 < word.size() && isDigit(word[colon + 3])) return {};
    const int hours = (h1 - '0') * 10 + (h2 - '0');
    const int minutes = (m1 - '0') * 10 + (m2 - '0');
    if (hours > 23 || minutes > 59) return {};
    return {h1, h2, m1, m2};
}

}  // namespace

bool RemoteInterpreter::sendTaken(std::string_view command, std::string_view argument) {
    return radio_.SendCommand(command, argument) == Sent::Taken;
}

void RemoteInterpreter::SetFreq(Call& call) {
    const BusyGuard busy(radio_, call.ReplyCode);
    if (!busy) return;
    const std::optional<int64_t> hz = frequencyOf(call.second);
    if (!hz) {
        call.ReplyCode = BadArgument;
        return;
    }
    const int32_t f = clampToTX(*hz / 100 * 100);
    TRadioState& s = radio_.CurState();
    if (s.RXFreq == f && s.TXFreq == f) {
        call.ReplyCode = Done;
        return;
    }
    const int32_t oldRX = s.RXFreq;
    const int32_t oldTX = s.TXFreq;
    unsigned generation = radio_.PowerGeneration();
    Sent sent = Sent::Failed;
    bool setterCalled = true;
    bool transmitSent = false;
    if (receiveSide(CurVFO)) {
        s.RXFreq = f;
        if (SplitOn) {
            sent = radio_.SetRXFreq();
        } else {
            s.TXFreq = f;
            sent = radio_.SetRXTXFreq();
            transmitSent = true;
        }
    } else if (transmitSide(CurVFO)) {
        s.TXFreq = f;
        sent = radio_.SetTXFreq();
        transmitSent = true;
    } else {
        setterCalled = false;  // no side chosen: nothing is sent, the command fails
    }
    const bool reconnected = setterCalled && radio_.Reconnected();
    // Not after a power-off or a power cycle in the events of the send.
    const bool goesOn = radio_.GoesOn(generation);
    if (setterCalled && goesOn) {
        busy.Hold();
        radio_.SendCommand(cu::cmdReleasePriority);
    }
    if (sent == Sent::Taken) {
        call.ReplyCode = Done;
        server_.RemoteDispPending = true;
        if (transmitSent && radio_.TuneOnRemoteFreq()) server_.RemoteTunePending = true;
        return;
    }
    call.ReplyCode = Busy;
    // A frequency the unit did not take is not the radio's: CurState keeps what it had.
    // After a rebuilt link the power cycle brought the radio to the state saved with the
    // new frequency, which CurState holds.
    if (!reconnected && goesOn) {
        s.RXFreq = oldRX;
        s.TXFreq = oldTX;
    }
}

void RemoteInterpreter::GetFreq(Call& call) {
    const TRadioState& s = radio_.CurState();
    SendReply(call, QByteArray::number(transmitSide(CurVFO) ? s.TXFreq : s.RXFreq));
}

void RemoteInterpreter::SetMode(Call& call) {
    // The keys hold CmdBusy for their own exchanges.
    if (BusyGuard::Refuses(radio_, call.ReplyCode)) return;
    unsigned generation = radio_.PowerGeneration();
    press(radio_, ModeKeys, call.second);
    if (!radio_.GoesOn(generation)) {
        call.ReplyCode = Done;
        return;
    }
    const int32_t rxMode = radio_.CurState().RXMode;
    if (rxMode == modeCW || rxMode == modeAM) press(radio_, FilterKeys, call.third);
    if (radio_.GoesOn(generation)) radio_.SendCommand(cu::cmdReleasePriority);
    call.ReplyCode = Done;
}

void RemoteInterpreter::GetMode(Call& call, bool txSide) {
    TRadioState& s = radio_.CurState();
    const int32_t mode = txSide ? s.TXMode : s.RXMode;
    if (!txSide) {
        if (mode == modeUSB || mode == modeLSB) s.Filter = filterInter;
        if (mode == modeTELEX) s.Filter = filterVeryNarrow;
    }
    std::string_view name;
    for (const ModeName& m : ModeNames)
        if (m.mode == mode) name = m.name;
    QByteArray answer(name.data(), static_cast<qsizetype>(name.size()));
    answer += '\n';
    const std::string_view passband = passbandOf(s.Filter);
    answer.append(passband.data(), static_cast<qsizetype>(passband.size()));
    SendReply(call, answer);
}

void RemoteInterpreter::SetVfo(Call& call) {
    const int32_t before = CurVFO;
    PrevVFO = CurVFO;
    CurVFO = 0;
    if (call.second == "currVFO") {
        CurVFO = before;
        call.ReplyCode = Done;
        return;
    }
    for (const VfoName& v : SetVfoNames) {
        if (v.name == call.second) {
            CurVFO = v.vfo;
            call.ReplyCode = Done;
            return;
        }
    }
    call.ReplyCode = BadVFO;
}

void RemoteInterpreter::GetVfo(Call& call) {
    const std::string_view name = getVfoName(CurVFO);
    SendReply(call, QByteArray(name.data(), static_cast<qsizetype>(name.size())));
}

void RemoteInterpreter::SetPtt(Call& call) {
    const BusyGuard busy(radio_, call.ReplyCode);
    if (!busy) return;
    // Hamlib sends 0 (receive) to 3 (transmit from the data port, ...): a number always.
    const std::optional<int64_t> ptt = wire::DecimalInteger(call.second);
    if (!ptt) {
        call.ReplyCode = BadArgument;
        return;
    }
    const bool on = *ptt != 0;
    // The transmit command alone: no panel refresh follows (its filter command would
    // go out after it). The next tick shows the panel's state, sending nothing: the
    // operator sees TRANSMIT and the mode lights of the new direction at once.
    switch (radio_.Transmit(on)) {
        case TransmitOutcome::Taken:
            server_.RemoteShowPending = true;
            call.ReplyCode = Done;
            return;
        case TransmitOutcome::NothingToDo:
            // A transmitter the operator switched off is never keyed from afar.
            call.ReplyCode = Rejected;
            return;
        case TransmitOutcome::Busy:
            call.ReplyCode = Busy;
            return;
        case TransmitOutcome::NotTaken:
        case TransmitOutcome::LetGo:
            server_.RemoteShowPending = true;
            call.ReplyCode = on ? Busy : UnitRefused;
            return;
    }
}

void RemoteInterpreter::GetPtt(Call& call) {
    SendReply(call, radio_.CurState().Transmitting ? QByteArrayLiteral("1") : QByteArrayLiteral("0"));
}

void RemoteInterpreter::SetSplitVfo(Call& call) {
    const BusyGuard busy(radio_, call.ReplyCode);
    if (!busy) return;
    if (call.second == "1") {
        SplitOn = true;
        call.ReplyCode = Done;
        return;
    }
    if (call.second != "0") {
        call.ReplyCode = UnitRefused;
        return;
    }
    TRadioState& s = radio_.CurState();
    const bool wasSplit = SplitOn;
    const int32_t oldTX = s.TXFreq;
    unsigned generation = radio_.PowerGeneration();
    SplitOn = false;
    s.TXFreq = s.RXFreq;
    const Sent sent = radio_.SendCommand(cu::cmdRXTXEnter);
    const bool reconnected = radio_.Reconnected();
    if (!radio_.GoesOn(generation)) {
        call.ReplyCode = sent == Sent::Taken ? Done : UnitRefused;
        return;
    }
    if (sent == Sent::Refused) {
        SplitOn = wasSplit;
        s.TXFreq = oldTX;
        call.ReplyCode = Busy;
        return;
    }
    radio_.SendCommand(cu::cmdReleasePriority);
    if (sent == Sent::Taken) {
        server_.RemoteDispPending = true;
        call.ReplyCode = Done;
        return;
    }
    if (!reconnected) s.TXFreq = oldTX;
    call.ReplyCode = UnitRefused;
}

void RemoteInterpreter::GetSplitVfo(Call& call) {
    QByteArray answer = SplitOn ? QByteArrayLiteral("1\n") : QByteArrayLiteral("0\n");
    const std::string_view name = splitVfoName(CurVFO);
    answer.append(name.data(), static_cast<qsizetype>(name.size()));
    SendReply(call, answer);
}

void RemoteInterpreter::SetSplitFreq(Call& call) {
    const BusyGuard busy(radio_, call.ReplyCode);
    if (!busy) return;
    const std::optional<int64_t> hz = frequencyOf(call.second);
    if (!hz) {
        call.ReplyCode = BadArgument;
        return;
    }
    // Not rounded: TXFreq keeps the exact value, the setter sends whole 100 Hz.
    const int32_t f = clampToTX(*hz);
    TRadioState& s = radio_.CurState();
    const int32_t oldTX = s.TXFreq;
    unsigned generation = radio_.PowerGeneration();
    s.TXFreq = f;
    const Sent sent = radio_.SetTXFreq();
    if (sent == Sent::Taken) {
        if (radio_.TuneOnRemoteFreq()) server_.RemoteTunePending = true;
        server_.RemoteDispPending = true;
        call.ReplyCode = Done;
        if (radio_.GoesOn(generation)) {
            busy.Hold();
            radio_.SendCommand(cu::cmdReleasePriority);
        }
        return;
    }
    call.ReplyCode = Busy;
    const bool reconnected = radio_.Reconnected();
    if (!reconnected && radio_.GoesOn(generation)) s.TXFreq = oldTX;
}

void RemoteInterpreter::SetClock(Call& call) {
    const BusyGuard busy(radio_, call.ReplyCode);
    if (!busy) return;
    const std::string digits = clockDigits(call.second);
    if (digits.empty()) {
        call.ReplyCode = BadArgument;
        return;
    }
    call.ReplyCode = sendTaken(cu::cmdClock, digits + std::string(cu::cmdEnter)) ? Done : Busy;
}

void RemoteInterpreter::Quit(Call& call) {
    SendReply(call, QByteArrayLiteral("RPRT 0"));
    call.reply.closeConnection = true;
    server_.RemotePanelPending = true;
}

void RemoteInterpreter::SetLockMode(Call& call) {
    if (call.second.empty() || !isDigit(call.second.front())) {
        call.ReplyCode = BadArgument;
        return;
    }
    LockMode = call.second.front() - '0';
    call.ReplyCode = Done;
}

void RemoteInterpreter::GetLockMode(Call& call) {
    SendReply(call, QByteArray::number(LockMode));
    call.ReplyCode = Done;
}

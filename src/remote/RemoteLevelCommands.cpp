// The remote commands for levels and functions (set_level, get_level, set_func,
// get_func), the power conversions (power2mW, mW2power) and the capabilities answer
// (dump_state). The setters send the unit's own commands and leave the panel refresh
// to the housekeeping tick (RemotePanelPending).
#include <cmath>

#include "CuCommands.h"
#include "RemoteCommands.h"
#include "RemoteInterpreterCall.h"
#include "RemoteServerState.h"
#include "WireNumbers.h"

using namespace remote;
using Sent = RemoteRadio::Sent;

namespace {

// Maps a send result to a reply code. Taken gives Done and Refused (nothing went out) gives Busy.
// Failed leaves the switch and gives UnitRefused, as would any value outside the three cases.
int32_t codeOf(Sent sent) {
    switch (sent) {
        case Sent::Taken:
            return Done;
        case Sent::Refused:
            return Busy;
        case Sent::Failed:
            break;
    }
    return UnitRefused;
}

// A level value of 0.0 to 1.0; anything else (not a number, not finite, outside the
// range) is refused.
std::optional<double> unitLevel(std::string_view word) {
    const std::optional<double> v = wire::Real(word);
    if (!v || *v < 0.0 || *v > 1.0) return std::nullopt;
    return v;
}

// x to the nearest integer, halves to the even neighbour.
int64_t roundHalfEven(double x) {
    // 49.5 has floor 49 and rest 0.5; 49 is odd, so it gives 50. 2.5 gives 2. For -0.5 the floor
    // is -1 and the rest is 0.5; -1 % 2 is -1, so it gives 0.
    const double down = std::floor(x);
    const double rest = x - down;
    auto n = static_cast<int64_t>(down);
    if (rest > 0.5 || (rest == 0.5 && n % 2 != 0)) ++n;
    return n;
}

QByteArray bytes(std::string_view text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// Any value other than exactly "0" counts as on, including an empty word or "2". The CurState
// field is written only when the unit took the command, so Refused or Failed leave it as it was.
int32_t RemoteInterpreter::setSwitch(std::string_view value, std::string_view onCommand,
                                     std::string_view offCommand, bool TRadioState::*field) {
    const bool on = value != "0";
    const Sent sent = radio_.SendCommand(on ? onCommand : offCommand);
    if (sent == Sent::Taken) radio_.CurState().*field = on;
    return codeOf(sent);
}

int32_t RemoteInterpreter::setAF(double value) {
    TRadioState& s = radio_.CurState();
    const int32_t old = s.VolumeAtt;
    // The level runs opposite to the attenuation. A value of 1.0 gives 0 and 0.0 gives 99; 0.5
    // gives 99 - 50 = 49, since 49.5 rounds to the even 50. The value is stored before the send
    // and its argument is built from it.
    s.VolumeAtt = 99 - static_cast<int32_t>(roundHalfEven(99.0 * value));
    const Sent sent =
        radio_.SendCommand(cu::cmdSetVolume, std::to_string(s.VolumeAtt) + std::string(cu::cmdEnter));
    // A volume the unit did not take is not the radio's; after a rebuilt link the radio
    // has the saved state, which CurState holds.
    if (sent == Sent::Refused || (sent == Sent::Failed && !radio_.Reconnected())) s.VolumeAtt = old;
    return codeOf(sent);
}

int32_t RemoteInterpreter::setRF(double value) {
    // Noted before the first step, so each GoesOn below can tell whether the radio was powered off
    // or cycled while a send processed events.
    unsigned generation = radio_.PowerGeneration();
    const Sent off = radio_.SendCommand(cu::cmdAGCOff);
    if (off != Sent::Taken) return codeOf(off);
    TRadioState& s = radio_.CurState();
    s.AGC = agcOff;
    // From the lowest sensitivity (every step down taken or not) up to n: the unit
    // counts its lowest setting as 0, as the SENSITIVITY keys do.
    const auto n = static_cast<int32_t>(std::trunc(RFGainSteps * value));
    // RFGainSteps + 1 steps down reach the lowest sensitivity from any starting setting, and the
    // results of the sends are not checked. Only a change of power stops the loop, leaving AGC off
    // in CurState and Sensitivity unchanged.
    for (int i = 0; i < RFGainSteps + 1; ++i) {
        radio_.SendCommand(cu::cmdSensDown);
        if (!radio_.GoesOn(generation)) return UnitRefused;
    }
    for (int i = 0; i < n; ++i) {
        radio_.SendCommand(cu::cmdSensUp);
        if (!radio_.GoesOn(generation)) return UnitRefused;
    }
    s.Sensitivity = n;
    return Done;
}

int32_t RemoteInterpreter::setRFPower(double value) {
    // Power bands: 0.04 gives p = 10 (low), 0.2 gives 50 (medium) and 0.3 gives 75 (full). A value
    // above 1 or below 0 still falls into one of the three.
    const auto p = static_cast<int32_t>(std::trunc(250.0 * value));
    std::string_view command = cu::cmdPowerFull;
    int32_t level = powerFull;
    if (p <= 10) {
        command = cu::cmdPowerLow;
        level = powerLow;
    } else if (p <= 60) {
        command = cu::cmdPowerMedium;
        level = powerMedium;
    }
    const Sent sent = radio_.SendCommand(command);
    if (sent == Sent::Taken) radio_.CurState().PowerLevel = level;
    return codeOf(sent);
}

// 0 turns AGC off, 1 or 2 selects fast and 3 selects slow. Any other number, negative included,
// sends AGC ON, which in CurState brings back LastAGC only when AGC was off. Fast and slow are
// remembered for that return.
int32_t RemoteInterpreter::setAGC(int64_t value) {
    TRadioState& s = radio_.CurState();
    Sent sent = Sent::Failed;
    if (value == 0) {
        sent = radio_.SendCommand(cu::cmdAGCOff);
        if (sent == Sent::Taken) s.AGC = agcOff;
    } else if (value == 1 || value == 2) {
        sent = radio_.SendCommand(cu::cmdAGCFast);
        if (sent == Sent::Taken) {
            s.AGC = agcFast;
            radio_.SetLastAGC(agcFast);
        }
    } else if (value == 3) {
        sent = radio_.SendCommand(cu::cmdAGCSlow);
        if (sent == Sent::Taken) {
            s.AGC = agcSlow;
            radio_.SetLastAGC(agcSlow);
        }
    } else {
        sent = radio_.SendCommand(cu::cmdAGCOn);
        if (sent == Sent::Taken && s.AGC == agcOff) s.AGC = radio_.LastAGC();
    }
    return codeOf(sent);
}

// Unknown names answer BadArgument. Known names that are handled run under the busy guard, their
// argument is parsed before any send, and PREAMP and ATT take their word unparsed. Every path
// requests the panel refresh except a busy refusal, which returns at once.
void RemoteInterpreter::SetLevel(Call& call) {
    const std::string_view name = call.second;
    const std::string_view value = call.third;
    if (!IsLevelName(name)) {
        call.ReplyCode = BadArgument;
        server_.RemotePanelPending = true;
        return;
    }
    const bool handled = name == "PREAMP" || name == "ATT" || name == "AF" || name == "RF" ||
                         name == "RFPOWER" || name == "AGC";
    if (handled) {
        const BusyGuard busy(radio_, call.ReplyCode);
        if (!busy) return;
        std::optional<double> level;
        std::optional<int64_t> agc;
        if (name == "AF" || name == "RF" || name == "RFPOWER") {
            level = unitLevel(value);
            if (!level) call.ReplyCode = BadArgument;
        } else if (name == "AGC") {
            agc = wire::DecimalInteger(value);
            if (!agc) call.ReplyCode = BadArgument;
        }
        // A bad argument sends nothing to the unit, and the refresh is still requested below.
        if (call.ReplyCode != BadArgument) {
            if (name == "PREAMP")
                call.ReplyCode = setSwitch(value, cu::cmdRFAmpOn, cu::cmdRFAmpOff, &TRadioState::RFAmp);
            else if (name == "ATT")
                call.ReplyCode = setSwitch(value, cu::cmdAttOn, cu::cmdAttOff, &TRadioState::AntAtt);
            else if (name == "AF")
                call.ReplyCode = setAF(*level);
            else if (name == "RF")
                call.ReplyCode = setRF(*level);
            else if (name == "RFPOWER")
                call.ReplyCode = setRFPower(*level);
            else
                call.ReplyCode = setAGC(*agc);
        }
    }
    // Names of the table that are not handled get no answer at all.
    server_.RemotePanelPending = true;
}

void RemoteInterpreter::GetLevel(Call& call) {
    const std::string_view name = call.second;
    if (!IsLevelName(name)) {
        call.ReplyCode = BadArgument;
        return;
    }
    const TRadioState& s = radio_.CurState();
    if (name == "PREAMP") {
        SendReply(call, s.RFAmp ? QByteArrayLiteral("10") : QByteArrayLiteral("0"));
    } else if (name == "ATT") {
        SendReply(call, s.AntAtt ? QByteArrayLiteral("20") : QByteArrayLiteral("0"));
    } else if (name == "AF") {
        // Computed in single precision, as the level has always been reported.
        const float af = 1.0f - static_cast<float>(s.VolumeAtt) / 99.0f;
        SendReply(call, bytes(wire::Hundredths(static_cast<double>(af))));
    } else if (name == "RF") {
        // The inverse of setRF's step count: a Sensitivity of n reads as n / RFGainSteps.
        SendReply(call, bytes(wire::General15(static_cast<double>(s.Sensitivity) / RFGainSteps)));
    } else if (name == "RFPOWER") {
        // Only the three known power levels answer. Any other PowerLevel, like any AGC value
        // outside the three below, sends no reply.
        if (s.PowerLevel == powerLow)
            SendReply(call, QByteArrayLiteral("0.1"));
        else if (s.PowerLevel == powerMedium)
            SendReply(call, QByteArrayLiteral("0.24"));
        else if (s.PowerLevel == powerFull)
            SendReply(call, QByteArrayLiteral("1.0"));
    } else if (name == "AGC") {
        if (s.AGC == agcOff || s.AGC == agcFast || s.AGC == agcSlow)
            SendReply(call, QByteArray::number(s.AGC));
    } else if (name == "STRENGTH") {
        // Widened before subtracting. Signal level 15 reads 0, level 20 reads 50 and level 0 reads
        // -150.
        SendReply(call, QByteArray::number((static_cast<int64_t>(radio_.SMeterLevel()) - 15) * 10));
    }
}

// The inner scope ends the busy guard before the refresh is requested. Names other than MUTE and
// SQL send nothing but still request the refresh, unless the guard refused.
void RemoteInterpreter::SetFunc(Call& call) {
    {
        const BusyGuard busy(radio_, call.ReplyCode);
        if (!busy) return;
        if (call.second == "MUTE")
            // Muted is the speaker off.
            call.ReplyCode = setSwitch(call.third == "0" ? "1" : "0", cu::cmdSpeakerOn, cu::cmdSpeakerOff,
                                       &TRadioState::Speaker);
        else if (call.second == "SQL")
            call.ReplyCode =
                setSwitch(call.third, cu::cmdSquelchOn, cu::cmdSquelchOff, &TRadioState::Squelch);
    }
    server_.RemotePanelPending = true;
}

// Answers only MUTE and SQL; any other name gets no reply.
void RemoteInterpreter::GetFunc(Call& call) {
    const TRadioState& s = radio_.CurState();
    if (call.second == "MUTE")
        SendReply(call, s.Speaker ? QByteArrayLiteral("0") : QByteArrayLiteral("1"));
    else if (call.second == "SQL")
        SendReply(call, s.Squelch ? QByteArrayLiteral("1") : QByteArrayLiteral("0"));
}

void RemoteInterpreter::Power2mW(Call& call) {
    const std::optional<double> v = wire::Real(call.second);
    if (!v) {
        call.ReplyCode = BadArgument;
        return;
    }
    // A value of 0.2 gives p = 50, which answers 60000. Negative values and values above 0.244
    // fall through to 250000.
    const double p = std::trunc(250.0 * *v);
    if (p >= 0 && p <= 10)
        SendReply(call, QByteArrayLiteral("10000"));
    else if (p >= 11 && p <= 60)
        SendReply(call, QByteArrayLiteral("60000"));
    else
        SendReply(call, QByteArrayLiteral("250000"));
}

void RemoteInterpreter::MW2Power(Call& call) {
    const std::optional<int64_t> mW = wire::DecimalInteger(call.second);
    if (!mW) {
        call.ReplyCode = BadArgument;
        return;
    }
    // Divides by 250000 with no clamp or range check: 60000 gives 0.24 and 500000 gives 2.0 before
    // formatting.
    SendReply(call, bytes(wire::Fixed1(static_cast<double>(*mW) / 250000.0)));
}

void RemoteInterpreter::DumpState(Call& call) {
    // Each line of DumpStateReply goes out as its own reply, in order.
    for (const std::string_view line : DumpStateReply()) SendReply(call, bytes(line));
}

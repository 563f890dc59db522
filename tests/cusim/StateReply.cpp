/*
 * Builds the 27-character state reply by appending fixed fields to "*Y" in order and closing it
 * with ">". The fields are two six-digit frequencies, a mode code, two hexadecimal volume digits,
 * then single-character codes and bit sets. Helpers turn enums into digits, flags into bit
 * characters and a mode pair into its code.
 */
#include "StateReply.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace cusim {

namespace {

char modeCode(UnitMode rx, UnitMode tx) {
    using M = UnitMode;
    if (rx == tx) {
        switch (rx) {
            case M::USB:
                return '0';
            case M::R3E:
                return '1';
            case M::AM:
                return '2';
            case M::CW:
                return '3';
            case M::MCW:
                return '4';
            case M::TELEX:
                return '5';
            case M::LSB:
                return '6';
        }
    }
    // Split pairs are searched only after the same-mode switch falls through. An unmatched pair,
    // including any split with CW, MCW or TELEX, gives '7'.
    constexpr std::pair<std::pair<M, M>, char> splits[] = {
        {{M::AM, M::USB}, '8'}, {{M::LSB, M::USB}, '9'}, {{M::AM, M::R3E}, 'A'},  {{M::LSB, M::R3E}, 'B'},
        {{M::USB, M::AM}, 'C'}, {{M::LSB, M::AM}, 'D'},  {{M::USB, M::LSB}, 'E'}, {{M::AM, M::LSB}, 'F'},
    };
    for (const auto& [pair, code] : splits)
        if (pair.first == rx && pair.second == tx) return code;
    return '7';
}

char bits(bool b0, bool b1, bool b2 = false, bool b3 = false) {
    // ORing onto '0' (0x30) sets the low four bits. For example, txOn and lowPowerLamp give
    // 0x30|1|4 = '5', and all four flags give '?'.
    return static_cast<char>('0' | (b0 ? 1 : 0) | (b1 ? 2 : 0) | (b2 ? 4 : 0) | (b3 ? 8 : 0));
}

char code(int value) {
    return static_cast<char>('0' + value);
}

}  // namespace

std::string stateReplyOf(const UnitState& s) {
    char frequencies[16];
    // Clamping keeps each frequency to six digits, so the 16-byte buffer holds exactly the 12
    // digits and the terminator.
    std::snprintf(frequencies, sizeof frequencies, "%06d%06d", std::clamp(s.rxFreq100Hz, 0, 999999),
                  std::clamp(s.txFreq100Hz, 0, 999999));
    char volume[4];
    std::snprintf(volume, sizeof volume, "%02X", std::clamp(s.volume, 0, 255));

    std::string reply = "*Y";
    reply += frequencies;
    reply += modeCode(s.rxMode, s.txMode);
    reply += volume;
    reply += code(static_cast<int>(s.rate));
    reply += s.speaker ? '2' : '1';
    reply += bits(s.txOn, s.antTXOff, s.lowPowerLamp, s.currentLamp);
    reply += code(std::clamp(s.dimmer, 0, 9));
    reply += code(static_cast<int>(s.filter));
    reply += code(static_cast<int>(s.agc));
    reply += bits(s.rfAmp, s.antAtt);
    reply += code(static_cast<int>(s.power));
    reply += bits(s.duplex, s.squelch);
    reply += '>';
    return reply;
}

}  // namespace cusim

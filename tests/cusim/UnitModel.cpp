/*
 * Derives the simulated unit's readouts from its settings: the state reply, the signal level from
 * the band profile, the power level while transmitting, the bytes of one status exchange, and the
 * table of reply builders. takeStatusBytes copies the queued events and clears them before adding
 * the two levels, so an event goes out in only one exchange.
 */
#include "UnitModel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace cusim {

namespace {

int clampLevel(int level) {
    return std::clamp(level, 0, 20);
}

// Encodes a level as one byte, 0x60 plus the clamped level: level 20 gives 0x74, and -3 gives
// 0x60.
char levelByte(int level) {
    return static_cast<char>(0x60 + clampLevel(level));
}

// The handler reads the member when the reply is built, so a test that changes the field later
// changes the answer.
ReplyHandler fixed(std::string UnitModel::*field) {
    return [field](UnitModel& m) { return m.*field; };
}

}  // namespace

int SignalProfile::levelAt(int hz) const {
    double best = floor;
    for (const SignalPeak& p : peaks) {
        const double distance = std::abs(static_cast<double>(hz) - p.centreHz);
        // A half-width of 0 or less would divide by zero below, so such a peak counts only at its
        // exact centre.
        if (p.halfWidthHz <= 0) {
            if (distance == 0) best = std::max(best, static_cast<double>(p.level));
        } else if (distance < p.halfWidthHz) {
            // The level falls in a straight line: level 20, half-width 1000 Hz, 250 Hz away gives
            // 20 x 0.75 = 15.
            best = std::max(best, p.level * (1.0 - distance / p.halfWidthHz));
        }
    }
    // std::lround rounds halves away from zero, so 14.5 becomes 15 before clamping to 0..20.
    return clampLevel(static_cast<int>(std::lround(best)));
}

int UnitModel::tuneStepHz() const {
    switch (rate) {
        case UnitRate::Hz10:
            return 10;
        case UnitRate::Hz100:
            return 100;
        case UnitRate::Hz1000:
            return 1000;
        case UnitRate::Programmable:
            break;
    }
    // Reached for Programmable and for any value outside the listed cases; progStep100Hz 25 gives
    // 2500 Hz.
    return progStep100Hz * 100;
}

UnitState UnitModel::replyState() const {
    UnitState s;
    s.rxFreq100Hz = rxFreqHz / 100;
    s.txFreq100Hz = txFreqHz / 100;
    s.rxMode = rxMode;
    s.txMode = txMode;
    // The unit keeps the volume as 0..186 for the attenuation 0..99; rounding up makes
    // the readout's value x 99 div 186 give the attenuation back.
    s.volume = (std::clamp(volumeAtt, 0, 99) * 186 + 98) / 99;
    s.rate = rate;
    s.speaker = speaker;
    s.txOn = txOn;
    s.antTXOff = antTXOff;
    s.lowPowerLamp = lowPowerLamp;
    s.currentLamp = currentLamp;
    s.dimmer = dimmer;
    s.filter = filter;
    s.agc = agc;
    s.rfAmp = rfAmp;
    s.antAtt = antAtt;
    s.power = power;
    s.duplex = duplex;
    s.squelch = squelch;
    return s;
}

std::string UnitModel::currentStateReply() const {
    return stateReply ? *stateReply : stateReplyOf(replyState());
}

int UnitModel::currentSignalLevel() const {
    return clampLevel(signalLevel ? *signalLevel : profile.levelAt(rxFreqHz));
}

int UnitModel::currentPowerLevel() const {
    if (powerLevel) return clampLevel(*powerLevel);
    // power indexes transmitLevels by its underlying value; while receiving the level is 0
    // whatever the power setting.
    return transmitting ? clampLevel(transmitLevels[static_cast<std::size_t>(power)]) : 0;
}

std::string UnitModel::takeStatusBytes() {
    std::string bytes = events;
    events.clear();
    bytes.push_back(levelByte(currentSignalLevel()));
    bytes.push_back(levelByte(currentPowerLevel()));
    return bytes;
}

std::string bfoText(int bfo100Hz) {
    // Zero gets '+'; -5 gives "-05", and 123 clamps to "+99".
    const int v = std::clamp(bfo100Hz, -99, 99);
    const int a = v < 0 ? -v : v;
    std::string text(1, v < 0 ? '-' : '+');
    text.push_back(static_cast<char>('0' + a / 10));
    text.push_back(static_cast<char>('0' + a % 10));
    return text;
}

ReplyTable defaultReplyTable() {
    // The BFO steps themselves are commands the model carries out when it takes them;
    // their replies only report the result.
    const ReplyHandler bfo = [](UnitModel& m) { return bfoText(m.bfo); };
    return {
        {"244\r", bfo},                                             // read BFO
        {"244\rd\r", bfo},                                          // store BFO
        {"@", bfo},                                                 // BFO down
        {"A", bfo},                                                 // BFO up
        {"246\r", fixed(&UnitModel::cuVersion)},                    // CU version
        {"247\r", fixed(&UnitModel::tuVersion)},                    // TU version
        {"279\r", fixed(&UnitModel::optionRegister)},               // option register
        {"(", fixed(&UnitModel::tuConfig)},                         // TU configuration
        {")", [](UnitModel& m) { return m.currentStateReply(); }},  // current state
        {"R", fixed(&UnitModel::txTuneResult)},                     // TX TUNE
    };
}

}  // namespace cusim

#include "UnitModel.h"

#include <algorithm>

namespace cusim {

namespace {

char levelByte(int level) {
    return static_cast<char>(0x60 + std::clamp(level, 0, 20));
}

ReplyHandler fixed(std::string UnitModel::*field) {
    return [field](UnitModel& m) { return m.*field; };
}

ReplyHandler bfoStep(int step) {
    return [step](UnitModel& m) {
        m.bfo = std::clamp(m.bfo + step, -99, 99);
        return bfoText(m.bfo);
    };
}

}  // namespace

std::string UnitModel::takeStatusBytes() {
    std::string bytes = events;
    events.clear();
    bytes.push_back(levelByte(signalLevel));
    bytes.push_back(levelByte(powerLevel));
    return bytes;
}

std::string bfoText(int bfo100Hz) {
    const int v = std::clamp(bfo100Hz, -99, 99);
    const int a = v < 0 ? -v : v;
    std::string text(1, v < 0 ? '-' : '+');
    text.push_back(static_cast<char>('0' + a / 10));
    text.push_back(static_cast<char>('0' + a % 10));
    return text;
}

ReplyTable defaultReplyTable() {
    const ReplyHandler bfo = [](UnitModel& m) { return bfoText(m.bfo); };
    return {
        {"244\r", bfo},                                // read BFO
        {"244\rd\r", bfo},                             // store BFO
        {"@", bfoStep(-1)},                            // BFO down
        {"A", bfoStep(+1)},                            // BFO up
        {"246\r", fixed(&UnitModel::cuVersion)},       // CU version
        {"247\r", fixed(&UnitModel::tuVersion)},       // TU version
        {"279\r", fixed(&UnitModel::optionRegister)},  // option register
        {"(", fixed(&UnitModel::tuConfig)},            // TU configuration
        {")", fixed(&UnitModel::stateReply)},          // current state
        {"R", fixed(&UnitModel::txTuneResult)},        // TX TUNE
    };
}

}  // namespace cusim

#pragma once
// What the simulated CU 8000 knows about itself: the values its replies report and
// the bytes of its status exchange. Plain data, owned by the simulator and always
// touched under its lock (CuSimulator::update / CuSimulator::model).
//
// The reply table maps a command text to a function that builds the reply from the
// model; a reply is chosen by the command text the unit received since its last
// reply (the longest table entry that ends that text wins, so "244" CR "d" CR is
// told apart from "244" CR). New replies are added to defaultReplyTable() or, for a
// single test, with CuSimulator::setReply / setReplyHandler.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace cusim {

struct UnitModel {
    // BFO offset in units of 100 Hz (-99..99), as "+08" in the BFO replies.
    int bfo = 8;
    // Framed replies, "*" ... ">". The CU version carries "-92" (firmware 92.0).
    std::string cuVersion = "*CU8000-92.0>";     // 13 characters
    std::string tuVersion = "*TU8000-11.0>";     // 13 characters
    std::string tuConfig = "*00000000>";         // 10 characters
    std::string optionRegister = "00000000";     // 8 decimal digits
    std::string stateReply = defaultStateReply;  // 27 characters, answer to ")"
    std::string txTuneResult = ">";              // answer to TX TUNE "R": tuning completed

    // Status exchange (answer to "*"): the lead byte the program does not look at,
    // then the pending event characters ("u".."z", consumed by the exchange), the
    // signal level and the power level (each hexadecimal 60 + level, 0..20); after
    // the program's CAN one more byte, statusTail.
    bool statusAnswers = true;  // false: "*" is not answered at all
    uint8_t statusLead = '*';
    std::string events;
    int signalLevel = 0;
    int powerLevel = 0;
    uint8_t statusTail = 0x06;

    // The state of the default radio state (14.2 MHz both sides, USB, volume 80,
    // 1 kHz step, speaker on, TX on, dimmer 5, INTERMEDIATE, AGC SLOW, full power).
    static constexpr const char* defaultStateReply = "*Y142000142000097221500000>";

    // The bytes of one status exchange after the lead byte; empties `events`.
    std::string takeStatusBytes();
};

// Builds a reply text from the model (called under the simulator's lock: it must not
// call back into the simulator).
using ReplyHandler = std::function<std::string(UnitModel&)>;
using ReplyTable = std::map<std::string, ReplyHandler>;

// The replies of the real unit: BFO read/store/up/down, versions, option register,
// TU configuration, state, TX TUNE.
ReplyTable defaultReplyTable();

// "+08" / "-05": sign and two digits; clamped to -99..99.
std::string bfoText(int bfo100Hz);

}  // namespace cusim

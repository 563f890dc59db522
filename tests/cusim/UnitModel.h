#pragma once
// What the simulated CU 8000 knows about itself: the settings of the unit, which the
// commands it takes change, the replies and the status exchange, which report those
// settings. Plain data with the unit's own rules, owned by the simulator and always
// touched under its lock (CuSimulator::update / CuSimulator::model); a test may also
// drive a UnitModel of its own with takeCommands(), without any line.
//
// Commands. The simulator hands the model every command character the unit took
// (answered with ACK; not a NAK'd, silent or echoed one, not the link opening, not
// DLE). The model collects them into the command being keyed in (pendingCommand) and
// carries a command out once it is complete: a single-character command at once, a
// command with an argument when its closing CR arrives. A few commands may be the
// start of a longer one ("e", "%", "242" CR, "244" CR, "202" CR, "203" CR, ":" and
// ";" alone); those take effect when the next character shows that they have ended.
// Every command carried out is appended to commandLog. A command the unit cannot take
// (an unknown character, a malformed or out-of-range argument) changes nothing and is
// appended to refusedCommands, together with the rest of its entry up to its closing
// CR, unless a character that starts a command of its own ends it earlier. Opening or
// closing the link drops a half-keyed command (cancelCommand).
//
// What each command does to the settings (frequencies as the six-digit argument, in
// 100 Hz, or any 1 to 6 digits):
//   ":" digits CR        RX frequency (10 kHz .. 29 999.99 kHz), RX leaves its channel
//   ";" digits CR        TX frequency (1 605 kHz .. 29 999.9 kHz), TX leaves its channel
//   ":;" digits CR       both frequencies (each must lie in its own range)
//   ":;" CR              TX follows RX: TX frequency and channel := RX's
//   ":" letter CR        RX mode only (letters below); ";" letter CR: TX mode only
//   ":" d ";" d CR       while filling the scan buffer: one RX/TX pair; otherwise both
//   ":" / ";" alone      the RX or TX key without an entry: nothing
//   "X" "Y" "Z" "\" "]" "^" "["   USB LSB AM R3E CW MCW TELEX on both sides, with the
//                        filter and AGC of the mode: USB, LSB, R3E no filter + SLOW;
//                        AM no filter + FAST; CW INTERMEDIATE + FAST; MCW INTERMEDIATE
//                        + SLOW; TELEX no filter + FAST
//   "`" (500 kHz key)    RX 500 kHz, MCW both sides, INTERMEDIATE, SLOW, speaker on,
//                        RF amplifier, attenuator and squelch off; TX unchanged
//   "_" (2182 kHz key)   RX = TX = 2182 kHz, AM both sides, no filter, FAST, TX on,
//                        speaker on, switches off, full power
//   "=" / ">"            TUNE down / up: RX frequency by the tune step (refused when
//                        it would leave the RX range)
//   "w0".."w3" CR        tune step 10 Hz, 100 Hz, 1 kHz, the programmable step
//   "242" CR n CR        programmable step n x 100 Hz (1..999); "242" CR alone: shown
//   "@" / "A"            BFO one step (100 Hz) down / up, -99..99
//   "x" [+|-] d[d] CR    BFO in 100 Hz, -99..99
//   "244" CR "d" CR      stores the BFO (storedBfo); "244" CR alone reads it
//   "B" "C" "D" "E"      filter WIDE, INTERMEDIATE, NARROW, VERY NARROW
//   "J" "K" "L" "M"      AGC ON (back to the last speed chosen with K or L when it is
//                        OFF), FAST, SLOW, OFF
//   "N" / "O"            sensitivity one step down / up, 0..99
//   "y" d[d] CR          volume attenuation 0..99
//   "z" d CR             dimmer 0..5; "h" / "i" dimmer one step down / up
//   "k"/"l" "m"/"n" "o"/"p" "q"/"r"   speaker, RF amplifier, antenna attenuator,
//                        squelch on/off
//   "S" "U" "W"          power LOW, MEDIUM, FULL
//   "u" / "v"            TX on (also ends antenna-off) / TX off (also ends transmitting)
//   '"' / "#"            TRANSMIT on (keys the transmitter only while TX is on and the
//                        antenna is not off) / off (receive)
//   "g"                  duplex toggled
//   "249" CR             antenna and transmitter off: antTXOff, TX off, not transmitting
//   "<" n CR, "<:" n CR, "<;" n CR   recall channel n on both sides / RX / TX: the side's
//                        channel := n, its frequency and mode from the stored channel, or
//                        frequency 0 when channel n was never stored
//   "d" n CR             stores the present frequencies and modes as channel n
//   "e" a CR b CR        scan range a..b; "ef" n CR scan dwell n/10 s
//   "e" '"' "e" / "e#e"  starts the scan with the control port closed / open
//   "ee"                 resumes the scan; "e" alone (the 3 s repeat) changes nothing
//   CR                   ENTER: ends filling the scan buffer, else stops a scan
//   "$"                  starts filling the scan buffer (emptied first)
//   "%" / "%" CR         advances the scan-buffer pointer (RX and TX take the pair at
//                        the pointer, which then moves on; after a reset: the first
//                        pair) / resets it
//   "f" hhmm CR          clock; "f:" hhmm CR wake-up time; "f<" shows it; "f" CR dormant
//   "{" n CR             option register := n (reply "279" CR: 8 digits); "|" n CR
//                        preset register; "}" n CR guard register
//   "a" "b" "c"          alarm test, stop, send
//   "!"                  reset: ends transmitting and scanning, counts resets
//   "R" "(" ")" EOT CAN "200".."203" "241" "246" "247" "279" service codes: no setting
//
// Replies. The reply table maps a command text to a function that builds the reply
// from the model; a reply is chosen by the command text the unit received since its
// last reply (the longest table entry that ends that text wins, so "244" CR "d" CR is
// told apart from "244" CR). New replies are added to defaultReplyTable() or, for a
// single test, with CuSimulator::setReply / setReplyHandler. The state reply ")" and
// the status levels follow the settings unless a test set them explicitly
// (stateReply, signalLevel, powerLevel): an explicit value always wins.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "StateReply.h"

namespace cusim {

// One station on the band: level `level` (0..20) at `centreHz`, falling in a straight
// line to 0 at `halfWidthHz` (> 0) either side.
struct SignalPeak {
    int centreHz = 0;
    int level = 0;
    int halfWidthHz = 1;
};

// The received signal level as a function of the RX frequency.
struct SignalProfile {
    int floor = 0;  // the level away from every peak, 0..20
    std::vector<SignalPeak> peaks;

    // The highest of the floor and every peak at `hz`, rounded to the nearest whole
    // level, 0..20. A peak with a half-width of 0 or less counts only at its centre.
    int levelAt(int hz) const;
};

// What a channel holds (stored with "d" n CR).
struct UnitChannel {
    int rxFreqHz = 0;
    int txFreqHz = 0;
    UnitMode rxMode = UnitMode::USB;
    UnitMode txMode = UnitMode::USB;
    bool operator==(const UnitChannel&) const = default;
};

enum class UnitAlarm { Off, Test, Sending };

struct UnitModel {
    // --- The unit's settings (defaults: the unit as the default state reply shows it) ---
    int rxFreqHz = 14200000;
    int txFreqHz = 14200000;
    int rxChannel = -1;  // the channel RX is on, -1: on a frequency
    int txChannel = -1;
    UnitMode rxMode = UnitMode::USB;
    UnitMode txMode = UnitMode::USB;
    UnitFilter filter = UnitFilter::Intermediate;
    UnitAGC agc = UnitAGC::Slow;
    UnitAGC agcSpeed = UnitAGC::Slow;  // what AGC ON returns to: the last of FAST and SLOW
    bool speaker = true;
    bool rfAmp = false;
    bool antAtt = false;
    bool squelch = false;
    int sensitivity = 0;  // 0..99
    int volumeAtt = 80;   // 0..99, 0 loudest; the state reply carries it as 0..186
    int dimmer = 5;       // 0..5
    UnitPower power = UnitPower::Full;
    bool txOn = true;
    bool antTXOff = false;  // antenna and transmitter switched off ("249" CR)
    bool transmitting = false;
    bool duplex = false;
    UnitRate rate = UnitRate::Hz1000;
    int progStep100Hz = 100;  // the programmable step, 1..999 (in 100 Hz)
    // BFO offset in units of 100 Hz (-99..99), as "+08" in the BFO replies.
    int bfo = 8;
    int storedBfo = 8;          // the BFO stored with "244" CR "d" CR
    bool lowPowerLamp = false;  // SPLOW, set by tests only
    bool currentLamp = false;   // SCUR, set by tests only
    std::map<int, UnitChannel> channels;

    // The unit's own channel scan.
    bool scanning = false;
    int scanStart = 0;
    int scanStop = 75;
    int scanDwell = 10;  // tenths of a second
    bool scanOpenPort = false;

    // The TU 8000 scan buffer: RX/TX pairs in Hz, and the pair the pointer is at.
    std::vector<std::pair<int, int>> scanBuffer;
    bool fillingScanBuffer = false;
    std::size_t scanBufferPointer = 0;

    // Clock, registers, alarm, power state.
    int clockMinutes = -1;   // hh * 60 + mm, -1: never set
    int wakeupMinutes = -1;  // likewise
    int presetRegister = 0;
    int guardRegister = 0;
    UnitAlarm alarm = UnitAlarm::Off;
    bool dormant = false;
    int resets = 0;

    // What the unit did with the commands (see the top of this file).
    std::string pendingCommand;                        // being keyed in
    bool discardingCommand = false;                    // the rest of a refused entry, up to CR
    std::vector<std::string> commandLog;               // carried out, oldest first
    std::vector<std::string> refusedCommands;          // not taken, oldest first
    static constexpr std::size_t MaxLogLength = 2000;  // each log keeps at least the newest

    // --- Replies ---
    // Framed replies, "*" ... ">". The CU version carries "-92" (firmware 92.0).
    std::string cuVersion = "*CU8000-92.0>";  // 13 characters
    std::string tuVersion = "*TU8000-11.0>";  // 13 characters
    std::string tuConfig = "*00000000>";      // 10 characters
    std::string optionRegister = "00000000";  // 8 decimal digits; "{" n CR writes it
    // The answer to ")": when set, exactly this text; otherwise built from the settings.
    std::optional<std::string> stateReply;
    std::string txTuneResult = ">";  // answer to TX TUNE "R": tuning completed

    // --- Status exchange (answer to "*") ---
    // The lead byte the program does not look at, then the pending event characters
    // ("u".."z", consumed by the exchange), the signal level and the power level (each
    // hexadecimal 60 + level, 0..20); after the program's CAN one more byte, statusTail.
    bool statusAnswers = true;  // false: "*" is not answered at all
    uint8_t statusLead = '*';
    std::string events;
    // The levels: when set, exactly these; otherwise the signal level is the profile's
    // at the RX frequency, and the power level is transmitLevels[power] while
    // transmitting and 0 while receiving.
    std::optional<int> signalLevel;
    std::optional<int> powerLevel;
    SignalProfile profile;                         // empty: level 0 everywhere
    std::array<int, 3> transmitLevels{18, 12, 6};  // by UnitPower: full, medium, low
    uint8_t statusTail = 0x06;
    bool statusTailAnswers = true;  // false: the program's CAN gets no answer
    // A status exchange scripted byte by byte in place of the one above, for tests of
    // a unit that stops answering or sends odd bytes: entry 0 goes out with the lead
    // byte, entry i answers the i-th ACK; an empty entry, or an ACK past the end, is
    // not answered. With statusScriptRepeats the last entry answers every ACK after
    // it (an endless run). It serves every exchange until a test clears it; events and
    // levels are then neither sent nor taken.
    std::vector<std::string> statusScript;
    bool statusScriptRepeats = false;

    // The state reply of the default settings (14.2 MHz both sides, USB, volume 80,
    // 1 kHz step, speaker on, TX on, dimmer 5, INTERMEDIATE, AGC SLOW, full power).
    static constexpr const char* defaultStateReply = "*Y142000142000097221500000>";

    // Takes one command character that the unit acknowledged (see the top of this file).
    void takeCommandCharacter(char c);
    // takeCommandCharacter for each character of `text`.
    void takeCommands(std::string_view text);
    // Drops a half-keyed command (the link was opened or closed).
    void cancelCommand();

    // The tune step in Hz: 10, 100, 1000 or progStep100Hz x 100.
    int tuneStepHz() const;
    // The settings as the state reply reports them (frequencies truncated to 100 Hz).
    UnitState replyState() const;
    // The answer to ")": stateReply when set, else the reply of replyState().
    std::string currentStateReply() const;
    // The levels the next status exchange reports (0..20).
    int currentSignalLevel() const;
    int currentPowerLevel() const;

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

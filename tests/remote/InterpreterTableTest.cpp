// The interpreter as a table: a message and the state before it, the reply lines and the
// bytes the simulated unit received, and the state after. Covers every group of the
// command table with its RPRT code, the trimming and word rules, the handlers and the
// busy answer.

#include <optional>

#include "RemoteCommands.h"
#include "RemoteTestSupport.h"

using cusim::Answer;
using Lines = std::vector<std::string>;

namespace {

// What a row may touch: the fixture's objects.
struct World {
    // All members are references into the running fixture, so a row's given and then callbacks act
    // on the same objects the interpreter uses, not on copies; a World must not outlive the test
    // that built it.
    Transceiver& tr;
    // Rows set its busy flag, tuneOnRemoteFreq, lastAGC, sMeterLevel, keyed and offOwed here, and
    // read back the keys it was pressed with and its transmission counters.
    SimRemoteRadio& radio;
    // Rows set CurVFO, SplitOn and LockMode directly to reach a state no earlier message created;
    // without set-up CurVFO reads as VFOA and SplitOn is off.
    RemoteInterpreter& interpreter;
    // Holds the display, tune, panel and show pending flags that a message raises for the next
    // tick; rows only read them, never set them.
    RemoteServerState& server;
    // Scripted by unitRefuses so that the unit does not take the next command character.
    cusim::CuSimulator& sim;
    // Bound to tr.CurState by world(); rows set frequencies, modes, filter, levels and transmit
    // state here. Rows without set-up rely on the starting values the table implies: RXFreq and
    // TXFreq 14200000, RXMode USB, filter Inter, AGC slow, PowerLevel full, VolumeAtt 80 and
    // Speaker on.
    TRadioState& s;
};

// One row of the table; a row names only the parts it cares about, and the two callbacks default
// to null.
struct Case {
    // Becomes the last part of the test name through the instantiation's name generator, so it
    // must be unique in Cases and made only of letters, digits and underscores.
    const char* name;
    // Passed to ask unchanged. It is a std::string, so rows can carry CR, tabs, bytes above 0x7F
    // and even a lone zero byte, as LoneZeroByte does with std::string(1, '\0').
    std::string line;
    // Expected reply lines in order. An empty list means the message gets no answer at all, as for
    // blanks only or an unhandled level. get_mode's two values come as one element holding a
    // newline, while get_lock_mode gives two elements.
    Lines reply;
    // Empty means nothing may reach the unit; it is compared after both sides pass through
    // cusim::printable.
    std::string unit;  // bytes to the unit, the ACKs of replies left out
    // Runs after the fixture is set up and before the message is sent; null skips it. A row whose
    // unit bytes hold five() copies of a character pairs that with unitRefuses here.
    std::function<void(World&)> given = nullptr;
    // Runs after the reply and the unit bytes are checked, so it sees the state the message left
    // behind; null means only those two are checked.
    std::function<void(World&)> then = nullptr;
};

// googletest finds this overload by argument-dependent lookup and uses it when it prints a
// parameter, for example in a failure message; only the name is printed, because the std::function
// members have nothing readable to show.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// Single-line status replies, each named by the code it carries. In the table R0 means success, R1
// a message or argument not parsed or not accepted, R4 the extended protocol and not-implemented
// commands, R11 not-available commands, and R16 an unknown VFO name.
const Lines R0 = {"RPRT 0"};
const Lines R1 = {"RPRT -1"};
const Lines R4 = {"RPRT -4"};
// R9 appears only for keying a transmitter the operator switched off.
const Lines R9 = {"RPRT -9"};
const Lines R11 = {"RPRT -11"};
// R13 and R14 both follow a character the unit refused, depending on the command: set_freq,
// set_split_freq, set_clock and PTT on give R14, while PTT off, split off, levels and functions
// give R13. R14 also answers every command that needs the unit while CmdBusy is set, and a
// set_freq with no VFO.
const Lines R13 = {"RPRT -13"};
const Lines R14 = {"RPRT -14"};
const Lines R16 = {"RPRT -16"};
// Accepted set_freq, set_mode, set_split_mode, split-off and set_split_freq rows end their unit
// bytes with it, and a set_mode with an unknown mode sends it alone; PTT, clock, level and
// function rows never do.
const std::string EOT = "\x04";  // release the remote priority
// A character the unit refused, as the link sends it: five times.
std::string five(char c) {
    // Used only for the bytes of a refused command: for example "F 7050000" refused yields
    // five(':') followed by EOT, and nothing of ";070500\r".
    return std::string(5, c);
}

// The unit refuses the next command character (five NAKs).
void unitRefuses(World& w) {
    // Rows using this expect the command's first character five times and none of the rest,
    // together with R13 or R14 and state left as it was before the message.
    w.sim.scriptAnswer(1, Answer::Nak(), 5);
}
// Stands for an earlier command still in progress. Commands that need the unit then answer R14 and
// send nothing, while reads, dump_state, refusal groups and unhandled levels still answer as they
// do when idle.
void busy(World& w) {
    w.radio.SetCmdBusy(true);
}
// While busy nothing changes, CmdBusy included.
void stillBusy(World& w) {
    // A busy answer must leave the earlier command's flag set; a handler that cleared it while
    // refusing would fail here.
    EXPECT_TRUE(w.radio.CmdBusy());
    // None of the four pending flags may be raised, so the next tick neither redraws, tunes,
    // refreshes nor shows anything for the refused message.
    EXPECT_FALSE(w.server.RemoteDispPending || w.server.RemoteTunePending || w.server.RemotePanelPending ||
                 w.server.RemoteShowPending);
    // No key handler may have been pressed either; set_mode rows would otherwise record one here.
    EXPECT_TRUE(w.radio.keys.empty());
}
void notBusy(World& w) {
    // Used after commands that took the busy flag, whether they went through or stopped early, for
    // example PTT with the transmitter off, or "S 2" answered R13.
    EXPECT_FALSE(w.radio.CmdBusy());
}
void noRefresh(World& w) {
    // PTT rows require this: keying only shows the panel's state. Quit, set_level and set_func
    // rows do ask for the refresh instead.
    EXPECT_FALSE(w.server.RemotePanelPending);
}
// The panel's state shown at the next tick, with nothing sent.
void shown(World& w) {
    // PTT rows expect this even when the unit refused the character, so that the shown state
    // matches what the program kept.
    EXPECT_TRUE(w.server.RemoteShowPending);
}
void notShown(World& w) {
    // For a PTT message that never reached the unit (a missing or non-numeric argument, or a
    // transmitter switched off) nothing changed, so nothing is shown.
    EXPECT_FALSE(w.server.RemoteShowPending);
}
// Checks both frequencies in hertz. For example, "F 7050099" expects freqs(7050000, 7050000): the
// value is rounded down to 100 Hz, and the unit receives "070500", the frequency divided by 100 in
// six digits; 1605000 goes out as "016050".
auto freqs(int32_t rx, int32_t tx) {
    // rx and tx are captured by value because the check runs long after freqs has returned.
    return [rx, tx](World& w) {
        EXPECT_EQ(w.s.RXFreq, rx);
        EXPECT_EQ(w.s.TXFreq, tx);
        // Every row that uses freqs therefore also asserts that the busy flag was released,
        // including rows where the unit refused the character.
        EXPECT_FALSE(w.radio.CmdBusy());
    };
}
// The radio records each key handler pressed, by name. The whole list must match in order, and
// keys({}) requires that none was pressed, as for an unknown or lower-case mode.
auto keys(Lines expected) {
    return [expected](World& w) { EXPECT_EQ(w.radio.keys, expected); };
}
// Chains two set-ups or two checks into the single std::function a row holds. a always runs before
// b; the table uses this for busy plus TXOn off, and for freqs plus a flag check.
auto both(std::function<void(World&)> a, std::function<void(World&)> b) {
    return [a, b](World& w) {
        a(w);
        b(w);
    };
}

// Copies the string_view lines of remote::DumpStateReply into owned strings, so the expected reply
// has the Lines type that ask returns. It runs while Cases is being initialised, before any test.
Lines dumpState() {
    Lines lines;
    for (const std::string_view l : remote::DumpStateReply()) lines.emplace_back(l);
    return lines;
}

// clang-format off
const Case Cases[] = {
    // ---- Framing of a message and the words
    {"GetFreqShort", "f", {"14200000"}, ""},
    {"GetFreqLong", "\\get_freq", {"14200000"}, ""},
    {"GetFreqCR", "f\r", {"14200000"}, ""},
    {"BlanksAroundTrimmed", " \t f \r ", {"14200000"}, ""},
    {"LongNameWithoutBackslash", "get_freq", R1, ""},
    {"ShortNameAfterBackslash", "\\f", R1, ""},
    {"CaseCounts", "\\GET_FREQ", R1, ""},
    {"TwoBlanksGiveEmptySecondWord", "F  7050000", R1, ""},
    {"TabStaysInTheWord", "F\t7050000", R1, ""},
    {"FurtherWordsIgnored", "f a b c d", {"14200000"}, ""},
    {"BlanksOnly", "     ", {}, ""},
    {"ControlBytesOnly", "\r\r\t", {}, ""},
    {"LoneZeroByte", std::string(1, '\0'), {}, ""},
    {"NotRecognised", "xyz", R1, ""},
    {"NotRecognisedHighBytes", "\xC3\xA9\xFF", R1, ""},
    // A malformed UTF-8 sequence is bytes like any other: the words stay as they are.
    {"MalformedUtf8InArgument", "F \xC3 7050000", R1, ""},
    {"MalformedUtf8BeforeBlank", "F 7050000\xE2\x82 x", R1, ""},
    // 255 bytes, most of them not UTF-8: still one message of three words.
    {"HighBytesKeepLength", "F 7050000 " + std::string(245, '\xFF'), R0, ":;070500\r" + EOT},
    // ---- The extended response protocol
    {"ExtendedPlus", "+\\get_freq", R4, ""},
    {"ExtendedSemicolon", ";f", R4, ""},
    {"ExtendedComma", ",f", R4, ""},
    {"ExtendedBar", "|f", R4, ""},
    // ---- Refusal groups
    {"NotAvailableLong", "\\set_rit 100", R11, ""},
    {"NotAvailableShort", "J 100", R11, ""},
    {"NotAvailableByteShortName", "\x8B", R11, ""},
    {"GetClockNotAvailable", "\\get_clock", R11, ""},
    {"NotImplementedLong", "\\reset 1", R4, ""},
    {"NotImplementedShort", "*", R4, ""},
    {"DumpCapsNotImplemented", "1", R4, ""},
    {"GetVfoInfoByte", "\xF3", R4, ""},
    {"GetSplitFreqAnsweredAsUnknown", "i", R1, ""},
    {"RefusalWhileBusyStillRefusal", "\\set_rit 1", R11, "", busy},
    // ---- Fixed answers and reads
    {"GetPowerstatByte", "\x88", {"1"}, ""},
    {"GetPowerstatLong", "\\get_powerstat", {"1"}, ""},
    {"ChkVfo", "\\chk_vfo", {"0"}, ""},
    {"GetTs", "n", {"1000"}, ""},
    {"DumpState", "\\dump_state", dumpState(), ""},
    {"DumpStateWhileBusy", "\\dump_state", dumpState(), "", busy},
    {"ReadsWhileBusy", "t", {"0"}, "", busy},
    {"GetFreqChannel", "f", {"-5"}, "", [](World& w) { w.s.RXFreq = -5; }},
    {"GetFreqVfoB", "f", {"7050000"}, "", [](World& w) { w.s.TXFreq = 7050000; w.interpreter.CurVFO = 2; }},
    {"GetFreqVfoNone", "f", {"14200000"}, "", [](World& w) { w.s.TXFreq = 7050000; w.interpreter.CurVFO = 0; }},
    // ---- set_freq
    {"SetFreqSameAsBoth", "F 14200050", R0, "", nullptr, freqs(14200000, 14200000)},
    {"SetFreqBoth", "F 7050000", R0, ":;070500\r" + EOT, nullptr,
     both(freqs(7050000, 7050000), [](World& w) { EXPECT_TRUE(w.server.RemoteDispPending); EXPECT_FALSE(w.server.RemoteTunePending); })},
    {"SetFreqRoundsDown", "F 7050099", R0, ":;070500\r" + EOT, nullptr, freqs(7050000, 7050000)},
    {"SetFreqFraction", "F 7050000.000000", R0, ":;070500\r" + EOT, nullptr, freqs(7050000, 7050000)},
    {"SetFreqCommaFraction", "F 7050000,9", R0, ":;070500\r" + EOT, nullptr, freqs(7050000, 7050000)},
    {"SetFreqRaisedToLowest", "F 1000000", R0, ":;016050\r" + EOT, nullptr, freqs(1605000, 1605000)},
    {"SetFreqLoweredToHighest", "F 35000000", R0, ":;299999\r" + EOT, nullptr, freqs(29999900, 29999900)},
    {"SetFreqHuge", "F 99999999999999", R0, ":;299999\r" + EOT, nullptr, freqs(29999900, 29999900)},
    {"SetFreqOverflow", "F 99999999999999999999", R1, "", nullptr, freqs(14200000, 14200000)},
    {"SetFreqNotANumber", "F abc", R1, "", nullptr, freqs(14200000, 14200000)},
    {"SetFreqMissing", "F", R1, ""},
    {"SetFreqHex", "F 0x10", R1, ""},
    {"SetFreqTuneRequested", "F 7050000", R0, ":;070500\r" + EOT, [](World& w) { w.radio.tuneOnRemoteFreq = true; },
     [](World& w) { EXPECT_TRUE(w.server.RemoteTunePending); }},
    {"SetFreqSplitReceiveOnly", "F 7050000", R0, ":070500\r" + EOT,
     [](World& w) { w.interpreter.SplitOn = true; w.radio.tuneOnRemoteFreq = true; },
     both(freqs(7050000, 14200000), [](World& w) { EXPECT_FALSE(w.server.RemoteTunePending); })},
    {"SetFreqVfoB", "F 7050000", R0, ";070500\r" + EOT, [](World& w) { w.interpreter.CurVFO = 2; }, freqs(14200000, 7050000)},
    {"SetFreqVfoTX", "F 7050000", R0, ";070500\r" + EOT, [](World& w) { w.interpreter.CurVFO = 9; }, freqs(14200000, 7050000)},
    {"SetFreqVfoRX", "F 7050000", R0, ":;070500\r" + EOT, [](World& w) { w.interpreter.CurVFO = 10; }, freqs(7050000, 7050000)},
    {"SetFreqNoVfo", "F 7050000", R14, "", [](World& w) { w.interpreter.CurVFO = 0; },
     both(freqs(14200000, 14200000), [](World& w) { EXPECT_FALSE(w.server.RemoteDispPending); })},
    {"SetFreqBusy", "F 7050000", R14, "", busy, stillBusy},
    // A frequency the unit did not take is not reported afterwards.
    {"SetFreqNotTakenKeepsState", "F 7050000", R14, five(':') + EOT, unitRefuses,
     both(freqs(14200000, 14200000), [](World& w) { EXPECT_FALSE(w.server.RemoteDispPending); })},
    // ---- set_mode / set_split_mode through the keys
    {"SetModeUSB", "M USB 2700", R0, "X" + EOT, nullptr, keys({"BUSBClick"})},
    {"SetModeCWVeryNarrow", "M CW 250", R0, "]E" + EOT, nullptr,
     both(keys({"BCWClick", "BVNARClick"}), [](World& w) { EXPECT_EQ(w.s.RXMode, modeCW); EXPECT_EQ(w.s.Filter, filterVeryNarrow); })},
    {"SetModeUSBNoFilter", "M USB 250", R0, "X" + EOT, nullptr, keys({"BUSBClick"})},
    {"SetModeAMWide", "M AM 6000", R0, "ZB" + EOT, nullptr, keys({"BAMClick", "BWIDEClick"})},
    {"SetModeAMUnknownPassband", "M AM 0", R0, "Z" + EOT, nullptr, keys({"BAMClick"})},
    {"SetModeLSB", "M LSB 2700", R0, "Y" + EOT, nullptr, keys({"BLSBClick"})},
    {"SetModeRTTY", "M RTTY 250", R0, "[" + EOT, nullptr, keys({"BTELEXClick"})},
    {"SetModeUnknown", "M FM 2700", R0, EOT, nullptr, both(keys({}), [](World& w) { EXPECT_EQ(w.s.RXMode, modeUSB); })},
    {"SetModeLowerCase", "M usb", R0, EOT, nullptr, keys({})},
    {"SetSplitModeSame", "X CW 1000", R0, "]D" + EOT, nullptr, keys({"BCWClick", "BNARClick"})},
    {"SetModeBusy", "M CW 250", R14, "", busy, stillBusy},
    // ---- get_mode / get_split_mode
    {"GetModeUSB", "m", {"USB\n2700"}, "", nullptr, [](World& w) { EXPECT_EQ(w.s.Filter, filterInter); }},
    {"GetModeR3E", "m", {"AM\n2700"}, "", [](World& w) { w.s.RXMode = modeR3E; }},
    {"GetModeTELEX", "m", {"RTTY\n250"}, "", [](World& w) { w.s.RXMode = modeTELEX; }},
    {"GetModeCWNarrow", "m", {"CW\n1000"}, "", [](World& w) { w.s.RXMode = modeCW; w.s.Filter = filterNarrow; }},
    {"GetModeAMWide", "m", {"AM\n6000"}, "", [](World& w) { w.s.RXMode = modeAM; w.s.Filter = filterWide; }},
    {"GetModeUnknown", "m", {"\n2700"}, "", [](World& w) { w.s.RXMode = 0; }},
    {"GetModeBadFilter", "m", {"AM\n"}, "", [](World& w) { w.s.RXMode = modeAM; w.s.Filter = 9; }},
    {"GetSplitMode", "x", {"LSB\n6000"}, "", [](World& w) { w.s.TXMode = modeLSB; w.s.Filter = filterWide; },
     [](World& w) { EXPECT_EQ(w.s.Filter, filterWide); }},
    // ---- VFO
    {"SetVfoB", "V VFOB", R0, "", nullptr, [](World& w) { EXPECT_EQ(w.interpreter.CurVFO, 2); EXPECT_EQ(w.interpreter.PrevVFO, 1); }},
    {"SetVfoUnknown", "V VFOZ", R16, "", nullptr, [](World& w) { EXPECT_EQ(w.interpreter.CurVFO, 0); }},
    {"SetVfoSubCaseCounts", "V SUB", R16, ""},
    {"SetVfoCurrKeeps", "V currVFO", R0, "", [](World& w) { w.interpreter.CurVFO = 9; }, [](World& w) { EXPECT_EQ(w.interpreter.CurVFO, 9); }},
    {"GetVfoA", "v", {"VFOA"}, ""},
    {"GetVfoMain", "v", {"Main"}, "", [](World& w) { w.interpreter.CurVFO = 7; }},
    {"GetVfoSubReadsA", "v", {"VFOA"}, "", [](World& w) { w.interpreter.CurVFO = 8; }},
    {"GetVfoNone", "v", {""}, "", [](World& w) { w.interpreter.CurVFO = 0; }},
    // ---- PTT
    // The transmit command alone: no panel refresh (with its filter command) is asked for,
    // only the showing of the panel's state.
    {"PttOn", "T 1", R0, "\"", nullptr, [](World& w) { EXPECT_TRUE(w.s.Transmitting); EXPECT_TRUE(w.radio.keyed); notBusy(w); noRefresh(w); shown(w); }},
    {"PttOnTwo", "T 2", R0, "\"", nullptr, [](World& w) { EXPECT_TRUE(w.s.Transmitting); }},
    {"PttOnThree", "T 3", R0, "\"", nullptr, [](World& w) { EXPECT_TRUE(w.s.Transmitting); }},
    {"PttOff", "T 0", R0, "#", [](World& w) { w.s.Transmitting = true; w.radio.keyed = true; },
     [](World& w) { EXPECT_FALSE(w.s.Transmitting); EXPECT_FALSE(w.radio.keyed); noRefresh(w); shown(w); }},
    // A transmitter the operator switched off is never keyed; receive always goes out.
    {"PttOnTransmitterOffRejected", "T 1", R9, "", [](World& w) { w.s.TXOn = false; },
     [](World& w) { EXPECT_FALSE(w.s.Transmitting); EXPECT_EQ(w.radio.transmissionWrites, 0); notBusy(w); noRefresh(w); notShown(w); }},
    {"PttOffTransmitterOff", "T 0", R0, "#", [](World& w) { w.s.TXOn = false; w.s.Transmitting = true; w.radio.keyed = true; },
     [](World& w) { EXPECT_FALSE(w.s.Transmitting); EXPECT_FALSE(w.radio.keyed); noRefresh(w); shown(w); }},
    {"PttBusyTransmitterOff", "T 1", R14, "", both(busy, [](World& w) { w.s.TXOn = false; }), stillBusy},
    {"PttMissingKeysNothing", "T", R1, "", nullptr, [](World& w) { EXPECT_FALSE(w.s.Transmitting); EXPECT_EQ(w.radio.transmissionWrites, 0); notShown(w); }},
    {"PttNotNumber", "T on", R1, "", nullptr, [](World& w) { EXPECT_FALSE(w.s.Transmitting); EXPECT_EQ(w.radio.transmissionWrites, 0); notShown(w); }},
    {"PttFraction", "T 1.0", R1, ""},
    {"PttBusy", "T 1", R14, "", busy, stillBusy},
    {"PttOnNotTaken", "T 1", R14, five('"'), unitRefuses,
     [](World& w) { EXPECT_FALSE(w.s.Transmitting); EXPECT_FALSE(w.radio.keyed); notBusy(w); shown(w); }},
    {"PttOffNotTakenShowsTransmitting", "T 0", R13, five('#'), [](World& w) { w.s.Transmitting = true; unitRefuses(w); },
     [](World& w) { EXPECT_TRUE(w.s.Transmitting); EXPECT_FALSE(w.radio.keyed); EXPECT_EQ(w.radio.offsNotTaken, 1); noRefresh(w); shown(w); }},
    // A receive command the unit did not take leaves receiving as it was: never shown
    // transmitting, with the transmitter on or off.
    {"PttOffNotTakenWhileReceiving", "T 0", R13, five('#'), unitRefuses,
     [](World& w) { EXPECT_FALSE(w.s.Transmitting); EXPECT_EQ(w.radio.offsNotTaken, 0); EXPECT_FALSE(w.radio.offOwed); shown(w); }},
    {"PttOffNotTakenTransmitterOff", "T 0", R13, five('#'), both(unitRefuses, [](World& w) { w.s.TXOn = false; }),
     [](World& w) { EXPECT_FALSE(w.s.Transmitting); EXPECT_EQ(w.radio.offsNotTaken, 0); shown(w); }},
    {"PttOffNotTakenKeepsAnOwedOff", "T 0", R13, five('#'), both(unitRefuses, [](World& w) { w.radio.offOwed = true; }),
     [](World& w) { EXPECT_FALSE(w.s.Transmitting); EXPECT_TRUE(w.radio.offOwed); }},
    // A restore's load wrote the transmitter off while the program believes it keyed:
    // the unit may still transmit, so the off it did not take stays owed.
    {"PttOffNotTakenWhileARestoreBelievesItTransmitsOwesTheOff", "T 0", R13, five('#'),
     both(unitRefuses, [](World& w) { w.s.TXOn = false; w.s.Transmitting = true; w.radio.keyed = true; }),
     [](World& w) { EXPECT_EQ(w.radio.TransmissionNow(), (Transmission{.offOwed = true, .offNotTaken = true})); EXPECT_EQ(w.radio.offsNotTaken, 1); }},
    {"GetPttOn", "t", {"1"}, "", [](World& w) { w.s.Transmitting = true; }},
    // ---- split
    {"SplitOn", "S 1 VFOB", R0, "", nullptr, [](World& w) { EXPECT_TRUE(w.interpreter.SplitOn); }},
    {"SplitOff", "S 0 VFOA", R0, ":;\r" + EOT, [](World& w) { w.interpreter.SplitOn = true; w.s.TXFreq = 7050000; },
     both(freqs(14200000, 14200000), [](World& w) { EXPECT_FALSE(w.interpreter.SplitOn); EXPECT_TRUE(w.server.RemoteDispPending); })},
    {"SplitOffNotTaken", "S 0", R13, five(':') + EOT, [](World& w) { w.s.TXFreq = 7050000; unitRefuses(w); }, freqs(14200000, 7050000)},
    {"SplitOther", "S 2", R13, "", nullptr, notBusy},
    {"SplitBusy", "S 1", R14, "", busy, [](World& w) { EXPECT_FALSE(w.interpreter.SplitOn); }},
    {"GetSplitVfo", "s", {"0\nVFOA"}, ""},
    {"GetSplitVfoSub", "s", {"1\nSUB"}, "", [](World& w) { w.interpreter.SplitOn = true; w.interpreter.CurVFO = 8; }},
    {"GetSplitVfoNone", "s", {"0\n"}, "", [](World& w) { w.interpreter.CurVFO = 0; }},
    {"SplitFreqUnrounded", "I 14200050", R0, ";142000\r" + EOT, nullptr, freqs(14200000, 14200050)},
    {"SplitFreqRaised", "I 1000", R0, ";016050\r" + EOT, nullptr, freqs(14200000, 1605000)},
    {"SplitFreqTune", "I 7050000", R0, ";070500\r" + EOT, [](World& w) { w.radio.tuneOnRemoteFreq = true; },
     [](World& w) { EXPECT_TRUE(w.server.RemoteTunePending); EXPECT_TRUE(w.server.RemoteDispPending); }},
    {"SplitFreqNotANumber", "I abc", R1, ""},
    {"SplitFreqNotTaken", "I 7050000", R14, five(';'), unitRefuses, freqs(14200000, 14200000)},
    // ---- clock
    {"ClockHHMM", "\\set_clock 12:05", R0, "f1205\r", nullptr, notBusy},
    {"ClockIso", "\\set_clock 2024-05-01T14:30:00Z", R0, "f1430\r"},
    {"ClockIsoFraction", "\\set_clock 2024-05-01T23:59:59.000+02:00", R0, "f2359\r"},
    {"ClockNoColon", "\\set_clock 1430", R1, "", nullptr, notBusy},
    {"ClockColonAlone", "\\set_clock :", R1, ""},
    {"ClockNotDigits", "\\set_clock !!:00", R1, ""},
    {"ClockOneDigitHour", "\\set_clock 1:05", R1, ""},
    {"ClockThreeDigitHour", "\\set_clock 112:05", R1, ""},
    {"ClockOneDigitMinute", "\\set_clock 12:5", R1, ""},
    {"ClockThreeDigitMinute", "\\set_clock 12:055", R1, ""},
    {"ClockHour24", "\\set_clock 24:00", R1, ""},
    {"ClockMinute60", "\\set_clock 12:60", R1, ""},
    {"ClockMissing", "\\set_clock", R1, ""},
    {"ClockBusy", "\\set_clock 12:05", R14, "", busy, stillBusy},
    {"ClockNotTaken", "\\set_clock 12:05", R14, five('f'), unitRefuses},
    // ---- lock mode, quit
    {"LockMode", "\\set_lock_mode 1", R0, "", nullptr, [](World& w) { EXPECT_EQ(w.interpreter.LockMode, 1); }},
    {"LockModeFirstDigit", "\\set_lock_mode 12", R0, "", nullptr, [](World& w) { EXPECT_EQ(w.interpreter.LockMode, 1); }},
    {"LockModeMissing", "\\set_lock_mode", R1, ""},
    {"LockModeLetter", "\\set_lock_mode x", R1, ""},
    {"GetLockMode", "\\get_lock_mode", {"7", "RPRT 0"}, "", [](World& w) { w.interpreter.LockMode = 7; }},
    {"Quit", "q", R0, "", nullptr, [](World& w) { EXPECT_TRUE(w.server.RemotePanelPending); }},
    // ---- set_level
    {"RFPowerLow", "L RFPOWER 0.04", R0, "S", [](World& w) { w.s.PowerLevel = powerFull; },
     [](World& w) { EXPECT_EQ(w.s.PowerLevel, powerLow); EXPECT_TRUE(w.server.RemotePanelPending); notBusy(w); }},
    {"RFPowerMedium", "L RFPOWER 0.05", R0, "U", nullptr, [](World& w) { EXPECT_EQ(w.s.PowerLevel, powerMedium); }},
    {"RFPowerMediumTop", "L RFPOWER 0.24", R0, "U", nullptr, [](World& w) { EXPECT_EQ(w.s.PowerLevel, powerMedium); }},
    {"RFPowerTenth", "L RFPOWER 0.1", R0, "U", nullptr, [](World& w) { EXPECT_EQ(w.s.PowerLevel, powerMedium); }},
    {"RFPowerFull", "L RFPOWER 0.25", R0, "W", [](World& w) { w.s.PowerLevel = powerLow; },
     [](World& w) { EXPECT_EQ(w.s.PowerLevel, powerFull); }},
    {"RFPowerOne", "L RFPOWER 1.0", R0, "W"},
    {"RFPowerAboveOneRefused", "L RFPOWER 1.1", R1, "", nullptr, [](World& w) { EXPECT_EQ(w.s.PowerLevel, powerFull); }},
    {"RFPowerNegative", "L RFPOWER -0.5", R1, ""},
    {"RFPowerNaN", "L RFPOWER nan", R1, ""},
    {"RFPowerInf", "L RFPOWER inf", R1, ""},
    {"RFPowerHugeExponent", "L RFPOWER 1e999", R1, ""},
    {"RFPowerComma", "L RFPOWER 0,5", R1, ""},
    {"RFPowerMissing", "L RFPOWER", R1, ""},
    {"RFPowerNotTaken", "L RFPOWER 0.04", R13, five('S'), unitRefuses, [](World& w) { EXPECT_EQ(w.s.PowerLevel, powerFull); }},
    {"AgcOff", "L AGC 0", R0, "M", nullptr, [](World& w) { EXPECT_EQ(w.s.AGC, agcOff); }},
    {"AgcOnRestoresLast", "L AGC 5", R0, "J", [](World& w) { w.s.AGC = agcOff; w.radio.lastAGC = agcFast; },
     [](World& w) { EXPECT_EQ(w.s.AGC, agcFast); }},
    {"AgcOnWhenOn", "L AGC -1", R0, "J", nullptr, [](World& w) { EXPECT_EQ(w.s.AGC, agcSlow); }},
    {"AgcSuperfastIsFast", "L AGC 1", R0, "K", nullptr, [](World& w) { EXPECT_EQ(w.s.AGC, agcFast); EXPECT_EQ(w.radio.lastAGC, agcFast); }},
    {"AgcFast", "L AGC 2", R0, "K"},
    {"AgcSlow", "L AGC 3", R0, "L", [](World& w) { w.s.AGC = agcFast; },
     [](World& w) { EXPECT_EQ(w.s.AGC, agcSlow); EXPECT_EQ(w.radio.lastAGC, agcSlow); }},
    {"AgcNotInteger", "L AGC 2.5", R1, ""},
    {"AgcNotTaken", "L AGC 0", R13, five('M'), unitRefuses, [](World& w) { EXPECT_EQ(w.s.AGC, agcSlow); }},
    {"AfLoudest", "L AF 1.0", R0, "y0\r", nullptr, [](World& w) { EXPECT_EQ(w.s.VolumeAtt, 0); }},
    {"AfSilent", "L AF 0.0", R0, "y99\r", nullptr, [](World& w) { EXPECT_EQ(w.s.VolumeAtt, 99); }},
    {"AfHalfToEven", "L AF 0.5", R0, "y49\r", nullptr, [](World& w) { EXPECT_EQ(w.s.VolumeAtt, 49); }},
    {"AfAboveOne", "L AF 1.5", R1, "", nullptr, [](World& w) { EXPECT_EQ(w.s.VolumeAtt, 80); }},
    {"AfNegative", "L AF -0.1", R1, ""},
    {"AfNotTaken", "L AF 0.5", R13, five('y'), unitRefuses, [](World& w) { EXPECT_EQ(w.s.VolumeAtt, 80); }},
    {"RfHalf", "L RF 0.5", R0, "M" + std::string(61, 'N') + std::string(30, 'O'), nullptr,
     [](World& w) { EXPECT_EQ(w.s.Sensitivity, 30); EXPECT_EQ(w.s.AGC, agcOff); notBusy(w); }},
    {"RfZero", "L RF 0", R0, "M" + std::string(61, 'N'), nullptr, [](World& w) { EXPECT_EQ(w.s.Sensitivity, 0); }},
    {"RfAgcOffNotTaken", "L RF 0.5", R13, five('M'), unitRefuses,
     [](World& w) { EXPECT_EQ(w.s.Sensitivity, 0); EXPECT_EQ(w.s.AGC, agcSlow); }},
    {"RfAboveOne", "L RF 2", R1, ""},
    {"PreampOff", "L PREAMP 0", R0, "n", [](World& w) { w.s.RFAmp = true; w.s.AntAtt = true; },
     [](World& w) { EXPECT_FALSE(w.s.RFAmp); EXPECT_TRUE(w.s.AntAtt); }},
    {"PreampOn", "L PREAMP 10", R0, "m", nullptr, [](World& w) { EXPECT_TRUE(w.s.RFAmp); }},
    {"PreampNotTaken", "L PREAMP 10", R13, five('m'), unitRefuses, [](World& w) { EXPECT_FALSE(w.s.RFAmp); }},
    {"AttOn", "L ATT 20", R0, "o", nullptr, [](World& w) { EXPECT_TRUE(w.s.AntAtt); }},
    {"AttOff", "L ATT 0", R0, "p", [](World& w) { w.s.AntAtt = true; }, [](World& w) { EXPECT_FALSE(w.s.AntAtt); }},
    {"LevelUnhandledNoAnswer", "L VOX 0.5", {}, "", nullptr, [](World& w) { EXPECT_TRUE(w.server.RemotePanelPending); }},
    {"LevelUnknown", "L FOO 1", R1, "", nullptr, [](World& w) { EXPECT_TRUE(w.server.RemotePanelPending); }},
    {"LevelCaseCounts", "L agc 0", R1, ""},
    {"LevelBusy", "L AGC 0", R14, "", busy, stillBusy},
    {"LevelUnhandledWhileBusy", "L VOX 1", {}, "", busy},
    // ---- get_level
    {"GetPreampOff", "l PREAMP", {"0"}, ""},
    {"GetPreampOn", "l PREAMP", {"10"}, "", [](World& w) { w.s.RFAmp = true; }},
    {"GetAttOn", "l ATT", {"20"}, "", [](World& w) { w.s.AntAtt = true; }},
    {"GetAfLoudest", "l AF", {"1"}, "", [](World& w) { w.s.VolumeAtt = 0; }},
    {"GetAf9", "l AF", {".91"}, "", [](World& w) { w.s.VolumeAtt = 9; }},
    {"GetAf50", "l AF", {".49"}, "", [](World& w) { w.s.VolumeAtt = 50; }},
    {"GetAf89", "l AF", {".1"}, "", [](World& w) { w.s.VolumeAtt = 89; }},
    {"GetAfSilent", "l AF", {"0"}, "", [](World& w) { w.s.VolumeAtt = 99; }},
    {"GetRfHalf", "l RF", {"0.5"}, "", [](World& w) { w.s.Sensitivity = 30; }},
    {"GetRfFull", "l RF", {"1"}, "", [](World& w) { w.s.Sensitivity = 60; }},
    {"GetRfZero", "l RF", {"0"}, ""},
    {"GetRfOneStep", "l RF", {"0.0166666666666667"}, "", [](World& w) { w.s.Sensitivity = 1; }},
    {"GetRFPowerLow", "l RFPOWER", {"0.1"}, "", [](World& w) { w.s.PowerLevel = powerLow; }},
    {"GetRFPowerMedium", "l RFPOWER", {"0.24"}, "", [](World& w) { w.s.PowerLevel = powerMedium; }},
    {"GetRFPowerFull", "l RFPOWER", {"1.0"}, ""},
    {"GetRFPowerOther", "l RFPOWER", {}, "", [](World& w) { w.s.PowerLevel = 0; }},
    {"GetAgcSlow", "l AGC", {"3"}, ""},
    {"GetAgcOnNoLine", "l AGC", {}, "", [](World& w) { w.s.AGC = agcOn; }},
    {"GetStrength9", "l STRENGTH", {"-60"}, "", [](World& w) { w.radio.sMeterLevel = 9; }},
    {"GetStrength15", "l STRENGTH", {"0"}, "", [](World& w) { w.radio.sMeterLevel = 15; }},
    {"GetStrength20", "l STRENGTH", {"50"}, "", [](World& w) { w.radio.sMeterLevel = 20; }},
    {"GetLevelUnhandled", "l SWR", {}, ""},
    {"GetLevelUnknown", "l FOO", R1, ""},
    // ---- functions
    {"MuteOn", "U MUTE 1", R0, "l", nullptr, [](World& w) { EXPECT_FALSE(w.s.Speaker); EXPECT_TRUE(w.server.RemotePanelPending); }},
    {"MuteOff", "U MUTE 0", R0, "k", [](World& w) { w.s.Speaker = false; }, [](World& w) { EXPECT_TRUE(w.s.Speaker); }},
    {"SquelchOn", "U SQL 1", R0, "q", nullptr, [](World& w) { EXPECT_TRUE(w.s.Squelch); }},
    {"SquelchOff", "U SQL 0", R0, "r", [](World& w) { w.s.Squelch = true; }, [](World& w) { EXPECT_FALSE(w.s.Squelch); }},
    {"MuteNotTaken", "U MUTE 1", R13, five('l'), unitRefuses, [](World& w) { EXPECT_TRUE(w.s.Speaker); }},
    {"FuncUnhandled", "U NB 1", {}, "", nullptr, notBusy},
    {"FuncBusy", "U MUTE 1", R14, "", busy, stillBusy},
    {"GetMuteOff", "u MUTE", {"0"}, ""},
    {"GetMuteOn", "u MUTE", {"1"}, "", [](World& w) { w.s.Speaker = false; }},
    {"GetSquelchOn", "u SQL", {"1"}, "", [](World& w) { w.s.Squelch = true; }},
    {"GetFuncUnknown", "u FOO", {}, ""},
    // ---- power conversions
    {"Power2mWLow", "2 0.04", {"10000"}, ""},
    {"Power2mWMedium", "2 0.2", {"60000"}, ""},
    {"Power2mWFull", "2 0.5", {"250000"}, ""},
    {"Power2mWWithProtocolWords", "2 0.04 14200000 USB", {"10000"}, ""},
    {"Power2mWNotNumber", "2 abc", R1, ""},
    {"Power2mWInfinite", "2 inf", R1, ""},
    {"MW2PowerLow", "4 10000", {"0.0"}, ""},
    {"MW2PowerMedium", "4 60000", {"0.2"}, ""},
    {"MW2PowerFull", "4 250000", {"1.0"}, ""},
    {"MW2PowerNotInteger", "4 1.5", R1, ""},
};
// clang-format on

class InterpreterTable : public RemoteTest, public ::testing::WithParamInterface<Case> {
  protected:
    // Built fresh in each test so the references point at that test's fixture members; s is bound
    // to tr.CurState, the state the interpreter reads and writes.
    World world() { return World{tr, radio, interpreter, server, sim, tr.CurState}; }
};

}  // namespace

// Runs once per row, in a fixed order: given prepares the state, the message is sent, the reply
// and the unit bytes are checked, and only then the row's own checks run.
TEST_P(InterpreterTable, RepliesAndSends) {
    const Case& c = GetParam();
    World w = world();
    // Set-up must come before ask, because the interpreter reads CurVFO, SplitOn, CmdBusy and the
    // radio state while it handles the line.
    if (c.given) c.given(w);
    // EXPECT rather than ASSERT, so a wrong reply still lets the unit bytes and the after-checks
    // report their own failures.
    EXPECT_EQ(ask(c.line), c.reply);
    // Both sides pass through cusim::printable, so they are compared in the same form; an empty
    // c.unit requires that the unit got nothing.
    EXPECT_EQ(cusim::printable(unitGot()), cusim::printable(c.unit));
    // Runs even when the earlier expectations failed, so a single run shows every difference in
    // the row.
    if (c.then) c.then(w);
}

// Every element of Cases becomes one test, named Remote/InterpreterTable.RepliesAndSends/<name>.
INSTANTIATE_TEST_SUITE_P(Remote, InterpreterTable, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // googletest rejects generated names that repeat or that hold
                             // characters other than letters, digits and underscores, so every
                             // Case name must follow that rule.
                             return std::string(info.param.name);
                         });

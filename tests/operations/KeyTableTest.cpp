// Every function key and mode key from a start state: the bytes the unit receives, the
// state afterwards, the log, whether the panel was refreshed (and whether the idle
// refresh's filter command "C" or "B" followed), and the key's CmdBusy rule: each row
// runs three times, as it is, with CmdBusy already set by another operation, and with
// the trace on to see whether the key holds CmdBusy at its own send.

#include "KeysFixture.h"

namespace {

using namespace std::chrono_literals;

// How a key behaves when clicked with link().CmdBusy already set, as checked in the second pass.
// Refused sends nothing, changes nothing and leaves the flag set. Ignored acts all the same, minus
// the idle refresh's trailing filter. Waits sends nothing until the flag clears and
// DimmerUpWaiting() reaches zero, then acts exactly as in the first pass.
enum class WhileBusy { Refused, Waits, Ignored };

// One table row: the key clicked after setup has run on the kept power-on state, and what each of
// the test's three passes expects from it.
struct KeyCase {
    const char* name;
    // The panel key passed to click() in every pass.
    PanelKey key;
    // Run by startFrom() before each pass; rows that keep the start state pass {} instead.
    KeysTest::Setup setup;
    // Compared in printable form with the first bytes.size() bytes received. An empty string
    // together with an empty log also makes the test require CurState to equal the start state.
    std::string bytes;  // everything the unit receives after the click
    // Called with the state after the click and the panel, so rows can inspect panel-side fields
    // such as LastAGC or ManTestKeyFlag; expect() and unchanged build the common forms.
    std::function<void(const TRadioState&, const FrontPanel&)> check;
    // Must equal display.log exactly, both in the first pass and after a Waits key finally acts.
    QStringList log;
    // Compared with refreshes() > 0, so only whether any refresh happened counts, not how many.
    bool refreshed;
    // Decides which branch of the test's CmdBusy switch applies to this row.
    WhileBusy whileBusy;
    // CmdBusy at the key's own first send; none: the key sends nothing of its own.
    std::optional<bool> holdsBusy;
    // The unit has the settings the panel shows afterwards.
    bool unitAgrees = true;
};

// Lets gtest print a row by its name rather than by its fields when a parameterised test fails.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

const QString Failed = QStringLiteral("Command failed.");

// Sets the receive and transmit modes to the same value, so a row starts from one mode on both
// sides.
KeysTest::Setup modes(int32_t mode) {
    return [mode](Transceiver& t, FrontPanel&) { t.CurState.RXMode = t.CurState.TXMode = mode; };
}
// Sets only the Transceiver's KeyState, e.g. ksRXFreq for a frequency entry in progress or
// ksManTest for the manual self test.
KeysTest::Setup state(int keyState) {
    return [keyState](Transceiver& t, FrontPanel&) { t.KeyState = keyState; };
}
// Runs a and then b on the same Transceiver and panel, so b sees what a set. For example,
// both(modes(modeCW), state(ksRXFreq)) starts in CW with an RX entry open.
KeysTest::Setup both(KeysTest::Setup a, KeysTest::Setup b) {
    return [a, b](Transceiver& t, FrontPanel& p) {
        a(t, p);
        b(t, p);
    };
}
// Adapts a lambda that edits only TRadioState into a Setup acting on CurState. Rows pass generic
// lambdas (auto&), which are deduced when the Setup calls them.
template <typename F>
KeysTest::Setup with(F f) {
    return [f](Transceiver& t, FrontPanel&) { f(t.CurState); };
}
// Adapts a check that needs only the radio state into the row's two-argument check, ignoring the
// panel.
template <typename F>
std::function<void(const TRadioState&, const FrontPanel&)> expect(F f) {
    return [f](const TRadioState& s, const FrontPanel&) { f(s); };
}
// Checks nothing itself. Rows that use it with empty bytes and an empty log still get the
// whole-state comparison with the start state in the first pass.
const auto unchanged = [](const TRadioState&, const FrontPanel&) {};

// The start state is the default state as a power-on leaves it: USB both sides with
// INTERMEDIATE and AGC SLOW, speaker on, volume attenuation 80, full power, TX on,
// dimmer 5, 14 200.0 kHz.
// clang-format off
const KeyCase Cases[] = {
    // ---- filters (refuse and hold; refreshed while held: no filter follows)
    {"WideInAM", PanelKey::BWIDE, modes(modeAM), "B", expect([](auto& s) { EXPECT_EQ(s.Filter, filterWide); }), {},
     true, WhileBusy::Refused, true},
    {"WideInUSBDoesNothing", PanelKey::BWIDE, {}, "", unchanged, {}, false, WhileBusy::Refused, {}},
    {"InterInLSB", PanelKey::BINTER, both(modes(modeLSB), with([](auto& s) { s.Filter = filterNone; })), "C",
     expect([](auto& s) { EXPECT_EQ(s.Filter, filterInter); }), {}, true, WhileBusy::Refused, true},
    {"InterInAMDoesNothing", PanelKey::BINTER, modes(modeAM), "", unchanged, {}, false, WhileBusy::Refused, {}},
    {"NarrowInCW", PanelKey::BNAR, modes(modeCW), "D", expect([](auto& s) { EXPECT_EQ(s.Filter, filterNarrow); }),
     {}, true, WhileBusy::Refused, true},
    {"NarrowInUSBDoesNothing", PanelKey::BNAR, {}, "", unchanged, {}, false, WhileBusy::Refused, {}},
    {"VeryNarrowInMCW", PanelKey::BVNAR, modes(modeMCW), "E",
     expect([](auto& s) { EXPECT_EQ(s.Filter, filterVeryNarrow); }), {}, true, WhileBusy::Refused, true},
    {"VeryNarrowInAnEntryDoesNothing", PanelKey::BVNAR, both(modes(modeCW), state(ksRXFreq)), "", unchanged, {},
     false, WhileBusy::Refused, {}},

    // ---- receiver switches (toggled, refreshed while held)
    {"SpeakerOff", PanelKey::BSPKR, {}, "l", expect([](auto& s) { EXPECT_FALSE(s.Speaker); }), {}, true,
     WhileBusy::Refused, true},
    {"SpeakerOn", PanelKey::BSPKR, with([](auto& s) { s.Speaker = false; }), "k",
     expect([](auto& s) { EXPECT_TRUE(s.Speaker); }), {}, true, WhileBusy::Refused, true},
    {"RFAmpOn", PanelKey::BRFAMP, {}, "m", expect([](auto& s) { EXPECT_TRUE(s.RFAmp); }), {}, true,
     WhileBusy::Refused, true},
    {"RFAmpOff", PanelKey::BRFAMP, with([](auto& s) { s.RFAmp = true; }), "n",
     expect([](auto& s) { EXPECT_FALSE(s.RFAmp); }), {}, true, WhileBusy::Refused, true},
    {"AttenuatorOn", PanelKey::BRFATT, {}, "o", expect([](auto& s) { EXPECT_TRUE(s.AntAtt); }), {}, true,
     WhileBusy::Refused, true},
    {"AttenuatorOff", PanelKey::BRFATT, with([](auto& s) { s.AntAtt = true; }), "p",
     expect([](auto& s) { EXPECT_FALSE(s.AntAtt); }), {}, true, WhileBusy::Refused, true},
    {"SquelchOn", PanelKey::BSQL, {}, "q", expect([](auto& s) { EXPECT_TRUE(s.Squelch); }), {}, true,
     WhileBusy::Refused, true},
    {"SquelchOff", PanelKey::BSQL, with([](auto& s) { s.Squelch = true; }), "r",
     expect([](auto& s) { EXPECT_FALSE(s.Squelch); }), {}, true, WhileBusy::Refused, true},
    {"SwitchInAnEntryDoesNothing", PanelKey::BSPKR, state(ksTXFreq), "", unchanged, {}, false, WhileBusy::Refused,
     {}},

    // ---- AGC
    {"AGCOff", PanelKey::BAGCOFF, {}, "M", expect([](auto& s) { EXPECT_EQ(s.AGC, agcOff); }), {}, true,
     WhileBusy::Refused, true},
    {"AGCOnAfterOffReturnsToTheLastSpeed", PanelKey::BAGCON,
     [](Transceiver& t, FrontPanel& p) { t.CurState.AGC = agcOff; p.LastAGC = agcFast; },
     "J", expect([](auto& s) { EXPECT_EQ(s.AGC, agcFast); }), {}, true, WhileBusy::Refused, true},
    {"AGCOnKeepsASpeed", PanelKey::BAGCON,
     [](Transceiver& t, FrontPanel& p) { t.CurState.AGC = agcFast; p.LastAGC = agcSlow; },
     "J", expect([](auto& s) { EXPECT_EQ(s.AGC, agcFast); }), {}, true, WhileBusy::Refused, true},
    // The unit goes back to a speed of its own (SLOW); the panel has none to go back to.
    {"AGCOnWithNoLastSpeedStaysOff", PanelKey::BAGCON,
     [](Transceiver& t, FrontPanel& p) { t.CurState.AGC = agcOff; p.LastAGC = agcOff; },
     "J", expect([](auto& s) { EXPECT_EQ(s.AGC, agcOff); }), {}, true, WhileBusy::Refused, true, false},
    {"AGCFast", PanelKey::BAGCFAST, {}, "K",
     [](const TRadioState& s, const FrontPanel& p) { EXPECT_EQ(s.AGC, agcFast); EXPECT_EQ(p.LastAGC, agcFast); },
     {}, true, WhileBusy::Refused, true},
    {"AGCSlow", PanelKey::BAGCSLOW, with([](auto& s) { s.AGC = agcFast; }), "L",
     [](const TRadioState& s, const FrontPanel& p) { EXPECT_EQ(s.AGC, agcSlow); EXPECT_EQ(p.LastAGC, agcSlow); },
     {}, true, WhileBusy::Refused, true},

    // ---- SENSITIVITY (no refresh)
    {"SensitivityDownAtZeroStillSends", PanelKey::BSENSDN, {}, "N",
     expect([](auto& s) { EXPECT_EQ(s.Sensitivity, 0); }), {}, false, WhileBusy::Refused, true},
    {"SensitivityUp", PanelKey::BSENSUP, with([](auto& s) { s.Sensitivity = 5; }), "O",
     expect([](auto& s) { EXPECT_EQ(s.Sensitivity, 6); }), {}, false, WhileBusy::Refused, true},
    {"SensitivityUpAt99", PanelKey::BSENSUP, with([](auto& s) { s.Sensitivity = 99; }), "O",
     expect([](auto& s) { EXPECT_EQ(s.Sensitivity, 99); }), {}, false, WhileBusy::Refused, true},

    // ---- VOLUME (refuses; refreshed with CmdBusy clear: the filter of the mode follows)
    {"VolumeDownTo99", PanelKey::BVOLDN, with([](auto& s) { s.VolumeAtt = 98; }), "y99\rC",
     expect([](auto& s) { EXPECT_EQ(s.VolumeAtt, 99); }), {QStringLiteral("Volume attenuation: 99")}, true,
     WhileBusy::Refused, false},
    {"VolumeDownAtMaximum", PanelKey::BVOLDN, with([](auto& s) { s.VolumeAtt = 99; }), "C",
     expect([](auto& s) { EXPECT_EQ(s.VolumeAtt, 99); }), {QStringLiteral("Volume attenuation at maximum (99).")},
     true, WhileBusy::Refused, {}},
    {"VolumeUpToOneDigit", PanelKey::BVOLUP, with([](auto& s) { s.VolumeAtt = 10; }), "y09\rC",
     expect([](auto& s) { EXPECT_EQ(s.VolumeAtt, 9); }), {QStringLiteral("Volume attenuation: 9")}, true,
     WhileBusy::Refused, false},
    {"VolumeUpAtMinimum", PanelKey::BVOLUP, with([](auto& s) { s.VolumeAtt = 0; }), "C",
     expect([](auto& s) { EXPECT_EQ(s.VolumeAtt, 0); }), {QStringLiteral("Volume attenuation at minimum (0).")},
     true, WhileBusy::Refused, {}},
    {"VolumeUpFromAboveTheRange", PanelKey::BVOLUP, with([](auto& s) { s.VolumeAtt = 135; }), "y99\rC",
     expect([](auto& s) { EXPECT_EQ(s.VolumeAtt, 99); }), {QStringLiteral("Volume attenuation: 99")}, true,
     WhileBusy::Refused, false},
    {"VolumeInAMFollowedByWide", PanelKey::BVOLDN, both(modes(modeAM), with([](auto& s) { s.Filter = 0; })),
     "y81\rB", expect([](auto& s) { EXPECT_EQ(s.Filter, filterWide); }),
     {QStringLiteral("Volume attenuation: 81")}, true, WhileBusy::Refused, false},

    // ---- DIMMER (down refuses, up waits; no refresh)
    {"DimmerUp", PanelKey::BDIMUP, with([](auto& s) { s.Dimmer = 2; }), "z3\r",
     expect([](auto& s) { EXPECT_EQ(s.Dimmer, 3); }), {QStringLiteral("Dimmer level = 3")}, false,
     WhileBusy::Waits, false},
    {"DimmerUpAtMaximum", PanelKey::BDIMUP, {}, "", expect([](auto& s) { EXPECT_EQ(s.Dimmer, 5); }),
     {QStringLiteral("Dimmer level 5 (maximum).")}, false, WhileBusy::Waits, {}},
    {"DimmerDown", PanelKey::BDIMDN, {}, "z4\r", expect([](auto& s) { EXPECT_EQ(s.Dimmer, 4); }),
     {QStringLiteral("Dimmer level = 4")}, false, WhileBusy::Refused, false},
    {"DimmerDownAtMinimum", PanelKey::BDIMDN, with([](auto& s) { s.Dimmer = 0; }), "",
     expect([](auto& s) { EXPECT_EQ(s.Dimmer, 0); }), {QStringLiteral("Dimmer level 0 (minimum).")}, false,
     WhileBusy::Refused, {}},
    // In the manual self test the unit's DIMMER keys step the test; the panel keeps its
    // dimmer level (the simulated unit steps its dimmer all the same).
    {"DimmerUpInTheManualSelfTest", PanelKey::BDIMUP, state(ksManTest), "i",
     [](const TRadioState& s, const FrontPanel& p) { EXPECT_EQ(s.Dimmer, 5); EXPECT_TRUE(p.ManTestKeyFlag); },
     {}, false, WhileBusy::Waits, false, false},
    {"DimmerDownInTheManualSelfTestFrom", PanelKey::BDIMDN, state(ksManTestFrom), "h",
     [](const TRadioState& s, const FrontPanel& p) { EXPECT_EQ(s.Dimmer, 5); EXPECT_TRUE(p.ManTestKeyFlag); },
     {}, false, WhileBusy::Refused, false, false},
    {"DimmerInAnotherStateDoesNothing", PanelKey::BDIMDN, state(ksRXFreq), "", unchanged, {}, false,
     WhileBusy::Refused, {}},

    // ---- TX TUNE (refuses; the answer read with CmdBusy set; refreshed idle)
    {"TXTune", PanelKey::BTUNE, {}, "R\x06\x06" "C", unchanged, {QStringLiteral("Tuning completed.")}, true,
     WhileBusy::Refused, false},

    // ---- power and DUPLEX (refuse; refreshed idle)
    {"LowPower", PanelKey::BLOW, {}, "SC", expect([](auto& s) { EXPECT_EQ(s.PowerLevel, powerLow); }), {}, true,
     WhileBusy::Refused, true /* its setter holds CmdBusy */},
    {"MediumPower", PanelKey::BMED, {}, "UC", expect([](auto& s) { EXPECT_EQ(s.PowerLevel, powerMedium); }), {},
     true, WhileBusy::Refused, false},
    {"FullPower", PanelKey::BFULL, with([](auto& s) { s.PowerLevel = powerLow; }), "WC",
     expect([](auto& s) { EXPECT_EQ(s.PowerLevel, powerFull); }), {}, true, WhileBusy::Refused, false},
    {"DuplexOn", PanelKey::BDUP, {}, "gC", expect([](auto& s) { EXPECT_TRUE(s.Duplex); }), {}, true,
     WhileBusy::Refused, false},
    {"DuplexOff", PanelKey::BDUP, with([](auto& s) { s.Duplex = true; }), "gC",
     expect([](auto& s) { EXPECT_FALSE(s.Duplex); }), {}, true, WhileBusy::Refused, false},

    // ---- TX ON/OFF (refuses and holds; switching on calls the TX setter, which lets
    // CmdBusy go, so that refresh sends the filter)
    {"TXOff", PanelKey::BTXONOFF, {}, "v", expect([](auto& s) { EXPECT_FALSE(s.TXOn); }), {}, true,
     WhileBusy::Refused, true},
    {"TXOn", PanelKey::BTXONOFF, with([](auto& s) { s.TXOn = false; }), "u;142000\rC",
     expect([](auto& s) { EXPECT_TRUE(s.TXOn); }), {}, true, WhileBusy::Refused, true},
    // From the antenna-off state: the transmitter on, its frequency, the whole state
    // again (the restore's "u" too), then the normal state and the idle refresh.
    {"TXOnFromAntennaOff", PanelKey::BTXONOFF,
     [](Transceiver& t, FrontPanel&) { t.CurState.TXOn = false; t.KeyState = ksAntOff; },
     "u;142000\r:;142000\r242\r100\rw2\rx+08\rXCLy80\rpnkruWz5\rC",
     [](const TRadioState& s, const FrontPanel&) { EXPECT_TRUE(s.TXOn); }, {QStringLiteral("Restoring state."),
     QStringLiteral("Done.")}, true, WhileBusy::Refused, true},
    {"TXOnOffWhileTransmittingDoesNothing", PanelKey::BTXONOFF, with([](auto& s) { s.Transmitting = true; }), "",
     unchanged, {}, false, WhileBusy::Refused, {}},

    // ---- TRANSMIT (ignores CmdBusy; refreshed idle)
    {"TransmitOn", PanelKey::BTRANS, {}, "\"C", expect([](auto& s) { EXPECT_TRUE(s.Transmitting); }), {}, true,
     WhileBusy::Ignored, false},
    {"TransmitOff", PanelKey::BTRANS, with([](auto& s) { s.Transmitting = true; }), "#C",
     expect([](auto& s) { EXPECT_FALSE(s.Transmitting); }), {}, true, WhileBusy::Ignored, false},
    {"TransmitInChannelMode", PanelKey::BTRANS,
     both(state(ksChanMode), with([](auto& s) { s.RXFreq = s.TXFreq = -5; })), "\"",
     expect([](auto& s) { EXPECT_TRUE(s.Transmitting); }), {}, false, WhileBusy::Ignored, false},
    {"TransmitInAnEntryDoesNothing", PanelKey::BTRANS, state(ksRXFreq), "",
     expect([](auto& s) { EXPECT_FALSE(s.Transmitting); }), {}, false, WhileBusy::Ignored, {}},
    // A transmitter switched off is never keyed; receive always goes out.
    {"TransmitWithTheTransmitterOffDoesNothing", PanelKey::BTRANS, with([](auto& s) { s.TXOn = false; }), "",
     expect([](auto& s) { EXPECT_FALSE(s.Transmitting); }), {}, false, WhileBusy::Ignored, {}},
    {"TransmitOffWithTheTransmitterOff", PanelKey::BTRANS,
     with([](auto& s) { s.TXOn = false; s.Transmitting = true; }), "#C",
     expect([](auto& s) { EXPECT_FALSE(s.Transmitting); }), {}, true, WhileBusy::Ignored, false},

    // ---- TX=RX and RX=TX (refuse; the setters hold CmdBusy; no refresh)
    {"TXEqualsRXRoundsUp", PanelKey::BTXEQRX, with([](auto& s) { s.RXFreq = 7000050; }), ";070001\r",
     expect([](auto& s) { EXPECT_EQ(s.TXFreq, 7000100); }), {}, false, WhileBusy::Refused, true},
    {"TXEqualsRXRoundsDown", PanelKey::BTXEQRX, with([](auto& s) { s.RXFreq = 7000049; }), ";070000\r",
     expect([](auto& s) { EXPECT_EQ(s.TXFreq, 7000000); }), {}, false, WhileBusy::Refused, true},
    {"TXEqualsRXAtTheTop", PanelKey::BTXEQRX, with([](auto& s) { s.RXFreq = 29999900; }), ";299999\r",
     expect([](auto& s) { EXPECT_EQ(s.TXFreq, 29999900); }), {}, false, WhileBusy::Refused, true},
    {"TXEqualsRXBelowTheTXRange", PanelKey::BTXEQRX, with([](auto& s) { s.RXFreq = 1604999; }), "",
     expect([](auto& s) { EXPECT_EQ(s.TXFreq, 14200000); }), {QStringLiteral("TX can't tune to that frequency.")},
     false, WhileBusy::Refused, {}},
    {"TXEqualsRXAboveTheTXRange", PanelKey::BTXEQRX, with([](auto& s) { s.RXFreq = 29999950; }), "",
     expect([](auto& s) { EXPECT_EQ(s.TXFreq, 14200000); }), {QStringLiteral("TX can't tune to that frequency.")},
     false, WhileBusy::Refused, {}},
    {"RXEqualsTX", PanelKey::BRXEQTX, with([](auto& s) { s.TXFreq = 7000000; }), ":070000\r",
     expect([](auto& s) { EXPECT_EQ(s.RXFreq, 7000000); }), {}, false, WhileBusy::Refused, true},
    {"RXEqualsTXFromATXChannel", PanelKey::BRXEQTX, with([](auto& s) { s.TXFreq = -5; }), "",
     expect([](auto& s) { EXPECT_EQ(s.RXFreq, 14200000); }), {QStringLiteral("RX can't tune to that frequency.")},
     false, WhileBusy::Refused, {}},

    // ---- mode keys in the normal state (refuse and hold; CmdBusy let go before the
    // refresh, except MCW)
    {"USB", PanelKey::BUSB, modes(modeLSB), "XC",
     expect([](auto& s) {
         // Starting from LSB, the key sets both modes, and the filter and AGC are reset to
         // Intermediate and SLOW.
         EXPECT_EQ(s.RXMode, modeUSB); EXPECT_EQ(s.TXMode, modeUSB);
         EXPECT_EQ(s.Filter, filterInter); EXPECT_EQ(s.AGC, agcSlow);
     }), {}, true, WhileBusy::Refused, true},
    {"LSB", PanelKey::BLSB, with([](auto& s) { s.AGC = agcOff; }), "YC",
     expect([](auto& s) {
         // The row starts with AGC off, so this shows the mode key sets SLOW whatever the previous
         // AGC was.
         EXPECT_EQ(s.RXMode, modeLSB); EXPECT_EQ(s.Filter, filterInter); EXPECT_EQ(s.AGC, agcSlow);
     }), {}, true, WhileBusy::Refused, true},
    {"AM", PanelKey::BAM, {}, "ZB",
     expect([](auto& s) {
         EXPECT_EQ(s.RXMode, modeAM); EXPECT_EQ(s.TXMode, modeAM);
         // AM brings the Wide filter and FAST AGC, and its idle refresh sends "B" (the byte after
         // "Z") rather than the "C" the other modes end with.
         EXPECT_EQ(s.Filter, filterWide); EXPECT_EQ(s.AGC, agcFast);
     }), {}, true, WhileBusy::Refused, true},
    {"R3E", PanelKey::BR3E, {}, "\\C",
     expect([](auto& s) {
         EXPECT_EQ(s.RXMode, modeR3E); EXPECT_EQ(s.Filter, filterInter); EXPECT_EQ(s.AGC, agcSlow);
     }), {}, true, WhileBusy::Refused, true},
    {"CW", PanelKey::BCW, {}, "]",
     expect([](auto& s) {
         EXPECT_EQ(s.RXMode, modeCW); EXPECT_EQ(s.Filter, filterInter); EXPECT_EQ(s.AGC, agcFast);
     }), {}, true, WhileBusy::Refused, true},
    {"MCW", PanelKey::BMCW, with([](auto& s) { s.Filter = filterNarrow; }), "^",
     expect([](auto& s) {
         // The row starts from the Narrow filter and ends at Intermediate, so MCW resets the
         // filter rather than keeping it.
         EXPECT_EQ(s.RXMode, modeMCW); EXPECT_EQ(s.Filter, filterInter); EXPECT_EQ(s.AGC, agcSlow);
     }), {}, true, WhileBusy::Refused, true},
    {"TELEX", PanelKey::BTELEX, {}, "[",
     expect([](auto& s) {
         // TELEX leaves no filter selected, unlike the other modes in this group.
         EXPECT_EQ(s.RXMode, modeTELEX); EXPECT_EQ(s.Filter, filterNone); EXPECT_EQ(s.AGC, agcFast);
     }), {}, true, WhileBusy::Refused, true},
    {"Key500", PanelKey::B500,
     with([](auto& s) { s.RFAmp = s.AntAtt = s.Squelch = true; s.Speaker = false; s.TXFreq = 8000000; }), "`",
     expect([](auto& s) {
         // The transmit frequency stays at the 8000000 the row set, so the 500 key retunes only
         // the receiver, to 500000.
         EXPECT_EQ(s.RXFreq, 500000); EXPECT_EQ(s.TXFreq, 8000000);
         EXPECT_EQ(s.RXMode, mode500); EXPECT_EQ(s.TXMode, mode500);
         // The speaker is forced on, and the RF amplifier, attenuator and squelch the row switched
         // on are all forced off.
         EXPECT_TRUE(s.Speaker); EXPECT_FALSE(s.RFAmp || s.AntAtt || s.Squelch);
         EXPECT_EQ(s.Filter, filterInter); EXPECT_EQ(s.AGC, agcSlow);
     }), {}, true, WhileBusy::Refused, true},
    {"Key2182", PanelKey::B2182,
     with([](auto& s) { s.TXOn = false; s.PowerLevel = powerLow; s.Squelch = true; }), "_",
     expect([](auto& s) {
         // Unlike the 500 key, 2182 moves both frequencies, switches the transmitter back on at
         // full power and turns squelch off.
         EXPECT_EQ(s.RXFreq, 2182000); EXPECT_EQ(s.TXFreq, 2182000); EXPECT_EQ(s.RXMode, mode2182);
         EXPECT_TRUE(s.TXOn); EXPECT_EQ(s.PowerLevel, powerFull); EXPECT_TRUE(s.Speaker);
         EXPECT_FALSE(s.Squelch); EXPECT_EQ(s.Filter, filterNone); EXPECT_EQ(s.AGC, agcFast);
     }), {}, true, WhileBusy::Refused, true},
    {"ModeKeyWhileTransmitting", PanelKey::BLSB, with([](auto& s) { s.Transmitting = true; }), "YC",
     expect([](auto& s) { EXPECT_EQ(s.RXMode, modeLSB); }), {QStringLiteral("Note: you are transmitting.")}, true,
     WhileBusy::Refused, true},
    {"CWInAnEntryDoesNothing", PanelKey::BCW, state(ksRXFreq), "", unchanged, {}, false, WhileBusy::Refused, {}},
    {"TELEXInATXEntryDoesNothing", PanelKey::BTELEX, state(ksTXFreq), "", unchanged, {}, false,
     WhileBusy::Refused, {}},
};
// clang-format on

class KeyTable : public KeysTest, public ::testing::WithParamInterface<KeyCase> {};

// Removes one trailing 'C' or 'B', the filter command an idle refresh appends, because a refresh
// that finds CmdBusy set sends none. For example "#C" becomes "#" and "\"" is unchanged; an empty
// string stays empty.
std::string withoutIdleFilter(std::string bytes) {
    if (!bytes.empty() && (bytes.back() == 'C' || bytes.back() == 'B')) bytes.pop_back();
    return bytes;
}

// Three passes for each row, each starting again from startFrom(c.setup): as it is, with CmdBusy
// held by another operation, and with the trace on to see the flag at the key's first send.
TEST_P(KeyTable, BytesStateLogRefreshAndCmdBusyRule) {
    const KeyCase& c = GetParam();
    // The radio is powered on once here; startFrom() then rebuilds the row's state before each
    // pass.
    powerOnAndKeep();

    // As it is.
    startFrom(c.setup);
    // Taken after setup, so both the "nothing changes" check and the Refused pass compare against
    // the row's own start state; startFrom(c.setup) rebuilds that same state for the second pass.
    const TRadioState start = trx().CurState;
    click(c.key);
    // printable() renders control bytes such as \r and \x06 so they can be compared and shown when
    // a check fails.
    EXPECT_EQ(received(c.bytes.size()), printable(c.bytes));
    c.check(trx().CurState, ops());
    EXPECT_EQ(display.log, c.log);
    EXPECT_EQ(refreshes() > 0, c.refreshed);
    // Whatever the key did with CmdBusy during its send, it must be clear once the click returns.
    EXPECT_FALSE(link().CmdBusy) << "CmdBusy is let go";
    // Checked only when TX ON/OFF ends with the transmitter on; this covers the antenna-off row,
    // which must come back to ksNormal.
    if (c.key == PanelKey::BTXONOFF && trx().CurState.TXOn) {
        EXPECT_EQ(trx().KeyState, ksNormal) << "switching the transmitter on ends an antenna-off state";
    }
    // Skipped for rows where the simulated unit ends up differently from the panel, such as AGC ON
    // with no last speed or DIMMER in the manual self test.
    if (c.unitAgrees) expectUnitAgrees();
    // A key that sends nothing and logs nothing must leave the whole radio state exactly as it
    // was.
    if (c.bytes.empty() && c.log.isEmpty()) {
        EXPECT_EQ(trx().CurState, start) << "nothing changes";
    }

    // Another operation holds CmdBusy.
    startFrom(c.setup);
    // Set directly, standing for another operation that holds the link through this click.
    link().CmdBusy = true;
    click(c.key);
    switch (c.whileBusy) {
        case WhileBusy::Refused:
            // received() with no count takes everything that has arrived, so any stray byte fails
            // the refusal.
            EXPECT_EQ(received(), "") << "refused";
            EXPECT_EQ(trx().CurState, start);
            EXPECT_TRUE(display.log.isEmpty());
            // A refusing key must not clear CmdBusy on behalf of the operation that holds it.
            EXPECT_TRUE(link().CmdBusy) << "the holder's CmdBusy stays";
            break;
        case WhileBusy::Ignored:
            // The refresh finds CmdBusy set: no filter follows.
            EXPECT_EQ(received(), printable(withoutIdleFilter(c.bytes))) << "acts all the same";
            EXPECT_TRUE(link().CmdBusy);
            break;
        case WhileBusy::Waits:
            EXPECT_EQ(received(), "") << "waits";
            EXPECT_TRUE(display.log.isEmpty());
            // Once the flag clears, waitUntil processes events for up to 1 s until every queued
            // DIMMER up press has run.
            link().CmdBusy = false;  // the holder lets go
            EXPECT_TRUE(waitUntil([this] { return ops().Keys().DimmerUpWaiting() == 0; }, 1s));
            EXPECT_EQ(received(c.bytes.size()), printable(c.bytes)) << "acts once CmdBusy is clear";
            c.check(trx().CurState, ops());
            EXPECT_EQ(display.log, c.log);
            break;
    }
    // Cleared here so the trace pass and the next startFrom() begin with a free link.
    link().CmdBusy = false;

    // With the trace on: is CmdBusy held while the key's own command goes out?
    if (c.holdsBusy) {
        startFrom(c.setup);
        // MSHOWC makes each send log a "Sent: " line, and onRunGUI fires whenever the display runs
        // GUI events, which is where that line is seen.
        program->config.radio.MSHOWC = true;
        std::optional<bool> busyAtSend;
        display.onRunGUI = [&] {
            // Only the first "Sent: " line counts, so later sends such as the refresh's filter
            // command cannot overwrite the captured value.
            if (!busyAtSend && !display.log.isEmpty() &&
                display.log.last().startsWith(QStringLiteral("Sent: ")))
                busyAtSend = link().CmdBusy;
        };
        click(c.key);
        // ASSERT rather than EXPECT, because a row that claims a send of its own must have
        // produced a trace line before *busyAtSend can be read.
        ASSERT_TRUE(busyAtSend.has_value());
        EXPECT_EQ(*busyAtSend, *c.holdsBusy);
        // The hook and the trace flag are restored so nothing after this pass sees them.
        display.onRunGUI = nullptr;
        program->config.radio.MSHOWC = false;
    }
}

// Each row becomes its own test, named by its name field, so those names must be unique and valid
// as gtest test names.
INSTANTIATE_TEST_SUITE_P(Keys, KeyTable, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<KeyCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

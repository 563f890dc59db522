// A key whose command the unit does not take (five NAKs for its first character), for
// every kind of key: what is reported, what the state is afterwards (a setting changed
// before the send goes back to what the unit has) and whether the panel is refreshed.
// And a DLE in the middle of a key's send: the link is rebuilt by a power cycle whose
// restore sends the state, and the key reports nothing.

#include "KeysFixture.h"

namespace {

using cusim::Answer;
using namespace std::chrono_literals;

const QString Failed = QStringLiteral("Command failed.");

struct FailCase {
    const char* name;
    PanelKey key;
    KeysTest::Setup setup;
    std::string bytes;  // the five tries, and whatever follows
    std::function<void(const TRadioState&, const TRadioState& start, const FrontPanel&)> check;
    QStringList log;
    bool refreshed;
    // The panel shows the settings the unit kept.
    bool unitAgrees = true;
};

void PrintTo(const FailCase& c, std::ostream* os) {
    *os << c.name;
}

std::string fiveTimes(const char* c) {
    std::string s;
    for (int i = 0; i < 5; ++i) s += c;
    return s;
}

const auto sameAsStart = [](const TRadioState& s, const TRadioState& start, const FrontPanel&) {
    EXPECT_EQ(s, start);
};

// clang-format off
const FailCase Cases[] = {
    // The switches, VOLUME, DIMMER and TX ON/OFF go back to the setting the unit kept.
    {"Speaker", PanelKey::BSPKR, {}, fiveTimes("l"), sameAsStart, {Failed}, true},
    {"RFAmp", PanelKey::BRFAMP, {}, fiveTimes("m"), sameAsStart, {Failed}, true},
    {"Attenuator", PanelKey::BRFATT, {}, fiveTimes("o"), sameAsStart, {Failed}, true},
    {"Squelch", PanelKey::BSQL, {}, fiveTimes("q"), sameAsStart, {Failed}, true},
    {"VolumeDown", PanelKey::BVOLDN, {}, fiveTimes("y") + "C", sameAsStart, {Failed}, true},
    {"VolumeUp", PanelKey::BVOLUP, {}, fiveTimes("y") + "C", sameAsStart, {Failed}, true},
    {"DimmerDown", PanelKey::BDIMDN, {}, fiveTimes("z"), sameAsStart, {Failed}, false},
    {"DimmerUp", PanelKey::BDIMUP, [](Transceiver& t, FrontPanel&) { t.CurState.Dimmer = 1; }, fiveTimes("z"),
     sameAsStart, {Failed}, false},
    {"DimmerInTheManualSelfTest", PanelKey::BDIMUP, [](Transceiver& t, FrontPanel&) { t.KeyState = ksManTest; },
     fiveTimes("i"),
     [](const TRadioState&, const TRadioState&, const FrontPanel& p) { EXPECT_FALSE(p.ManTestKeyFlag); },
     {Failed}, false},
    {"TXOff", PanelKey::BTXONOFF, {}, fiveTimes("v"), sameAsStart, {Failed}, true},
    {"TXOnFromAntennaOff", PanelKey::BTXONOFF,
     [](Transceiver& t, FrontPanel&) { t.CurState.TXOn = false; t.KeyState = ksAntOff; },
     fiveTimes("u"), sameAsStart, {Failed}, true},
    // Keys that change the state only after an accepted command.
    {"Inter", PanelKey::BINTER,
     [](Transceiver& t, FrontPanel&) { t.CurState.RXMode = t.CurState.TXMode = modeLSB; t.CurState.Filter = 0; },
     fiveTimes("C"), sameAsStart, {Failed}, false},
    {"WideReportsNothing", PanelKey::BWIDE,
     [](Transceiver& t, FrontPanel&) { t.CurState.RXMode = t.CurState.TXMode = modeAM; }, fiveTimes("B"),
     sameAsStart, {}, false},
    {"Narrow", PanelKey::BNAR, [](Transceiver& t, FrontPanel&) { t.CurState.RXMode = t.CurState.TXMode = modeCW; },
     fiveTimes("D"), sameAsStart, {Failed}, false},
    {"AGCFast", PanelKey::BAGCFAST, {}, fiveTimes("K"),
     [](const TRadioState& s, const TRadioState& start, const FrontPanel& p) {
         EXPECT_EQ(s, start); EXPECT_EQ(p.LastAGC, agcSlow);
     },
     {Failed}, false},
    {"AGCOn", PanelKey::BAGCON, [](Transceiver& t, FrontPanel&) { t.CurState.AGC = agcOff; }, fiveTimes("J"),
     sameAsStart, {Failed}, false},
    // The panel counts the sensitivity presses whatever the unit answered (it cannot read
    // the unit's sensitivity back).
    {"SensitivityCountsAllTheSame", PanelKey::BSENSUP, {}, fiveTimes("O"),
     [](const TRadioState& s, const TRadioState&, const FrontPanel&) { EXPECT_EQ(s.Sensitivity, 1); }, {Failed},
     false, false},
    {"LowPower", PanelKey::BLOW, {}, fiveTimes("S") + "C", sameAsStart, {Failed}, true},
    {"MediumPower", PanelKey::BMED, {}, fiveTimes("U"), sameAsStart, {Failed}, false},
    {"Duplex", PanelKey::BDUP, {}, fiveTimes("g"), sameAsStart, {Failed}, false},
    {"TXTuneNotTakenReportsNothing", PanelKey::BTUNE, {}, fiveTimes("R") + "C", sameAsStart, {}, true},
    {"TransmitOn", PanelKey::BTRANS, {}, fiveTimes("\"") + "C", sameAsStart, {Failed}, true},
    {"TransmitOffShowsTransmittingAgain", PanelKey::BTRANS,
     [](Transceiver& t, FrontPanel&) { t.CurState.Transmitting = true; }, fiveTimes("#") + "C", sameAsStart,
     {Failed}, true},
    {"ModeKey", PanelKey::BUSB, [](Transceiver& t, FrontPanel&) { t.CurState.RXMode = t.CurState.TXMode = modeLSB; },
     fiveTimes("X"), sameAsStart, {Failed}, false},
    {"Key2182", PanelKey::B2182, {}, fiveTimes("_"), sameAsStart, {Failed}, false},
};
// clang-format on

class KeyFailure : public KeysTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(KeyFailure, ReportsAndKeepsTheStateTheUnitHas) {
    const FailCase& c = GetParam();
    powerOnAndKeep();
    startFrom(c.setup);
    const TRadioState start = trx().CurState;
    sim.scriptAnswer(1, Answer::Nak(), 5);
    click(c.key);
    EXPECT_EQ(received(c.bytes.size()), printable(c.bytes));
    c.check(trx().CurState, start, ops());
    EXPECT_EQ(display.log, c.log);
    EXPECT_EQ(refreshes() > 0, c.refreshed);
    EXPECT_FALSE(link().CmdBusy);
    if (c.unitAgrees) expectUnitAgrees();
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyFailure, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<FailCase>& info) {
                             return std::string(info.param.name);
                         });

// The setting the unit refused never reaches the last state file.
TEST_F(KeysTest, ASwitchTheUnitDidNotTakeIsNotSavedAtPowerOff) {
    powerOnAndKeep();
    startFrom({});
    sim.scriptAnswer(1, Answer::Nak(), 5);
    click(PanelKey::BSQL);
    ASSERT_FALSE(trx().CurState.Squelch);
    ops().Keys().Click(PanelKey::BONOFF);
    ASSERT_FALSE(link().PortOpen());
    const auto saved = readState(program->files.LastStatePath());
    ASSERT_TRUE(saved.has_value());
    EXPECT_FALSE(saved->Squelch);
    EXPECT_EQ(*saved, baseline_);
}

// About 3.5 s each: the reconnection's pause. The restore the reconnection sends
// ("Restoring state." ... "Done.") is the whole state; the switch's new value is in it.
const std::string Opening = "\x01\x02\x18\r\r\r";
const std::string ACK = "\x06";

TEST_F(KeysTest, DleDuringASwitchKeepsTheNewValueThatTheRestoreSent) {
    powerOnAndKeep();
    startFrom({});
    sim.scriptAnswer(1, Answer::Dle());
    click(PanelKey::BSPKR);
    // The send met the DLE; the power cycle restored the state with the speaker off
    // ("l" between "n" RF AMP off and "r" SQUELCH off) and refreshed the panel, and so
    // did the key (the power cycle let CmdBusy go: both send the filter).
    const std::string restore = ":;142000\r242\r100\rw2\rx+08\rXCLy80\rpnlruWz5\r";
    EXPECT_EQ(received(), printable("l" + ACK + Opening + restore + "CC"));
    EXPECT_FALSE(trx().CurState.Speaker);
    EXPECT_TRUE(display.log.contains(QStringLiteral("DLE received, attempting CU reconnection.")))
        << display.log.join('\n').toStdString();
    EXPECT_FALSE(display.log.contains(Failed));
    EXPECT_EQ(display.log.last(), QStringLiteral("Ready!"));
    EXPECT_EQ(sim.linkOpenings(), 2);
    EXPECT_EQ(trx().KeyState, ksNormal);
    EXPECT_FALSE(link().CmdBusy);
}

TEST_F(KeysTest, DleDuringAModeKeyKeepsTheModeTheRestoreSent) {
    powerOnAndKeep();
    startFrom({});
    sim.scriptAnswer(1, Answer::Dle());
    click(PanelKey::BAM);
    // The mode was not taken: the power cycle restored USB (and its refresh sent the
    // filter), and the key changes nothing and does not refresh.
    const std::string restore = ":;142000\r242\r100\rw2\rx+08\rXCLy80\rpnkruWz5\r";
    EXPECT_EQ(received(), printable("Z" + ACK + Opening + restore + "C"));
    EXPECT_EQ(trx().CurState.RXMode, modeUSB);
    EXPECT_EQ(trx().CurState.Filter, filterInter);
    EXPECT_FALSE(display.log.contains(Failed)) << display.log.join('\n').toStdString();
    EXPECT_FALSE(link().CmdBusy);
}

}  // namespace

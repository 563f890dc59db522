// The state restore against the simulated unit: the exact byte sequence for a state,
// the corrections it makes to CurState, channel states, the 10 Hz steps, and what a
// failed send or a dropped link does in the middle of it.

#include <QTest>
#include <chrono>
#include <optional>

#include "CuCommands.h"
#include "TransceiverTestSupport.h"

using cusim::Answer;
using namespace std::chrono_literals;

namespace {

// The default state with the INTERMEDIATE filter, and the sequence it restores as.
TRadioState referenceState() {
    TRadioState s;
    SetDefaultState(s);
    s.Filter = filterInter;
    return s;
}
const std::string refFreq = ":;142000\r";
const std::string refProgStep = "242\r100\r";
const std::string refBFOToVolume = "x+08\rXCLy80\r";
const std::string refSwitches = "pnkru";
const std::string refPowerDimmer = "Wz5\r";
const std::string reference = refFreq + refProgStep + "w2\r" + refBFOToVolume + refSwitches + refPowerDimmer;

struct RestoreCase {
    const char* name;
    std::function<void(TRadioState&, RadioOptions&)> setUp;
    std::string bytes;  // exactly what the unit got
    std::function<void(const TRadioState&)> check;
    int keyState = ksNormal;
    QStringList log = {QStringLiteral("Restoring state."), QStringLiteral("Done.")};
};

const QStringList channelLog = {QStringLiteral("Restoring state.")};

const RestoreCase restoreCases[] = {
    {"Reference", [](TRadioState&, RadioOptions&) {}, reference,
     [](const TRadioState& s) { EXPECT_EQ(s, referenceState()); }},
    {"RXChannelWins", [](TRadioState& s, RadioOptions&) { s.RXFreq = s.TXFreq = -12; }, "<:12\r",
     [](const TRadioState& s) { EXPECT_EQ(s.RXFreq, -12); }, ksChanMode, channelLog},
    {"TXChannel", [](TRadioState& s, RadioOptions&) { s.TXFreq = -5; }, "<;5\r",
     [](const TRadioState& s) { EXPECT_EQ(s.RXFreq, 14200000); }, ksChanMode, channelLog},
    // The channel number of the most negative value read from a file still fits.
    // A channel number the unit does not have is never sent.
    {"LowestChannel",
     [](TRadioState& s, RadioOptions&) { s.RXFreq = INT32_MIN; },
     "",
     [](const TRadioState&) {},
     ksChanMode,
     {QStringLiteral("Restoring state."), QStringLiteral("Command failed.")}},
    {"HighestChannel", [](TRadioState& s, RadioOptions&) { s.RXFreq = -899; }, "<:899\r",
     [](const TRadioState&) {}, ksChanMode, channelLog},
    // RX 0 is no channel here but no frequency either: nothing is sent for it.
    {"RXZero",
     [](TRadioState& s, RadioOptions&) { s.RXFreq = s.TXFreq = 0; },
     refProgStep + "w2\r" + refBFOToVolume + refSwitches + refPowerDimmer,
     [](const TRadioState& s) { EXPECT_EQ(s.RXFreq, 0); },
     ksNormal,
     {QStringLiteral("Restoring state."), QStringLiteral("Command failed."), QStringLiteral("Done.")}},
    {"SplitWith10HzStep",
     [](TRadioState& s, RadioOptions&) {
         s.RXFreq = 14200075;
         s.TXFreq = 14250000;
         s.TuneStep = 10;
     },
     ":142000\r;142500\r" + refProgStep + "w0\r>>>>>>>" + refBFOToVolume + refSwitches + refPowerDimmer,
     [](const TRadioState& s) {
         EXPECT_EQ(s.RXFreq, 14200070);
         EXPECT_EQ(s.TXFreq, 14250000);
     }},
    {"100HzStepDropsTheDigit",
     [](TRadioState& s, RadioOptions&) {
         s.RXFreq = 14200075;
         s.TuneStep = 100;
     },
     refFreq + refProgStep + "w1\r" + refBFOToVolume + refSwitches + refPowerDimmer,
     [](const TRadioState& s) { EXPECT_EQ(s.RXFreq, 14200000); }},
    {"ProgrammableStep",
     [](TRadioState& s, RadioOptions&) {
         s.ProgStepOn = true;
         s.ProgStep = 2500;
         s.TuneStep = 1000;
     },
     refFreq + "242\r25\rw3\r" + refBFOToVolume + refSwitches + refPowerDimmer,
     [](const TRadioState& s) { EXPECT_EQ(s.TuneStep, 2500); }},
    {"CorrectedFields",
     [](TRadioState& s, RadioOptions&) {
         s.RXMode = 10;
         s.TXMode = 7;
         s.Filter = 7;
         s.AGC = -1;
         s.PowerLevel = 0;
         s.Dimmer = 9;
         s.TuneStep = 250;
     },
     refFreq + refProgStep + "x+08\rX;X\rLy80\r" + refSwitches + refPowerDimmer,
     [](const TRadioState& s) {
         EXPECT_EQ(s.RXMode, modeUSB);
         EXPECT_EQ(s.TXMode, modeUSB);
         EXPECT_EQ(s.Filter, filterNone);
         EXPECT_EQ(s.AGC, agcSlow);
         EXPECT_EQ(s.PowerLevel, powerFull);
         EXPECT_EQ(s.Dimmer, 5);
         EXPECT_EQ(s.TuneStep, 250);
     },
     ksNormal,
     // No rate command for a step of 250 Hz.
     {QStringLiteral("Restoring state."), QStringLiteral("Command failed."), QStringLiteral("Done.")}},
    // Extreme values from a file: negative divisions and magnitudes without overflow.
    // Values out of the unit's ranges (from a file) are brought into them, so that no
    // malformed argument goes out; the state keeps the corrected values.
    {"ExtremeValues",
     [](TRadioState& s, RadioOptions&) {
         s.BFOFreq = INT32_MIN;
         s.ProgStep = -250;
         s.VolumeAtt = INT32_MIN;
         s.Dimmer = -1;
     },
     refFreq + "242\r1\rw2\rx-99\rXCLy0\r" + refSwitches + "Wz5\r",
     [](const TRadioState& s) {
         EXPECT_EQ(s.Dimmer, 5);
         EXPECT_EQ(s.VolumeAtt, 0);
         EXPECT_EQ(s.BFOFreq, -9900);
         EXPECT_EQ(s.ProgStep, 100);
     }},
    {"ValuesAboveTheRanges",
     [](TRadioState& s, RadioOptions&) {
         s.RXFreq = s.TXFreq = INT32_MAX;
         s.BFOFreq = INT32_MAX;
         s.ProgStep = INT32_MAX;
         s.VolumeAtt = -1;
     },
     ":;299999\r242\r999\rw2\rx+99\rXCLy0\r" + refSwitches + "Wz5\r",
     [](const TRadioState& s) {
         EXPECT_EQ(s.RXFreq, 29999900);
         EXPECT_EQ(s.TXFreq, 29999900);
         EXPECT_EQ(s.VolumeAtt, 0);
     }},
    {"KeyModesSplitAndSwitches",
     [](TRadioState& s, RadioOptions&) {
         s.RXMode = mode500;
         s.TXMode = modeR3E;
         s.BFOFreq = -1500;
         s.Filter = filterNarrow;
         s.AGC = agcFast;
         s.AntAtt = s.RFAmp = s.Squelch = true;
         s.Speaker = s.TXOn = false;
         s.PowerLevel = powerMedium;
         s.Dimmer = 0;
     },
     refFreq + refProgStep + "w2\rx-15\r^;\\\rDKy80\romlqvUz0\r", [](const TRadioState&) {}},
    {"AlwaysLowPowerAndStatus",
     [](TRadioState& s, RadioOptions& o) {
         o.MALWLP = true;
         o.MStatus = true;
         s.RXMode = s.TXMode = mode2182;
     },
     refFreq + refProgStep + "w2\rx+08\rZCLy80\r" + refSwitches + "Sz5\r",
     [](const TRadioState& s) { EXPECT_EQ(s.PowerLevel, powerLow); }},
    {"Scanning", [](TRadioState& s, RadioOptions&) { s.Scanning = true; }, reference + "ee",
     [](const TRadioState&) {}, ksScanning},
};

void PrintTo(const RestoreCase& c, std::ostream* os) {
    *os << c.name;
}

class RestoreCaseTest : public TransceiverTest, public ::testing::WithParamInterface<RestoreCase> {};

}  // namespace

TEST_P(RestoreCaseTest, SendsTheSequenceAndCorrectsTheState) {
    const RestoreCase& c = GetParam();
    tr.CurState = referenceState();
    c.setUp(tr.CurState, options);
    tr.KeyState = ksChanMode;  // whatever it was before

    tr.RestoreState();

    EXPECT_EQ(received(), printable(c.bytes));
    c.check(tr.CurState);
    EXPECT_EQ(tr.KeyState, c.keyState);
    EXPECT_EQ(host.log, c.log);
    EXPECT_FALSE(tr.link().CmdBusy);
    EXPECT_EQ(panel.called("ShowStatusDisplay(1)"), options.MStatus);
    EXPECT_EQ(panel.called("SetAllLEDsOff"), c.keyState == ksChanMode);
}

INSTANTIATE_TEST_SUITE_P(Restore, RestoreCaseTest, ::testing::ValuesIn(restoreCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransceiverTest, RestorePausesAfterTheProgrammableStep) {
    tr.CurState = referenceState();
    const std::size_t lastOfProgStep = refFreq.size() + refProgStep.size() - 1;
    tr.RestoreState();
    ASSERT_EQ(received(), printable(reference));
    // From the unit's ACK to the step's last character (written before the program can
    // read it, so never later than the end of the step's send) to the next byte.
    const auto wire = sim.wire();
    std::vector<cusim::Clock::time_point> from;
    std::optional<cusim::Clock::time_point> stepTaken;
    for (const auto& w : wire) {
        if (w.dir == cusim::WireByte::Dir::FromProgram)
            from.push_back(w.at);
        else if (from.size() == lastOfProgStep + 1 && !stepTaken)
            stepTaken = w.at;
    }
    ASSERT_TRUE(stepTaken);
    EXPECT_GE(from[lastOfProgStep + 1] - *stepTaken, 100ms);
}

// A failed send is reported and the sequence goes on, except in the 10 Hz steps.
TEST_F(TransceiverTest, RestoreGoesOnAfterAFailedSend) {
    tr.CurState = referenceState();
    const std::size_t modeChar = refFreq.size() + refProgStep.size() + 3 + 5 + 1;  // the "X"
    sim.scriptAnswer(static_cast<int>(modeChar), Answer::Nak(), 5);

    tr.RestoreState();

    const std::string expected =
        refFreq + refProgStep + "w2\rx+08\rXXXXXCLy80\r" + refSwitches + refPowerDimmer;
    EXPECT_EQ(received(), printable(expected));
    EXPECT_EQ(host.log, QStringList({QStringLiteral("Restoring state."), QStringLiteral("Command failed."),
                                     QStringLiteral("Done.")}));
    EXPECT_FALSE(tr.link().CmdBusy);
}

TEST_F(TransceiverTest, RestoreEndsAtAFailedTenHzStep) {
    tr.CurState = referenceState();
    tr.CurState.RXFreq = 14200075;
    tr.CurState.TuneStep = 10;
    const std::string before = refFreq + refProgStep + "w0\r>>";
    sim.scriptAnswer(static_cast<int>(before.size()) + 1, Answer::Nak(), 5);

    tr.RestoreState();

    EXPECT_EQ(received(), printable(before + ">>>>>"));
    EXPECT_EQ(host.log, QStringList({QStringLiteral("Restoring state."), QStringLiteral("Command failed.")}));
    EXPECT_EQ(tr.CurState.RXFreq, 14200000);
    EXPECT_FALSE(tr.link().CmdBusy);
}

// The unit drops the link at the volume: the power-on restores the state (nested),
// then the interrupted restore goes on with its next step, without a failure line.
TEST_F(TransceiverTest, RestoreGoesOnAfterADropInTheMiddle) {
    tr.CurState = referenceState();
    host.onPowerOn = [&] { tr.RestoreState(); };
    const std::size_t volume = refFreq.size() + refProgStep.size() + 3 + 5 + 3 + 1;  // the "y"
    sim.scriptAnswer(static_cast<int>(volume), Answer::Dle());

    tr.RestoreState();

    const std::string expected = refFreq + refProgStep + "w2\rx+08\rXCLy" + "\x06\x01\x02\x18\r\r\r" +
                                 reference + refSwitches + refPowerDimmer;
    EXPECT_EQ(received(), printable(expected));
    EXPECT_EQ(host.log.filter(QStringLiteral("Command failed.")), QStringList());
    EXPECT_EQ(host.log.filter(QStringLiteral("Done.")).size(), 2);
    EXPECT_EQ(tr.KeyState, ksNormal);
    EXPECT_FALSE(tr.link().CmdBusy);
}

// The restore starts only when the operation holding the link has let go. It does not
// wait for that on the stack (the holder may be lower on this very stack): it returns
// and starts from the event loop once CmdBusy is clear.
TEST_F(TransceiverTest, RestoreWhileCmdBusyStartsOnceItClears) {
    tr.CurState = referenceState();
    tr.link().CmdBusy = true;
    tr.RestoreState();
    EXPECT_EQ(sim.receivedCount(), 0u) << "nothing is sent while another holds the link";
    QTest::qWait(3 * int(Transceiver::BusyRetryInterval.count()));
    EXPECT_EQ(sim.receivedCount(), 0u);
    tr.link().CmdBusy = false;
    for (int i = 0; i < 100 && sim.receivedCount() < reference.size(); ++i) QTest::qWait(20);
    EXPECT_EQ(received(), printable(reference));
    EXPECT_EQ(host.log.filter(QStringLiteral("Done.")).size(), 1);
}

// A restore put off while the radio goes off (or is cycled) is dropped.
TEST_F(TransceiverTest, RestorePutOffIsDroppedWhenThePowerChanges) {
    tr.CurState = referenceState();
    tr.link().CmdBusy = true;
    tr.RestoreState();
    tr.link().ClosePort();
    tr.link().CmdBusy = false;
    QTest::qWait(4 * int(Transceiver::BusyRetryInterval.count()));
    EXPECT_EQ(sim.receivedCount(), 0u);
    EXPECT_EQ(host.log.filter(QStringLiteral("Done.")).size(), 0);
}

TEST_F(TransceiverTest, RestoreCurrentStateMenu) {
    tr.KeyState = ksChanMode;
    tr.MRSTATEClick();
    EXPECT_EQ(host.log, QStringList{QStringLiteral("To exit Chan/Scan select 'Exit Chan/Scan modes' menu.")});
    EXPECT_EQ(sim.receivedCount(), 0u);

    host.log.clear();
    tr.KeyState = ksNormal;
    tr.CurState = referenceState();
    tr.MRSTATEClick();
    EXPECT_EQ(received(), printable(reference));
    const std::vector<std::string> tail(panel.calls.end() - 3, panel.calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"EnableAllControls", "SetActiveButtons", "UpdatePanel"}));
}

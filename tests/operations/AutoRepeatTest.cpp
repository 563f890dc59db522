// Auto-repeat against the simulated unit: a key held over n intervals acts n + 1
// times (n from the timer, one from the click on release), the BFO keys' longer
// interval, the release ending the repeat, the VOLUME arrows, and the status poll
// running between the repeated actions, never inside one of their commands.

#include <QSignalSpy>

#include "CuCommands.h"
#include "TuningTestSupport.h"

namespace {

using namespace std::chrono_literals;

class AutoRepeatTest : public TuningTest {
  protected:
    // Holds key for `time`, then lets it go as the window does: the release, then the
    // key's click. Returns the number of repeat ticks.
    int hold(PanelKey key, std::chrono::milliseconds time) {
        QSignalSpy ticks(&ops().Repeat().RPT, &QTimer::timeout);
        ops().Repeat().MouseDown(key);
        EXPECT_FALSE(ops().KeyReleased);
        runFor(time);
        ops().Repeat().MouseUp(key);
        ops().Keys().Click(key);
        return static_cast<int>(ticks.count());
    }
    static std::size_t count(const std::string& bytes, char c) {
        return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), c));
    }
};

TEST_F(AutoRepeatTest, HeldTuneKeyActsOnceMoreThanItsIntervals) {
    tuneTo(7050000, 7000000, 1000);
    const auto pressed = cusim::Clock::now();
    const int ticks = hold(PanelKey::BTUNEUP, 1050ms);
    // 300, 600 and 900 ms; a loaded machine may deliver a tick late, never one more.
    EXPECT_GE(ticks, 2);
    EXPECT_LE(ticks, 3);
    const std::string sent = received(static_cast<std::size_t>(ticks + 1));
    EXPECT_EQ(count(sent, '>'), static_cast<std::size_t>(ticks + 1));
    EXPECT_EQ(trx().CurState.RXFreq, 7050000 + 1000 * (ticks + 1));
    EXPECT_EQ(sim.model().rxFreqHz, trx().CurState.RXFreq);
    // The first repeat comes one interval after the press.
    const auto wire = sim.wire();
    const auto first = std::find_if(wire.begin(), wire.end(), [](const cusim::WireByte& b) {
        return b.dir == cusim::WireByte::Dir::FromProgram && b.byte == '>';
    });
    ASSERT_NE(first, wire.end());
    EXPECT_GE(first->at - pressed, 290ms);
    EXPECT_TRUE(ops().KeyReleased);
    EXPECT_FALSE(ops().Repeat().RPT.isActive());
    EXPECT_FALSE(ops().Repeat().RepeatButton);
}

TEST_F(AutoRepeatTest, ShortPressActsOnce) {
    tuneTo(7050000, 7000000, 1000);
    EXPECT_EQ(hold(PanelKey::BTUNEDN, 100ms), 0);
    EXPECT_EQ(received(1), "=");
}

TEST_F(AutoRepeatTest, BFOKeysRepeatEvery700ms) {
    tuneTo(7050000, 7000000, 1000);
    trx().CurState.RXMode = modeCW;
    ops().Repeat().MouseDown(PanelKey::BBFOUP);
    EXPECT_EQ(ops().Repeat().RPT.interval(), 700);
    ops().Repeat().MouseUp(PanelKey::BBFOUP);
    sim.update([](cusim::UnitModel& m) { m.bfo = 0; });
    // One repeat at 700 ms (its answer shows for 300 ms), then the click.
    const int ticks = hold(PanelKey::BBFOUP, 1050ms);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(count(received(), 'A'), 2u);
    EXPECT_EQ(sim.model().bfo, 2);
    EXPECT_EQ(trx().CurState.BFOFreq, 200);
    for (PanelKey key : {PanelKey::BTUNEDN, PanelKey::BSENSUP, PanelKey::BVOLDN, PanelKey::BDIMUP})
        EXPECT_EQ(AutoRepeat::IntervalOf(key), 300);
    EXPECT_FALSE(AutoRepeat::IsRepeatKey(PanelKey::BRATE));
}

TEST_F(AutoRepeatTest, ReleaseEndsTheRepeat) {
    tuneTo(7050000, 7000000, 1000);
    hold(PanelKey::BTUNEUP, 350ms);
    const std::string before = received(2);
    runFor(700ms);
    EXPECT_EQ(received(), before) << "nothing after the release";
    EXPECT_EQ(count(before, '>'), 2u);
}

// The release of a TUNE or BFO key clears CmdBusy (so the click that follows acts);
// the other repeat keys leave it. The looks: the key pressed and raised again, the
// VOLUME arrows lit on the press and put out on release, except at the end of travel.
TEST_F(AutoRepeatTest, PressAndReleaseExtras) {
    const struct {
        PanelKey key;
        int volumeAtt;
        bool clearsBusy;
        QStringList looks;
    } cases[] = {
        {PanelKey::BTUNEUP, 50, true, {"SetKeyBevelLowered(BTUNEUP,1)", "SetKeyBevelLowered(BTUNEUP,0)"}},
        {PanelKey::BBFODN, 50, true, {"SetKeyBevelLowered(BBFODN,1)", "SetKeyBevelLowered(BBFODN,0)"}},
        {PanelKey::BSENSUP, 50, false, {"SetKeyBevelLowered(BSENSUP,1)", "SetKeyBevelLowered(BSENSUP,0)"}},
        {PanelKey::BVOLDN,
         50,
         false,
         {"SetVolumeArrowLit(BVOLDN,1)", "SetKeyBevelLowered(BVOLDN,1)", "SetVolumeArrowLit(BVOLDN,0)",
          "SetVolumeArrowLit(BVOLUP,0)", "SetKeyBevelLowered(BVOLDN,0)"}},
        {PanelKey::BVOLDN,
         98,
         false,
         {"SetVolumeArrowLit(BVOLDN,1)", "SetKeyBevelLowered(BVOLDN,1)", "SetVolumeArrowLit(BVOLUP,0)",
          "SetKeyBevelLowered(BVOLDN,0)"}},
        {PanelKey::BVOLUP,
         50,
         false,
         {"SetVolumeArrowLit(BVOLUP,1)", "SetKeyBevelLowered(BVOLUP,1)", "SetVolumeArrowLit(BVOLUP,0)",
          "SetVolumeArrowLit(BVOLDN,0)", "SetKeyBevelLowered(BVOLUP,0)"}},
        {PanelKey::BVOLUP,
         1,
         false,
         {"SetVolumeArrowLit(BVOLUP,1)", "SetKeyBevelLowered(BVOLUP,1)", "SetVolumeArrowLit(BVOLDN,0)",
          "SetKeyBevelLowered(BVOLUP,0)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(PanelKeyName(c.key)) + " at volume " + std::to_string(c.volumeAtt));
        display.calls.clear();
        trx().CurState.VolumeAtt = c.volumeAtt;
        ops().Repeat().MouseDown(c.key);
        EXPECT_EQ(ops().Repeat().RepeatButton, c.key);
        link().CmdBusy = true;
        ops().Repeat().MouseUp(c.key);
        EXPECT_EQ(link().CmdBusy, !c.clearsBusy);
        link().CmdBusy = false;
        EXPECT_EQ(display.calls, c.looks);
    }
    // A key that does not repeat is not held.
    ops().Repeat().MouseDown(PanelKey::BRATE);
    EXPECT_FALSE(ops().Repeat().RPT.isActive());
    EXPECT_TRUE(ops().KeyReleased);
}

// With status reading on, the poll runs between the repeated TUNE actions (their
// follow sends clear CmdBusy, and the idle time between ticks is the poll's), but a
// "*" never comes between a command character and its acknowledgement, nor inside a
// frequency command. The unit answers every character late, and the trace is on, so
// the sends process events while their characters are on the wire.
TEST_F(AutoRepeatTest, StatusPollNeverEntersAHeldKeysCommands) {
    program->config.radio.MStatus = true;
    program->config.radio.MSHOWC = true;
    tuneTo(7050000, 7000000, 1000, Immediate);
    sim.setDefaultAnswer(cusim::Answer::LateAck(5ms));
    link().StatusOn = true;
    ops().Status().TStatus.setInterval(20);  // many chances to come at the wrong moment
    ASSERT_TRUE(ops().UpdateTimers().TStatus) << "status reading runs the poll";
    hold(PanelKey::BTUNEUP, 1300ms);
    program->config.radio.MStatus = false;
    ops().UpdateTimers();
    sim.setDefaultAnswer(cusim::Answer::Ack());
    settle();

    int stars = 0;
    bool awaitingAck = false;
    bool inFrequency = false;
    int inStatus = 0;  // bytes of a status exchange still to come from the program
    for (const cusim::WireByte& b : sim.wire()) {
        if (b.dir == cusim::WireByte::Dir::ToProgram) {
            if (b.byte == cusim::ACK) awaitingAck = false;
            continue;
        }
        if (inStatus > 0) {
            // The ACKs and the CAN of the exchange itself.
            if (b.byte == cusim::CAN) inStatus = 0;
            continue;
        }
        if (b.byte == '*') {
            ++stars;
            EXPECT_FALSE(awaitingAck) << "a status request between a character and its ACK";
            EXPECT_FALSE(inFrequency) << "a status request inside a frequency command";
            inStatus = 1;
            continue;
        }
        awaitingAck = true;
        if (b.byte == ';' || b.byte == ':') inFrequency = true;
        if (b.byte == '\r') inFrequency = false;
    }
    EXPECT_GT(stars, 0) << "the poll ran while the key was held";
    EXPECT_GE(count(sim.received(), '>'), 4u) << "and the key kept repeating";
    EXPECT_EQ(trx().CurState.TXFreq, trx().CurState.RXFreq);
}

}  // namespace

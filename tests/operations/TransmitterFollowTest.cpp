// The transmitter follow against the simulated unit: the deferred update with its
// one-second hold-off and its rounding, the TX range message, "TX changed last",
// channel states and values near the 32-bit limit; and the two menu items, which copy
// RX to TX at once and rewrite Config.xml.

#include <QFile>

#include "ConfigFile.h"
#include "TuningTestSupport.h"

namespace {

using namespace std::chrono_literals;

constexpr int32_t Max32 = std::numeric_limits<int32_t>::max();
constexpr int32_t Min32 = std::numeric_limits<int32_t>::min();

class FollowTest : public TuningTest {
  protected:
    QString configFile() const {
        QFile f(program->configFile.ConfigPath());
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll());
    }
};

// The update waits until a second after the last tuning action, then brings TX to RX
// rounded to 100 Hz.
TEST_F(FollowTest, DeferredUpdateAfterTheHoldOff) {
    tuneTo(7049049, 7000000, 1000, Deferred);
    ops().Keys().RXFreqMouseWheel(1000, true);
    ASSERT_EQ(trx().CurState.RXFreq, 7050049);
    const auto tuned = cusim::Clock::now();
    sim.clearRecord();
    runFor(800ms);
    EXPECT_EQ(received(), "") << "held off";
    runFor(500ms);
    EXPECT_EQ(received(8), P(";070500\r"));
    EXPECT_EQ(trx().CurState.TXFreq, 7050000);
    EXPECT_EQ(sim.model().txFreqHz, 7050000);
    const auto wire = sim.wire();
    ASSERT_FALSE(wire.empty());
    EXPECT_GE(wire.front().at - tuned, 950ms);
    EXPECT_TRUE(display.calls.contains(QStringLiteral("DispTXf")));
    // Caught up: nothing more.
    sim.clearRecord();
    runFor(300ms);
    EXPECT_EQ(received(), "");
}

TEST_F(FollowTest, DeferredUpdateCases) {
    const QStringList none;
    const QStringList cant{TXCantTune};
    const struct {
        const char* name;
        int32_t rx, tx;
        bool txChangedLast;
        bool txOn;
        std::string sent;
        int32_t rxAfter, txAfter;
        QStringList log;
    } cases[] = {
        {"rounded down", 7050049, 7000000, false, true, ";070500\r", 7050049, 7050000, none},
        {"rounded up", 7050050, 7000000, false, true, ";070501\r", 7050050, 7050100, none},
        {"already there", 7050049, 7050000, false, true, "", 7050049, 7050000, none},
        {"RX at the top of the TX range", 29999950, 7000000, false, true, "", 29999950, 7000000, none},
        {"RX below the TX range", 1000000, 7000000, false, true, "", 1000000, 7000000, cant},
        {"TX changed last", 7050000, 7100000, true, true, ":071000\r", 7100000, 7100000, none},
        {"transmitter off", 7050049, 7000000, false, false, "", 7050049, 7000000, none},
        // Channels: a channel is never sent as a frequency.
        {"both sides channel 801", -801, -801, false, true, "", -801, -801, none},
        {"both sides channel 801, TX last", -801, -801, true, true, "", -801, -801, none},
        {"RX on a channel", -5, 7000000, false, true, "", -5, 7000000, cant},
        {"TX on a channel, TX last", 7000000, -5, true, true, "", 7000000, -5, none},
        {"TX on a channel", 7000000, -5, false, true, ";070000\r", 7000000, 7000000, none},
        // Values from a file near the 32-bit limits.
        {"RX at the 32-bit limit", Max32, 7000000, false, true, "", Max32, 7000000, none},
        {"RX at the lowest channel value", Min32, 7000000, false, true, "", Min32, 7000000, cant},
        {"TX at the 32-bit limit", 7000000, Max32, false, true, ";070000\r", 7000000, 7000000, none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tuneTo(c.rx, c.tx, 1000, Deferred);
        trx().CurState.TXOn = c.txOn;
        ops().Follow().TXChangedLast = c.txChangedLast;
        ops().Follow().TXFUpTimerTimer();
        EXPECT_EQ(received(c.sent.size()), P(c.sent));
        EXPECT_EQ(trx().CurState.RXFreq, c.rxAfter);
        EXPECT_EQ(trx().CurState.TXFreq, c.txAfter);
        EXPECT_EQ(display.log, c.log);
        EXPECT_FALSE(link().CmdBusy);
        if (!c.sent.empty()) {
            EXPECT_FALSE(ops().Follow().TXChangedLast);
        }
    }
}

// Below the TX range the message comes at every tick while the situation lasts.
TEST_F(FollowTest, RangeMessageAtEveryTick) {
    tuneTo(1000000, 7000000, 1000, Deferred);
    runFor(1100ms);
    EXPECT_GE(display.log.size(), 3);
    EXPECT_EQ(display.log.count(TXCantTune), display.log.size());
    EXPECT_EQ(received(), "");
}

TEST_F(FollowTest, DeferredUpdateWaits) {
    const struct {
        const char* name;
        std::function<void()> setup;
    } cases[] = {
        {"the hold-off", [this] { ops().Follow().MarkTuned(false); }},
        {"CmdBusy", [this] { link().CmdBusy = true; }},
        {"follow disabled", [this] { program->config.radio.Transceiver = Disabled; }},
        {"immediate follow", [this] { program->config.radio.Transceiver = Immediate; }},
        {"the radio let go", [this] { link().ClosePort(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!link().PortOpen()) powerOn();
        tuneTo(7050049, 7000000, 1000, Deferred);
        c.setup();
        ops().Follow().TXFUpTimerTimer();
        EXPECT_EQ(received(), "");
        EXPECT_EQ(trx().CurState.TXFreq, 7000000);
        EXPECT_TRUE(display.log.isEmpty());
        link().CmdBusy = false;
    }
}

// A TX digit makes TX the side that was tuned: the update brings RX to it.
TEST_F(FollowTest, TXDigitMakesRXFollow) {
    tuneTo(7050000, 7000000, 1000, Deferred);
    ops().Keys().TXfreqMouseUp(1000, Qt::RightButton);
    EXPECT_TRUE(ops().Follow().TXChangedLast);
    sim.clearRecord();
    ops().Follow().TXFUpTimerTimer();
    EXPECT_EQ(received(), "") << "held off";
    ops().Follow().HoldOffUntil = {};
    ops().Follow().TXFUpTimerTimer();
    EXPECT_EQ(received(8), P(":070010\r"));
    EXPECT_EQ(trx().CurState.RXFreq, 7001000);
    EXPECT_FALSE(ops().Follow().TXChangedLast);
}

// A digit typed in the TX frequency entry makes TX the side that was tuned last, taken
// or not.
TEST_F(FollowTest, TXEntryDigitsMakeTXTheLastTuned) {
    tuneTo(7050000, 7000000, 1000, Deferred);
    ops().Keys().Click(PanelKey::BTX);
    ASSERT_EQ(trx().KeyState, ksTXFreq);
    ops().Digits().BNUMClick(7);
    EXPECT_TRUE(ops().Follow().TXChangedLast);
}

// The menu items copy RX to TX at once (Deferred with the limits included, Immediate
// strictly inside them) and write the choice to Config.xml.
TEST_F(FollowTest, MenuItemsCopyAndSave) {
    const struct {
        const char* name;
        int item;
        int32_t rx;
        std::string sent;
        int32_t txAfter;
    } cases[] = {
        {"Deferred at the top", Deferred, 29999900, ";299999\r", 29999900},
        {"Immediate at the top", Immediate, 29999900, "", 7000000},
        {"Deferred at the bottom", Deferred, 1605000, ";016050\r", 1605000},
        {"Immediate at the bottom", Immediate, 1605000, "", 7000000},
        {"Immediate inside, unrounded", Immediate, 7050049, ";070500\r", 7050049},
        {"Deferred below the range", Deferred, 1000000, "", 7000000},
        {"Deferred from a channel", Deferred, -5, "", 7000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tuneTo(c.rx, 7000000, 1000, Disabled);
        QFile::remove(program->configFile.ConfigPath());
        program->config.radio.Transceiver = c.item;  // as the item stores its choice
        if (c.item == Deferred)
            ops().Follow().MDEFUClick();
        else
            ops().Follow().MIMMUClick();
        EXPECT_EQ(received(c.sent.size()), P(c.sent));
        EXPECT_EQ(trx().CurState.TXFreq, c.txAfter);
        EXPECT_TRUE(configFile().contains(QStringLiteral("<Transceiver>%1</Transceiver>").arg(c.item)));
        EXPECT_TRUE(display.log.isEmpty());
    }
}

// Chosen while another exchange holds the link: nothing is sent and TX stays, the
// setting is saved, and the deferred timer catches up once the link is free.
TEST_F(FollowTest, MenuItemWhileBusyLeavesItToTheTimer) {
    tuneTo(7050049, 7000000, 1000, Deferred);
    link().CmdBusy = true;
    ops().Follow().MDEFUClick();
    EXPECT_EQ(received(), "");
    EXPECT_EQ(trx().CurState.TXFreq, 7000000);
    EXPECT_TRUE(configFile().contains(QLatin1String("<Transceiver>1</Transceiver>")));
    link().CmdBusy = false;
    ops().Follow().TXFUpTimerTimer();
    EXPECT_EQ(received(8), P(";070500\r"));
    EXPECT_EQ(trx().CurState.TXFreq, 7050000);

    // With the radio off the item only saves.
    tuneTo(7050049, 7000000, 1000, Immediate);
    link().ClosePort();
    ops().Follow().MIMMUClick();
    EXPECT_EQ(trx().CurState.TXFreq, 7000000);
    EXPECT_TRUE(configFile().contains(QLatin1String("<Transceiver>2</Transceiver>")));
    EXPECT_TRUE(display.log.isEmpty()) << "no failure for a send that was never tried";
}

}  // namespace

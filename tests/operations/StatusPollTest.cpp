// The status poll against the simulated unit: the exchange byte by byte (events, then
// the levels, no ACK before the power byte), the events in the log and the panel's
// flags, the levels of the unit's model, the menu item with its 2400-baud refusal,
// each time-out, a power byte that is no level, an endless run of event bytes, and the
// exchange's refusal to start on a closed port or inside another exchange.

#include <QFile>

#include "ConfigFile.h"
#include "StatusExchange.h"
#include "TuningTestSupport.h"

namespace {

using namespace std::chrono_literals;

const QString NoReply = QStringLiteral("No reply, status reading disabled.");

class StatusPollTest : public TuningTest {
  protected:
    void SetUp() override {
        OperationsTest::SetUp();
        if (HasFatalFailure()) return;
        program->config.radio.MStatus = true;
        powerOn();
        ASSERT_TRUE(link().StatusOn) << "the power-on's refresh lets the poll run";
        ASSERT_TRUE(ops().Status().TStatus.isActive()) << "and starts its timer";
        // The tests run the exchanges themselves.
        ops().Status().TStatus.stop();
    }
    QString configFile() const {
        QFile f(program->configFile.ConfigPath());
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll());
    }
    const std::string Ack = "\x06";
    const std::string Can = "\x18";
};

TEST_F(StatusPollTest, ExchangeByteByByte) {
    program->config.radio.MSHOWC = true;
    sim.update([](cusim::UnitModel& m) {
        m.events = "x";
        m.signalLevel = 13;
        m.powerLevel = 3;
    });
    ops().Status().TStatusTimer();
    // "*"; the ACK after "x" and the one after the signal level, none before the power
    // level; CAN.
    EXPECT_EQ(received(4), P("*" + Ack + Ack + Can));
    settle();
    EXPECT_EQ(printable(sim.sent()), P("*xmc\x06"));
    EXPECT_EQ(ops().StatusEvents, QStringLiteral("x"));
    EXPECT_EQ(ops().SMeterLevel, 13);
    EXPECT_EQ(ops().PMeterLevel, 3);
    EXPECT_EQ(display.log, (QStringList{QStringLiteral("Sent: *"), QStringLiteral("Sent: \u2418"),
                                        QStringLiteral("Recv: mc")}));
    EXPECT_FALSE(link().CmdBusy);
    EXPECT_TRUE(link().StatusOn);
}

// The levels follow the unit: the signal of a station at the RX frequency, the power
// of the transmitter while it transmits.
TEST_F(StatusPollTest, LevelsOfTheUnit) {
    sim.update([](cusim::UnitModel& m) {
        m.profile.peaks = {{m.rxFreqHz, 15, 2000}};
        m.transmitting = true;
        m.power = cusim::UnitPower::Full;
    });
    ops().Status().TStatusTimer();
    EXPECT_EQ(ops().SMeterLevel, 15);
    EXPECT_EQ(ops().PMeterLevel, 18);
    sim.update([](cusim::UnitModel& m) {
        m.rxFreqHz += 1000;  // halfway down the station's slope
        m.transmitting = false;
    });
    ops().Status().TStatusTimer();
    EXPECT_EQ(ops().SMeterLevel, 8);
    EXPECT_EQ(ops().PMeterLevel, 0);
}

// Events are only ever appended by the exchanges; the meter tick reports them all in
// order and empties them.
TEST_F(StatusPollTest, EventsOfTwoExchangesReachTheLog) {
    sim.update([](cusim::UnitModel& m) { m.events = "v"; });
    ops().Status().TStatusTimer();
    sim.update([](cusim::UnitModel& m) { m.events = "xz"; });
    ops().Status().TStatusTimer();
    EXPECT_EQ(ops().StatusEvents, QStringLiteral("vxz"));
    ops().ReportStatusEvents();
    EXPECT_EQ(display.log, (QStringList{QStringLiteral("ATU8000 tuning erroneous."),
                                        QStringLiteral("SWR > 4."), QStringLiteral("Power reduced.")}));
    EXPECT_TRUE(ops().HighSWR);
    EXPECT_TRUE(ops().PowerReduced);
    EXPECT_TRUE(ops().StatusEvents.isEmpty());
    EXPECT_TRUE(display.calls.contains(QStringLiteral("ShowStateAfterFilter"))) << "the lamps are refreshed";
}

TEST_F(StatusPollTest, EveryEventHasItsLine) {
    const struct {
        const char* events;
        QStringList lines;
        bool highSWR;
        bool powerReduced;
    } cases[] = {
        {"u", {"ATU8000 tuning successful."}, false, false},
        {"v", {"ATU8000 tuning erroneous."}, false, false},
        {"x", {"SWR > 4."}, true, false},
        {"xw", {"SWR > 4.", "SWR < 4."}, false, false},
        {"z", {"Power reduced."}, false, true},
        {"zy", {"Power reduced.", "Power normal."}, false, false},
        {"zw", {"Power reduced.", "SWR < 4."}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.events);
        ops().HighSWR = ops().PowerReduced = false;
        display.log.clear();
        sim.update([&](cusim::UnitModel& m) { m.events = c.events; });
        ops().Status().TStatusTimer();
        ops().ReportStatusEvents();
        EXPECT_EQ(display.log, c.lines);
        EXPECT_EQ(ops().HighSWR, c.highSWR);
        EXPECT_EQ(ops().PowerReduced, c.powerReduced);
    }
    // A tick with no events says nothing and refreshes nothing.
    display.calls.clear();
    display.log.clear();
    ops().ReportStatusEvents();
    EXPECT_TRUE(display.log.isEmpty());
    EXPECT_TRUE(display.calls.isEmpty());
}

// A power byte that is no level byte is passed on as an event; the power level is 0.
TEST_F(StatusPollTest, PowerByteThatIsNoLevel) {
    ops().PMeterLevel = 7;
    sim.update([](cusim::UnitModel& m) { m.statusScript = {"m", ">"}; });
    ops().Status().TStatusTimer();
    EXPECT_EQ(received(3), P("*" + Ack + Can));
    EXPECT_EQ(ops().SMeterLevel, 13);
    EXPECT_EQ(ops().PMeterLevel, 0);
    EXPECT_EQ(ops().StatusEvents, QStringLiteral(">"));
    ops().ReportStatusEvents();
    EXPECT_EQ(display.log, QStringList{QStringLiteral("Status: got >")});
}

// Bytes that are neither events nor levels before the signal level are passed over.
TEST_F(StatusPollTest, OtherBytesBeforeTheSignalArePassedOver) {
    sim.update([](cusim::UnitModel& m) { m.statusScript = {"u", "#", "x", "e", "a"}; });
    ops().Status().TStatusTimer();
    EXPECT_EQ(received(6), P("*" + Ack + Ack + Ack + Ack + Can));
    EXPECT_EQ(ops().StatusEvents, QStringLiteral("ux"));
    EXPECT_EQ(ops().SMeterLevel, 5);
    EXPECT_EQ(ops().PMeterLevel, 1);
}

// Each of the four waits timing out switches status reading off, without saving the
// setting; the levels stay, and what was collected stays.
struct TimeoutCase {
    const char* name;
    std::function<void(cusim::UnitModel&)> unit;
    std::string sent;  // by the program, after "*"
    const char* events;
};

class StatusTimeout : public StatusPollTest, public ::testing::WithParamInterface<TimeoutCase> {};

TEST_P(StatusTimeout, SwitchesStatusReadingOff) {
    const TimeoutCase& c = GetParam();
    ops().SMeterLevel = 7;
    ops().PMeterLevel = 4;
    sim.update(c.unit);
    ops().Status().TStatusTimer();
    EXPECT_EQ(received(1 + c.sent.size()), P("*" + c.sent));
    EXPECT_EQ(display.log, QStringList{NoReply});
    EXPECT_FALSE(link().StatusOn);
    EXPECT_FALSE(program->config.radio.MStatus);
    EXPECT_TRUE(display.calls.contains(QStringLiteral("SetMStatusChecked(0)")));
    EXPECT_FALSE(link().CmdBusy);
    EXPECT_EQ(ops().SMeterLevel, 7);
    EXPECT_EQ(ops().PMeterLevel, 4);
    EXPECT_EQ(ops().StatusEvents, QString::fromLatin1(c.events));
    EXPECT_FALSE(QFile::exists(program->configFile.ConfigPath())) << "the setting is not saved";

    // Status reading stays off: the next tick writes nothing.
    sim.clearRecord();
    ops().Status().TStatusTimer();
    EXPECT_EQ(received(), "");
}

INSTANTIATE_TEST_SUITE_P(
    EachWait, StatusTimeout,
    ::testing::Values(
        TimeoutCase{"AfterTheRequest", [](cusim::UnitModel& m) { m.statusAnswers = false; }, "", ""},
        // The event loop's wait is answered with ACK even when it brought nothing.
        TimeoutCase{"InTheEventLoop",
                    [](cusim::UnitModel& m) {
                        m.statusScript = {"u", ""};
                    },
                    "\x06\x06", "u"},
        TimeoutCase{"BeforeThePowerByte",
                    [](cusim::UnitModel& m) {
                        m.statusScript = {"m", ""};
                    },
                    "\x06", ""},
        TimeoutCase{"AfterCAN", [](cusim::UnitModel& m) { m.statusTailAnswers = false; }, "\x06\x18", ""}),
    [](const ::testing::TestParamInfo<TimeoutCase>& info) { return std::string(info.param.name); });

// A unit (or a line) that keeps sending event bytes cannot hold the panel: after
// MaxBytesBeforeSignal bytes without a signal level the exchange counts as timed out.
TEST_F(StatusPollTest, EndlessEventBytesAreBounded) {
    sim.update([](cusim::UnitModel& m) {
        m.statusScript = {"u"};
        m.statusScriptRepeats = true;
    });
    ops().Status().TStatusTimer();
    const std::string acks(static_cast<std::size_t>(MaxBytesBeforeSignal), '\x06');
    EXPECT_EQ(received(1 + acks.size()), P("*" + acks)) << "one ACK per byte, no CAN";
    EXPECT_EQ(ops().StatusEvents, QString(MaxBytesBeforeSignal, QLatin1Char('u')));
    EXPECT_EQ(display.log, QStringList{NoReply});
    EXPECT_FALSE(link().StatusOn);
    EXPECT_FALSE(link().CmdBusy);
}

// The poll stays away from the link while CmdBusy is held, while a send has cleared
// StatusOn, and with the port closed; the exchange itself refuses to start inside
// another exchange.
TEST_F(StatusPollTest, WritesNothingWhenTheLinkIsNotFree) {
    link().CmdBusy = true;
    ops().Status().TStatusTimer();
    EXPECT_TRUE(link().CmdBusy);
    link().CmdBusy = false;
    link().StatusOn = false;
    ops().Status().TStatusTimer();
    EXPECT_EQ(received(), "");

    // Inside a send whose character the unit answers with a stray byte: the log line
    // processes events while the character is on the wire.
    QString events;
    std::optional<StatusReading> inside;
    display.onRunGUI = [&] {
        if (link().ExchangeInFlight() && !inside) inside = RunStatusExchange(link(), ops(), events);
    };
    sim.scriptAnswer(1, cusim::Answer::Byte('#'));
    EXPECT_TRUE(link().SendCommand("B"));
    display.onRunGUI = nullptr;
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->outcome, StatusReading::Outcome::NotStarted);
    EXPECT_EQ(received(2), "BB") << "no status request between the tries";

    link().ClosePort();
    link().StatusOn = true;
    sim.clearRecord();
    ops().Status().TStatusTimer();
    EXPECT_EQ(RunStatusExchange(link(), ops(), events).outcome, StatusReading::Outcome::NotStarted);
    EXPECT_EQ(received(), "");
}

TEST_F(StatusPollTest, TimerPollsTwiceASecond) {
    ASSERT_TRUE(ops().UpdateTimers().TStatus);
    runFor(1100ms);
    const std::string sent = received();
    EXPECT_GE(std::count(sent.begin(), sent.end(), '*'), 2);
    ops().Power().PowerOff(true);
    EXPECT_FALSE(ops().Status().TStatus.isActive()) << "power-off stops the poll";
}

// The menu item: on at 2400 baud, refused below, off; each click saves the setting.
TEST_F(StatusPollTest, MenuItem) {
    TConfig& config = program->config;
    config.radio.MStatus = false;  // as the item stores its new mark
    ops().Status().MStatusClick();
    EXPECT_FALSE(ops().Status().TStatus.isActive());
    EXPECT_FALSE(link().StatusOn);
    EXPECT_FALSE(display.windowTimers.SM);
    EXPECT_TRUE(configFile().contains(QLatin1String("<StatusReading>FALSE</StatusReading>")));

    display.calls.clear();
    config.radio.MStatus = true;
    ops().Status().MStatusClick();
    EXPECT_TRUE(ops().Status().TStatus.isActive());
    EXPECT_TRUE(link().StatusOn);
    EXPECT_TRUE(display.windowTimers.SM);
    EXPECT_TRUE(display.calls.contains(QStringLiteral("ShowStateBeforeFilter"))) << "the panel is refreshed";
    EXPECT_TRUE(configFile().contains(QLatin1String("<StatusReading>TRUE</StatusReading>")));

    display.calls.clear();
    config.radio.MStatus = false;
    ops().Status().MStatusClick();
    config.radio.SerSpeed = config.SpeedItem = 300;
    config.radio.MStatus = true;
    display.log.clear();
    ops().Status().MStatusClick();
    EXPECT_EQ(display.log, QStringList{QStringLiteral("Serial speed too slow, status reading disabled.")});
    EXPECT_FALSE(config.radio.MStatus);
    EXPECT_TRUE(display.calls.contains(QStringLiteral("SetMStatusChecked(0)")));
    EXPECT_FALSE(ops().Status().TStatus.isActive());
    EXPECT_TRUE(configFile().contains(QLatin1String("<StatusReading>FALSE</StatusReading>")));
}

}  // namespace

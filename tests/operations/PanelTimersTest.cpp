// The panel's timers: the rule as a table (the state in, the timers that run out), and
// the operations against the simulated unit, after each of which the timers that run
// are exactly what the rule says for the state the operation left; also the ways each
// mark the rule reads comes to an end (the band scan's loop, a state readout, a self
// test, the remote PTT, the radio let go), a readout cut short that leaves the flash
// free, and status events that do not outlive the radio's session.

#include <QTemporaryDir>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BandScan.h"
#include "CuCommands.h"
#include "OperationsFixture.h"
#include "PanelScanRadio.h"
#include "PanelTimers.h"
#include "TimerNames.h"
#include "RemoteProgram.h"

namespace {

using namespace std::chrono_literals;
using Names = TimerNames;

// Every reason for every timer to run, but a self test and the scan's own polling
// (which hold timers back), with the radio on or off.
TimerConditions everyReason(bool radioOn) {
    return TimerConditions{.radioOn = radioOn,
                           .selfTest = false,
                           .statusReading = true,
                           .scanHoldsStatus = false,
                           .statusEventsWaiting = true,
                           .clockShown = true,
                           .keyFlashes = true,
                           .deferredUpdate = true,
                           .txOn = true,
                           .transmitting = true,
                           .transmitKeyed = true,
                           .housekeepingWork = true};
}

struct RuleCase {
    const char* name;
    void (*state)(TimerConditions&);
    Names running;
};

// Every row starts from a radio that is on, with nothing to do.
const RuleCase RuleCases[] = {
    {"idle", [](TimerConditions&) {}, {}},
    {"radio off with every reason to run", [](TimerConditions& c) { c = everyReason(false); }, {}},
    {"everything at once",
     [](TimerConditions& c) { c = everyReason(true); },
     {"TStatus", "SM", "Clock", "FLASH", "TXFUpTimer", "TX", "FLSP_RCMD"}},
    {"status reading", [](TimerConditions& c) { c.statusReading = true; }, {"TStatus", "SM"}},
    {"status reading in a self test",
     [](TimerConditions& c) {
         c.statusReading = true;
         c.selfTest = true;
     },
     {}},
    {"status reading while the band scan polls",
     [](TimerConditions& c) {
         c.statusReading = true;
         c.scanHoldsStatus = true;
     },
     {"SM"}},
    {"events left after status reading went off", [](TimerConditions& c) { c.statusEventsWaiting = true; }, {"SM"}},
    {"events left in a self test",
     [](TimerConditions& c) {
         c.statusEventsWaiting = true;
         c.selfTest = true;
     },
     {}},
    {"the clock in the TX display", [](TimerConditions& c) { c.clockShown = true; }, {"Clock"}},
    {"a key flashes", [](TimerConditions& c) { c.keyFlashes = true; }, {"FLASH"}},
    {"deferred update, transmitter on",
     [](TimerConditions& c) {
         c.deferredUpdate = true;
         c.txOn = true;
     },
     {"TXFUpTimer"}},
    {"deferred update, transmitter off", [](TimerConditions& c) { c.deferredUpdate = true; }, {}},
    {"deferred update in a self test",
     [](TimerConditions& c) {
         c.deferredUpdate = true;
         c.txOn = true;
         c.selfTest = true;
     },
     {}},
    {"transmitting as keyed",
     [](TimerConditions& c) {
         c.txOn = c.transmitting = c.transmitKeyed = true;
     },
     {"TX"}},
    {"transmitting after an off the unit refused",
     [](TimerConditions& c) {
         c.txOn = c.transmitting = true;
     },
     {}},
    {"keyed, but the transmitter switched off",
     [](TimerConditions& c) {
         c.transmitting = c.transmitKeyed = true;
     },
     {}},
    {"keyed, but the unit did not take the on",
     [](TimerConditions& c) {
         c.txOn = c.transmitKeyed = true;
     },
     {}},
    {"housekeeping work", [](TimerConditions& c) { c.housekeepingWork = true; }, {"FLSP_RCMD"}},
    {"a self test leaves the clock, the flash and the housekeeping",
     [](TimerConditions& c) {
         c.selfTest = c.clockShown = c.keyFlashes = c.housekeepingWork = true;
     },
     {"Clock", "FLASH", "FLSP_RCMD"}},
};

TEST(PanelTimersRule, StateInTimersOut) {
    for (const RuleCase& row : RuleCases) {
        SCOPED_TRACE(row.name);
        TimerConditions c;
        c.radioOn = true;
        row.state(c);
        EXPECT_EQ(NamesOf(TimersFor(c)), row.running);
    }
}

// One step of a walk through the operations: what it does, and the timers that run
// after it.
struct Step {
    const char* name;
    std::function<void()> run;
    Names running;
};

class PanelTimersTest : public OperationsTest {
  protected:
    // Runs the steps in turn. After each the running timers are what the rule says, and
    // what the step should have left running.
    void walk(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            step.run();
            settle();
            EXPECT_EQ(running(), ruled()) << "running as the rule says";
            EXPECT_EQ(running(), step.running);
        }
    }
    // The timers that run now: the operations' own and the window's as last set.
    Names running() { return NamesOf(runningTimers()); }
    // What the rule says for the state as it is (without applying it).
    Names ruled() { return NamesOf(ruledTimers()); }
    // Split operation (RX USB, TX LSB) shown on the panel: a key to flash.
    void splitModes() {
        trx().CurState.TXMode = modeLSB;
        ops().UpdatePanel();
    }
    static PanelKey digitKey(int digit) {
        return static_cast<PanelKey>(static_cast<int>(PanelKey::BMINUS) + 1 + digit);
    }
};

// A walk through the operations that change what the timers follow. After each step
// the running timers are what the rule says, and what the step should have started.
TEST_F(PanelTimersTest, EveryOperationLeavesTheTimersTheRuleSays) {
    TConfig& config = program->config;
    walk({
        {"power on", [this] { powerOn(); }, {}},
        {"status reading ticked",
         [&] {
             config.radio.MStatus = true;
             ops().Status().MStatusClick();
         },
         {"TStatus", "SM"}},
        {"deferred update chosen",
         [&] {
             config.radio.Transceiver = TransmitterFollow::DeferredUpdate;
             ops().Follow().MDEFUClick();
         },
         {"TStatus", "SM", "TXFUpTimer"}},
        {"TRANSMIT", [this] { ops().Keys().Click(PanelKey::BTRANS); }, {"TStatus", "SM", "TXFUpTimer", "TX"}},
        {"antenna off while transmitting", [this] { ops().Service().MSWANTOFFClick(); }, {"TStatus", "SM", "Clock"}},
        {"TX ON/OFF brings it back", [this] { ops().Keys().Click(PanelKey::BTXONOFF); }, {"TStatus", "SM", "TXFUpTimer"}},
        {"TX ON/OFF off", [this] { ops().Keys().Click(PanelKey::BTXONOFF); }, {"TStatus", "SM", "Clock"}},
        {"SET TIME: the time typed in the TX display", [this] { ops().Keys().Click(PanelKey::BSETT); }, {"TStatus", "SM"}},
        {"1200 ENTER sets the clock and ends the entry",
         [this] {
             for (int digit : {1, 2, 0, 0}) ops().Keys().Click(digitKey(digit));
             ops().Keys().Click(PanelKey::BENTER);
         },
         {"TStatus", "SM", "Clock"}},
        {"split modes", [this] { splitModes(); },
         {"TStatus", "SM", "Clock", "FLASH"}},
        {"a state readout holds the flash",
         [this] { ops().HoldFlash(); },
         {"TStatus", "SM", "Clock"}},
        {"and lets it go", [this] { ops().ReleaseFlash(); }, {"TStatus", "SM", "Clock", "FLASH"}},
        {"status reading unticked",
         [&] {
             config.radio.MStatus = false;
             ops().Status().MStatusClick();
         },
         {"Clock", "FLASH"}},
        {"power off", [this] { ops().Keys().Click(PanelKey::BONOFF); }, {}},
        {"power on again", [this] { ops().Keys().Click(PanelKey::BONOFF); }, {"Clock", "FLASH"}},
    });
    ops().Keys().Click(PanelKey::BONOFF);
}

// The second walk: status reading on and split modes (the poll, the meters and the
// flash to run), through every way the marks the rule reads come to an end. The band
// scan's loop (its end, Stop scan, the window manager's close), a power cycle, a DLE
// reconnection, Reset RTX, a self test ended by its time-out, the remote PTT, and the
// line lost (a readout cut short has a test of its own below). About 12 s: the
// reconnection's pause and the reset's 7 s.
TEST_F(PanelTimersTest, EveryWayAMarkOfTheRuleEndsLeavesTheTimersTheRuleSays) {
    TConfig& config = program->config;
    PanelScanRadio scanRadio(ops());
    BandScan scan(scanRadio, dialogs, home.path());
    // A scan of 14.000 to 14.003 MHz; `during` runs from the events of its loop once the
    // scan has taken two points of its own.
    const auto scanFourPoints = [&](std::function<void()> during) {
        const std::size_t before = scan.Points().size();
        bool done = false;
        display.onRunGUI = [&] {
            if (done || !during || scan.Points().size() != before + 2) return;
            done = true;
            during();
        };
        scan.SetStart(14000000);
        scan.SetStop(14003000);
        EXPECT_TRUE(scan.SetStep(1000));
        scan.BSTARTScaNClick();
        display.onRunGUI = nullptr;
        EXPECT_EQ(scan.Points().size(), before + (during ? 2 : 4));
    };
    std::unique_ptr<RemoteProgram> remote;
    // A client's line as the remote server runs it; then the housekeeping tick does what
    // the command left for the panel, and rests.
    const auto remoteLine = [&](const char* line) {
        const RemoteReply reply = remote->Interpreter.ParseRemoteCommand(line, 0);
        EXPECT_EQ(reply.lines, std::vector<QByteArray>{QByteArrayLiteral("RPRT 0")});
        emit remote->Server.PanelWorkLeft();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !ops().Power().FLSP_RCMD.isActive(); }, 3000));
    };
    cusim::CuSimulator otherLine;
    const Names pollMetersFlash = {"TStatus", "SM", "FLASH"};
    const Names metersFlash = {"SM", "FLASH"};

    walk({
        {"power on", [this] { powerOn(); }, {}},
        {"status reading ticked",
         [&] {
             config.radio.MStatus = true;
             ops().Status().MStatusClick();
         },
         {"TStatus", "SM"}},
        {"split modes", [this] { splitModes(); },
         pollMetersFlash},
        // The scan's hold on the poll outlasts its loop, until Close window or the next
        // full refresh.
        {"a band scan to the end of its range", [&] { scanFourPoints(nullptr); }, metersFlash},
        {"a band scan ended by Stop scan", [&] { scanFourPoints([&] { scan.BSTOPSCANClick(); }); },
         metersFlash},
        {"a band scan ended by the window manager's close",
         [&] { scanFourPoints([&] { scan.FormClose(); }); }, metersFlash},
        {"a key's refresh after it", [&] { ops().UpdatePanel(); }, pollMetersFlash},
        {"a band scan ended by Stop scan, again", [&] { scanFourPoints([&] { scan.BSTOPSCANClick(); }); },
         metersFlash},
        {"Close window gives the status settings back", [&] { scan.BCLOSEWClick(); }, pollMetersFlash},
        {"power off", [this] { ops().Keys().Click(PanelKey::BONOFF); }, {}},
        {"power on again", [this] { ops().Keys().Click(PanelKey::BONOFF); }, pollMetersFlash},
        {"a DLE reconnection",
         [this] {
             sim.scriptAnswer(1, cusim::Answer::Dle());
             ops().Keys().Click(PanelKey::BSPKR);
             EXPECT_TRUE(display.log.contains(QStringLiteral("DLE received, attempting CU reconnection.")));
             EXPECT_TRUE(link().PortOpen());
         },
         pollMetersFlash},
        {"Reset RTX",
         [this] {
             const int openings = sim.linkOpenings();
             ops().Power().MRESETClick();
             EXPECT_EQ(sim.linkOpenings(), openings + 1);
         },
         pollMetersFlash},
        {"a self test ended by its time-out",
         [this] {
             ops().SelfTest().CharTimeout = 400ms;
             sim.update([](cusim::UnitModel& m) { m.selfTests.automatic.clear(); });
             ops().SelfTest().MTESTAUTOClick();
             EXPECT_TRUE(display.log.contains(QStringLiteral("Timeout waiting for '*'.")));
             EXPECT_FALSE(ops().SelfTestRunning);
         },
         pollMetersFlash},
        {"remote PTT on",
         [&] {
             config.TCPServerHost = QStringLiteral("127.0.0.1");
             config.TCPServerPort = 0;
             remote = std::make_unique<RemoteProgram>(ops());
             remoteLine("T 1");
             EXPECT_TRUE(trx().CurState.Transmitting);
         },
         {"TStatus", "SM", "FLASH", "TX"}},
        {"remote PTT off", [&] { remoteLine("T 0"); }, pollMetersFlash},
        {"the line lost in an exchange",
         [this] {
             sim.hangUp();
             ops().Keys().Click(PanelKey::BSPKR);
             EXPECT_FALSE(link().PortOpen());
         },
         {}},
        {"power on over another line",
         [&] {
             ASSERT_TRUE(otherLine.start()) << otherLine.error();
             config.radio.SerialPortName = QString::fromStdString(otherLine.slavePath());
             ops().Keys().Click(PanelKey::BONOFF);
             EXPECT_TRUE(link().PortOpen());
         },
         pollMetersFlash},
    });
    ops().Keys().Click(PanelKey::BONOFF);
}

// A power-on's readout from the unit (firmware 92.0) holds the flash while it reads.
// Cut short by SUPPLY ON/OFF in its events, it holds it no longer and leaves no timer
// running (status reading is on): the next power-on, without the readout, polls and
// flashes the key of the split modes it restores.
TEST_F(PanelTimersTest, AReadoutCutShortByAPowerOffLeavesASplitModeFlashing) {
    powerOn();
    program->config.radio.MStatus = true;
    ops().Status().MStatusClick();
    splitModes();
    const Names pollMetersFlash = {"TStatus", "SM", "FLASH"};
    ASSERT_EQ(running(), pollMetersFlash);
    ops().Keys().Click(PanelKey::BONOFF);  // the split modes saved as the last state
    ASSERT_FALSE(link().PortOpen());

    program->config.radio.MCU920 = true;
    // Not framed ('Q' for 'Y'): the readout says so and goes on without a key holding
    // the link, and SUPPLY ON/OFF acts.
    sim.update([](cusim::UnitModel& m) { m.stateReply = "*Q142000142000097221500000>"; });
    bool pressed = false;
    bool heldWhenPressed = false;
    display.onRunGUI = [&] {
        if (pressed || !display.log.contains(QStringLiteral("Error reading current state."))) return;
        pressed = true;
        heldWhenPressed = ops().FlashHeld;
        ops().Keys().Click(PanelKey::BONOFF);
    };
    ops().Keys().Click(PanelKey::BONOFF);
    display.onRunGUI = nullptr;
    ASSERT_TRUE(pressed);
    ASSERT_TRUE(heldWhenPressed) << "the readout held the flash when it was cut short";
    ASSERT_FALSE(link().PortOpen());
    EXPECT_FALSE(ops().FlashHeld);
    EXPECT_EQ(running(), ruled());
    EXPECT_EQ(running(), Names{}) << "the radio let go";

    program->config.radio.MCU920 = false;
    ops().Keys().Click(PanelKey::BONOFF);
    ASSERT_TRUE(link().PortOpen());
    ASSERT_EQ(display.log.last(), QStringLiteral("Ready!"));
    ASSERT_NE(trx().CurState.RXMode, trx().CurState.TXMode) << "split modes restored";
    EXPECT_FALSE(ops().FlashHeld);
    EXPECT_TRUE(display.windowTimers.FLASH) << "the split modes' key flashes";
    EXPECT_EQ(running(), ruled());
    EXPECT_EQ(running(), pollMetersFlash);
    ops().Keys().Click(PanelKey::BONOFF);
}

// A readout run inside the events of another leaves the outer readout's hold on the
// flash in place: the unit answers the filter command of a readout (firmware 92.0) with
// DLE, and the power-on of the rebuilt link reads the state again. The flash stays still
// until the outer readout is done, which releases it. On its own, a readout releases
// its hold. About 3 s: the reconnection's pause.
TEST_F(PanelTimersTest, AReadoutInsideAnotherLeavesTheOuterHoldOnTheFlash) {
    powerOn();
    // Split modes on the unit, as both readouts read them, and on the panel.
    sim.update([](cusim::UnitModel& m) { m.txMode = cusim::UnitMode::LSB; });
    splitModes();
    ASSERT_TRUE(display.windowTimers.FLASH);
    program->config.radio.MCU920 = true;

    // The readout's command is its first command character, the filter key's its second.
    sim.scriptAnswer(2, cusim::Answer::Dle());
    const QString loading = QStringLiteral("Loading state from CU8000.");
    const QString done = QStringLiteral("Done.");
    // The second readout has written its "Done." (the power-on's loading of the last
    // state writes one before it).
    const auto innerReadoutDone = [&] {
        return display.log.count(loading) == 2 &&
               display.log.indexOf(done, display.log.lastIndexOf(loading)) > 0;
    };
    // Each time the rule is applied between the inner readout's end and the end of the
    // rebuild (its power-on goes on: the frequency sent back, the refresh, the radio up).
    int appliedAfterInner = 0;
    bool stillWhileOuterReads = true;
    display.onTimers = [&](const RunningTimers& timers) {
        if (!link().Reconnecting() || !innerReadoutDone()) return;
        ++appliedAfterInner;
        stillWhileOuterReads = stillWhileOuterReads && ops().FlashHeld && !timers.FLASH;
    };
    trx().LoadStateFromCU();
    display.onTimers = nullptr;
    const std::string log = display.log.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(display.log.contains(QStringLiteral("DLE received, attempting CU reconnection."))) << log;
    ASSERT_TRUE(innerReadoutDone()) << log;
    ASSERT_EQ(display.log.last(), done) << "the outer readout done after the rebuild: " << log;
    EXPECT_GT(appliedAfterInner, 0);
    EXPECT_TRUE(stillWhileOuterReads) << "the outer hold stays once the inner readout is done";
    EXPECT_FALSE(ops().FlashHeld) << "released by the outer readout";
    EXPECT_TRUE(display.windowTimers.FLASH);
    EXPECT_EQ(running(), ruled());

    trx().LoadStateFromCU();
    EXPECT_FALSE(ops().FlashHeld) << "released by the readout that held it";
    EXPECT_TRUE(display.windowTimers.FLASH);
    EXPECT_EQ(running(), ruled());
    ops().Keys().Click(PanelKey::BONOFF);
}

// Status events the poll collected just before the radio was let go are that session's:
// after the next power-on the meter ticks neither report them nor set HighSWR from
// them, with status reading on or off by then; the close-down drops them too, and
// nothing reports them on the program's way out. A link rebuilt after a DLE goes on
// with the same session. About 16 s: a second of meter ticks in each row, the
// reconnection's pause and Reset RTX's 7 s.
TEST_F(PanelTimersTest, StatusEventsCollectedBeforeTheRadioIsLetGoAreNotReportedAfterwards) {
    struct Case {
        const char* name;
        std::function<void()> letGo;  // and power on again, unless the row ends the program
        bool reported = false;        // the same session goes on: the events are its own
        bool endsProgram = false;     // the last row
    };
    const Case cases[] = {
        // Not letting go: the unit answers SPEAKER with DLE, and the link is rebuilt. First,
        // so that the power-ons of the rows after it clear the HighSWR it reports.
        {"a link rebuilt after a DLE",
         [this] {
             const int openings = sim.linkOpenings();
             sim.scriptAnswer(1, cusim::Answer::Dle());
             ops().Keys().Click(PanelKey::BSPKR);
             ASSERT_EQ(sim.linkOpenings(), openings + 1);
         },
         true},
        {"SUPPLY ON/OFF off and on",
         [this] {
             ops().Keys().Click(PanelKey::BONOFF);
             ASSERT_FALSE(link().PortOpen());
             ops().Keys().Click(PanelKey::BONOFF);
         }},
        {"SUPPLY ON/OFF off, status reading unticked, on",
         [this] {
             ops().Keys().Click(PanelKey::BONOFF);
             ASSERT_FALSE(link().PortOpen());
             ops().Status().SetMStatusTicked(false);
             ops().Keys().Click(PanelKey::BONOFF);
         }},
        {"Reset RTX (its own port close, then a power-on)", [this] { ops().Power().MRESETClick(); }},
        {"File > Exit's close-down",
         [this] {
             ops().Power().CloseProgram();
             ASSERT_EQ(display.ends, 1);
             EXPECT_TRUE(ops().StatusEvents.isEmpty()) << "dropped at the close-down";
         },
         false, true},
    };
    powerOn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        program->config.radio.MStatus = true;
        ops().Status().MStatusClick();
        ASSERT_TRUE(ops().Status().TStatus.isActive());
        // One poll collects "SWR > 4."; the radio is let go before a meter tick reports it.
        sim.update([](cusim::UnitModel& m) { m.events = "x"; });
        ops().Status().TStatusTimer();
        ASSERT_EQ(ops().StatusEvents, QStringLiteral("x"));
        display.log.clear();
        c.letGo();
        if (!c.endsProgram) {
            ASSERT_TRUE(link().PortOpen());
            ASSERT_TRUE(display.log.contains(QStringLiteral("Ready!")));
        }
        // The meter ticks of the next second, as the window's timer would run them.
        for (int tick = 0; tick < 4; ++tick) {
            QTest::qWait(250);
            ops().ReportStatusEvents();
        }
        EXPECT_EQ(display.log.contains(QStringLiteral("SWR > 4.")), c.reported)
            << display.log.join('|').toStdString();
        EXPECT_EQ(ops().HighSWR, c.reported);
        EXPECT_TRUE(ops().StatusEvents.isEmpty());
    }
}

}  // namespace

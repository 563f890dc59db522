// The scan loop against the CU 8000 simulator over a real pty: the range checks, the
// set-up commands, the points and levels of a scan, the count the single-precision stop
// gives, Stop, a status time-out, failed and refused set-up commands, a power change,
// and Close window with the status settings given back; and the status poll after the
// scan, however the loop ended and whatever became of the window.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <chrono>
#include <thread>

#include "CuCommands.h"
#include "PanelTimers.h"
#include "ScanFixture.h"

using cusim::Answer;
using namespace std::chrono_literals;

namespace {

const std::string ACK = "\x06";
// The panel's state after a first power-on as the restore sends it: the default state
// with the INTERMEDIATE filter that the refresh chose for USB.
const std::string DefaultRestore = ":;142000\r242\r100\rw2\rx+08\rXCLy80\rpnkruWz5\r";
const QString StartScan = QStringLiteral("Start scan");

// ---- The range

struct RangeCase {
    int32_t start, stop;
    int32_t wantStart, wantStop;
    bool ok;
};

class SetupChartTest : public ScanTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(SetupChartTest, LimitsRoundsAndChecksTheRange) {
    const RangeCase c = GetParam();
    scan->SetStart(c.start);
    scan->SetStop(c.stop);
    EXPECT_EQ(scan->SetupChart(), c.ok);
    EXPECT_EQ(scan->Setup().Start, c.wantStart);
    EXPECT_EQ(scan->Setup().Stop, c.wantStop);
    if (c.ok) {
        EXPECT_TRUE(scanDialogs.messages.isEmpty());
        ASSERT_TRUE(scan->FixedRange());
        EXPECT_DOUBLE_EQ(scan->FixedRange()->min, c.wantStart / 1e6);
        EXPECT_DOUBLE_EQ(scan->FixedRange()->max, c.wantStop / 1e6);
    } else {
        EXPECT_EQ(scanDialogs.messages,
                  QStringList{QStringLiteral("Stop frequency must be greater that start frequency.")});
        EXPECT_EQ(scan->FixedRange(), BandScan::AxisRange{});  // still 0 .. 30 MHz
    }
    EXPECT_EQ(sim.receivedCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Ranges, SetupChartTest,
                         ::testing::Values(RangeCase{5000, 29999900, 100000, 29999900, true},
                                           RangeCase{7000050, 7100099, 7000000, 7100000, true},
                                           RangeCase{9999, 10050, 100000, 10000, false},
                                           RangeCase{-5, 20000000, 100000, 20000000, true},
                                           RangeCase{30000000, 31000000, 29999900, 29999900, false},
                                           RangeCase{14000000, 14000099, 14000000, 14000000, false}));

// ---- The set-up commands

struct SetupCase {
    const char* name;
    int32_t step;
    int mode, bandwidth, speaker;
    std::string bytes;  // with the start frequency 7 000 000 Hz
    int32_t stepAfter;
};

class SetupRTXTest : public ScanTest, public ::testing::WithParamInterface<SetupCase> {};

TEST_P(SetupRTXTest, SendsStepModeBandwidthSpeakerAndStartThenTakesStatusOver) {
    const SetupCase c = GetParam();
    setRange(7000000, 7100000, c.step);
    scan->CBMODEChange(c.mode);
    scan->SetBandwidth(c.bandwidth);
    scan->SetSpeaker(c.speaker);

    ASSERT_TRUE(scan->SetupRTX());
    EXPECT_EQ(received(c.bytes.size()), printable(c.bytes));
    EXPECT_EQ(scan->Setup().Step, c.stepAfter);
    const bool programmable = c.step != 10 && c.step != 100 && c.step != 1000;
    EXPECT_EQ(display.log.contains(QStringLiteral("Using programmable step feature, tuning speed reduced")),
              programmable);
    // Ticked, so every send leaves StatusOn set. Only the loop polls by itself: until it
    // runs, the status timer follows the tick.
    EXPECT_TRUE(ticked());
    EXPECT_FALSE(ops().ScanPollsItself);
    EXPECT_TRUE(timerOn());
    EXPECT_TRUE(link().StatusOn);
    EXPECT_TRUE(scan->StatusSettingsPending());
    EXPECT_TRUE(scanDialogs.messages.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SetupRTXTest,
    ::testing::Values(SetupCase{"Step10AMWideOff", 10, 0, 0, 0, "w0\rZBl:70000\r", 10},
                      SetupCase{"Step100CWInterOn", 100, 1, 1, 1, "w1\r]Ck:70000\r", 100},
                      SetupCase{"Step1kUSBNarrow", 1000, 2, 2, 0, "w2\rXDl:70000\r", 1000},
                      SetupCase{"Step25kLSBVeryNarrow", 25000, 3, 3, 1, "{16\r242\r250\rw3\rYEk:70000\r",
                                25000},
                      SetupCase{"Step0NoSelections", 0, -1, -1, -1, "{16\r242\r1\rw3\r:70000\r", 100},
                      SetupCase{"Step150", 150, 0, 0, 0, "{16\r242\r1\rw3\rZBl:70000\r", 100},
                      // Rounded down to whole 100 Hz: never above the unit's largest, 999.
                      SetupCase{"Step99900", 99900, 0, 0, 0, "{16\r242\r999\rw3\rZBl:70000\r", 99900},
                      SetupCase{"Step99950", 99950, 0, 0, 0, "{16\r242\r999\rw3\rZBl:70000\r", 99900},
                      SetupCase{"Step99999", 99999, 0, 0, 0, "{16\r242\r999\rw3\rZBl:70000\r", 99900}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScanTest, AFailedSetupCommandSaysSoAndChangesNothing) {
    ops().Status().SetMStatusTicked(true);
    setRange(14000000, 14010000, 1000);
    // The mode letter "Z" (the fourth character) is refused five times.
    sim.scriptAnswer(4, Answer::Nak(), 5);
    scan->BSTARTScaNClick();
    EXPECT_EQ(scanDialogs.messages, QStringList{QStringLiteral("One or more commands failed.")});
    EXPECT_EQ(received(8), printable("w2\r" + std::string(5, 'Z')));
    EXPECT_TRUE(scan->Points().empty());
    EXPECT_TRUE(ticked());
    EXPECT_TRUE(timerOn());
    EXPECT_FALSE(scan->StatusSettingsPending());
    EXPECT_EQ(scan->StartCaption(), StartScan);
}

TEST_F(ScanTest, ASetupRefusedWhileAnotherExchangeIsOnTheWireIsSilent) {
    setRange(14000000, 14010000, 1000);
    // Start scan pressed in the events of another send's error line, while that send's
    // character is still on the wire: the scan's sends are refused.
    sim.scriptAnswers(1, {Answer::Byte('?'), Answer::Ack()});
    bool started = false;
    display.onRunGUI = [&] {
        if (std::exchange(started, true)) return;
        scan->BSTARTScaNClick();
    };
    EXPECT_TRUE(link().SendCommand("A"));
    EXPECT_TRUE(started);
    EXPECT_TRUE(scanDialogs.messages.isEmpty());
    EXPECT_EQ(received(2), "AA");
    EXPECT_FALSE(scan->StatusSettingsPending());
    EXPECT_FALSE(ticked());
    EXPECT_TRUE(scan->Points().empty());
}

// ---- The loop

TEST_F(ScanTest, AShortScanMeasuresEveryPointAndRestoresTheStateAtClose) {
    setRange(14000000, 14010000, 1000);
    scan->BSTARTScaNClick();

    // Eleven points from 14.000 to 14.010 MHz: the double sum ends just below the single
    // precision stop value 14.0100002. Each measured by its own exchange, the first too.
    ASSERT_EQ(scan->Points().size(), 11u);
    for (int k = 0; k < 11; ++k) {
        EXPECT_NEAR(scan->Points()[k].MHz, 14.0 + k * 0.001, 1e-9) << k;
        EXPECT_EQ(scan->Points()[k].Level, levelAt(14000000 + k * 1000)) << k;
    }
    EXPECT_EQ(exchanges(), 11u);
    const std::string setup = "w2\rZBl:140000\r";
    EXPECT_EQ(received(), printable(setup + repeat(pointBytes(), 11)));

    QStringList expected;
    for (int k = 0; k <= 10; ++k) expected << QStringLiteral("Scanning\n(%1/10)").arg(k);
    expected << StartScan;
    EXPECT_EQ(captions, expected);
    EXPECT_TRUE(scanDialogs.messages.isEmpty());

    // Close window: the panel's state back to the radio, status reading as it was.
    bool hidden = false;
    QObject::connect(scan.get(), &BandScan::HideRequested, [&] { hidden = true; });
    sim.clearRecord();
    scan->BCLOSEWClick();
    EXPECT_TRUE(hidden);
    EXPECT_EQ(received(DefaultRestore.size()), printable(DefaultRestore));
    EXPECT_FALSE(ticked());
    EXPECT_FALSE(timerOn());
    EXPECT_FALSE(link().StatusOn);
    EXPECT_FALSE(scan->StatusSettingsPending());
}

struct CountCase {
    int32_t start, stop, step;
    std::size_t points;
    double last;
};

class PointCountTest : public ScanTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(PointCountTest, TheSinglePrecisionStopDecidesTheLastPoint) {
    const CountCase c = GetParam();
    setRange(c.start, c.stop, c.step);
    scan->BSTARTScaNClick();
    ASSERT_EQ(scan->Points().size(), c.points);
    EXPECT_NEAR(scan->Points().back().MHz, c.last, 1e-9);
    const std::string bytes = sim.received();
    EXPECT_EQ(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '>')), c.points);
    EXPECT_EQ(sim.model().rxFreqHz, c.start + static_cast<int64_t>(c.points) * c.step);
}

INSTANTIATE_TEST_SUITE_P(Examples, PointCountTest,
                         ::testing::Values(CountCase{14000000, 14010000, 1000, 11, 14.010},
                                           CountCase{7000000, 7100000, 100, 1000, 7.0999},
                                           CountCase{7000000, 7002000, 1000, 2, 7.001}));

TEST_F(ScanTest, StopCompletesThePointBeingTakenThenEndsTheLoop) {
    setRange(14000000, 14010000, 1000);
    display.onRunGUI = [&] {
        if (scan->Points().size() == 3) scan->BSTOPSCANClick();
    };
    scan->BSTARTScaNClick();
    EXPECT_EQ(scan->Points().size(), 3u);
    EXPECT_EQ(received(), printable("w2\rZBl:140000\r" + repeat(pointBytes(), 3)));
    ASSERT_GE(captions.size(), 2);
    EXPECT_EQ(captions.last(), StartScan);
    EXPECT_EQ(captions.at(captions.size() - 2), StartScan);  // Stop's own caption
    EXPECT_EQ(scan->StartCaption(), StartScan);
}

TEST_F(ScanTest, AStatusTimeOutSwitchesReadingOffAndTheScanGoesOnWithTheLastLevel) {
    setRange(14000000, 14004000, 1000);
    display.onRunGUI = [&] {
        if (scan->Points().size() == 2) sim.update([](cusim::UnitModel& m) { m.statusAnswers = false; });
    };
    scan->BSTARTScaNClick();
    // 14.000 to 14.003 MHz: the single-precision stop value 14.0039997 is below the sum.
    ASSERT_EQ(scan->Points().size(), 4u);
    const double second = levelAt(14001000);
    for (std::size_t k = 2; k < 4; ++k) EXPECT_EQ(scan->Points()[k].Level, second) << k;
    EXPECT_EQ(display.log.count(QStringLiteral("No reply, status reading disabled.")), 1);
    EXPECT_FALSE(ticked());
    // The third exchange got no answer to "*"; no exchange ran after it.
    EXPECT_EQ(received(), printable("w2\rZBl:140000\r" + repeat(pointBytes(), 2) + "*>>"));
}

// Status reading was on before the scan, and an exchange of the scan timed out (which
// unticks it): Close gives it back whole. Ticked, polled, the meters running and shown
// again, as before the scan.
TEST_F(ScanTest, CloseAfterAStatusTimeOutGivesStatusReadingBackWithItsMeters) {
    ops().Status().SetMStatusTicked(true);
    ASSERT_TRUE(timerOn());
    ASSERT_TRUE(display.windowTimers.SM);
    setRange(14000000, 14004000, 1000);
    display.onRunGUI = [&] {
        if (scan->Points().size() == 2) sim.update([](cusim::UnitModel& m) { m.statusAnswers = false; });
    };
    scan->BSTARTScaNClick();
    display.onRunGUI = nullptr;
    ASSERT_EQ(display.log.count(QStringLiteral("No reply, status reading disabled.")), 1);
    ASSERT_FALSE(ticked());
    sim.update([](cusim::UnitModel& m) { m.statusAnswers = true; });

    display.calls.clear();
    scan->BCLOSEWClick();
    EXPECT_TRUE(ticked());
    EXPECT_TRUE(link().StatusOn);
    EXPECT_TRUE(timerOn());
    EXPECT_TRUE(display.windowTimers.SM) << "the meters follow the unit again";
    const QStringList shown = display.calls.filter(QStringLiteral("ShowStatusDisplay"));
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last(), QStringLiteral("ShowStatusDisplay(1)")) << "the meter boxes shown";
    // And the poll runs: its exchanges go out again.
    sim.clearRecord();
    const auto polled = [&] { return exchanges() >= 2; };
    QElapsedTimer waited;
    waited.start();
    while (!polled() && waited.elapsed() < 3000) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_TRUE(polled()) << received();
}

TEST_F(ScanTest, APowerChangeDuringTheScanEndsItSilently) {
    setRange(14000000, 14010000, 1000);
    bool powerCycled = false;
    display.onRunGUI = [&] {
        if (scan->Points().size() != 2 || powerCycled) return;
        // Powered off and on again from the events of the second point.
        powerCycled = true;
        link().ClosePort();
        ASSERT_TRUE(link().OpenPort());
        ASSERT_TRUE(link().SetLine());
    };
    scan->BSTARTScaNClick();
    EXPECT_TRUE(powerCycled);
    EXPECT_EQ(scan->Points().size(), 2u);
    EXPECT_EQ(received(), printable("w2\rZBl:140000\r" + repeat(pointBytes(), 2)));
    EXPECT_TRUE(scanDialogs.messages.isEmpty());
    EXPECT_EQ(scan->StartCaption(), StartScan);
}

TEST_F(ScanTest, EarlierPointsStayAndCountInTheCaption) {
    setRange(14000000, 14002000, 1000);
    scan->BSTARTScaNClick();
    scan->BSTARTScaNClick();
    EXPECT_EQ(scan->Points().size(), 4u);
    EXPECT_TRUE(captions.contains(QStringLiteral("Scanning\n(3/2)")));
    scan->BCLEARSCANClick();
    EXPECT_TRUE(scan->Points().empty());
    EXPECT_EQ(scan->FixedRange(), BandScan::AxisRange{});
}

// ---- Mends

TEST_F(ScanTest, StartWhileAScanRunsIsIgnored) {
    setRange(14000000, 14003000, 1000);
    display.onRunGUI = [&] {
        if (scan->Points().size() == 1) scan->BSTARTScaNClick();
    };
    scan->BSTARTScaNClick();
    EXPECT_EQ(scan->Points().size(), 4u);
    EXPECT_EQ(received(), printable("w2\rZBl:140000\r" + repeat(pointBytes(), 4)));
}

TEST_F(ScanTest, ASecondScanBeforeCloseKeepsTheSettingsSavedByTheFirst) {
    // Status reading off; each scan ticks it while it runs.
    setRange(14000000, 14002000, 1000);
    scan->BSTARTScaNClick();
    scan->BSTARTScaNClick();
    scan->BCLOSEWClick();
    EXPECT_FALSE(ticked());
    EXPECT_FALSE(timerOn());
}

TEST_F(ScanTest, CloseWindowDuringAScanStopsTheLoopBeforeTheStateIsRestored) {
    setRange(14000000, 14010000, 1000);
    int closes = 0;
    display.onRunGUI = [&] {
        // Closed once, and once more from the events of the restore that close sends.
        if (scan->Points().size() == 2 && closes < 2) {
            ++closes;
            scan->BCLOSEWClick();
        }
    };
    scan->BSTARTScaNClick();
    EXPECT_EQ(scan->Points().size(), 2u);
    EXPECT_EQ(closes, 2);
    // Nothing steps the receiver after the restore has begun, and it is sent once.
    const std::string expected = "w2\rZBl:140000\r" + repeat(pointBytes(), 2) + DefaultRestore;
    EXPECT_EQ(received(expected.size()), printable(expected));
    EXPECT_FALSE(ticked());
    EXPECT_FALSE(scan->StatusSettingsPending());
}

TEST_F(ScanTest, TheWindowManagersCloseDuringAScanStopsItAndSendsNothing) {
    setRange(14000000, 14010000, 1000);
    display.onRunGUI = [&] {
        if (scan->Points().size() == 2 && !scan->StopRequested()) scan->FormClose();
    };
    scan->BSTARTScaNClick();
    EXPECT_EQ(scan->Points().size(), 2u);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(received(), printable("w2\rZBl:140000\r" + repeat(pointBytes(), 2)));
    EXPECT_TRUE(scan->StatusSettingsPending());  // given back by Close window only
    EXPECT_TRUE(ticked());
}

TEST_F(ScanTest, TheStepFieldTakesNoNegativeValue) {
    ASSERT_TRUE(scan->SetStep(2500));
    EXPECT_FALSE(scan->SetStep(-100));
    EXPECT_EQ(scan->Setup().Step, 2500);
}

TEST_F(ScanTest, TheStepFieldTakesNoValueBeyondItsFiveDigits) {
    // Five digits at most give the unit's largest programmable step, 999.
    ASSERT_TRUE(scan->SetStep(99999));
    EXPECT_FALSE(scan->SetStep(150000));
    EXPECT_EQ(scan->Setup().Step, 99999);
    setRange(7000000, 7100000, 99999);
    ASSERT_TRUE(scan->SetupRTX());
    const std::string expected = "{16\r242\r999\rw3\rZBl:70000\r";
    EXPECT_EQ(received(expected.size()), printable(expected));
    EXPECT_EQ(scan->Setup().Step, 99900);
}

// ---- Close window

TEST_F(ScanTest, CloseWithoutAScanRestoresTheStateAndLeavesStatusAlone) {
    ops().Status().SetMStatusTicked(true);
    scan->BCLOSEWClick();
    EXPECT_EQ(received(DefaultRestore.size()), printable(DefaultRestore));
    EXPECT_TRUE(ticked());
    EXPECT_TRUE(timerOn());
    EXPECT_TRUE(scanDialogs.messages.isEmpty());
}

TEST_F(ScanTest, CloseWhileAnotherExchangeHoldsTheLinkWaitsForItWithoutBlocking) {
    link().CmdBusy = true;
    scan->BCLOSEWClick();  // returns at once
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(sim.receivedCount(), 0u);
    link().CmdBusy = false;
    QElapsedTimer waited;
    waited.start();
    while (sim.receivedCount() < DefaultRestore.size() && waited.elapsed() < 3000) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_EQ(received(DefaultRestore.size()), printable(DefaultRestore));
}

TEST_F(ScanTest, CloseWithTheRadioOffSendsNothingAndLeavesTheTimerOff) {
    setRange(14000000, 14002000, 1000);
    scan->BSTARTScaNClick();
    ops().Keys().Click(PanelKey::BONOFF);  // SUPPLY ON/OFF: the radio let go
    ASSERT_FALSE(link().PortOpen());
    display.log.clear();
    sim.clearRecord();
    scan->BCLOSEWClick();
    std::this_thread::sleep_for(50ms);
    QCoreApplication::processEvents();
    EXPECT_EQ(sim.receivedCount(), 0u);
    EXPECT_TRUE(display.log.isEmpty());
    EXPECT_EQ(trx().KeyState, ksOff);
    EXPECT_FALSE(ticked());
    EXPECT_FALSE(timerOn());  // the next power-on starts it from the tick
    EXPECT_FALSE(scan->StatusSettingsPending());
}

// ---- After the scan

// The loop measures with its own exchanges only while it runs; however it ends the poll
// is the panel's again, by the rule, with status reading as it then stands: still ticked
// by the scan until Close window gives the user's setting back. The window manager's
// close gives nothing back; a window left open neither.
enum class ScanEnd { EndOfRange, StopScan, TuneUpNotTaken, PowerOff };
enum class WindowGoes { CloseWindow, WindowManagersClose, LeftOpen };

struct AfterScanCase {
    const char* name;
    ScanEnd end;
    WindowGoes window;
    bool tickedBefore;   // status reading before the scan
    std::size_t points;  // of 14.000 to 14.010 MHz by 1 kHz
    bool polls;          // TStatus runs afterwards (after a power-off: once powered on again)
};

const AfterScanCase afterScanCases[] = {
    {"EndOfRangeThenCloseWindow", ScanEnd::EndOfRange, WindowGoes::CloseWindow, true, 11, true},
    {"EndOfRangeThenWindowManagersClose", ScanEnd::EndOfRange, WindowGoes::WindowManagersClose, false, 11,
     true},
    {"EndOfRangeLeftOpen", ScanEnd::EndOfRange, WindowGoes::LeftOpen, true, 11, true},
    {"StopScanThenCloseWindow", ScanEnd::StopScan, WindowGoes::CloseWindow, false, 3, false},
    {"StopScanThenWindowManagersClose", ScanEnd::StopScan, WindowGoes::WindowManagersClose, true, 3, true},
    {"StopScanLeftOpen", ScanEnd::StopScan, WindowGoes::LeftOpen, false, 3, true},
    {"TuneUpNotTakenThenCloseWindow", ScanEnd::TuneUpNotTaken, WindowGoes::CloseWindow, true, 3, true},
    {"TuneUpNotTakenThenWindowManagersClose", ScanEnd::TuneUpNotTaken, WindowGoes::WindowManagersClose, false,
     3, true},
    {"TuneUpNotTakenLeftOpen", ScanEnd::TuneUpNotTaken, WindowGoes::LeftOpen, true, 3, true},
    {"PowerOffThenCloseWindow", ScanEnd::PowerOff, WindowGoes::CloseWindow, false, 2, false},
    {"PowerOffThenWindowManagersClose", ScanEnd::PowerOff, WindowGoes::WindowManagersClose, true, 2, true},
    {"PowerOffLeftOpen", ScanEnd::PowerOff, WindowGoes::LeftOpen, false, 2, true},
};

void PrintTo(const AfterScanCase& c, std::ostream* os) {
    *os << c.name;
}

class AfterScanTest : public ScanTest, public ::testing::WithParamInterface<AfterScanCase> {
  protected:
    // What the timers' rule says of the status poll for the state as it stands.
    bool ruled() { return TimersFor(ops().TimerState()).TStatus; }
};

TEST_P(AfterScanTest, TheStatusPollRunsByTheRuleHoweverTheScanEndedAndTheWindowWent) {
    const AfterScanCase& c = GetParam();
    ops().Status().SetMStatusTicked(c.tickedBefore);
    ASSERT_EQ(timerOn(), c.tickedBefore);
    setRange(14000000, 14010000, 1000);
    bool acted = false;
    switch (c.end) {
        case ScanEnd::EndOfRange:
            break;
        case ScanEnd::StopScan:
            display.onRunGUI = [&] {
                if (acted || scan->Points().size() != 3) return;
                acted = true;
                scan->BSTOPSCANClick();
            };
            break;
        case ScanEnd::TuneUpNotTaken:
            // The set-up's 14 characters ("w2" CR "ZBl:140000" CR), the TUNE up of the
            // first two points, then the third point's refused five times.
            sim.scriptAnswer(17, Answer::Nak(), 5);
            break;
        case ScanEnd::PowerOff:
            display.onRunGUI = [&] {
                if (acted || scan->Points().size() != 2) return;
                acted = true;
                ops().Keys().Click(PanelKey::BONOFF);
            };
            break;
    }
    scan->BSTARTScaNClick();
    display.onRunGUI = nullptr;
    ASSERT_EQ(scan->Points().size(), c.points) << received();
    EXPECT_FALSE(ops().ScanPollsItself) << "the loop has ended";
    EXPECT_EQ(link().PortOpen(), c.end != ScanEnd::PowerOff);

    switch (c.window) {
        case WindowGoes::CloseWindow:
            scan->BCLOSEWClick();
            EXPECT_EQ(ticked(), c.tickedBefore) << "status reading given back";
            EXPECT_FALSE(scan->StatusSettingsPending());
            break;
        case WindowGoes::WindowManagersClose:
            scan->FormClose();
            break;
        case WindowGoes::LeftOpen:
            break;
    }
    EXPECT_FALSE(ops().ScanPollsItself);
    if (c.end == ScanEnd::PowerOff) {
        // The radio is off: nothing polls until it is powered on again.
        EXPECT_FALSE(timerOn());
        EXPECT_FALSE(ruled());
        ASSERT_NO_FATAL_FAILURE(powerOn());
        EXPECT_FALSE(ops().ScanPollsItself);
    }
    EXPECT_EQ(timerOn(), ruled()) << "as the rule says";
    EXPECT_EQ(timerOn(), c.polls);
    if (c.polls) {
        // A send the unit did not take leaves StatusOn clear until the next one it takes
        // (the link's rule): after the refused tune-up, with nothing sent since, a key.
        if (c.end == ScanEnd::TuneUpNotTaken && c.window != WindowGoes::CloseWindow)
            ops().Keys().Click(PanelKey::BINTER);
        sim.clearRecord();
        EXPECT_TRUE(QTest::qWaitFor([&] { return exchanges() >= 1; }, 2000))
            << "the poll asks the unit: " << received();
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, AfterScanTest, ::testing::ValuesIn(afterScanCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

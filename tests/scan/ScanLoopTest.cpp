// The scan loop against the CU 8000 simulator over a real pty: the range checks, the
// set-up commands, the points and levels of a scan, the count the single-precision stop
// gives, Stop, a status time-out, failed and refused set-up commands, a power change,
// and Close window with the status settings given back; and the status poll after the
// scan, however the loop ended and whatever became of the window.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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
    // Ticked, so every send leaves StatusOn set; the status timer held at rest from here,
    // so that the loop polls by itself.
    EXPECT_TRUE(ticked());
    EXPECT_TRUE(ops().ScanHoldsStatus());
    EXPECT_FALSE(timerOn());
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

// The set-up holds the status timer at rest, and the hold outlasts the loop: with the
// window left open (or closed by the window manager, which gives nothing back) no
// status exchange runs until the panel enables the timer from the tick itself, at a
// key's full refresh, and then the poll runs as status reading stands (ticked by the
// scan). Close window gives the user's status reading back, and the poll with it. A
// radio let go ends the hold: the next power-on polls as the tick stands. A link
// rebuilt inside the loop (the unit answers a TUNE up with DLE) powers on again, and
// the tick of "Status reading" from the loop's events enables the poll: each ends the
// hold once the loop is over. The timer never runs while the loop does.
enum class ScanEnd {
    EndOfRange,
    StopScan,
    TuneUpNotTaken,
    PowerOff,
    CloseWindowInLoop,
    CloseDown,
    DleInLoop,
    TickInLoop
};
enum class WindowGoes { CloseWindow, WindowManagersClose, LeftOpen };

struct AfterScanCase {
    std::string name;
    ScanEnd end;
    WindowGoes window;
    bool tickedBefore;  // status reading before the scan
};

std::vector<AfterScanCase> afterScanCases() {
    const std::pair<ScanEnd, const char*> ends[] = {{ScanEnd::EndOfRange, "EndOfRange"},
                                                    {ScanEnd::StopScan, "StopScan"},
                                                    {ScanEnd::TuneUpNotTaken, "TuneUpNotTaken"},
                                                    {ScanEnd::PowerOff, "PowerOff"}};
    const std::pair<WindowGoes, const char*> windows[] = {
        {WindowGoes::CloseWindow, "ThenCloseWindow"},
        {WindowGoes::WindowManagersClose, "ThenWindowManagersClose"},
        {WindowGoes::LeftOpen, "LeftOpen"}};
    std::vector<AfterScanCase> cases;
    for (const bool ticked : {false, true}) {
        const std::string status = ticked ? "StatusOn" : "StatusOff";
        for (const auto& [end, endName] : ends)
            for (const auto& [window, windowName] : windows)
                cases.push_back({status + endName + windowName, end, window, ticked});
        // Close window pressed from the events of the loop: the loop ends after its
        // point, then the close restores and gives back. The close-down ends it all.
        cases.push_back({status + "CloseWindowWhileTheLoopRuns", ScanEnd::CloseWindowInLoop,
                         WindowGoes::CloseWindow, ticked});
        cases.push_back(
            {status + "CloseDownWhileTheLoopRuns", ScanEnd::CloseDown, WindowGoes::LeftOpen, ticked});
        // The hold ended with the loop (a reconnection costs its 3 s pause): the two ways
        // the window goes that differ.
        const std::pair<ScanEnd, const char*> withTheLoop[] = {{ScanEnd::DleInLoop, "DleInTheLoop"},
                                                               {ScanEnd::TickInLoop, "TickInTheLoop"}};
        for (const auto& [end, endName] : withTheLoop)
            for (const WindowGoes window : {WindowGoes::LeftOpen, WindowGoes::CloseWindow})
                cases.push_back(
                    {status + endName + (window == WindowGoes::LeftOpen ? "LeftOpen" : "ThenCloseWindow"),
                     end, window, ticked});
    }
    return cases;
}

void PrintTo(const AfterScanCase& c, std::ostream* os) {
    *os << c.name;
}

class AfterScanTest : public ScanTest, public ::testing::WithParamInterface<AfterScanCase> {
  protected:
    // What the timers' rule says of the status poll for the state as it stands.
    bool ruled() { return TimersFor(ops().TimerState()).TStatus; }
    // No status exchange for longer than the poll's period (500 ms).
    void expectNoExchange(const char* when) {
        sim.clearRecord();
        QTest::qWait(700);
        EXPECT_EQ(exchanges(), 0u) << when << ": " << received();
    }
    void expectExchange(const char* when) {
        sim.clearRecord();
        EXPECT_TRUE(QTest::qWaitFor([&] { return exchanges() >= 1; }, 2000)) << when << ": " << received();
    }
    // The poll as the rule says for the tick of status reading.
    void expectPollAsTicked(const char* when) {
        EXPECT_EQ(timerOn(), ticked()) << when;
        EXPECT_EQ(timerOn(), ruled()) << when;
        if (ticked())
            expectExchange(when);
        else
            expectNoExchange(when);
    }
    // The item's click, as the menu makes it: the check toggled, then its handler.
    void clickStatusReading() {
        ops().Status().SetMStatusTicked(!ticked());
        ops().Status().MStatusClick();
    }
    // A short scan from status reading off, run to its end; the window stays open and
    // the hold with it.
    void scanLeavingTheWindowOpen() {
        ops().Status().SetMStatusTicked(false);
        setRange(14000000, 14003000, 1000);
        scan->BSTARTScaNClick();
        ASSERT_EQ(scan->Points().size(), 4u) << received();
        ASSERT_TRUE(ops().ScanHoldsStatus());
        expectNoExchange("after the loop");
    }
};

TEST_P(AfterScanTest, TheScanHoldsTheStatusPollUntilCloseWindowARefreshOrTheRadioLetGo) {
    const AfterScanCase& c = GetParam();
    ops().Status().SetMStatusTicked(c.tickedBefore);
    ASSERT_EQ(timerOn(), c.tickedBefore);
    setRange(14000000, 14010000, 1000);
    bool acted = false;
    bool heldInLoop = true;
    // In every pass of events while the loop runs (a reconnection's too), the timer rests.
    const auto noteTimer = [&] { heldInLoop = heldInLoop && !(ops().ScanLoopRunning() && timerOn()); };
    display.onRunGUI = noteTimer;
    // From the events of the loop once it has taken `points` points.
    const auto during = [&](std::size_t points, std::function<void()> act) {
        display.onRunGUI = [&, points, act] {
            noteTimer();
            if (acted || scan->Points().size() != points) return;
            acted = true;
            heldInLoop = heldInLoop && ops().ScanHoldsStatus() && !timerOn() && ops().ScanLoopRunning();
            // A key's refresh inside the loop leaves the hold in place.
            ops().UpdatePanel();
            heldInLoop = heldInLoop && ops().ScanHoldsStatus() && !timerOn();
            act();
        };
    };
    std::size_t points = 11;  // 14.000 to 14.010 MHz by 1 kHz
    switch (c.end) {
        case ScanEnd::EndOfRange:
            during(5, [] {});
            break;
        case ScanEnd::StopScan:
            during(3, [&] { scan->BSTOPSCANClick(); });
            points = 3;
            break;
        case ScanEnd::TuneUpNotTaken:
            // The set-up's 14 characters ("w2" CR "ZBl:140000" CR), the TUNE up of the
            // first two points, then the third point's refused five times.
            sim.scriptAnswer(17, Answer::Nak(), 5);
            points = 3;
            break;
        case ScanEnd::PowerOff:
            during(2, [&] { ops().Keys().Click(PanelKey::BONOFF); });
            points = 2;
            break;
        case ScanEnd::CloseWindowInLoop:
            during(3, [&] { scan->BCLOSEWClick(); });
            points = 3;
            break;
        case ScanEnd::CloseDown:
            during(2, [&] { ops().Power().CloseProgram(); });
            points = 2;
            break;
        case ScanEnd::DleInLoop:
            // The set-up's 14 characters, then the first point's TUNE up.
            sim.scriptAnswer(15, Answer::Dle());
            points = 1;
            break;
        case ScanEnd::TickInLoop:
            // Shown ticked by the scan: the first click unticks, the second ticks again.
            // After each the hold stays, and the timer rests, until the loop is over.
            during(3, [&] {
                for (int click = 0; click < 2; ++click) {
                    clickStatusReading();
                    heldInLoop = heldInLoop && ops().ScanHoldsStatus() && !timerOn();
                }
            });
            break;
    }
    scan->BSTARTScaNClick();
    display.onRunGUI = nullptr;
    ASSERT_EQ(scan->Points().size(), points) << received();
    EXPECT_TRUE(heldInLoop) << "held while the loop runs, a refresh or the tick there too";
    EXPECT_FALSE(ops().ScanLoopRunning()) << "the loop has ended";
    const bool endedWithTheLoop = c.end == ScanEnd::DleInLoop || c.end == ScanEnd::TickInLoop;

    if (c.end == ScanEnd::CloseDown) {
        EXPECT_EQ(display.ends, 1);
        EXPECT_FALSE(ops().ScanHoldsStatus()) << "ended with the radio";
        EXPECT_FALSE(timerOn());
        EXPECT_FALSE(ruled());
        expectNoExchange("after the close-down");
        return;
    }
    if (c.end == ScanEnd::CloseWindowInLoop) {
        // The close waited for the loop's end, then restored and gave back.
        EXPECT_FALSE(ops().ScanHoldsStatus());
        EXPECT_EQ(ticked(), c.tickedBefore) << "status reading given back";
        EXPECT_FALSE(scan->StatusSettingsPending());
        expectPollAsTicked("after Close window from the loop");
        return;
    }
    if (c.end == ScanEnd::PowerOff) {
        ASSERT_FALSE(link().PortOpen());
        EXPECT_FALSE(ops().ScanHoldsStatus()) << "ended with the radio";
    } else if (endedWithTheLoop) {
        if (c.end == ScanEnd::DleInLoop) {
            // The rebuilt link's power-on restored the state.
            ASSERT_TRUE(link().PortOpen());
            EXPECT_TRUE(display.log.contains(QStringLiteral("Restoring state.")))
                << display.log.join('\n').toStdString();
        }
        EXPECT_FALSE(ops().ScanHoldsStatus()) << "ended with the loop";
        EXPECT_TRUE(ticked()) << "the scan's tick, or the tick from the loop";
        expectPollAsTicked("after the loop, the window still open");
    } else {
        // The loop is over; the hold is not.
        EXPECT_TRUE(ops().ScanHoldsStatus());
        EXPECT_TRUE(ticked()) << "shown ticked by the scan";
        EXPECT_FALSE(timerOn());
        EXPECT_EQ(timerOn(), ruled());
        expectNoExchange("after the loop, the window still open");
    }

    switch (c.window) {
        case WindowGoes::CloseWindow:
            scan->BCLOSEWClick();
            EXPECT_FALSE(ops().ScanHoldsStatus());
            EXPECT_EQ(ticked(), c.tickedBefore) << "status reading given back";
            EXPECT_FALSE(scan->StatusSettingsPending());
            break;
        case WindowGoes::WindowManagersClose:
            scan->FormClose();
            break;
        case WindowGoes::LeftOpen:
            break;
    }
    if (c.end == ScanEnd::PowerOff) {
        // The radio is off: nothing polls until it is powered on again, then as the
        // tick stands (given back by Close window, or still the scan's).
        EXPECT_FALSE(timerOn());
        EXPECT_FALSE(ruled());
        ASSERT_NO_FATAL_FAILURE(powerOn());
        EXPECT_FALSE(ops().ScanHoldsStatus());
        EXPECT_EQ(ticked(), c.window == WindowGoes::CloseWindow ? c.tickedBefore : true);
        expectPollAsTicked("after the power-on");
        return;
    }
    if (endedWithTheLoop && c.window != WindowGoes::CloseWindow) {
        // Nothing held it again: a key's refresh polls on as the scan's tick stands.
        ops().Keys().Click(PanelKey::BINTER);
        EXPECT_TRUE(ticked());
    } else if (c.window != WindowGoes::CloseWindow) {
        // Still held: nothing until a key's full refresh enables the timer from the tick.
        EXPECT_TRUE(ops().ScanHoldsStatus());
        expectNoExchange("the window gone without a give-back");
        ops().Keys().Click(PanelKey::BINTER);
        EXPECT_FALSE(ops().ScanHoldsStatus()) << "ended by the refresh";
        EXPECT_TRUE(ticked()) << "still the scan's tick";
    } else if (c.end == ScanEnd::TuneUpNotTaken && c.tickedBefore) {
        // Close window's restore sent commands the unit took: StatusOn is set again.
        EXPECT_TRUE(link().StatusOn);
    }
    expectPollAsTicked("afterwards");
}

INSTANTIATE_TEST_SUITE_P(Ends, AfterScanTest, ::testing::ValuesIn(afterScanCases()),
                         [](const auto& info) { return info.param.name; });

// After a scan with the window left open, the panel's own enabling of the status timer
// from the tick ends the hold where the key state has it: the key rules in the normal
// state, and the tick of "Status reading" in any state (the channel mode's refresh
// shows only the key rules).
TEST_F(AfterScanTest, TheKeyRulesInTheNormalStateAndTheTickInTheChannelModeEndTheHold) {
    for (const bool channelMode : {false, true}) {
        SCOPED_TRACE(channelMode ? "the tick in the channel mode" : "the key rules in the normal state");
        ASSERT_NO_FATAL_FAILURE(scanLeavingTheWindowOpen());
        if (!channelMode) {
            ops().SetActiveButtons();
        } else {
            for (const PanelKey key : {PanelKey::BRCL, PanelKey::B5, PanelKey::BENTER})
                ops().Keys().Click(key);
            ASSERT_EQ(trx().KeyState, ksChanMode) << received();
            EXPECT_TRUE(ops().ScanHoldsStatus()) << "the channel mode's key rules leave it";
            expectNoExchange("in the channel mode");
            // Shown ticked by the scan, so the first click unticks and the second ticks.
            for (int click = 0; click < 2; ++click) {
                clickStatusReading();
                EXPECT_FALSE(ops().ScanHoldsStatus());
            }
        }
        EXPECT_FALSE(ops().ScanHoldsStatus());
        EXPECT_TRUE(ticked());
        expectPollAsTicked("afterwards");
        // Close window gives back the tick from before the scan (off); the next round
        // starts from there.
        scan->BCLOSEWClick();
        ASSERT_FALSE(ticked());
        if (trx().KeyState != ksNormal) ops().Entry().MEXITCHANClick();
        ASSERT_EQ(trx().KeyState, ksNormal);
        scan->BCLEARSCANClick();
    }
}

// The key rules in the normal state leave the hold in place while "Enable all controls"
// keeps the keys as they are, or while the unit scans; without either, the same key
// rules end it.
TEST_F(AfterScanTest, TheKeyRulesInTheNormalStateLeaveTheHoldWithEnableAllControlsOrTheUnitScanning) {
    struct Row {
        const char* name;
        std::function<void(bool)> set;
    };
    const Row rows[] = {
        {"Enable all controls ticked", [&](bool on) { ops().Config().MENALL = on; }},
        {"the unit scans", [&](bool on) { trx().CurState.Scanning = on; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(scanLeavingTheWindowOpen());
        ASSERT_EQ(trx().KeyState, ksNormal);
        row.set(true);
        ops().SetActiveButtons();
        EXPECT_TRUE(ops().ScanHoldsStatus()) << "left in place";
        EXPECT_FALSE(timerOn());
        EXPECT_EQ(timerOn(), ruled());
        expectNoExchange("after the key rules");
        row.set(false);
        ops().SetActiveButtons();
        EXPECT_FALSE(ops().ScanHoldsStatus()) << "ended by the same key rules";
        EXPECT_TRUE(ticked());
        expectPollAsTicked("afterwards");
        // Close window gives back the tick from before the scan (off); the next row
        // starts from there.
        scan->BCLOSEWClick();
        ASSERT_FALSE(ticked());
        scan->BCLEARSCANClick();
    }
}

}  // namespace

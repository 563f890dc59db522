// Entry cases that need more than a row: waits (the dormant state, the wake-up time
// shown in the unit, the scan's repeat), the self tests started from a number through
// their seam, a full scan buffer, and failed sends.

#include <QTimer>

#include "EntryFixture.h"

namespace {

using namespace std::chrono_literals;

// The message stands on its own; the 5 s wait has its own "Please wait" line for the
// dots (the power-off with DLE then clears the log, so it is read during the wait).
TEST_F(EntryTest, EnterWithNoTimeStartsTheDormantState) {
    prepare(QString());
    QObject context;
    QStringList logDuringWait;
    QTimer::singleShot(3500ms, &context, [&] { logDuringWait = display.log; });
    pressAll(QStringLiteral("SETT ENTER"));
    const QStringList started = {QStringLiteral("Dormant state started."),
                                 QStringLiteral("After this delay, press [SUPPLY ON/OFF]"),
                                 QStringLiteral("on the CU. Leave the power supply on.")};
    ASSERT_GE(logDuringWait.size(), 4);
    EXPECT_EQ(logDuringWait.mid(logDuringWait.size() - 4, 3), started);
    EXPECT_TRUE(logDuringWait.last().startsWith(QStringLiteral("Please wait..")))
        << logDuringWait.last().toStdString();
    EXPECT_EQ(logDuringWait.last().count(QLatin1Char('.')), logDuringWait.last().size() - 11)
        << "nothing but dots after it";
    EXPECT_EQ(received(3), printable("f\r\x10"));
    EXPECT_EQ(trx().KeyState, ksOff);
    EXPECT_FALSE(link().PortOpen());
    EXPECT_TRUE(sim.model().dormant);
}

TEST_F(EntryTest, RecallInSetTimeShowsTheWakeupTimeInTheUnit) {
    prepare(QString());
    const auto start = std::chrono::steady_clock::now();
    pressAll(QStringLiteral("SETT RCL"));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 3s);
    EXPECT_EQ(received(3), printable("f<\r"));
    EXPECT_EQ(trx().KeyState, ksNormal);
    EXPECT_TRUE(logHas({QStringLiteral("Required value is shown only in the CU...")})) << "a dot a second";
    EXPECT_EQ(display.txText, QStringLiteral("<TX>"));
}

// While the unit scans, "e" goes out every 3 s with CmdBusy held; the keys that refuse
// while it is set stay idle until ENTER stops the scan.
TEST_F(EntryTest, ScanRepeatsUntilEnter) {
    prepare(QString());
    pressAll(QStringLiteral("SCAN SCAN"));
    ASSERT_EQ(trx().KeyState, ksScanning);
    sim.clearRecord();
    QTest::qWait(3300);
    // The tick (a coarse timer: up to 5 % late) may come after the wait on a loaded
    // machine: events run on until it has.
    (void)QTest::qWaitFor([&] { return sim.receivedCount() >= 1; }, 1000);
    EXPECT_EQ(received(1), "e");
    EXPECT_TRUE(link().CmdBusy);
    ops().Keys().Click(PanelKey::BINTER);  // refuses while CmdBusy is held
    EXPECT_EQ(received(), "e");
    sim.clearRecord();
    press(QStringLiteral("ENTER"));
    EXPECT_EQ(received(2), printable("\rC"));
    EXPECT_FALSE(link().CmdBusy);
    sim.clearRecord();
    QTest::qWait(3300);
    EXPECT_EQ(received(), "") << "the repeat ended with the scan";
}

// The scan's repeat ends when the radio is let go; a power-on right after is not left
// with CmdBusy set by a late tick.
TEST_F(EntryTest, ScanRepeatEndsWithPowerOff) {
    prepare(QString());
    pressAll(QStringLiteral("SCAN SCAN"));
    ops().Power().PowerOff(true);
    ops().Power().PowerOn();
    ASSERT_TRUE(link().PortOpen());
    QTest::qWait(3300);
    EXPECT_FALSE(link().CmdBusy);
    EXPECT_FALSE(ops().Entry().ScanRepeatRunning());
}

TEST_F(EntryTest, FullScanBufferRefusesMorePairsAndEnterSendsTheHundred) {
    prepare(QString());
    press(QStringLiteral("menu:MFILLBUF"));
    EntryMachine& e = ops().Entry();
    for (int i = 1; i <= EntryMachine::MaxScanPairs; ++i) {
        for (const QChar d : QString::number(20000 + i)) press(QString(d));
        press(QStringLiteral("ENTER"));
        for (const QChar d : QString::number(30000 + i)) press(QString(d));
        press(QStringLiteral("ENTER"));
    }
    EXPECT_EQ(e.ScanPairCount, 101);
    EXPECT_TRUE(logHas({QStringLiteral("Scan buffer full (100 pairs): press ENTER to send them.")}));
    display.log.clear();
    pressAll(QStringLiteral("1 2 3 4 5 ENTER"));
    EXPECT_EQ(trx().KeyState, ksFillScanBuf);
    EXPECT_EQ(e.ScanPairCount, 101) << "no pair beyond the 100th";
    EXPECT_EQ(e.ScanPairSide, 1);
    EXPECT_TRUE(logHas({QStringLiteral("Scan buffer full (100 pairs): press ENTER to send them.")}));
    EXPECT_EQ(display.rxText, QStringLiteral("_"));
    EXPECT_EQ(received(), "") << "nothing sent yet";

    press(QStringLiteral("ENTER"));
    const std::string got = received(1 + 100 * 15 + 1);
    EXPECT_EQ(got.substr(0, 19), printable("$:020001;030001\r"));
    const auto buffer = sim.model().scanBuffer;
    ASSERT_EQ(buffer.size(), 100u);
    EXPECT_EQ(buffer.back(), std::make_pair(2010000, 3010000));
    EXPECT_EQ(trx().KeyState, ksNormal);
}

// ---- Self tests started from a number go through the self tests' seam.

TEST_F(EntryTest, AutomaticSelfTestFromANumber) {
    prepare(QString());
    std::vector<int> numbers;
    int stateInTest = -1;
    ops().Entry().SelfTests.Auto = [&](int number) {
        numbers.push_back(number);
        stateInTest = trx().KeyState;
        return false;
    };
    // With status reading ticked, the poll and the meters rest from the number's entry on.
    program->config.radio.MStatus = true;
    ASSERT_TRUE(ops().UpdateTimers().TStatus);
    pressAll(QStringLiteral("menu:MTESTFMAUTO 1 2"));
    EXPECT_FALSE(ops().Status().TStatus.isActive());
    EXPECT_FALSE(display.windowTimers.SM);
    program->config.radio.MStatus = false;
    EXPECT_TRUE(logHas({QStringLiteral("Enter start test number.")}));
    press(QStringLiteral("ENTER"));
    EXPECT_EQ(received(8), printable("202\r12\rC"));
    EXPECT_EQ(numbers, std::vector<int>{12});
    EXPECT_EQ(stateInTest, ksAutoTestFrom);
    EXPECT_EQ(trx().KeyState, ksNormal);
}

TEST_F(EntryTest, AutomaticSelfTestThatEndedPowersOnAgain) {
    prepare(QString());
    ops().Entry().SelfTests.Auto = [&](int) {
        // The reader saw the end of the run: the unit dropped the link, the radio is off.
        ops().Power().PowerOff(false);
        return true;
    };
    pressAll(QStringLiteral("menu:MTESTFMAUTO 3 ENTER"));
    EXPECT_TRUE(link().PortOpen()) << "powered on again";
    EXPECT_EQ(trx().KeyState, ksNormal);
    EXPECT_EQ(display.log.last(), QStringLiteral("Ready!"));
}

TEST_F(EntryTest, SelfTestWithoutANumberSendsNothing) {
    prepare(QString());
    bool called = false;
    ops().Entry().SelfTests.Auto = [&](int) { return called = true; };
    pressAll(QStringLiteral("menu:MTESTFMAUTO ENTER"));
    EXPECT_FALSE(called);
    EXPECT_TRUE(logHas({QStringLiteral("Start test number invalid.")}));
    EXPECT_EQ(received(1), "C");
}

TEST_F(EntryTest, ManualSelfTestFromANumber) {
    prepare(QString());
    std::vector<int> numbers;
    int stateInTest = -1;
    ops().Entry().SelfTests.Manual = [&](int number) {
        numbers.push_back(number);
        stateInTest = trx().KeyState;
        return false;
    };
    pressAll(QStringLiteral("menu:MTESTFMMAN"));
    EXPECT_TRUE(display.calls.contains(QStringLiteral("DisableAllButtons")));
    pressAll(QStringLiteral("0 5 ENTER"));
    EXPECT_EQ(received(8), printable("203\r05\rC"));
    EXPECT_EQ(numbers, std::vector<int>{5});
    EXPECT_EQ(stateInTest, ksManTestFrom);
    EXPECT_TRUE(logHas({QStringLiteral("Command failed.")})) << "a test that did not end";
    EXPECT_EQ(trx().KeyState, ksNormal);
}

TEST_F(EntryTest, ManualSelfTestThatEndedCyclesThePower) {
    prepare(QString());
    ops().Entry().SelfTests.Manual = [](int) { return true; };
    const int openings = sim.linkOpenings();
    const auto start = std::chrono::steady_clock::now();
    pressAll(QStringLiteral("menu:MTESTFMMAN 3 9 ENTER"));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 7s);
    EXPECT_TRUE(link().PortOpen());
    EXPECT_EQ(sim.linkOpenings(), openings + 1);
    EXPECT_EQ(trx().KeyState, ksNormal);
}

// ---- Failed sends

TEST_F(EntryTest, FailedFrequencySendIsReported) {
    prepare(QString());
    sim.scriptAnswer(1, cusim::Answer::Nak(), 5);
    pressAll(QStringLiteral("RX 7 0 5 0 0 ENTER"));
    EXPECT_TRUE(logHas({QStringLiteral("Command failed.")}));
    EXPECT_EQ(trx().KeyState, ksNormal);
    EXPECT_FALSE(link().CmdBusy);
}

TEST_F(EntryTest, FailedScanStopKeepsTheScan) {
    prepare(QString());
    pressAll(QStringLiteral("SCAN SCAN"));
    sim.clearRecord();
    sim.scriptAnswer(1, cusim::Answer::Nak(), 5);
    press(QStringLiteral("ENTER"));
    EXPECT_TRUE(logHas({QStringLiteral("Command failed.")}));
    EXPECT_EQ(trx().KeyState, ksScanning);
    EXPECT_TRUE(link().CmdBusy);
    EXPECT_TRUE(ops().Entry().ScanRepeatRunning());
}

TEST_F(EntryTest, FailedChannelRecallRecordsNoChannel) {
    prepare(QString());
    sim.scriptAnswer(1, cusim::Answer::Nak(), 5);
    pressAll(QStringLiteral("RCL 5 ENTER"));
    EXPECT_TRUE(logHas({QStringLiteral("Command failed.")}));
    EXPECT_EQ(trx().KeyState, ksNormal);
    EXPECT_EQ(trx().CurState.RXFreq, 14200000);
}

// The decimal separator of the locale in the frequency entry and the dwell message.
TEST_F(EntryTest, DecimalSeparatorOfTheLocale) {
    prepare(QString());
    QLocale::setDefault(QLocale(QLocale::German));
    pressAll(QStringLiteral("RX 1 2 3 4 5"));
    EXPECT_EQ(display.rxText, QStringLiteral("1234,5"));
    press(QStringLiteral("ENTER"));
    EXPECT_EQ(trx().CurState.RXFreq, 1234500);
    pressAll(QStringLiteral("SCAN SETT 2 5"));
    EXPECT_EQ(display.rxText, QStringLiteral("2.5")) << "the dwell display keeps its point";
    press(QStringLiteral("ENTER"));
    EXPECT_TRUE(logHas({QStringLiteral("Dwell time set to 2,5s")}));
    QLocale::setDefault(QLocale::c());
}

}  // namespace

// The self tests against the simulated unit's test program: the automatic run's lines,
// its DLE and the power cycle; the odd records and each time-out with its messages and
// power-off; the manual run stepped with DIMMER and ended with ENTER; SUPPLY ON/OFF and
// the close-down in the waits; the runs ENTER starts from a number; and that nothing
// else writes to the line while a test runs.
//
// The unit's limits (15 s per character, 10 s and 7 s waits) are shortened in most
// cases; two cases run with the real ones.

#include <QTimer>
#include <optional>

#include "CuCommands.h"
#include "OperationsFixture.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string DLE = "\x10";
const std::string ACK = "\x06";
const QString PleaseWait = QStringLiteral("Please wait");

std::string acks(int n) {
    return std::string(static_cast<std::size_t>(n), '\x06');
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

class SelfTestsTest : public OperationsTest {
  public:
    void SetUp() override {
        OperationsTest::SetUp();
        tests().CharTimeout = 400ms;
        tests().PowerOffWaitSecs = 0.3;
        tests().RestartWaitSecs = 0.3;
    }
    SelfTests& tests() { return ops().SelfTest(); }

    void scriptAuto(const std::string& stream) {
        sim.update([&](cusim::UnitModel& m) { m.selfTests.automatic = stream; });
    }
    void scriptManual(std::vector<std::string> steps, std::string end = ">") {
        sim.update([&](cusim::UnitModel& m) {
            m.selfTests.manual = std::move(steps);
            m.selfTests.manualEnd = std::move(end);
        });
    }

    void pressDimmerUp() { ops().Keys().Click(PanelKey::BDIMUP); }
    void pressEnter() { ops().Keys().Click(PanelKey::BENTER); }
    void pressDigits(const char* digits) {
        for (const char* d = digits; *d; ++d)
            ops().Keys().Click(static_cast<PanelKey>(static_cast<int>(PanelKey::BMINUS) + 1 + (*d - '0')));
    }

    // Answers the manual test's waits for a key, in order: 'i' DIMMER up, '\r' ENTER, 'o'
    // SUPPLY ON/OFF, 'x' the program's close-down. A wait for a key begins when the key
    // rules were applied in a manual test state; the key follows 50 ms later, from the
    // events the wait processes.
    void answerKeys(std::string keys) {
        keys_ = std::move(keys);
        seenRules_ = 0;
        display.onRunGUI = [this] {
            const int rules = static_cast<int>(display.calls.count(QStringLiteral("SetActiveButtons")));
            const int state = trx().KeyState;
            if (rules == seenRules_ || (state != ksManTest && state != ksManTestFrom) || keys_.empty())
                return;
            seenRules_ = rules;
            const char key = keys_.front();
            keys_.erase(0, 1);
            whileWaiting.push_back(ops().SelfTestRunning);
            QTimer::singleShot(50ms, &context_, [this, key] {
                switch (key) {
                    case 'i':
                        pressDimmerUp();
                        break;
                    case '\r':
                        pressEnter();
                        break;
                    case 'o':
                        ops().Keys().Click(PanelKey::BONOFF);
                        break;
                    case 'x':
                        ops().Power().CloseProgram();
                        break;
                    default:
                        break;
                }
            });
        };
    }
    // Runs f once from the events of the first wait whose "Please wait" line is in the log.
    void duringPleaseWait(std::function<void()> f) {
        display.onRunGUI = [this, f = std::move(f), done = false]() mutable {
            if (!done && display.log.filter(PleaseWait).size() > 0) {
                done = true;
                f();
            }
        };
    }
    QStringList resultLines() const { return display.log.filter(QStringLiteral("Test #")); }
    std::vector<bool> whileWaiting;  // SelfTestRunning at each wait for a key

  private:
    std::string keys_;
    int seenRules_ = 0;
    QObject context_;
};

// ---- The automatic run

struct AutoCase {
    const char* name;
    std::string stream;  // what the unit sends after "200" CR
    QStringList lines;   // the result lines
    QString message;     // the one message of a run that ended early (or empty)
    int acks;            // the ACKs the program wrote for the stream
    bool powerCycled;    // the run reached its DLE: power off, then on
};

const AutoCase autoCases[] = {
    {"TwoRecords",
     "*0100*0200>" + DLE,
     {QStringLiteral("Test #01:   Result: 00"), QStringLiteral("Test #02:   Result: 00")},
     {},
     11,
     true},
    // A number alone before the end mark is shown without a result.
    {"NumberOnly", "*01>" + DLE, {QStringLiteral("Test #01 ")}, {}, 4, true},
    // One and three characters are not shown; longer records show their first four.
    {"OddRecords",
     "*1*012*0100*012345>" + DLE,
     {QStringLiteral("Test #01:   Result: 00"), QStringLiteral("Test #01:   Result: 23")},
     {},
     19,
     true},
    {"EndMarkFirst", ">", {}, {}, 1, false},
    // The end mark after an empty record ends the run: the first record was shown.
    {"EndMarkAfterAnEmptyRecord", "*0100*>", {QStringLiteral("Test #01:   Result: 00")}, {}, 7, false},
    {"NoDleAfterTheEndMark", "*0100>X", {QStringLiteral("Test #01:   Result: 00")}, {}, 6, false},
    {"SilentUnit", "", {}, QStringLiteral("Timeout waiting for '*'."), 0, false},
    {"SilenceInARecord", "*01", {}, QStringLiteral("Timeout waiting for '*'."), 3, false},
    {"SilenceAfterTheEndMark",
     "*0100>",
     {QStringLiteral("Test #01:   Result: 00")},
     QStringLiteral("Timeout waiting for DLE."),
     6,
     false},
};

void PrintTo(const AutoCase& c, std::ostream* os) {
    *os << c.name;
}

class AutoRun : public SelfTestsTest, public ::testing::WithParamInterface<AutoCase> {};

TEST_P(AutoRun, ShowsTheResultsAndPowersOnAgainAfterTheDle) {
    const AutoCase& c = GetParam();
    powerOn();
    scriptAuto(c.stream);
    const int openings = sim.linkOpenings();
    // Status reading ticked as the run starts: once it runs neither the poll nor the
    // meters may (the unit's test program owns the line). Unticked again at that first
    // look, so that no poll follows the run either.
    program->config.radio.MStatus = true;
    std::optional<bool> pollRested;
    display.onTimers = [&](const RunningTimers& timers) {
        if (pollRested || !ops().SelfTestRunning) return;
        pollRested = !timers.TStatus && !timers.SM;
        program->config.radio.MStatus = false;
    };
    tests().MTESTAUTOClick();
    sim.waitForReceived(4 + static_cast<std::size_t>(c.acks), 1s);
    settle();
    display.onTimers = nullptr;

    EXPECT_EQ(resultLines(), c.lines);
    EXPECT_EQ(pollRested, std::optional<bool>(true)) << "looked at inside the run";
    const std::string wire = sim.received();
    ASSERT_TRUE(wire.starts_with("200\r")) << printable(wire);
    EXPECT_EQ(count(wire, DLE), 0u) << "the program itself never ends the link";
    EXPECT_TRUE(link().PortOpen());
    EXPECT_EQ(trx().KeyState, ksNormal);
    EXPECT_FALSE(ops().SelfTestRunning);
    if (c.powerCycled) {
        // The stream's ACKs, then the power-on's link opening.
        EXPECT_EQ(printable(wire.substr(4, static_cast<std::size_t>(c.acks) + 2)),
                  printable(acks(c.acks) + "\x01\x02"));
        EXPECT_EQ(sim.linkOpenings(), openings + 1);
        EXPECT_EQ(display.log.filter(PleaseWait).size(), 1);
        EXPECT_TRUE(display.log.contains(QStringLiteral("Ready!")));
    } else {
        EXPECT_EQ(printable(wire), printable("200\r" + acks(c.acks)));
        EXPECT_EQ(sim.linkOpenings(), openings);
        EXPECT_EQ(display.log.filter(PleaseWait).size(), 0);
        EXPECT_FALSE(display.calls.contains(QStringLiteral("ShowPowerOff")));
        const int lastState = static_cast<int>(display.calls.lastIndexOf(QStringLiteral("SetActiveButtons")));
        EXPECT_GT(lastState, 0) << "the key rules of ksNormal";
    }
    if (c.message.isEmpty())
        EXPECT_EQ(display.log.filter(QStringLiteral("Timeout")).size(), 0);
    else
        EXPECT_TRUE(display.log.contains(c.message)) << display.log.join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(SelfTests, AutoRun, ::testing::ValuesIn(autoCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The real limits: 10 s "Please wait" between the unit's DLE and the power-on, and 15 s
// of silence before "Timeout waiting for '*'.".
using SelfTestLimits = OperationsTest;

TEST_F(SelfTestLimits, AutomaticRunWaitsTenSecondsAfterTheDle) {
    powerOn();
    // On the program's thread: the last event pass before the wait's "Please wait" line,
    // which comes before the program reads the DLE; the SOH cannot be read earlier than
    // ten seconds after it.
    std::optional<Clock::time_point> beforeTheWait;
    bool waitShown = false;
    display.onRunGUI = [&] {
        waitShown = waitShown || !display.log.filter(PleaseWait).isEmpty();
        if (!waitShown) beforeTheWait = Clock::now();
    };
    ops().SelfTest().MTESTAUTOClick();
    display.onRunGUI = nullptr;
    const auto record = sim.wire();
    const auto dle = std::find_if(record.begin(), record.end(), [](const cusim::WireByte& w) {
        return w.dir == cusim::WireByte::Dir::ToProgram && w.byte == 0x10;
    });
    const auto soh = std::find_if(dle, record.end(), [](const cusim::WireByte& w) {
        return w.dir == cusim::WireByte::Dir::FromProgram && w.byte == 0x01;
    });
    ASSERT_NE(soh, record.end());
    ASSERT_TRUE(beforeTheWait);
    EXPECT_GE(soh->at - *beforeTheWait, 10s);
    EXPECT_LT(soh->at - dle->at, 12s);
    const QStringList waits = display.log.filter(QStringLiteral("Please wait"));
    ASSERT_EQ(waits.size(), 1);
    EXPECT_GE(waits[0].count(QLatin1Char('.')), 9) << "a dot each second";
}

TEST_F(SelfTestLimits, AutomaticRunTimesOutAfterFifteenSeconds) {
    powerOn();
    sim.update([](cusim::UnitModel& m) { m.selfTests.automatic.clear(); });
    const auto start = Clock::now();
    ops().SelfTest().MTESTAUTOClick();
    EXPECT_GE(Clock::now() - start, 15s);
    EXPECT_LT(Clock::now() - start, 17s);
    EXPECT_TRUE(display.log.contains(QStringLiteral("Timeout waiting for '*'.")));
    EXPECT_TRUE(link().PortOpen());
    EXPECT_EQ(trx().KeyState, ksNormal);
}

// ---- The manual run

TEST_F(SelfTestsTest, ManualRunSteppedWithDimmerAndEndedWithEnter) {
    powerOn();
    scriptManual({"*0100", "*0207"});
    answerKeys("i\r");
    const int openings = sim.linkOpenings();
    tests().MTESTMANClick();

    EXPECT_EQ(resultLines(), QStringList({QStringLiteral("Test #01:   Result: 00"),
                                          QStringLiteral("Test #02:   Result: 07")}));
    const std::string wire = sim.received();
    // Each record's "*" and four characters acknowledged, DIMMER up between them, ENTER
    // at the end (the end mark is not answered), then the power cycle's link opening
    // without a DLE.
    EXPECT_EQ(printable(wire.substr(0, 16)), printable("201\r" + acks(5) + "i" + acks(5) + "\r"));
    EXPECT_EQ(count(wire, DLE), 0u);
    EXPECT_EQ(sim.linkOpenings(), openings + 1);
    EXPECT_TRUE(link().PortOpen());
    EXPECT_EQ(trx().KeyState, ksNormal);
    EXPECT_TRUE(display.log.contains(QStringLiteral("Ready!")));
    EXPECT_TRUE(display.calls.contains(QStringLiteral("DisableAllButtons")));
    EXPECT_EQ(whileWaiting, std::vector<bool>({true, true})) << "the test owns the line while it waits";
    EXPECT_FALSE(ops().SelfTestRunning);
}

// The unit's end mark as a step of its own: the record before it is not shown again,
// and a DIMMER key then ends the dialogue.
TEST_F(SelfTestsTest, ManualStepWithoutARecordShowsNothingAgain) {
    powerOn();
    scriptManual({"*0100", ">"});
    answerKeys("ii");
    tests().MTESTMANClick();
    EXPECT_EQ(resultLines(), QStringList({QStringLiteral("Test #01:   Result: 00")}));
    EXPECT_EQ(printable(sim.received().substr(0, 12)), printable("201\r" + acks(5) + "i" + ACK + "i"));
    EXPECT_TRUE(link().PortOpen());
    EXPECT_EQ(trx().KeyState, ksNormal);
}

// A record cut short by the end mark: number and an empty result; the end mark is not
// answered.
TEST_F(SelfTestsTest, ManualRecordEndedByTheEndMark) {
    powerOn();
    scriptManual({"*01>"});
    answerKeys("i");
    tests().MTESTMANClick();
    EXPECT_EQ(resultLines(), QStringList({QStringLiteral("Test #01:   Result: ")}));
    EXPECT_EQ(printable(sim.received().substr(0, 8)), printable("201\r" + acks(3) + "i"));
}

// ENTER, but the unit answers with something else than the end mark: the run failed,
// the radio stays on.
TEST_F(SelfTestsTest, ManualRunEndedWithoutTheEndMark) {
    powerOn();
    scriptManual({"*0100"}, "X");
    answerKeys("\r");
    const int openings = sim.linkOpenings();
    tests().MTESTMANClick();
    EXPECT_EQ(sim.linkOpenings(), openings);
    EXPECT_TRUE(link().PortOpen());
    EXPECT_EQ(trx().KeyState, ksNormal);
    EXPECT_FALSE(display.log.contains(QStringLiteral("Timeout waiting for test result.")));
}

struct ManualTimeoutCase {
    const char* name;
    std::vector<std::string> steps;
    std::string end;
    std::string keys;
    bool closesLink;  // the power-off ends the link with DLE and clears the log
};

const ManualTimeoutCase manualTimeoutCases[] = {
    {"NoRecord", {}, ">", "", false},
    {"SilenceInARecord", {"*01"}, ">", "", true},
    {"NoNextStep", {"*0100"}, ">", "i", false},
    {"NoEndMarkAfterEnter", {"*0100"}, "", "\r", false},
};

void PrintTo(const ManualTimeoutCase& c, std::ostream* os) {
    *os << c.name;
}

class ManualTimeout : public SelfTestsTest, public ::testing::WithParamInterface<ManualTimeoutCase> {};

TEST_P(ManualTimeout, AsksToCycleThePowerAndPowersOff) {
    const ManualTimeoutCase& c = GetParam();
    powerOn();
    scriptManual(c.steps, c.end);
    answerKeys(c.keys);
    QStringList logBeforeOff;
    display.onRunGUI = [this, inner = display.onRunGUI, &logBeforeOff] {
        if (inner) inner();
        if (display.log.filter(PleaseWait).size() > 0) logBeforeOff = display.log;
    };
    tests().MTESTMANClick();

    EXPECT_TRUE(logBeforeOff.contains(QStringLiteral("Timeout waiting for test result.")))
        << logBeforeOff.join('|').toStdString();
    EXPECT_TRUE(logBeforeOff.contains(QStringLiteral("Cycle RTX power and press [POWER ON/OFF].")));
    EXPECT_FALSE(link().PortOpen());
    EXPECT_EQ(trx().KeyState, ksOff);
    EXPECT_TRUE(display.calls.contains(QStringLiteral("ShowPowerOff")));
    const std::string wire = sim.received();
    EXPECT_EQ(wire.ends_with(DLE), c.closesLink) << printable(wire);
    EXPECT_EQ(display.log.contains(QStringLiteral("Timeout waiting for test result.")), !c.closesLink)
        << "the key's power-off clears the log";
    EXPECT_FALSE(ops().SelfTestRunning);
}

INSTANTIATE_TEST_SUITE_P(SelfTests, ManualTimeout, ::testing::ValuesIn(manualTimeoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

// SUPPLY ON/OFF while the manual test waits for a key: the wait ends, the radio stays
// off and nothing follows the key's DLE.
TEST_F(SelfTestsTest, SupplyKeyEndsTheWaitForAKey) {
    powerOn();
    scriptManual({"*0100"});
    answerKeys("o");
    const auto start = Clock::now();
    tests().MTESTMANClick();
    EXPECT_LT(Clock::now() - start, 2s);
    EXPECT_FALSE(link().PortOpen());
    EXPECT_EQ(trx().KeyState, ksOff);
    const std::string wire = sim.received();
    EXPECT_TRUE(wire.ends_with(DLE)) << printable(wire);
    EXPECT_FALSE(ops().SelfTestRunning);
}

TEST_F(SelfTestsTest, CloseDownEndsTheWaitForAKey) {
    powerOn();
    scriptManual({"*0100"});
    answerKeys("x");
    const auto start = Clock::now();
    tests().MTESTMANClick();
    EXPECT_LT(Clock::now() - start, 2s);
    EXPECT_EQ(display.ends, 1);
    EXPECT_FALSE(link().PortOpen());
    EXPECT_EQ(sim.linkOpenings(), 1) << "nothing opened again";
}

// ---- SUPPLY ON/OFF during the waits of the power cycles

// During the 10 s after the DLE: the user's power-off stands, no power-on follows.
TEST_F(SelfTestsTest, SupplyKeyDuringTheWaitAfterTheDleKeepsTheRadioOff) {
    powerOn();
    tests().PowerOffWaitSecs = 1;
    duringPleaseWait([this] { ops().Keys().Click(PanelKey::BONOFF); });
    const int openings = sim.linkOpenings();
    tests().MTESTAUTOClick();
    EXPECT_FALSE(link().PortOpen());
    EXPECT_EQ(trx().KeyState, ksOff);
    EXPECT_EQ(sim.linkOpenings(), openings);
    EXPECT_EQ(count(sim.received(), "\x01\x02"), 0u) << "no link opening";
}

// During the 7 s between power-off and power-on after a manual run: the user's
// power-on stands, and it is the only one.
TEST_F(SelfTestsTest, SupplyKeyDuringThePauseAfterAManualRunKeepsTheRadioOn) {
    powerOn();
    tests().RestartWaitSecs = 1;
    scriptManual({"*0100"});
    answerKeys("\r");
    const int openings = sim.linkOpenings();
    bool clicked = false;
    display.onRunGUI = [this, inner = display.onRunGUI, &clicked] {
        if (inner) inner();
        if (!clicked && !link().PortOpen() && display.log.filter(PleaseWait).size() > 0) {
            clicked = true;
            ops().Keys().Click(PanelKey::BONOFF);
        }
    };
    tests().MTESTMANClick();
    ASSERT_TRUE(clicked);
    EXPECT_TRUE(link().PortOpen());
    EXPECT_EQ(trx().KeyState, ksNormal);
    EXPECT_EQ(sim.linkOpenings(), openings + 1);
}

// ---- Runs started by ENTER from a number

TEST_F(SelfTestsTest, AutomaticRunFromANumber) {
    powerOn();
    ops().Entry().MTESTFMAUTOClick();
    pressDigits("05");
    bool runningInTest = false;
    display.onRunGUI = [&] { runningInTest = runningInTest || ops().SelfTestRunning; };
    pressEnter();
    EXPECT_TRUE(sim.received().starts_with("202\r05\r" + acks(11)));
    EXPECT_EQ(resultLines().size(), 2);
    EXPECT_TRUE(runningInTest);
    EXPECT_FALSE(ops().SelfTestRunning);
    EXPECT_TRUE(link().PortOpen());
    EXPECT_EQ(trx().KeyState, ksNormal);
    EXPECT_TRUE(display.log.contains(QStringLiteral("Ready!"))) << "powered on again";
}

TEST_F(SelfTestsTest, ManualRunFromANumberEndsWithTheLinkClosed) {
    powerOn();
    scriptManual({"*1200"});
    ops().Entry().MTESTFMMANClick();
    pressDigits("12");
    answerKeys("\r");
    const int openings = sim.linkOpenings();
    pressEnter();
    const std::string wire = sim.received();
    EXPECT_TRUE(wire.starts_with("203\r12\r" + acks(5) + "\r" + DLE)) << printable(wire);
    EXPECT_EQ(sim.linkOpenings(), openings + 1);
    EXPECT_TRUE(link().PortOpen());
    EXPECT_EQ(trx().KeyState, ksNormal);
    EXPECT_FALSE(display.log.contains(QStringLiteral("Test #12:   Result: 00"))) << "the log was cleared";
}

// A manual run from a number whose reader stops on a time-out: the radio is off and
// stays so.
TEST_F(SelfTestsTest, ManualRunFromANumberThatTimesOut) {
    powerOn();
    scriptManual({});
    ops().Entry().MTESTFMMANClick();
    pressDigits("3");
    pressEnter();
    EXPECT_FALSE(link().PortOpen());
    EXPECT_EQ(trx().KeyState, ksOff);
    EXPECT_TRUE(display.log.contains(QStringLiteral("Timeout waiting for test result.")));
}

// ---- Nothing else writes into a running test, and a test starts only on a free link

TEST_F(SelfTestsTest, ServiceItemsHoldOffWhileATestRuns) {
    powerOn();
    scriptManual({"*0100"});
    bool tried = false;
    std::string wire;
    display.onRunGUI = [&] {
        if (!tried && trx().KeyState == ksManTest && resultLines().size() == 1) {
            tried = true;
            EXPECT_TRUE(ops().SelfTestRunning);
            ops().Service().MRCUClick();
            ops().Service().MRBFOClick();
            ops().Service().MTSTALRMClick();
            ops().SelfTest().MTESTAUTOClick();
            QTimer::singleShot(20ms, [this, &wire] {
                wire = sim.received();
                pressEnter();
            });
        }
    };
    tests().MTESTMANClick();
    ASSERT_TRUE(tried);
    EXPECT_EQ(printable(wire), printable("201\r" + acks(5))) << "nothing but the test on the line";
}

// The status poll and the deferred transmitter follow hold off while a test runs, also
// when their timers tick in the test's wait for a key.
TEST_F(SelfTestsTest, StatusPollAndFollowHoldOffWhileATestRuns) {
    program->config.radio.MStatus = true;
    program->config.radio.Transceiver = 1;  // deferred update
    powerOn();
    TRadioState& s = trx().CurState;
    s.TXOn = true;
    s.TXFreq = 7000000;  // the follow would send RX to TX
    ops().Follow().HoldOffUntil = {};
    scriptManual({"*0100"});
    bool ticked = false;
    std::string wire;
    display.onRunGUI = [&] {
        if (!ticked && trx().KeyState == ksManTest && resultLines().size() == 1) {
            ticked = true;
            link().StatusOn = true;
            ops().Status().TStatusTimer();
            ops().Follow().TXFUpTimerTimer();
            QTimer::singleShot(600ms, [this, &wire] {
                wire = sim.received();
                pressEnter();
            });
        }
    };
    tests().MTESTMANClick();
    ASSERT_TRUE(ticked);
    EXPECT_EQ(printable(wire), printable("201\r" + acks(5))) << "no status exchange, no frequency";
    EXPECT_EQ(trx().CurState.TXFreq, 7000000);
}

TEST_F(SelfTestsTest, NoTestStartsWhileTheLinkIsHeld) {
    powerOn();
    link().CmdBusy = true;
    tests().MTESTAUTOClick();
    tests().MTESTMANClick();
    link().CmdBusy = false;
    EXPECT_EQ(received(), "");
    EXPECT_EQ(trx().KeyState, ksNormal);
}

}  // namespace

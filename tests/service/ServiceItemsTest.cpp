// The service items of "Other functions" against the simulated unit: a table of the
// items with the bytes they send, the replies they get (valid, short, badly framed,
// none), the log lines and the state afterwards; the busy refusals and the failure
// forms; and the alarms with their 3 s repeat, the confirmation of a real alarm and the
// stop, also when it meets a repeat on the wire.

#include <QTest>

#include "OperationsFixture.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::string acks(int n) {
    return std::string(static_cast<std::size_t>(n), '\x06');
}

// After powerOn() the state is the default one: USB with INTERMEDIATE and AGC SLOW. An
// item that sends filter and AGC again sends "C" "L"; a refresh of the idle panel sends
// the filter of USB, "C".
const std::string FilterAndAGC = "CL";
const std::string RefreshFilter = "C";

class ServiceItemsTest : public OperationsTest {
  public:
    ServiceItems& items() { return ops().Service(); }
    // The log as expected: each line equal, or beginning with the text before a
    // closing "*".
    void expectLog(const QStringList& expected) {
        ASSERT_EQ(display.log.size(), expected.size()) << display.log.join('|').toStdString();
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const QString& e = expected[i];
            if (e.endsWith(QLatin1Char('*')))
                EXPECT_TRUE(display.log[i].startsWith(e.chopped(1))) << display.log[i].toStdString();
            else
                EXPECT_EQ(display.log[i], e);
        }
    }
};

struct ServiceCase {
    const char* name;
    std::function<void(ServiceItemsTest&)> before;  // the unit's script, the panel's state
    std::function<void(ServiceItems&)> run;
    std::string wire;  // every byte the unit received
    QStringList log;
    std::function<void(ServiceItemsTest&)> after;  // the state afterwards
};

void PrintTo(const ServiceCase& c, std::ostream* os) {
    *os << c.name;
}

const auto nothing = [](ServiceItemsTest&) {};
const auto refused = [](ServiceItemsTest& t) { t.sim.scriptAnswer(1, cusim::Answer::Nak(), 5); };
const auto replyEdit = [](cusim::ReplyEdit edit) {
    return [edit](ServiceItemsTest& t) { t.sim.editReply(1, edit); };
};
const auto inChannelMode = [](ServiceItemsTest& t) {
    t.trx().KeyState = ksChanMode;
    t.trx().PrevState.RXFreq = 7000000;  // the state before the channel was recalled
};

const ServiceCase serviceCases[] = {
    // ---- Versions and configuration
    {"CUVersion",
     nothing,
     [](ServiceItems& s) { s.MRCUClick(); },
     "246\r" + acks(14) + "\r" + FilterAndAGC + RefreshFilter,
     {QStringLiteral("CU8000 version: CU8000-92.0")},
     nullptr},
    {"CUVersionShort",
     replyEdit(cusim::edit::Truncate(12)),
     [](ServiceItems& s) { s.MRCUClick(); },
     "246\r" + acks(14) + "\r" + FilterAndAGC + RefreshFilter,
     {QStringLiteral("Invalid Reply received.")},
     nullptr},
    {"CUVersionBadlyFramed",
     replyEdit(cusim::edit::Replace("XCU8000-92.0>")),
     [](ServiceItems& s) { s.MRCUClick(); },
     "246\r" + acks(14) + "\r" + FilterAndAGC + RefreshFilter,
     {QStringLiteral("Invalid Reply received.")},
     nullptr},
    {"CUVersionNotTaken",
     refused,
     [](ServiceItems& s) { s.MRCUClick(); },
     "22222",
     {QStringLiteral("Command failed.")},
     nullptr},
    {"TUVersion",
     nothing,
     [](ServiceItems& s) { s.MRTUClick(); },
     "247\r" + acks(14) + "\r" + FilterAndAGC + RefreshFilter,
     {QStringLiteral("TU8000 version: TU8000-11.0")},
     nullptr},
    {"TUConfiguration",
     [](ServiceItemsTest& t) { t.sim.update([](auto& m) { m.tuConfig = "*01234567>"; }); },
     [](ServiceItems& s) { s.MRCONFClick(); },
     "(" + acks(11) + "\r" + RefreshFilter,
     {QStringLiteral("TU8000 configuration: 01234567")},
     nullptr},
    {"TUConfigurationBadlyFramed",
     replyEdit(cusim::edit::Replace("*00000000X")),
     [](ServiceItems& s) { s.MRCONFClick(); },
     "(" + acks(11) + "\r" + RefreshFilter,
     {QStringLiteral("Invalid Reply received.")},
     nullptr},

    // ---- BFO
    {"ReadBFO",
     [](ServiceItemsTest& t) { t.sim.update([](auto& m) { m.bfo = -15; }); },
     [](ServiceItems& s) { s.MRBFOClick(); },
     "244\r" + acks(4) + "\r" + FilterAndAGC + RefreshFilter,
     {QStringLiteral("BFO = -1.5 kHz")},
     [](ServiceItemsTest& t) { EXPECT_EQ(t.trx().CurState.BFOFreq, 800) << "BFOFreq is not changed"; }},
    {"ReadBFOShort",
     replyEdit(cusim::edit::Truncate(2)),
     [](ServiceItems& s) { s.MRBFOClick(); },
     "244\r" + acks(4) + "\r" + FilterAndAGC + RefreshFilter,
     {QStringLiteral("Invalid Reply received.")},
     nullptr},
    {"ReadBFONone",
     replyEdit(cusim::edit::Truncate(0)),
     [](ServiceItems& s) { s.MRBFOClick(); },
     "244\r" + acks(4) + "\r" + FilterAndAGC + RefreshFilter,
     {QStringLiteral("Invalid Reply received.")},
     nullptr},
    {"StoreBFO",
     [](ServiceItemsTest& t) { t.sim.update([](auto& m) { m.bfo = 12; }); },
     [](ServiceItems& s) { s.MSTOBFOClick(); },
     "244\rd\r" + acks(4) + "\r" + FilterAndAGC,
     {QStringLiteral("BFO frequency stored: +1.2 kHz")},
     [](ServiceItemsTest& t) { EXPECT_EQ(t.sim.model().storedBfo, 12); }},
    {"StoreBFOShort",
     replyEdit(cusim::edit::Truncate(1)),
     [](ServiceItems& s) { s.MSTOBFOClick(); },
     "244\rd\r" + acks(4) + "\r" + FilterAndAGC,
     {QStringLiteral("Invalid Reply received.")},
     nullptr},
    {"StoreBFONotTaken",
     refused,
     [](ServiceItems& s) { s.MSTOBFOClick(); },
     "22222",
     {QStringLiteral("Command failed.")},
     nullptr},

    // ---- Values shown only on the unit
    {"ReadOnHours",
     [](ServiceItemsTest& t) { t.trx().KeyState = ksRXFreq; },
     [](ServiceItems& s) { s.MReadHoursClick(); },
     "241\r\r" + FilterAndAGC,
     {QStringLiteral("Required value is shown only in the CU...*")},
     [](ServiceItemsTest& t) { EXPECT_EQ(t.trx().KeyState, ksNormal); }},
    {"ShowProgrammableStep",
     nothing,
     [](ServiceItems& s) { s.MSHOWPROGSTEPClick(); },
     "242\r\r" + FilterAndAGC,
     {QStringLiteral("Required value is shown only in the CU...*")},
     nullptr},
    {"ShowProgrammableStepNotTaken",
     refused,
     [](ServiceItems& s) { s.MSHOWPROGSTEPClick(); },
     "22222" + FilterAndAGC,
     {QStringLiteral("Command failed.")},
     nullptr},

    // ---- Antenna off
    {"AntennaOff",
     nothing,
     [](ServiceItems& s) { s.MSWANTOFFClick(); },
     "249\r",
     {QStringLiteral("Antenna & TX OFF, press TX ON/OFF to resume.")},
     [](ServiceItemsTest& t) {
         EXPECT_EQ(t.trx().KeyState, ksAntOff);
         EXPECT_FALSE(t.trx().CurState.TXOn);
         EXPECT_TRUE(t.sim.model().antTXOff);
     }},
    {"AntennaOffOutsideNormal",
     inChannelMode,
     [](ServiceItems& s) { s.MSWANTOFFClick(); },
     "",
     {},
     [](ServiceItemsTest& t) { EXPECT_EQ(t.trx().KeyState, ksChanMode); }},
    {"AntennaOffNotTaken",
     refused,
     [](ServiceItems& s) { s.MSWANTOFFClick(); },
     "22222",
     {QStringLiteral("Command failed.")},
     [](ServiceItemsTest& t) { EXPECT_EQ(t.trx().KeyState, ksNormal); }},

    // ---- Scan buffer
    {"AdvanceScanPointer",
     nothing,
     [](ServiceItems& s) { s.MADVSCPTRClick(); },
     "%",
     {QStringLiteral("ScanBuf mode, frequency unknown.")},
     [](ServiceItemsTest& t) {
         EXPECT_EQ(t.trx().KeyState, ksScanBufMode);
         EXPECT_EQ(t.trx().PrevState, t.trx().CurState);
         EXPECT_EQ(t.display.rxText, QStringLiteral("SCAN_TU"));
         EXPECT_EQ(t.display.txText, QStringLiteral("SCAN_TU"));
     }},
    // The channel mode keeps the state from before the channel: it stays.
    {"AdvanceScanPointerInChannelMode",
     inChannelMode,
     [](ServiceItems& s) { s.MADVSCPTRClick(); },
     "%",
     {QStringLiteral("ScanBuf mode, frequency unknown.")},
     [](ServiceItemsTest& t) {
         EXPECT_EQ(t.trx().PrevState.RXFreq, 7000000);
         EXPECT_EQ(t.trx().KeyState, ksScanBufMode);
     }},
    {"AdvanceScanPointerNotTaken",
     [](ServiceItemsTest& t) { t.sim.scriptAnswer(1, cusim::Answer::Nak(), 5); },
     [](ServiceItems& s) { s.MADVSCPTRClick(); },
     "%%%%%",
     {QStringLiteral("Command failed.")},
     [](ServiceItemsTest& t) {
         EXPECT_EQ(t.trx().PrevState, t.trx().CurState) << "copied before the send";
         EXPECT_EQ(t.trx().KeyState, ksNormal);
         EXPECT_NE(t.display.rxText, QStringLiteral("SCAN_TU"));
     }},
    {"ResetScanPointer", nothing, [](ServiceItems& s) { s.MRSTSCBPClick(); }, "%\r", {}, nullptr},
    {"ResetScanPointerNotTaken",
     [](ServiceItemsTest& t) { t.sim.scriptAnswer(1, cusim::Answer::Nak(), 5); },
     [](ServiceItems& s) { s.MRSTSCBPClick(); },
     "%%%%%",
     {QStringLiteral("Command failed.")},
     nullptr},

    // ---- Priority and the programmable step
    {"ReleasePriority",
     nothing,
     [](ServiceItems& s) { s.MRELPRIOClick(); },
     "\x04",
     {QStringLiteral("Remote priority released.")},
     nullptr},
    {"ReleasePriorityWithStatusReading",
     [](ServiceItemsTest& t) { t.program->config.radio.MStatus = true; },
     [](ServiceItems& s) { s.MRELPRIOClick(); },
     "",
     {QStringLiteral("Priority cannot be released with Status reading enabled.")},
     nullptr},
    {"EnableProgTuneStep",
     [](ServiceItemsTest& t) { t.program->config.radio.MPROGSTEP = true; },
     [](ServiceItems& s) { s.MPROGSTEPClick(); },
     "{16\r",
     {QStringLiteral("Programmable tune step enabled.")},
     nullptr},
    {"DisableProgTuneStep",
     [](ServiceItemsTest& t) {
         t.trx().CurState.ProgStepOn = true;
         t.trx().CurState.TuneStep = t.trx().CurState.ProgStep;
     },
     [](ServiceItems& s) { s.MPROGSTEPClick(); },
     "w2\r" + RefreshFilter,
     {QStringLiteral("Programmable tune step disabled.")},
     [](ServiceItemsTest& t) {
         EXPECT_EQ(t.trx().CurState.TuneStep, 1000);
         EXPECT_FALSE(t.trx().CurState.ProgStepOn);
     }},
};

class ServiceItemCases : public ServiceItemsTest, public ::testing::WithParamInterface<ServiceCase> {};

TEST_P(ServiceItemCases, SendReadLogAndState) {
    const ServiceCase& c = GetParam();
    powerOn();
    c.before(*this);
    c.run(items());
    EXPECT_EQ(received(c.wire.size()), printable(c.wire));
    expectLog(c.log);
    EXPECT_FALSE(link().CmdBusy);
    EXPECT_TRUE(link().PortOpen());
    if (c.after) c.after(*this);
}

INSTANTIATE_TEST_SUITE_P(Service, ServiceItemCases, ::testing::ValuesIn(serviceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Busy rules

// The readers, the items shown on the unit and antenna off do nothing while another
// operation holds the link.
TEST_F(ServiceItemsTest, BusyItemsRefuseWhileCmdBusy) {
    powerOn();
    link().CmdBusy = true;
    items().MRCONFClick();
    items().MRCUClick();
    items().MRTUClick();
    items().MReadHoursClick();
    items().MSHOWPROGSTEPClick();
    items().MSWANTOFFClick();
    EXPECT_TRUE(link().CmdBusy);
    link().CmdBusy = false;
    EXPECT_EQ(received(), "");
    EXPECT_TRUE(display.log.isEmpty());
    EXPECT_EQ(trx().KeyState, ksNormal);
}

// Show programmable tune step holds CmdBusy through its 3 s; Read ON hours does not.
TEST_F(ServiceItemsTest, OnlyTheProgrammableStepHoldsTheLinkDuringItsWait) {
    powerOn();
    bool heldInWait = false;
    display.onRunGUI = [&] {
        if (!display.log.isEmpty()) heldInWait = link().CmdBusy;
    };
    items().MSHOWPROGSTEPClick();
    EXPECT_TRUE(heldInWait);
    display.log.clear();
    items().MReadHoursClick();
    display.onRunGUI = nullptr;
    EXPECT_FALSE(heldInWait);
}

// A BFO read during an alarm's repeat leaves the alarm's hold on the link as it was.
TEST_F(ServiceItemsTest, ReadingTheBfoKeepsAnotherOperationsHold) {
    powerOn();
    link().CmdBusy = true;
    items().MRBFOClick();
    EXPECT_TRUE(link().CmdBusy);
    link().CmdBusy = false;
    EXPECT_TRUE(display.log.contains(QStringLiteral("BFO = +0.8 kHz")));
}

// An item chosen while another exchange is on the wire (from the events of its retry
// line) sends nothing and reports nothing.
TEST_F(ServiceItemsTest, AnItemDuringAnotherExchangeIsRefused) {
    powerOn();
    sim.scriptAnswer(1, cusim::Answer::Byte('?'));
    bool chosen = false;
    display.onRunGUI = [&] {
        if (!chosen && link().ExchangeInFlight()) {
            chosen = true;
            items().MRBFOClick();
            items().MRELPRIOClick();
            items().MRSTSCBPClick();
        }
    };
    trx().CurState.RXMode = modeAM;
    ops().Keys().BWIDEClick();
    display.onRunGUI = nullptr;
    ASSERT_TRUE(chosen);
    EXPECT_EQ(received(2), "BB");
    EXPECT_FALSE(display.log.contains(QStringLiteral("Command failed.")));
}

// A DLE in answer to the command: the link is rebuilt by a power cycle. Form B (antenna
// off) runs its success part then; form A (a version) reports nothing and stops.
TEST_F(ServiceItemsTest, FailureFormsAfterARebuiltLink) {
    powerOn();
    sim.scriptAnswer(1, cusim::Answer::Dle());
    items().MSWANTOFFClick();
    EXPECT_EQ(trx().KeyState, ksAntOff);
    EXPECT_TRUE(display.log.contains(QStringLiteral("Antenna & TX OFF, press TX ON/OFF to resume.")));
    EXPECT_FALSE(display.log.contains(QStringLiteral("Command failed.")));

    trx().KeyState = ksNormal;
    display.log.clear();
    sim.clearRecord();
    sim.scriptAnswer(1, cusim::Answer::Dle());
    items().MRCUClick();
    EXPECT_FALSE(display.log.contains(QStringLiteral("Command failed.")));
    EXPECT_EQ(display.log.filter(QStringLiteral("CU8000 version")).size(), 0);
    EXPECT_TRUE(link().PortOpen());
    EXPECT_FALSE(link().CmdBusy);
}

// ---- Alarms

class AlarmTest : public ServiceItemsTest {
  public:
    KeyOperations& keys() { return ops().Keys(); }
    // The times at which the unit received `byte`.
    std::vector<Clock::time_point> arrivals(char byte) const {
        std::vector<Clock::time_point> at;
        for (const cusim::WireByte& w : sim.wire())
            if (w.dir == cusim::WireByte::Dir::FromProgram && w.byte == static_cast<uint8_t>(byte))
                at.push_back(w.at);
        return at;
    }
};

TEST_F(AlarmTest, TestAlarmRepeatsEveryThreeSecondsUntilStopped) {
    powerOn();
    // Taken on the program's thread before the repeat starts: the k-th repeat cannot be
    // read earlier than k intervals (each up to 5 % early) after it.
    const auto started = Clock::now();
    items().MTSTALRMClick();
    EXPECT_EQ(display.log, QStringList({QStringLiteral("Test alarm started.")}));
    EXPECT_TRUE(display.calls.contains(QStringLiteral("DisableAllButtons")));
    EXPECT_TRUE(link().CmdBusy);
    // Qt's coarse timers may fire up to 5 % early or late.
    EXPECT_TRUE(QTest::qWaitFor([this] { return arrivals('a').size() >= 3; }, 8000));
    // SUPPLY ON/OFF does nothing while the alarm repeats.
    ops().Keys().Click(PanelKey::BONOFF);
    EXPECT_TRUE(link().PortOpen());
    const auto a = arrivals('a');
    ASSERT_EQ(a.size(), 3u) << printable(sim.received());
    for (std::size_t i = 1; i < a.size(); ++i) {
        EXPECT_GE(a[i] - started, static_cast<int>(i) * 2850ms) << i;
        EXPECT_LE(a[i] - a[i - 1], 3500ms);
    }
    EXPECT_EQ(sim.model().alarm, cusim::UnitAlarm::Test);

    display.calls.clear();
    items().MSTPALRMClick();
    EXPECT_TRUE(display.log.contains(QStringLiteral("Alarm stopped.")));
    EXPECT_TRUE(display.calls.contains(QStringLiteral("EnableAllControls")));
    EXPECT_TRUE(display.calls.contains(QStringLiteral("SetActiveButtons")));
    EXPECT_FALSE(link().CmdBusy);
    QTest::qWait(3500);
    EXPECT_EQ(received(), printable("aaab")) << "nothing after the stop";
    EXPECT_EQ(sim.model().alarm, cusim::UnitAlarm::Off);
}

// A real distress alarm goes out only after the warning was answered Yes.
TEST_F(AlarmTest, SendAlarmAsksFirst) {
    powerOn();
    keys().CMDRPT.setInterval(200);
    dialogs.answer = UserDialogs::Answer::No;
    items().MSNDALRMClick();
    ASSERT_EQ(dialogs.questions, QStringList({QStringLiteral("       Are you sure?       ")}));
    EXPECT_EQ(received(), "");
    EXPECT_TRUE(display.log.isEmpty());

    dialogs.answer = UserDialogs::Answer::Closed;
    items().MSNDALRMClick();
    EXPECT_EQ(received(), "");

    dialogs.answer = UserDialogs::Answer::Yes;
    items().MSNDALRMClick();
    EXPECT_TRUE(display.log.contains(QStringLiteral("SENDING ALARM!")));
    EXPECT_EQ(sim.model().alarm, cusim::UnitAlarm::Sending);
    QTest::qWait(500);
    items().MSTPALRMClick();
    const std::string wire = sim.received();
    EXPECT_GE(wire.size(), 3u);
    EXPECT_EQ(wire.find_first_not_of('c'), wire.size() - 1) << printable(wire);
    EXPECT_EQ(wire.back(), 'b');
    EXPECT_EQ(sim.model().alarm, cusim::UnitAlarm::Off);
}

TEST_F(AlarmTest, StopAlarmWhileNothingRepeats) {
    powerOn();
    items().MSTPALRMClick();
    EXPECT_EQ(received(1), "b");
    EXPECT_EQ(display.log, QStringList({QStringLiteral("Alarm stopped.")}));
    EXPECT_TRUE(display.calls.contains(QStringLiteral("EnableAllControls")));
    EXPECT_FALSE(link().CmdBusy);
}

// A stop the unit does not take: "Command failed.", but the repeat is over all the same.
TEST_F(AlarmTest, AFailedStopStillEndsTheRepeat) {
    powerOn();
    keys().CMDRPT.setInterval(200);
    items().MTSTALRMClick();
    sim.scriptAnswer(1, cusim::Answer::Nak(), 5);
    items().MSTPALRMClick();
    EXPECT_TRUE(display.log.contains(QStringLiteral("Command failed.")));
    EXPECT_FALSE(display.log.contains(QStringLiteral("Alarm stopped.")));
    EXPECT_FALSE(keys().CMDRPT.isActive());
    EXPECT_FALSE(link().CmdBusy);
    sim.clearRecord();
    QTest::qWait(500);
    EXPECT_EQ(received(), "");
}

// Stop alarm chosen while a repeat of the alarm is on the wire (in the events of its
// retry): the repeat goes out first, the stop after it, last; "Alarm stopped." comes
// only once the stop was sent.
TEST_F(AlarmTest, StopMeetingARepeatOnTheWireIsSentLast) {
    powerOn();
    keys().CMDRPT.setInterval(200);
    items().MTSTALRMClick();
    // The first repeat's "a" is answered with a stray byte: its retry line runs events.
    sim.scriptAnswer(1, cusim::Answer::Byte('?'));
    bool stopped = false;
    bool pendingThen = false;
    bool reportedTooEarly = false;
    display.onRunGUI = [&] {
        if (!stopped && keys().CmdRptBusy) {
            stopped = true;
            items().MSTPALRMClick();
            pendingThen = items().StopPending();
            reportedTooEarly = display.log.contains(QStringLiteral("Alarm stopped."));
        }
    };
    QTest::qWait(700);
    display.onRunGUI = nullptr;
    ASSERT_TRUE(stopped);
    EXPECT_TRUE(pendingThen);
    EXPECT_FALSE(reportedTooEarly);
    EXPECT_FALSE(items().StopPending());
    EXPECT_EQ(received(), printable("aaab")) << "the alarm, its repeat twice tried, then the stop";
    EXPECT_TRUE(display.log.contains(QStringLiteral("Alarm stopped.")));
    EXPECT_EQ(sim.model().alarm, cusim::UnitAlarm::Off);
    EXPECT_FALSE(link().CmdBusy);
    sim.clearRecord();
    QTest::qWait(500);
    EXPECT_EQ(received(), "") << "the alarm never starts again";
}

// While the stop waits for the line, the alarm items cannot start a new alarm; a stop
// that can no longer be sent because the radio went off says so.
TEST_F(AlarmTest, APendingStopKeepsTheAlarmItemsStill) {
    powerOn();
    keys().CMDRPT.setInterval(200);
    items().MTSTALRMClick();
    sim.scriptAnswer(1, cusim::Answer::Byte('?'));
    bool stopped = false;
    display.onRunGUI = [&] {
        if (!stopped && keys().CmdRptBusy) {
            stopped = true;
            items().MSTPALRMClick();
            dialogs.answer = UserDialogs::Answer::Yes;
            items().MTSTALRMClick();
            items().MSNDALRMClick();
            // The radio goes off before the stop could leave.
            link().CmdBusy = false;
            ops().Power().PowerOff(false);
        }
    };
    QTest::qWait(700);
    display.onRunGUI = nullptr;
    ASSERT_TRUE(stopped);
    EXPECT_TRUE(dialogs.questions.isEmpty()) << "no alarm question while a stop waits";
    const std::string wire = sim.received();
    EXPECT_EQ(wire.find('c'), std::string::npos) << printable(wire);
    EXPECT_EQ(wire.find('b'), std::string::npos);
    EXPECT_TRUE(display.log.contains(QStringLiteral("Command failed.")));
    EXPECT_FALSE(display.log.contains(QStringLiteral("Alarm stopped.")));
    EXPECT_FALSE(items().StopPending());
    EXPECT_FALSE(link().CmdBusy);
}

}  // namespace

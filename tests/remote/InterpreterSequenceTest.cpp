// The interpreter over several messages and inside exchanges: the state shared by all
// clients (VFO, split, lock mode), the trace and the extended-protocol log line, quit,
// commands nested inside another command's exchange (the busy answer, a send refused
// while another is in flight), a power cycle in the middle of a command, and reals
// read and written with '.' under a locale that writes ','.

#include <QProcess>
#include <QTemporaryDir>
#include <clocale>
#include <optional>

#include "RemoteTestSupport.h"

using cusim::Answer;
using Lines = std::vector<std::string>;
using namespace std::chrono_literals;

namespace {

class InterpreterSequence : public RemoteTest {};

}  // namespace

TEST_F(InterpreterSequence, VfoChoiceSteersFrequenciesForEveryLaterCommand) {
    tr.CurState.TXFreq = 7050000;
    EXPECT_EQ(ask("V VFOB"), Lines{"RPRT 0"});
    EXPECT_EQ(ask("f"), Lines{"7050000"});
    EXPECT_EQ(ask("v"), Lines{"VFOB"});
    EXPECT_EQ(ask("V currVFO"), Lines{"RPRT 0"});
    EXPECT_EQ(ask("v"), Lines{"VFOB"});
    // A name not in the list leaves no VFO: frequencies cannot be set until one is chosen.
    EXPECT_EQ(ask("V VFOQ"), Lines{"RPRT -16"});
    EXPECT_EQ(ask("v"), Lines{""});
    EXPECT_EQ(ask("f"), Lines{"14200000"});
    EXPECT_EQ(ask("F 3500000"), Lines{"RPRT -14"});
    EXPECT_EQ(unitGot(), "");
    EXPECT_EQ(ask("V VFOA"), Lines{"RPRT 0"});
    EXPECT_EQ(ask("F 3500000"), Lines{"RPRT 0"});
    EXPECT_EQ(tr.CurState.RXFreq, 3500000);
}

TEST_F(InterpreterSequence, SplitAndLockModeOutliveTheirCommands) {
    EXPECT_EQ(ask("S 1 VFOB"), Lines{"RPRT 0"});
    EXPECT_EQ(ask("s"), Lines{"1\nVFOA"});
    EXPECT_EQ(ask("F 7050000"), Lines{"RPRT 0"});
    EXPECT_EQ(unitGot(), ":070500\r\x04");
    EXPECT_EQ(tr.CurState.TXFreq, 14200000);
    EXPECT_EQ(ask("\\set_lock_mode 1"), Lines{"RPRT 0"});
    EXPECT_EQ(ask("\\get_lock_mode"), (Lines{"1", "RPRT 0"}));
    EXPECT_EQ(ask("S 0"), Lines{"RPRT 0"});
    EXPECT_EQ(tr.CurState.TXFreq, 7050000);
}

TEST_F(InterpreterSequence, QuitAnswersAndClosesTheConnection) {
    EXPECT_EQ(ask("q"), Lines{"RPRT 0"});
    EXPECT_TRUE(lastClose);
    EXPECT_EQ(ask("\\quit"), Lines{"RPRT 0"});
    EXPECT_TRUE(lastClose);
    EXPECT_EQ(ask("f"), Lines{"14200000"});
    EXPECT_FALSE(lastClose);
}

TEST_F(InterpreterSequence, TraceLogsWhatCameAndWhatWent) {
    radio.showHamlibCmds = true;
    ask("f");
    ask("xyz");
    ask("\\set_rit 100");
    const QStringList expected = {
        QStringLiteral("Recv: get_freq   from port 40000"),
        QStringLiteral("Sent: 14200000\u240A to port 40000"),
        QStringLiteral("Recv: xyz   from port 40000"),
        QStringLiteral("Remote command not recognized: xyz"),
        QStringLiteral("Sent: RPRT -1\u240A to port 40000"),
        QStringLiteral("Recv: set_rit 100  from port 40000"),
        QStringLiteral("Remote command not available: set_rit"),
        QStringLiteral("Sent: RPRT -11\u240A to port 40000"),
    };
    EXPECT_EQ(host.log, expected);
    EXPECT_EQ(interpreter.RemoteMessage, QStringLiteral("Remote command not available: set_rit"));
}

TEST_F(InterpreterSequence, TraceShowsControlAndHighBytesOnOneLine) {
    radio.showHamlibCmds = true;
    ask("\\get_mode\t\xFF x");
    ASSERT_FALSE(host.log.isEmpty());
    EXPECT_EQ(host.log.front(), QStringLiteral("Recv: get_mode\u2409\u00FF x  from port 40000"));
}

TEST_F(InterpreterSequence, NoTraceWithTheSwitchOff) {
    ask("f");
    ask("xyz");
    EXPECT_TRUE(host.log.isEmpty());
}

TEST_F(InterpreterSequence, ExtendedProtocolIsLoggedAlways) {
    for (const char* line : {"+\\get_freq", ";f", ",f", "|f"}) {
        host.log.clear();
        EXPECT_EQ(ask(line), Lines{"RPRT -4"}) << line;
        EXPECT_EQ(host.log, QStringList{QStringLiteral("Extended response protocol is not supported")})
            << line;
    }
}

TEST_F(InterpreterSequence, OverlongMessageIsRefusedUnread) {
    const std::string line = "F 7050000 " + std::string(300, 'x');
    EXPECT_EQ(ask(line), Lines{"RPRT -1"});
    EXPECT_EQ(unitGot(), "");
    EXPECT_EQ(tr.CurState.RXFreq, 14200000);
}

// A command arriving while another runs its exchange (the link processes events while
// it logs the CU trace) finds CmdBusy set: everything that would send answers -14 and
// changes nothing; reads answer at once. The outer command completes with its own code.
TEST_F(InterpreterSequence, NestedCommandsDuringAnExchangeAnswerBusy) {
    options.MSHOWC = true;
    std::vector<Lines> nested;
    host.onRunGUI = [&] {
        if (!nested.empty()) return;
        nested.push_back(ask("F 3500000"));
        nested.push_back(ask("L PREAMP 10"));
        nested.push_back(ask("T 1"));
        nested.push_back(ask("f"));
        nested.push_back(ask("l STRENGTH"));
    };
    radio.sMeterLevel = 12;
    EXPECT_EQ(ask("F 7050000"), Lines{"RPRT 0"});
    ASSERT_EQ(nested.size(), 5u);
    EXPECT_EQ(nested[0], Lines{"RPRT -14"});
    EXPECT_EQ(nested[1], Lines{"RPRT -14"});
    EXPECT_EQ(nested[2], Lines{"RPRT -14"});
    EXPECT_EQ(nested[3], Lines{"7050000"});  // the outer command's new frequency
    EXPECT_EQ(nested[4], Lines{"-30"});
    EXPECT_FALSE(tr.CurState.RFAmp);
    EXPECT_FALSE(tr.CurState.Transmitting);
    EXPECT_EQ(tr.CurState.RXFreq, 7050000);
    EXPECT_FALSE(tr.link().CmdBusy);
    EXPECT_EQ(unitGot(), ":;070500\r\x04");
}

// A send that finds another exchange on the wire is refused before any byte goes out:
// the command answers busy and nothing changes (nor is the panel's state shown again).
TEST_F(InterpreterSequence, SendRefusedWhileAnotherIsInFlight) {
    // A garbage answer makes the link log (and process events) in mid-exchange.
    sim.scriptAnswer(1, Answer::Byte('Q'));
    std::vector<Lines> nested;
    host.onRunGUI = [&] {
        if (!nested.empty() || !tr.link().ExchangeInFlight()) return;
        // A holder that does not keep CmdBusy (TRANSMIT ignores it, for one).
        const bool held = tr.link().CmdBusy;
        tr.link().CmdBusy = false;
        nested.push_back(ask("L PREAMP 10"));
        nested.push_back(ask("T 1"));
        tr.link().CmdBusy = held;
    };
    EXPECT_TRUE(tr.link().SendCommand("k"));
    EXPECT_EQ(nested, (std::vector<Lines>{{"RPRT -14"}, {"RPRT -14"}}));
    EXPECT_FALSE(tr.CurState.RFAmp);
    EXPECT_FALSE(tr.CurState.Transmitting);
    EXPECT_FALSE(radio.keyed);
    EXPECT_FALSE(server.RemoteShowPending);
    EXPECT_EQ(unitGot(), "kk");
}

// The same receive while a restore's load has written the transmitter off and the
// program still believes it transmits (until the restore's TX command settles it):
// nothing went out, so the belief is put back exactly, keying and all.
TEST_F(InterpreterSequence, AReceiveSentNothingWhileARestoreBelievesItTransmitsPutsTheBeliefBack) {
    tr.CurState.TXOn = false;
    tr.CurState.Transmitting = true;
    radio.keyed = true;
    sim.scriptAnswer(1, Answer::Byte('Q'));
    std::optional<Lines> nested;
    host.onRunGUI = [&] {
        if (nested || !tr.link().ExchangeInFlight()) return;
        const bool held = tr.link().CmdBusy;
        tr.link().CmdBusy = false;
        nested = ask("T 0");
        tr.link().CmdBusy = held;
    };
    EXPECT_TRUE(tr.link().SendCommand("k"));
    EXPECT_EQ(nested, Lines{"RPRT -14"});
    EXPECT_EQ(radio.TransmissionNow(), (Transmission{.transmitting = true, .keyed = true}));
    EXPECT_FALSE(tr.CurState.TXOn);
    EXPECT_EQ(unitGot(), "kk");
}

// A power cycle in the middle of the RF level's steps ends it there, silently.
TEST_F(InterpreterSequence, RfLevelStopsWhenThePowerChanges) {
    options.MSHOWC = true;
    int sends = 0;
    host.onRunGUI = [&] {
        if (++sends == 10) radio.PowerCycle();  // powered off and on meanwhile
    };
    EXPECT_EQ(ask("L RF 0.5"), Lines{"RPRT -13"});
    const std::string got = unitGot();
    EXPECT_LT(std::count(got.begin(), got.end(), 'N'), 61);
    EXPECT_EQ(std::count(got.begin(), got.end(), 'O'), 0);
    EXPECT_EQ(tr.CurState.Sensitivity, 0);
    EXPECT_FALSE(tr.link().CmdBusy);
}

// The unit drops the link in the middle of set_freq: the power cycle brings the radio to
// the state saved with the new frequency, so CurState keeps it; the command answers -14
// and goes on on the rebuilt link (the priority released there).
TEST_F(InterpreterSequence, DroppedLinkDuringSetFreq) {
    sim.scriptAnswer(3, Answer::Dle());
    EXPECT_EQ(ask("F 7050000"), Lines{"RPRT -14"});
    EXPECT_EQ(tr.CurState.RXFreq, 7050000);
    EXPECT_EQ(tr.CurState.TXFreq, 7050000);
    EXPECT_FALSE(server.RemoteDispPending);
    const std::string got = unitGot();
    EXPECT_EQ(cusim::printable(got), cusim::printable(":;0\x01\x02\x18\r\r\r\x04"));
}

// Powered off and on by hand in the events of set_freq: what the power-on brought the
// radio to stands; nothing more is sent.
TEST_F(InterpreterSequence, PowerCycleDuringSetFreqEndsIt) {
    options.MSHOWC = true;
    bool cycled = false;
    host.onRunGUI = [&] {
        if (!cycled) {
            cycled = true;
            radio.PowerCycle();
        }
    };
    ask("F 7050000");
    EXPECT_EQ(unitGot(), ":;070500\r");
}

TEST_F(InterpreterSequence, ModeKeysThatCycleThePowerEndSetMode) {
    radio.duringKey = [&](const std::string&) { radio.PowerCycle(); };
    EXPECT_EQ(ask("M CW 250"), Lines{"RPRT 0"});
    EXPECT_EQ(radio.keys, Lines{"BCWClick"});
    EXPECT_EQ(unitGot(), "]");  // no filter key, no priority release
}

namespace {

// A locale that writes ',' between the whole and the fraction, built for this test
// (the machine may have none installed). Restores the previous one when done.
class CommaLocale {
  public:
    CommaLocale() : previous_(std::setlocale(LC_ALL, nullptr)) {
        if (!dir_.isValid()) return;
        const QString target = dir_.path() + QStringLiteral("/de_DE.UTF-8");
        QProcess localedef;
        localedef.start(QStringLiteral("localedef"), {QStringLiteral("-i"), QStringLiteral("de_DE"),
                                                      QStringLiteral("-f"), QStringLiteral("UTF-8"), target});
        if (!localedef.waitForFinished(60000)) return;
        qputenv("LOCPATH", dir_.path().toLocal8Bit());
        active_ =
            std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr && std::localeconv()->decimal_point[0] == ',';
    }
    ~CommaLocale() {
        std::setlocale(LC_ALL, previous_.c_str());
        qunsetenv("LOCPATH");
    }
    bool active() const { return active_; }

  private:
    std::string previous_;
    QTemporaryDir dir_;
    bool active_ = false;
};

}  // namespace

TEST_F(InterpreterSequence, RealsUseThePointWhateverTheLocale) {
    const CommaLocale locale;
    if (!locale.active()) GTEST_SKIP() << "no locale with ',' could be built (localedef, de_DE)";
    char printed[32];
    std::snprintf(printed, sizeof printed, "%.1f", 0.5);
    ASSERT_STREQ(printed, "0,5");  // the C library now writes ','

    EXPECT_EQ(ask("L AF 0.5"), Lines{"RPRT 0"});
    EXPECT_EQ(tr.CurState.VolumeAtt, 49);
    EXPECT_EQ(ask("L AF 0,5"), Lines{"RPRT -1"});
    EXPECT_EQ(ask("l AF"), Lines{".51"});
    tr.CurState.Sensitivity = 1;
    EXPECT_EQ(ask("l RF"), Lines{"0.0166666666666667"});
    EXPECT_EQ(ask("4 60000"), Lines{"0.2"});
    EXPECT_EQ(ask("2 0.2"), Lines{"60000"});
}

// SUPPLY ON/OFF end to end: the real main window, the simulated CU 8000 on a pty (the
// real termios path) and a temporary HOME. Power on with and without a last state, power
// off from the key, the port that cannot be opened, the link that cannot be opened (the
// retry question), a DLE in the middle of a power-on, the three power items of "Other
// functions", the firmware-92.0 readout and the remote-server seam.

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTcpServer>
#include <QTimer>
#include <chrono>
#include <thread>

#include "CuSimulator.h"
#include "PanelFixture.h"
#include "PanelLayout.h"
#include "PanelTimers.h"
#include "RemoteProgram.h"
#include "StateReply.h"
#include "TimerNames.h"

using cusim::Answer;
using namespace std::chrono_literals;

namespace {

const std::string Opening = "\x01\x02\x18\r\r\r";
const std::string ACK = "\x06";
const std::string DLE = "\x10";
// The default state as the restore sends it (no filter: the refresh after the restore
// sends INTERMEDIATE for USB).
const std::string DefaultRestore = ":;142000\r242\r100\rw2\rx+08\rXLy80\rpnkruWz5\r";
// The same once the panel has chosen INTERMEDIATE (the state saved at a power-off).
const std::string DefaultRestoreInter = ":;142000\r242\r100\rw2\rx+08\rXCLy80\rpnkruWz5\r";
// Where a DLE in answer to the volume command's "y" cuts the default restore.
const std::size_t VolumeAt = DefaultRestore.find('y');
const std::string AfterVolume = "pnkruWz5\r";

const QString Init = QStringLiteral("Initializing Ravolent...");
const QString Ready = QStringLiteral("Ready!");
const QString Failed = QStringLiteral("Command failed.");

// A state other than the default: 7050.0 kHz, volume 40, speaker off.
TRadioState otherState() {
    TRadioState s;
    SetDefaultState(s);
    s.RXFreq = s.TXFreq = 7050000;
    s.VolumeAtt = 40;
    s.Speaker = false;
    return s;
}
const std::string OtherRestore = ":;070500\r242\r100\rw2\rx+08\rXLy40\rpnlruWz5\r";

// Records what power on and off ask of the remote-control server.
struct FakeServer : RemoteServer {
    bool listening = false;
    bool listenSucceeds = true;
    std::vector<std::pair<QString, uint16_t>> listens;
    int disconnects = 0;

    bool Listen(const QString& host, uint16_t port) override {
        listens.emplace_back(host, port);
        listening = listenSucceeds;
        return listenSucceeds;
    }
    bool Listening() const override { return listening; }
    void Disconnect() override {
        ++disconnects;
        listening = false;
    }
};

class Power : public PanelTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(sim.start()) << sim.error();
        settings = DefaultSettings();
        settings.radio.SerialPortName = QString::fromStdString(sim.slavePath());
        Remake();
    }
    // The window anew from `settings`; Config.xml is then removed again, so that a
    // save shows as the file coming back.
    void Remake() {
        Make(settings);
        QFile::remove(configPath());
        w->show();
    }

    QString configPath() const { return folders.ConfigDir + QLatin1String(ConfigFile::ConfigFileName); }
    QString lastStatePath() const { return folders.ConfigDir + QLatin1String(StateFiles::LastStateFileName); }

    void writeLastState(const TRadioState& s) {
        const RadioStateImage image = encodeRadioState(s);
        QFile f(lastStatePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(reinterpret_cast<const char*>(image.data()), static_cast<qint64>(image.size()));
    }
    QByteArray lastStateBytes() const {
        QFile f(lastStatePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QByteArray bytesOf(const TRadioState& s) {
        const RadioStateImage image = encodeRadioState(s);
        return QByteArray(reinterpret_cast<const char*>(image.data()), static_cast<qsizetype>(image.size()));
    }

    // The bytes the unit received, readable in failure messages. Bytes the unit does
    // not answer (the ACK after a DLE) may still be on their way when a call returns.
    std::string received(std::size_t expected = 0) const {
        sim.waitForReceived(expected, 1s);
        std::this_thread::sleep_for(20ms);
        return cusim::printable(sim.received());
    }
    static std::string printable(const std::string& bytes) { return cusim::printable(bytes); }

    // Time from the first byte `from` to the next byte `to` the program sent.
    cusim::Clock::duration gapBetween(uint8_t from, uint8_t to) const {
        const auto wire = sim.wire();
        for (std::size_t i = 0; i < wire.size(); ++i) {
            if (wire[i].dir != cusim::WireByte::Dir::FromProgram || wire[i].byte != from) continue;
            for (std::size_t j = i + 1; j < wire.size(); ++j)
                if (wire[j].dir == cusim::WireByte::Dir::FromProgram && wire[j].byte == to)
                    return wire[j].at - wire[i].at;
        }
        return {};
    }

    void powerOn() {
        w->BONOFF->Click();
        ASSERT_TRUE(w->trx().link().PortOpen());
        ASSERT_EQ(w->LogLines().last(), Ready);
    }
    // Runs f after the given time, from the events a wait processes.
    void during(std::chrono::milliseconds after, std::function<void()> f) {
        QTimer::singleShot(after, w.get(), std::move(f));
    }

    using Names = TimerNames;
    // The panel's timers that run now: the window's three and the operations' four.
    Names runningTimers() const {
        FrontPanel& ops = w->Ops();
        RunningTimers r;
        r.SM = w->SM->isActive();
        r.Clock = w->Clock->isActive();
        r.FLASH = w->FLASH->isActive();
        r.TStatus = ops.Status().TStatus.isActive();
        r.TXFUpTimer = ops.Follow().TXFUpTimer.isActive();
        r.TX = ops.Keys().TX.isActive();
        r.FLSP_RCMD = ops.Power().FLSP_RCMD.isActive();
        return NamesOf(r);
    }
    // What the timers' rule says for the panel's state as it is.
    Names ruledTimers() const { return NamesOf(TimersFor(w->Ops().TimerState())); }

    void expectPoweredOff() {
        EXPECT_FALSE(w->trx().link().PortOpen());
        EXPECT_EQ(w->trx().KeyState, ksOff);
        EXPECT_FALSE(w->MSG->isEnabled());
        EXPECT_FALSE(w->Power().FLSP_RCMD.isActive());
        EXPECT_FALSE(w->MenuItem(QStringLiteral("MCU920"))->isEnabled());
        EXPECT_FALSE(w->MenuItem(QStringLiteral("MOTFUN"))->isEnabled());
        EXPECT_EQ(w->BONOFF->Caption(), QStringLiteral("SUPPLY\nON/OFF(OFF)"));
        EXPECT_EQ(w->BONOFF->Color(), layout::FromBgr(0x7E7EFF));
        EXPECT_TRUE(w->GetRXString().trimmed().isEmpty());
        EXPECT_TRUE(w->GetTXString().trimmed().isEmpty());
        for (const TJButton* k : w->Keys)
            EXPECT_EQ(k->isEnabled(), k == w->BONOFF) << k->objectName().toStdString();
    }

    cusim::CuSimulator sim;
    TConfig settings;
};

TEST_F(Power, FirstPowerOnRestoresTheDefaultState) {
    ASSERT_FALSE(QFile::exists(lastStatePath()));
    w->BONOFF->Click();

    EXPECT_EQ(received(), printable(Opening + DefaultRestore + "C"))
        << "the link opening, the default state, then the filter of USB";
    EXPECT_EQ(w->LogLines(),
              QStringList({Init, QStringLiteral("Loading last state from disk."),
                           QStringLiteral("No previous state found, using default."), QStringLiteral("Done."),
                           QStringLiteral("Restoring state."), QStringLiteral("Done."), Ready}));
    EXPECT_EQ(w->GetRXString(), QStringLiteral("14200.0"));
    EXPECT_EQ(w->GetTXString(), QStringLiteral("14200.0"));
    const std::vector<TJButton*> litKeys = {w->BUSB, w->BINTER, w->BSPKR, w->BAGCON, w->BAGCSLOW, w->BFULL};
    for (TJButton* k : w->LightKeys)
        EXPECT_EQ(lit(k), std::find(litKeys.begin(), litKeys.end(), k) != litKeys.end())
            << k->objectName().toStdString();
    EXPECT_EQ(w->STEP1K->BrushColor(), w->LedLitColor);
    EXPECT_EQ(w->STEP100H->BrushColor(), w->LedDimColor);

    EXPECT_EQ(w->trx().KeyState, ksNormal);
    EXPECT_FALSE(w->trx().link().CmdBusy);
    EXPECT_EQ(w->BONOFF->Caption(), QStringLiteral("SUPPLY\nON/OFF (ON)"));
    EXPECT_EQ(w->BONOFF->Color(), layout::FromBgr(0x00FF00));
    EXPECT_TRUE(w->MSG->isEnabled());
    // The panel's timers run by their rule from here. The default state (transmitter on,
    // the same mode both ways, no status reading, no follow, no remote server) has
    // nothing for them to do.
    EXPECT_EQ(runningTimers(), ruledTimers());
    EXPECT_EQ(runningTimers(), Names{});
    EXPECT_TRUE(w->MenuItem(QStringLiteral("MCU920"))->isEnabled());
    EXPECT_TRUE(w->MenuItem(QStringLiteral("MOTFUN"))->isEnabled());
    EXPECT_TRUE(w->Files().LastStateLoaded);
    for (const TJButton* k : w->Keys)
        EXPECT_EQ(k->isEnabled(), k != w->BENTER && k->Tag() == 0) << k->objectName().toStdString();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_FALSE(QFile::exists(lastStatePath())) << "power-on writes nothing";

    // And the rule sees the radio on: the transmitter switched off shows the clock.
    w->BTXONOFF->Click();
    ASSERT_FALSE(w->trx().CurState.TXOn);
    EXPECT_EQ(runningTimers(), ruledTimers());
    EXPECT_EQ(runningTimers(), Names{"Clock"});
}

TEST_F(Power, PowerOffFromTheKeySavesWhatIsShownAndPowerOnRestoresIt) {
    powerOn();
    // Another state on the panel, as the keys would leave it.
    TRadioState& s = w->trx().CurState;
    const TRadioState other = otherState();
    s.RXFreq = s.TXFreq = other.RXFreq;
    s.VolumeAtt = other.VolumeAtt;
    s.Speaker = other.Speaker;
    w->UpdatePanel();
    w->DispRXf(false);
    w->DispTXf(false);
    ASSERT_EQ(w->GetRXString(), QStringLiteral("7050.0"));
    const TRadioState shown = s;

    sim.clearRecord();
    w->BONOFF->Click();
    EXPECT_EQ(received(1), printable(DLE)) << "one DLE ends the link";
    EXPECT_TRUE(w->LogLines().isEmpty()) << "the key clears the log";
    EXPECT_EQ(lastStateBytes().size(), 64);
    EXPECT_EQ(lastStateBytes(), bytesOf(shown));
    EXPECT_TRUE(QFile::exists(configPath())) << "the settings are written";
    expectPoweredOff();

    // On again: the saved state goes to the radio.
    sim.clearRecord();
    w->BONOFF->Click();
    const std::string restored = ":;070500\r242\r100\rw2\rx+08\rXCLy40\rpnlruWz5\r";
    EXPECT_EQ(received(), printable(Opening + restored + "C"));
    EXPECT_EQ(w->GetRXString(), QStringLiteral("7050.0"));
    EXPECT_FALSE(lit(w->BSPKR));
    EXPECT_EQ(w->trx().CurState, shown);
    EXPECT_EQ(sim.linkOpenings(), 2);
}

TEST_F(Power, PortThatCannotBeOpenedIsReportedAndTheNextClickTriesAgain) {
    settings.radio.SerialPortName = QStringLiteral("/nonexistent/ttyRavolent");
    Remake();
    w->BONOFF->Click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Error"));
    EXPECT_EQ(dialogs.messages[0].text,
              QStringLiteral("Can't open serial port /nonexistent/ttyRavolent\nNo such device."));
    EXPECT_EQ(dialogs.messages[0].icon, UserDialogs::Icon::Error);
    EXPECT_FALSE(w->trx().link().PortOpen());
    EXPECT_EQ(w->trx().KeyState, ksOff);
    EXPECT_EQ(w->BONOFF->Caption(), QStringLiteral("SUPPLY\nON/OFF (ON)"));
    EXPECT_EQ(w->BONOFF->Color(), layout::FromBgr(0x7E7EFF));
    for (const TJButton* k : w->Keys) EXPECT_EQ(k->isEnabled(), k == w->BONOFF);
    EXPECT_FALSE(QFile::exists(lastStatePath()));
    EXPECT_FALSE(QFile::exists(configPath()));
    EXPECT_EQ(saves, 0);

    w->BONOFF->Click();
    EXPECT_EQ(dialogs.messages.size(), 2u) << "the second click tries again";
    EXPECT_EQ(w->LogLines().count(Init), 2);

    // The port named correctly, the next click powers on.
    w->Config().radio.SerialPortName = QString::fromStdString(sim.slavePath());
    w->BONOFF->Click();
    EXPECT_EQ(w->LogLines().last(), Ready);
    EXPECT_EQ(received(), printable(Opening + DefaultRestore + "C"));
    EXPECT_EQ(dialogs.messages.size(), 2u);
}

// About 8 s: five time-outs for the first character.
TEST_F(Power, SilentUnitAsksToRetryAndNoEndsTheProgram) {
    sim.setDefaultAnswer(Answer::Silence());
    bool portOpenWhenAsked = true;
    dialogs.onAsk = [&] { portOpenWhenAsked = w->trx().link().PortOpen(); };
    dialogs.answer = UserDialogs::Answer::No;
    w->BONOFF->Click();

    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0].title, QStringLiteral("Error"));
    EXPECT_EQ(dialogs.questions[0].text, QStringLiteral("Failed to initialize communications.\nRetry?"));
    EXPECT_EQ(dialogs.questions[0].icon, UserDialogs::Icon::Error);
    EXPECT_FALSE(portOpenWhenAsked) << "the port is closed before the question";
    EXPECT_EQ(exits, std::vector<int>{0}) << "No closes the program";
    EXPECT_EQ(received(), printable(std::string(5, '\x01'))) << "five tries of SOH, nothing after";
    EXPECT_EQ(w->LogLines().filter(QStringLiteral("Retry #")).size(), 5);
    EXPECT_FALSE(w->LogLines().contains(Ready));
    EXPECT_FALSE(QFile::exists(lastStatePath())) << "no state was loaded, none is written";

    w->BONOFF->Click();
    EXPECT_EQ(sim.receivedCount(), 5u) << "a closing program does not power on again";
}

// A unit that refuses the link opening fails in half a second (five NAKs).
TEST_F(Power, YesToTheRetryQuestionRunsThePowerOnAgainAsALoop) {
    sim.setDefaultAnswer(Answer::Nak());
    std::vector<const void*> askedFrom;
    dialogs.onAsk = [&] { askedFrom.push_back(__builtin_frame_address(0)); };
    dialogs.answers = {UserDialogs::Answer::Yes, UserDialogs::Answer::Yes, UserDialogs::Answer::No};
    w->BONOFF->Click();

    EXPECT_EQ(dialogs.questions.size(), 3u);
    EXPECT_EQ(w->LogLines().count(Init), 3) << "each Yes runs the whole power-on again";
    EXPECT_EQ(received(), printable(std::string(15, '\x01')));
    EXPECT_EQ(exits, std::vector<int>{0});
    ASSERT_EQ(askedFrom.size(), 3u);
    EXPECT_EQ(askedFrom[1], askedFrom[0]) << "asked again from the same depth: no recursion";
    EXPECT_EQ(askedFrom[2], askedFrom[0]);
}

TEST_F(Power, YesToTheRetryQuestionPowersOnWhenTheUnitAnswers) {
    sim.scriptAnswer(1, Answer::Nak(), 5);
    dialogs.answer = UserDialogs::Answer::Yes;
    w->BONOFF->Click();

    EXPECT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(received(), printable(std::string(5, '\x01') + Opening + DefaultRestore + "C"));
    EXPECT_EQ(w->LogLines().count(Init), 2);
    EXPECT_EQ(w->LogLines().last(), Ready);
    EXPECT_EQ(w->trx().KeyState, ksNormal);
    EXPECT_TRUE(exits.empty());
}

// The unit refuses the link opening; while the retry question is open the unit answers
// again and SUPPLY ON/OFF powers the radio on. Yes then finds the radio up: the power-on
// that asked stops, and does not open and restore a second time over the first.
TEST_F(Power, YesAfterAPowerOnInsideTheRetryQuestionLeavesTheRadioToIt) {
    sim.scriptAnswer(1, Answer::Nak(), 5);
    dialogs.onAsk = [&] { w->BONOFF->Click(); };
    dialogs.answer = UserDialogs::Answer::Yes;
    w->BONOFF->Click();

    EXPECT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(received(), printable(std::string(5, '\x01') + Opening + DefaultRestore + "C"));
    EXPECT_EQ(sim.linkOpenings(), 1);
    EXPECT_EQ(w->LogLines().count(Init), 2) << "the first try and the power-on inside the question";
    EXPECT_EQ(w->LogLines().count(Ready), 1);
    EXPECT_EQ(w->LogLines().last(), Ready);
    EXPECT_TRUE(w->trx().link().PortOpen());
    EXPECT_EQ(w->trx().KeyState, ksNormal);
    EXPECT_TRUE(exits.empty());
}

// About 3 s: the reconnection's pause.
TEST_F(Power, DleDuringThePowerOnRestoreReconnectsAndRestoresInFull) {
    sim.scriptAnswer(static_cast<int>(Opening.size() + VolumeAt + 1), Answer::Dle());
    w->BONOFF->Click();

    // The interrupted restore goes on after the volume once the link is back; the
    // power-on of the reconnection has sent the whole state and refreshed the panel.
    EXPECT_EQ(received(), printable(Opening + DefaultRestore.substr(0, VolumeAt + 1) + ACK + Opening +
                                    DefaultRestore + "C" + AfterVolume));
    const QStringList log = w->LogLines();
    EXPECT_TRUE(log.contains(QStringLiteral("DLE received, attempting CU reconnection.")))
        << log.join('\n').toStdString();
    EXPECT_FALSE(log.contains(Failed)) << "the interrupted command is not reported";
    EXPECT_EQ(log.first(), Init) << "the reconnection keeps the log";
    EXPECT_EQ(log.count(Init), 2);
    EXPECT_EQ(log.count(Ready), 1);
    EXPECT_EQ(log.last(), QStringLiteral("Done.")) << "the interrupted restore ends after the reconnection";
    EXPECT_EQ(sim.linkOpenings(), 2);
    EXPECT_TRUE(w->trx().link().PortOpen());
    EXPECT_EQ(w->trx().KeyState, ksNormal);
    EXPECT_EQ(w->GetRXString(), QStringLiteral("14200.0"));
    EXPECT_EQ(lastStateBytes().size(), 64) << "the reconnection's power-off saved the state";
    EXPECT_TRUE(dialogs.questions.empty());
}

// About 3 s. The reconnection's own link opening is refused; No closes the program and
// the power-on and restore it interrupted send nothing more and report nothing.
TEST_F(Power, NoFromInsideAReconnectionEndsTheProgramCleanly) {
    std::vector<Answer> answers{Answer::Dle()};
    for (int i = 0; i < 5; ++i) answers.push_back(Answer::Nak());
    sim.scriptAnswers(static_cast<int>(Opening.size() + VolumeAt + 1), answers);
    dialogs.answer = UserDialogs::Answer::No;
    w->BONOFF->Click();

    EXPECT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(exits, std::vector<int>{0});
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(received(),
              printable(Opening + DefaultRestore.substr(0, VolumeAt + 1) + ACK + std::string(5, '\x01')))
        << "nothing after the refused opening";
    const QStringList log = w->LogLines();
    EXPECT_FALSE(log.contains(Failed)) << log.join('\n').toStdString();
    EXPECT_FALSE(log.contains(Ready));
    EXPECT_FALSE(w->trx().link().PortOpen());
    EXPECT_EQ(lastStateBytes(), bytesOf(w->trx().CurState)) << "the close-down saved the loaded state";

    w->BONOFF->Click();
    w->MenuItem(QStringLiteral("MRECCU"))->trigger();
    EXPECT_FALSE(w->trx().link().PortOpen()) << "nothing powers on after the close-down";
    EXPECT_EQ(exits, std::vector<int>{0});
}

// About 3 s. A DLE in answer to the very first link opening of a run: the reconnection's
// power-off comes before any state was loaded, and the last state file is kept.
TEST_F(Power, DleInAnswerToTheFirstLinkOpeningKeepsTheLastState) {
    writeLastState(otherState());
    sim.scriptAnswer(1, Answer::Dle());
    w->BONOFF->Click();

    EXPECT_EQ(received(), printable("\x01" + ACK + Opening + OtherRestore + "C"));
    EXPECT_EQ(lastStateBytes(), bytesOf(otherState()));
    EXPECT_EQ(w->GetRXString(), QStringLiteral("7050.0"));
    EXPECT_EQ(w->LogLines().count(Ready), 1);
    EXPECT_TRUE(dialogs.questions.empty()) << "the outer power-on leaves it to the reconnection";
    EXPECT_EQ(w->trx().KeyState, ksNormal);
}

// About 7 s.
TEST_F(Power, ResetRtxWaitsAndPowersOnWithoutSaving) {
    writeLastState(otherState());
    powerOn();
    w->trx().CurState.RXFreq = w->trx().CurState.TXFreq = 3500000;  // not saved by a reset
    QFile::remove(configPath());
    sim.clearRecord();

    struct {
        QString caption;
        QColor colour;
        QString rx;
        bool keysOff = false;
        std::size_t sent = 0;
    } seen;
    during(2s, [&] {
        seen.caption = w->BONOFF->Caption();
        seen.colour = w->BONOFF->Color();
        seen.rx = w->GetRXString();
        seen.keysOff = !w->BUSB->isEnabled() && !w->BTUNE->isEnabled();
        w->BONOFF->Click();  // held off during the wait
        seen.sent = sim.receivedCount();
    });
    w->MenuItem(QStringLiteral("MRESET"))->trigger();

    EXPECT_EQ(seen.caption, QStringLiteral("SUPPLY\nON/OFF (OFF)"));
    EXPECT_EQ(seen.colour, layout::FromBgr(0x7E7EFF));
    EXPECT_TRUE(seen.rx.trimmed().isEmpty());
    EXPECT_TRUE(seen.keysOff);
    EXPECT_EQ(seen.sent, 1u) << "only the reset went out during the wait";
    EXPECT_EQ(received(), printable("!" + Opening + OtherRestore + "C"))
        << "no DLE; the power-on restores the state saved at the last power-off";
    EXPECT_GE(gapBetween('!', 0x01), 7s - 50ms);
    const QStringList log = w->LogLines();
    EXPECT_EQ(log.first(), Init) << "the log is kept";
    EXPECT_TRUE(log.contains(QStringLiteral("Reset done.")));
    const QStringList waits = log.filter(QStringLiteral("Please wait"));
    ASSERT_EQ(waits.size(), 1) << log.join('\n').toStdString();
    EXPECT_GE(waits[0].count(QLatin1Char('.')), 6) << "a dot a second";
    EXPECT_EQ(log.last(), Ready);
    EXPECT_EQ(lastStateBytes(), bytesOf(otherState())) << "the reset saves no state";
    EXPECT_FALSE(QFile::exists(configPath())) << "nor the settings";
    EXPECT_EQ(w->GetRXString(), QStringLiteral("7050.0"));
    EXPECT_EQ(w->BONOFF->Caption(), QStringLiteral("SUPPLY\nON/OFF (ON)"));
}

TEST_F(Power, ReconnectToCuPowersOffWithoutDleAndOnAgain) {
    powerOn();
    QFile::remove(configPath());
    sim.clearRecord();
    w->MenuItem(QStringLiteral("MRECCU"))->trigger();

    EXPECT_EQ(received(), printable(Opening + DefaultRestoreInter + "C")) << "no DLE before the new opening";
    EXPECT_EQ(sim.linkOpenings(), 2);
    const QStringList log = w->LogLines();
    EXPECT_EQ(log.first(), Init) << "the log is kept";
    const auto at = log.indexOf(QStringLiteral("Trying to reconnect to the CU."));
    ASSERT_GE(at, 0);
    EXPECT_EQ(log.value(at + 1), Init);
    EXPECT_EQ(log.last(), Ready);
    EXPECT_TRUE(QFile::exists(configPath())) << "the power-off saved the settings";
    EXPECT_EQ(lastStateBytes(), bytesOf(w->trx().CurState));
    EXPECT_EQ(w->trx().KeyState, ksNormal);
}

// About 5 s.
TEST_F(Power, StartDormantStateWaitsThenPowersOffWithDle) {
    powerOn();
    sim.clearRecord();
    QStringList logDuringWait;
    bool portOpenAfterClick = false;
    during(2500ms, [&] {
        logDuringWait = w->LogLines();
        w->BONOFF->Click();  // held off during the wait
        portOpenAfterClick = w->trx().link().PortOpen();
    });
    w->MenuItem(QStringLiteral("MSTDORMST"))->trigger();

    EXPECT_EQ(received(3), printable("f\r" + DLE));
    EXPECT_GE(gapBetween('\r', 0x10), 5s - 50ms);
    EXPECT_TRUE(logDuringWait.contains(QStringLiteral("Dormant state started.")));
    EXPECT_TRUE(logDuringWait.contains(QStringLiteral("After this delay, press [SUPPLY ON/OFF]")));
    EXPECT_TRUE(logDuringWait.last().startsWith(QStringLiteral("on the CU. Leave the power supply on.")));
    EXPECT_TRUE(portOpenAfterClick);
    EXPECT_TRUE(w->LogLines().isEmpty()) << "powered off as by the key";
    EXPECT_EQ(lastStateBytes(), bytesOf(w->trx().CurState));
    expectPoweredOff();
}

TEST_F(Power, Firmware92ReadsTheStateInsteadOfRestoring) {
    settings.radio.MCU920 = true;
    Remake();
    cusim::UnitState unit;
    unit.rxFreq100Hz = unit.txFreq100Hz = 70500;
    unit.rxMode = unit.txMode = cusim::UnitMode::LSB;
    sim.update([&](cusim::UnitModel& m) { m.stateReply = cusim::stateReplyOf(unit); });
    w->BONOFF->Click();

    const std::string pulls(28, '\x06');
    // The read with the readout's own refresh, the RX frequency sent back, and the
    // filter of each of the power-on's two refreshes; no restore.
    EXPECT_EQ(received(), printable(Opening + ")" + pulls + "C" + ":070500\r" + "C" + "C"));
    const QStringList log = w->LogLines();
    EXPECT_FALSE(log.contains(QStringLiteral("Restoring state."))) << log.join('\n').toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Loading state from CU8000.")));
    EXPECT_EQ(log.last(), Ready);
    EXPECT_EQ(w->GetRXString(), QStringLiteral("7050.0"));
    EXPECT_TRUE(lit(w->BLSB));
    EXPECT_TRUE(w->MenuItem(QStringLiteral("MREREADCONF"))->isEnabled());
    EXPECT_EQ(w->trx().KeyState, ksNormal);
}

TEST_F(Power, SupplyKeyDoesNothingWhileCmdBusy) {
    CuLink& link = w->trx().link();
    link.CmdBusy = true;
    w->BONOFF->Click();
    EXPECT_FALSE(link.PortOpen());
    EXPECT_TRUE(w->LogLines().isEmpty());
    EXPECT_EQ(sim.receivedCount(), 0u);
    link.CmdBusy = false;

    powerOn();
    sim.clearRecord();
    link.CmdBusy = true;
    w->BONOFF->Click();
    EXPECT_TRUE(link.PortOpen());
    EXPECT_EQ(w->trx().KeyState, ksNormal);
    EXPECT_EQ(w->LogLines().last(), Ready);
    EXPECT_EQ(sim.receivedCount(), 0u) << "no DLE";
    link.CmdBusy = false;
}

TEST_F(Power, RemoteServerListensWhileOnAndIsDroppedAtPowerOff) {
    settings.TCPServerHost = QStringLiteral("127.0.0.2");
    settings.TCPServerPort = 4600;
    Remake();
    FakeServer server;
    w->Power().TRPServer = &server;

    powerOn();
    ASSERT_EQ(server.listens.size(), 1u);
    EXPECT_EQ(server.listens[0], std::make_pair(QStringLiteral("127.0.0.2"), uint16_t{4600}));
    EXPECT_FALSE(w->LogLines().contains(QStringLiteral("TRPserver socket: listen() failed")));

    // The reconnection's power cycle drops the server and starts it again.
    w->MenuItem(QStringLiteral("MRECCU"))->trigger();
    EXPECT_EQ(server.disconnects, 1);
    EXPECT_EQ(server.listens.size(), 2u);

    w->BONOFF->Click();
    EXPECT_EQ(server.disconnects, 2);
    EXPECT_FALSE(server.listening);

    // Listening fails: logged before "Ready!", the radio works without the server.
    server.listenSucceeds = false;
    w->BONOFF->Click();
    const QStringList log = w->LogLines();
    ASSERT_GE(log.size(), 2);
    EXPECT_EQ(log[log.size() - 2], QStringLiteral("TRPserver socket: listen() failed"));
    EXPECT_EQ(log.last(), Ready);
    EXPECT_EQ(w->trx().KeyState, ksNormal);
    w->BONOFF->Click();
    EXPECT_EQ(server.disconnects, 2) << "a server that is not listening is left alone";
}

// The program's own server on a port another program holds: the failure is followed by
// where and why, and the radio comes up without the server.
TEST_F(Power, ServerOnATakenPortSaysWhereAndWhy) {
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
    settings.TCPServerHost = QStringLiteral("127.0.0.1");
    settings.TCPServerPort = taken.serverPort();
    Remake();
    RemoteProgram remote(program->panel);

    powerOn();
    const QStringList log = w->LogLines();
    ASSERT_GE(log.size(), 3);
    EXPECT_EQ(log[log.size() - 3], QStringLiteral("TRPserver socket: listen() failed"));
    EXPECT_EQ(log[log.size() - 2],
              QStringLiteral("127.0.0.1:%1: address already in use (change it in Options, "
                             "TCP Server address:port...)")
                  .arg(taken.serverPort()));
    EXPECT_FALSE(remote.Server.Listening());
    EXPECT_EQ(w->trx().KeyState, ksNormal);
}

}  // namespace

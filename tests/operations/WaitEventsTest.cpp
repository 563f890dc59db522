// The one rule for waits: what happens when the user acts, or the unit speaks, while
// an operation waits with events processed. Each row starts an operation, does
// something in the events of its wait, and checks what went on the wire and into the
// log, that the operation came back (the program stays responsive) and that the
// program can still close down. Also the line that goes away in the middle of an
// exchange, and devices that are no serial line.

#include <QFile>
#include <QTimer>

#include "OperationsFixture.h"
#include "SafeFile.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string DLE = "\x10";

struct WaitEventCase {
    const char* name;
    // Runs the waiting operation; `during` schedules what happens in its wait.
    std::function<void(OperationsTest&, FrontPanel&)> run;
    std::string wire;        // the bytes the unit received from the start of the operation
    QStringList notInLog;    // lines that must not appear after the operation started
    bool radioOnAfterwards;  // the port open when the operation has come back
    std::chrono::seconds within;
};

class WaitEvents : public OperationsTest, public ::testing::WithParamInterface<WaitEventCase> {
  public:
    // f runs from the events of the wait that is running `after` from now.
    void during(std::chrono::milliseconds after, std::function<void()> f) {
        QTimer::singleShot(after, &timerContext, std::move(f));
    }
    void writeChannel(const QString& name, int32_t hz) {
        TRadioState s;
        SetDefaultState(s);
        s.RXFreq = s.TXFreq = hz;
        const RadioStateImage image = encodeRadioState(s);
        ASSERT_TRUE(
            WriteFileSafely(folders.ChannelsDir + name,
                            QByteArray(reinterpret_cast<const char*>(image.data()), int(image.size()))));
    }
    QObject timerContext;
};

const WaitEventCase waitEventCases[] = {
    // The dormant state's 5 s hold CmdBusy with the panel enabled: a restore asked for
    // then is put off, and dropped once the wait powers the radio off.
    {"DormantWaitThenRestoreCurrentState",
     [](OperationsTest& t, FrontPanel& ops) {
         static_cast<WaitEvents&>(t).during(1s, [&ops] { ops.trx().MRSTATEClick(); });
         ops.Power().MSTDORMSTClick();
     },
     "f\r" + DLE,
     {QStringLiteral("Restoring state."), QStringLiteral("Done.")},
     false,
     8s},
    {"DormantWaitThenAChannelsItem",
     [](OperationsTest& t, FrontPanel& ops) {
         auto& w = static_cast<WaitEvents&>(t);
         w.writeChannel(QStringLiteral("Ch 7.dat"), 7050000);
         w.during(1s, [&ops] { ops.Files().LoadChannel(QStringLiteral("Ch 7.dat")); });
         ops.Power().MSTDORMSTClick();
     },
     "f\r" + DLE,
     {QStringLiteral("Done."), QStringLiteral("Command failed.")},
     false,
     8s},
    // Reset RTX's 7 s: Exit closes the program; the wait ends with it and nothing is
    // opened again.
    {"ResetWaitThenExit",
     [](OperationsTest& t, FrontPanel& ops) {
         static_cast<WaitEvents&>(t).during(1s, [&ops] { ops.Power().CloseProgram(); });
         ops.Power().MRESETClick();
     },
     "!",
     {QStringLiteral("Initializing Ravolent...")},
     false,
     4s},
    // A DLE from the unit in a step of a restore that does not hold CmdBusy: during the
    // reconnection's 3 s pause the user switches off. The user's choice stands: no
    // second power-on, and the interrupted restore stops.
    {"ReconnectionPauseThenSupplyKey",
     [](OperationsTest& t, FrontPanel& ops) {
         // The frequencies (nine characters), then the DLE on the first of "242" CR.
         t.sim.scriptAnswer(10, cusim::Answer::Dle());
         static_cast<WaitEvents&>(t).during(1s, [&ops] { ops.Keys().Click(PanelKey::BONOFF); });
         ops.trx().RestoreState();
     },
     ":;142000\r2\x06",
     {QStringLiteral("Initializing Ravolent..."), QStringLiteral("Done."), QStringLiteral("Command failed.")},
     false,
     6s},
};

TEST_P(WaitEvents, TheEventIsHandledAndTheProgramStaysResponsive) {
    const WaitEventCase& c = GetParam();
    powerOn();
    // The SUPPLY ON/OFF key is ignored while CmdBusy is held; the reconnection row
    // needs the key to be free during its pause, as after a key's own exchange.
    const auto start = Clock::now();
    c.run(*this, ops());
    EXPECT_LT(Clock::now() - start, c.within) << "the operation came back";
    std::this_thread::sleep_for(3 * Transceiver::BusyRetryInterval);
    QCoreApplication::processEvents();
    EXPECT_EQ(received(c.wire.size()), printable(c.wire));
    for (const QString& line : c.notInLog) EXPECT_FALSE(display.log.contains(line)) << line.toStdString();
    EXPECT_EQ(link().PortOpen(), c.radioOnAfterwards);
    EXPECT_FALSE(link().CmdBusy);
    ops().Power().CloseProgram();
    EXPECT_GE(display.ends, 1) << "the program can close down";
}

INSTANTIATE_TEST_SUITE_P(Waits, WaitEvents, ::testing::ValuesIn(waitEventCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The power-on shows the lines of loading the last state, up to its "Done.", in one
// event pass before it talks to the radio again. SUPPLY ON/OFF pressed in that pass
// lets the radio go, and the power-on stops there: no state goes out.
TEST_F(OperationsTest, SupplyKeyAfterTheLastStateIsLoadedStopsThePowerOn) {
    bool clicked = false;
    display.onRunGUI = [&] {
        if (!clicked && display.log.contains(QStringLiteral("Done.")) &&
            !display.log.contains(QStringLiteral("Restoring state."))) {
            clicked = true;
            ops().Keys().Click(PanelKey::BONOFF);
        }
    };
    ops().Keys().Click(PanelKey::BONOFF);
    display.onRunGUI = nullptr;
    ASSERT_TRUE(clicked);
    EXPECT_FALSE(link().PortOpen());
    EXPECT_EQ(trx().KeyState, ksOff);
    EXPECT_EQ(received(), printable("\x01\x02\x18\r\r\r" + DLE))
        << "the link opened and closed, nothing between";
    EXPECT_FALSE(display.log.contains(QStringLiteral("Restoring state.")));
    EXPECT_FALSE(display.log.contains(QStringLiteral("Command failed.")));
}

// Powering off in the middle of a slow restore (300 baud, every command traced): the
// restore stops where it is. No "Command failed." or "Done." lands in the log the key
// cleared, and status reading is not switched back on for a radio that is off.
TEST_F(OperationsTest, SupplyKeyDuringASlowRestoreStopsIt) {
    program->config.radio.MStatus = true;
    powerOn();
    program->config.radio.MSHOWC = true;
    sim.setBaud(300);
    bool clicked = false;
    display.onRunGUI = [&] {
        if (!clicked && !link().CmdBusy && sim.receivedCount() > 12) {
            clicked = true;
            ops().Keys().Click(PanelKey::BONOFF);
        }
    };
    trx().RestoreState();
    display.onRunGUI = nullptr;
    ASSERT_TRUE(clicked);
    EXPECT_FALSE(link().PortOpen());
    EXPECT_FALSE(display.log.contains(QStringLiteral("Command failed.")))
        << display.log.join('|').toStdString();
    EXPECT_FALSE(display.log.contains(QStringLiteral("Done.")));
    const auto off = display.calls.lastIndexOf(QStringLiteral("ShowPowerOff"));
    ASSERT_GE(off, 0);
    EXPECT_EQ(display.calls.indexOf(QStringLiteral("ShowStatusDisplay(1)"), off), -1)
        << "no status display after the power-off";
    const std::string wire = sim.received();
    EXPECT_EQ(wire.back(), '\x10') << "the DLE of the power-off is the last byte: " << printable(wire);
}

// Ticking "CU8000 firmware 92.0" while a send waits out a retry: the unit cannot be
// asked in the middle of another exchange; nothing is logged and the option stays as
// the user set it.
TEST_F(OperationsTest, FirmwareOptionDuringARetryIsRefused) {
    powerOn();
    sim.scriptAnswer(1, cusim::Answer::Silence());
    bool ticked = false;
    display.onRunGUI = [&] {
        if (!ticked && display.log.contains(QStringLiteral("Retry #1"))) {
            ticked = true;
            program->config.radio.MCU920 = true;
            trx().MCU920Click();
        }
    };
    trx().CurState.RXMode = modeAM;
    ops().Keys().BWIDEClick();
    display.onRunGUI = nullptr;
    ASSERT_TRUE(ticked);
    EXPECT_TRUE(program->config.radio.MCU920);
    EXPECT_FALSE(display.log.contains(QStringLiteral("CU8000 V92.0 NOT found.")));
    EXPECT_FALSE(display.calls.contains(QStringLiteral("SetMCU920Checked(0)")));
    EXPECT_EQ(received(), printable("BB")) << "only the filter key's own tries went out";
}

// The line goes away in the middle of a restore (the adapter unplugged): the exchange
// ends at once with a log line, the port is closed and the panel shows its power-off
// look, with the settings and the last state saved as at a power-off.
TEST_F(OperationsTest, ALostLineEndsTheExchangeAndLetsTheRadioGo) {
    powerOn();
    program->config.radio.MSHOWC = true;
    bool hungUp = false;
    display.onRunGUI = [&] {
        if (!hungUp && sim.receivedCount() > 10) {
            hungUp = true;
            sim.hangUp();
        }
    };
    const auto start = Clock::now();
    trx().RestoreState();
    display.onRunGUI = nullptr;
    ASSERT_TRUE(hungUp);
    EXPECT_LT(Clock::now() - start, 1500ms) << "no time-outs on a line that is gone";
    EXPECT_FALSE(link().PortOpen());
    EXPECT_EQ(trx().KeyState, ksOff);
    EXPECT_TRUE(display.calls.contains(QStringLiteral("ShowPowerOff")));
    EXPECT_EQ(display.log.filter(QStringLiteral("The serial port was lost")).size(), 1)
        << display.log.join('|').toStdString();
    EXPECT_FALSE(display.log.contains(QStringLiteral("Command failed.")));
    EXPECT_FALSE(display.log.contains(QStringLiteral("Done.")));
    EXPECT_TRUE(QFile::exists(folders.ConfigDir + QStringLiteral("LastState.dat")));
    EXPECT_TRUE(QFile::exists(folders.ConfigDir + QStringLiteral("Config.xml")));
}

// Devices that are no serial line for the unit: a second program on the same line,
// a regular file of the user's, /dev/null. Each gets the box with its name and why,
// nothing is written to it and the port stays closed, ready for the next click.
TEST_F(OperationsTest, APortThatIsNoFreeSerialLineGetsTheBox) {
    SerialPort other;
    ASSERT_TRUE(other.open(sim.slavePath())) << other.errorText();
    ops().Keys().Click(PanelKey::BONOFF);
    EXPECT_FALSE(link().PortOpen());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0], QStringLiteral("Can't open serial port ") +
                                       QString::fromStdString(sim.slavePath()) +
                                       QStringLiteral("\nThe device is in use by another program."));
    other.close();

    const QString userFile = home.path() + QStringLiteral("/notes.txt");
    const QByteArray content(540, 'n');
    ASSERT_TRUE(WriteFileSafely(userFile, content));
    for (const QString& path : {userFile, QStringLiteral("/dev/null")}) {
        program->config.radio.SerialPortName = path;
        ops().Keys().Click(PanelKey::BONOFF);
        EXPECT_FALSE(link().PortOpen());
        EXPECT_EQ(dialogs.messages.last(), QStringLiteral("Can't open serial port ") + path +
                                               QStringLiteral("\nIt is not a serial port."));
    }
    QFile f(userFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), content) << "the user's file is untouched";
    EXPECT_TRUE(dialogs.questions.isEmpty()) << "no retry question for a port that is not a line";
}

// A last state with a volume out of range (a hand-edited or damaged file) reaches the
// unit as a well-formed volume command.
TEST_F(OperationsTest, ALastStateOutOfRangeIsSentWellFormed) {
    TRadioState s;
    SetDefaultState(s);
    s.VolumeAtt = -1;
    const RadioStateImage image = encodeRadioState(s);
    ASSERT_TRUE(WriteFileSafely(folders.ConfigDir + QStringLiteral("LastState.dat"),
                                QByteArray(reinterpret_cast<const char*>(image.data()), int(image.size()))));
    ops().Keys().Click(PanelKey::BONOFF);
    ASSERT_TRUE(link().PortOpen());
    const std::string wire = sim.received();
    EXPECT_NE(wire.find("y0\r"), std::string::npos) << printable(wire);
    EXPECT_EQ(wire.find("y-"), std::string::npos);
    EXPECT_EQ(trx().CurState.VolumeAtt, 0);
}

}  // namespace

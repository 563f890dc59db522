// Nothing nests in the last off, and no way out leaves the off behind. The user's input
// waits while the last off runs; an off still owed is carried by every way out that
// ends the program, whatever the port's state; a press put off inside an operation runs
// once that operation has unwound; no box holds a stop signal's close-down.

#include <QDir>
#include <QElapsedTimer>

#include "CuCommands.h"
#include "KeysFixture.h"
#include "LastOffWire.h"

namespace {

using namespace std::chrono_literals;
using cusim::Answer;

using namespace lastoff;

class NothingNests : public KeysTest {
  protected:
    // File > Exit as the window runs it: refused while closing, then its question.
    void chooseExit() {
        if (ops().Power().Closing()) return;
        if (dialogs.AskYesNo(QStringLiteral("Close program"), QStringLiteral("    Really exit?    "),
                             UserDialogs::Icon::Question) == UserDialogs::Answer::Yes)
            ops().Power().CloseProgram();
    }
};

// ---- File > Exit chosen in the pause of SUPPLY ON/OFF's last off (its off answered
// DLE): the choice waits until the last off has carried the off and ended the link.

struct HeldExitCase {
    const char* name;
    bool stopSignal;  // a stop signal comes in the same pause
};

void PrintTo(const HeldExitCase& c, std::ostream* os) {
    *os << c.name;
}

class ExitInsideALetGosLastOff : public NothingNests, public ::testing::WithParamInterface<HeldExitCase> {};

TEST_P(ExitInsideALetGosLastOff, WaitsUntilTheOffIsCarried) {
    const HeldExitCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startTransmitting());
    sim.scriptAnswer(1, Answer::Dle());
    dialogs.answer = UserDialogs::Answer::Yes;
    bool chosen = false;
    bool handledInside = false;
    display.onRunGUI = [&] {
        if (chosen || !link().LastOffRunning()) return;
        chosen = true;
        display.userInput = [&] {
            handledInside = link().LastOffRunning();
            chooseExit();
        };
        if (c.stopSignal) ops().Power().CloseProgramUnattended();
    };
    ops().Power().BONOFFClick(true);
    display.onRunGUI = nullptr;
    ASSERT_TRUE(chosen);
    EXPECT_GT(display.passesWithoutInput, 0);
    EXPECT_EQ(received(), printable("#" + ACK + Opening + "#" + DLE)) << "the off carried on a new opening";
    EXPECT_FALSE(sim.model().transmitting);
    EXPECT_TRUE(dialogs.questions.isEmpty()) << "no question inside the last off";
    // The main loop then takes the input.
    display.TakeInput();
    EXPECT_FALSE(handledInside);
    ASSERT_TRUE(waitUntil([this] { return display.ends > 0; }, 5s));
    EXPECT_EQ(display.ends, 1);
    EXPECT_FALSE(display.log.contains(NotTaken));
    EXPECT_EQ(received(), printable("#" + ACK + Opening + "#" + DLE)) << "nothing after it";
}

const HeldExitCase heldExitCases[] = {{"Alone", false}, {"WithAStopSignal", true}};

INSTANTIATE_TEST_SUITE_P(Input, ExitInsideALetGosLastOff, ::testing::ValuesIn(heldExitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A stop signal's close-down with nothing owed and a unit silent to its DLE (five tries,
// 8 s): input made meanwhile waits for its end, so no box opened there can hold it.
TEST_F(NothingNests, InputWaitsForTheCloseDownsOwnDLE) {
    powerOnAndKeep();
    startFrom({});
    sim.setDefaultAnswer(Answer::Silence());
    bool made = false;
    bool handledInside = false;
    display.onRunGUI = [&] {
        if (made || !ops().Power().Closing() || !link().ExchangeInFlight()) return;
        made = true;
        display.userInput = [&] { handledInside = link().ExchangeInFlight(); };
    };
    ops().Power().CloseProgramUnattended();
    display.onRunGUI = nullptr;
    ASSERT_TRUE(made);
    EXPECT_EQ(display.ends, 1);
    EXPECT_EQ(received(), printable(std::string(5, '\x10')));
    display.TakeInput();
    EXPECT_FALSE(handledInside);
}

// ---- An off owed with the port closed: SUPPLY ON/OFF's off NAKed five times ("#####"
// and the DLE). A way out that ends the program opens the port and carries it.

struct OwedCase {
    const char* name;
    std::function<void(NothingNests&)> wayOut;
    std::string before;  // what the way out sends before the last off
};

void PrintTo(const OwedCase& c, std::ostream* os) {
    *os << c.name;
}

class AnOffOwedWithThePortClosed : public NothingNests, public ::testing::WithParamInterface<OwedCase> {};

TEST_P(AnOffOwedWithThePortClosed, IsCarriedByTheWayOut) {
    const OwedCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startTransmitting());
    sim.scriptAnswer(1, Answer::Nak(), 5);
    ops().Power().BONOFFClick(true);
    ASSERT_EQ(received(), printable("#####" + DLE));
    ASSERT_FALSE(link().PortOpen());
    ASSERT_TRUE(ops().Keys().TransmissionNow().offOwed);
    ASSERT_TRUE(sim.model().transmitting);
    sim.clearRecord();
    sim.clearScript();
    testing::internal::CaptureStderr();
    c.wayOut(*this);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(display.ends, 1);
    EXPECT_EQ(received(), printable(c.before + Opening + "#" + DLE));
    EXPECT_FALSE(sim.model().transmitting) << "the unit ends unkeyed";
    EXPECT_FALSE(ops().Keys().TransmissionNow().MayBeKeyed());
    EXPECT_FALSE(link().PortOpen());
    EXPECT_EQ(errors.find("TRANSMIT off not taken"), std::string::npos) << errors;
}

const OwedCase owedCases[] = {
    {"Exit", [](NothingNests& t) { t.ops().Power().CloseProgram(); }, ""},
    {"StopSignal", [](NothingNests& t) { t.ops().Power().CloseProgramUnattended(); }, ""},
    // SUPPLY ON/OFF again, its opening refused five times: No to the retry question.
    {"NoToTheRetryQuestion",
     [](NothingNests& t) {
         t.sim.scriptAnswer(1, Answer::Nak(), 5);
         t.dialogs.answer = UserDialogs::Answer::No;
         t.ops().Power().BONOFFClick(true);
         EXPECT_EQ(t.dialogs.questions.size(), 1);
     },
     std::string(5, '\x01')},
};

INSTANTIATE_TEST_SUITE_P(WaysOut, AnOffOwedWithThePortClosed, ::testing::ValuesIn(owedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The same with the adapter gone: the off cannot be carried, and the program still
// ends, saying so in the log and on standard error.
TEST_F(NothingNests, AnOffThatCannotBeCarriedIsReportedAndTheProgramEnds) {
    ASSERT_NO_FATAL_FAILURE(startTransmitting());
    sim.scriptAnswer(1, Answer::Nak(), 5);
    ops().Power().BONOFFClick(true);
    ASSERT_TRUE(ops().Keys().TransmissionNow().offOwed);
    sim.hangUp();
    program->config.radio.SerialPortName = QDir::tempPath() + QStringLiteral("/ravolent-unplugged-adapter");
    display.log.clear();
    testing::internal::CaptureStderr();
    ops().Power().CloseProgramUnattended();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(display.ends, 1);
    EXPECT_TRUE(display.log.contains(NotTaken));
    EXPECT_NE(errors.find("ravolent: TRANSMIT off not taken: the unit may still be transmitting."),
              std::string::npos)
        << errors;
}

// ---- SUPPLY ON/OFF or Reconnect to CU pressed inside TRANSMIT's exchange (its first
// try answered with garbage, which is logged): the press runs once TRANSMIT has heard
// its result, refreshed and unwound; its refresh does not drop it.

struct PressCase {
    const char* name;
    bool transmitting;  // TRANSMIT switches off (else on)
    bool reconnect;     // Reconnect to CU (else SUPPLY ON/OFF)
};

void PrintTo(const PressCase& c, std::ostream* os) {
    *os << c.name;
}

class APressInsideTransmit : public NothingNests, public ::testing::WithParamInterface<PressCase> {};

TEST_P(APressInsideTransmit, RunsOnceItHasUnwound) {
    const PressCase& c = GetParam();
    if (c.transmitting) {
        ASSERT_NO_FATAL_FAILURE(startTransmitting());
    } else {
        powerOnAndKeep();
        startFrom({});
    }
    sim.scriptAnswer(1, Answer::Byte('?'));
    bool ranInside = false;
    ASSERT_TRUE(clickRunningInside(
        PanelKey::BTRANS, [this] { return onTheWire(); },
        [&] {
            if (c.reconnect)
                ops().Power().MRECCUClick();
            else
                ops().Power().BONOFFClick(true);
            ranInside = !link().PortOpen();
        }));
    EXPECT_FALSE(ranInside) << "put off";
    EXPECT_TRUE(link().PortOpen()) << "not run inside TRANSMIT";
    if (c.reconnect) {
        ASSERT_TRUE(waitUntil([this] { return display.log.contains(QStringLiteral("Ready!")); }, 20s));
        EXPECT_EQ(sim.linkOpenings(), 2) << "the reconnection's opening";
        EXPECT_TRUE(display.log.contains(QStringLiteral("Ready!")));
    } else {
        ASSERT_TRUE(waitUntil([this] { return !link().PortOpen(); }, 5s)) << "the radio let go";
    }
    settle();
    const std::string wire = sim.received();
    const char transmitByte = c.transmitting ? '#' : '"';
    EXPECT_EQ(wire.substr(0, 2), std::string(2, transmitByte)) << printable(wire);
    if (!c.reconnect) {
        EXPECT_EQ(wire.back(), '\x10') << printable(wire);
    }
    EXPECT_FALSE(display.log.filter(QStringLiteral("not carried out")).size() > 0)
        << display.log.join('|').toStdString();
    EXPECT_FALSE(sim.model().transmitting);
    EXPECT_FALSE(ops().Keys().TransmissionNow().MayBeKeyed());
}

const PressCase pressCases[] = {
    {"SupplyInsideTransmitOn", false, false},
    {"SupplyInsideTransmitOff", true, false},
    {"ReconnectInsideTransmitOn", false, true},
};

INSTANTIATE_TEST_SUITE_P(Presses, APressInsideTransmit, ::testing::ValuesIn(pressCases),
                         [](const auto& info) { return std::string(info.param.name); });

// SUPPLY ON/OFF pressed in the rebuild's failed-save box (the port closed between the
// rebuild's halves): no power-on inside the rebuild. The rebuild powers on itself; the
// press, waiting for it to unwind, then finds the radio on and says it was not carried out.
TEST_F(NothingNests, APowerOnPressedInARebuildsBoxDoesNotRunInsideIt) {
    ASSERT_NO_FATAL_FAILURE(startTransmitting());
    const QString lastState = ops().Files().LastStatePath();
    QFile::remove(lastState);
    ASSERT_TRUE(QDir().mkdir(lastState));
    sim.scriptAnswer(1, Answer::Dle());
    bool pressed = false;
    bool poweredOnInside = false;
    dialogs.whileOpen = [&] {
        if (pressed) return;
        EXPECT_TRUE(link().Reconnecting());
        EXPECT_FALSE(link().PortOpen());
        ops().Power().BONOFFClick(true);
        pressed = true;
        poweredOnInside = link().PortOpen();
    };
    ops().Keys().TXTimer();
    QDir(lastState).removeRecursively();
    ASSERT_TRUE(pressed);
    EXPECT_FALSE(poweredOnInside);
    ASSERT_TRUE(waitUntil([this] { return display.log.contains(QStringLiteral("SUPPLY ON/OFF not carried out.")); },
                          2s));
    EXPECT_EQ(sim.linkOpenings(), 2) << "the rebuild's opening alone";
    EXPECT_TRUE(link().PortOpen());
    EXPECT_FALSE(sim.model().transmitting) << "the rebuilt link's power-on sent the owed off";
}

// ---- No box holds a stop signal's close-down.

// File > Exit's question opened in the log line of the transmit repeat's '"' (its first
// try timed out), and a stop signal while it is open: the program ends in seconds, its
// off going out between the repeat's tries.
TEST_F(NothingNests, AStopSignalWithABoxOpenedInsideAnExchangeEndsInSeconds) {
    ASSERT_NO_FATAL_FAILURE(startTransmitting());
    sim.scriptAnswer(1, Answer::Silence());
    qint64 toTheEnd = -1;
    dialogs.answer = UserDialogs::Answer::Closed;
    bool opened = false;
    dialogs.whileOpen = [&] {
        if (opened) return;
        opened = true;
        QObject context;
        QElapsedTimer sinceTheSignal;
        QTimer::singleShot(100, &context, [&] {
            sinceTheSignal.start();
            ops().Power().CloseProgramUnattended();
        });
        waitUntil([this] { return display.ends > 0; }, 60s);
        toTheEnd = sinceTheSignal.isValid() ? sinceTheSignal.elapsed() : -1;
    };
    ASSERT_TRUE(repeatRunningInside([this] { chooseExit(); }));
    ASSERT_GE(toTheEnd, 0);
    // Its own time is well under a second; the old wait was 30 s.
    EXPECT_LT(toTheEnd, 10000);
    EXPECT_EQ(display.ends, 1);
    EXPECT_EQ(received(), printable("\"#" + DLE));
    EXPECT_FALSE(sim.model().transmitting);
}

// Exit's own close-down cannot write LastState.dat (a folder in its place) and shows
// its box; a stop signal closes it. The failure goes to the log and to standard error,
// as a stop signal's close-down reports it, and the program ends once.
TEST_F(NothingNests, AStopSignalClosesExitsFailedSaveBox) {
    ASSERT_NO_FATAL_FAILURE(startTransmitting());
    const QString lastState = ops().Files().LastStatePath();
    QFile::remove(lastState);
    ASSERT_TRUE(QDir().mkdir(lastState));
    int endsInTheBox = -1;
    dialogs.whileOpen = [&] {
        if (endsInTheBox >= 0) return;
        ops().Power().CloseProgramUnattended();
        endsInTheBox = display.ends;
    };
    testing::internal::CaptureStderr();
    ops().Power().CloseProgram();
    const std::string errors = testing::internal::GetCapturedStderr();
    QDir(lastState).removeRecursively();
    EXPECT_EQ(endsInTheBox, 0);
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("Can't write last state file.")});
    EXPECT_EQ(dialogs.closes, 1) << "the box closed by the signal";
    EXPECT_TRUE(display.log.contains(QStringLiteral("Can't write last state file.")));
    EXPECT_NE(errors.find("ravolent: Can't write last state file."), std::string::npos) << errors;
    EXPECT_EQ(display.ends, 1);
    EXPECT_EQ(received(), printable("#" + DLE));
    EXPECT_FALSE(sim.model().transmitting);
}

}  // namespace

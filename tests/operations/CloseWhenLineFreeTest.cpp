// The close-down asked from outside the window (a stop signal) while the program is
// busy with the unit. No character is on the wire in an exchange's events, so it goes
// at once: its DLE between the exchange's tries, which then find the link shut; a wait
// that only holds CmdBusy does not put it off either, and ends with the close-down as
// it does for Exit; no box holds it.

#include <QDir>
#include <QElapsedTimer>
#include <QTest>

#include "CuCommands.h"
#include "KeysFixture.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

using cusim::Answer;

const std::string DLE = "\x10";
// The opening of the link: SOH STX CAN and three CR.
const std::string LinkOpening = "\x01\x02\x18\r\r\r";

TEST_F(OperationsTest, CloseDownAskedInAnExchangeGoesAtOnceWithItsDLE) {
    powerOn();
    // The first try of the next character goes unanswered: its time-out logs, and the
    // close-down is asked in the events of that log line.
    sim.scriptAnswer(1, cusim::Answer::Silence());
    bool asked = false;
    bool closedInside = false;
    display.onRunGUI = [&] {
        if (asked || !link().ExchangeInFlight()) return;
        asked = true;
        EXPECT_FALSE(link().CharacterOnTheWire()) << "never in a log line's events";
        ops().Power().CloseProgramUnattended();
        closedInside = display.ends == 1;
    };
    const SendResult sent = link().SendCommand(cu::cmdEnter);
    display.onRunGUI = nullptr;
    ASSERT_TRUE(asked);
    EXPECT_TRUE(closedInside) << "nothing was on the wire";
    EXPECT_FALSE(sent) << "the exchange's next try found the link shut";
    EXPECT_FALSE(link().PortOpen());
    EXPECT_EQ(received(), printable("\r" + DLE)) << "the DLE between the tries";
    EXPECT_FALSE(link().SendCommand(cu::cmdEnter));
    EXPECT_EQ(display.ends, 1);
}

TEST_F(OperationsTest, CloseDownAskedInADormantWaitEndsItAtOnce) {
    powerOn();
    bool closedInside = false;
    QObject context;
    QTimer::singleShot(1s, &context, [&] {
        ops().Power().CloseProgramUnattended();
        closedInside = display.ends == 1;
    });
    const auto start = Clock::now();
    ops().Power().MSTDORMSTClick();  // "f" CR, then 5 s holding CmdBusy
    EXPECT_LT(Clock::now() - start, 3s) << "the wait ended with the close-down";
    EXPECT_TRUE(closedInside) << "CmdBusy alone does not put it off";
    EXPECT_EQ(received(3), printable("f\r" + DLE)) << "the close-down's DLE, no power-off after it";
    EXPECT_FALSE(link().PortOpen());
}

// ---- While the unit may be keyed: transmitting, and the repeat's '"' answered with
// DLE, so that the link is rebuilt (3 s pause) and its power-on owes the off first.

struct BoxCase {
    const char* name;
    // Makes the rebuilt link's power-on fail, from inside the reconnection's pause.
    std::function<void(KeysTest&)> inThePause;
    bool question;  // the retry question (else the box about the serial port)
    const char* text;
};

void PrintTo(const BoxCase& c, std::ostream* os) {
    *os << c.name;
}

class ABoxOfTheRebuiltLink : public KeysTest, public ::testing::WithParamInterface<BoxCase> {};

// A stop signal that comes while the rebuilt link's box is open closes the program:
// nothing is waited for; the last off tries to carry the off itself (three openings
// dropped, or a port that cannot open), the last state is saved, and the box is left
// as it is (unanswered).
TEST_P(ABoxOfTheRebuiltLink, DoesNotHoldAStopSignal) {
    const BoxCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startTransmitting());
    ASSERT_TRUE(QFile::remove(ops().Files().LastStatePath()) ||
                !QFile::exists(ops().Files().LastStatePath()));
    sim.scriptAnswer(1, Answer::Dle());
    bool paused = false;
    display.onRunGUI = [&] {
        if (paused || !link().Reconnecting()) return;
        paused = true;
        c.inThePause(*this);
    };
    // The box stays open until the program ends, for 10 s at most, and is left
    // unanswered; the signal comes 100 ms after it opened.
    dialogs.answer = UserDialogs::Answer::Closed;
    qint64 openFor = -1;
    int endsInTheBox = 0;
    dialogs.whileOpen = [&] {
        QObject context;
        QTimer::singleShot(100, &context, [this] { ops().Power().CloseProgramUnattended(); });
        QElapsedTimer open;
        open.start();
        while (display.ends == 0 && open.elapsed() < 60000) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(2ms);
        }
        openFor = open.elapsed();
        endsInTheBox = display.ends;
        // A box after this one (a retry) ends the program.
        dialogs.answer = UserDialogs::Answer::No;
        dialogs.whileOpen = nullptr;
    };
    ops().Keys().TXTimer();
    display.onRunGUI = nullptr;
    ASSERT_TRUE(paused);
    const QStringList& shown = c.question ? dialogs.questions : dialogs.messages;
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith(QString::fromUtf8(c.text))) << shown.first().toStdString();
    EXPECT_EQ(endsInTheBox, 1) << "ended while the box was open";
    EXPECT_LT(openFor, 40000) << "the box held the close-down";
    EXPECT_TRUE(
        display.log.contains(QStringLiteral("TRANSMIT off not taken: the unit may still be transmitting.")));
    EXPECT_EQ(display.ends, 1);
    EXPECT_TRUE(QFile::exists(ops().Files().LastStatePath())) << "the last state saved";
    EXPECT_EQ(dialogs.questions.size() + dialogs.messages.size(), 1) << "no other box after it";
}

const BoxCase boxCases[] = {
    // The unit answers everything with DLE: the opening fails.
    {"FailedToInitialize", [](KeysTest& t) { t.sim.setDefaultAnswer(Answer::Dle()); }, true,
     "Failed to initialize communications."},
    // The serial adapter unplugged: the port cannot be opened again. (Its device name
    // goes too: a pseudo-terminal's number is soon another test's.)
    {"CantOpenTheSerialPort",
     [](KeysTest& t) {
         t.sim.hangUp();
         t.program->config.radio.SerialPortName =
             QDir::tempPath() + QStringLiteral("/ravolent-unplugged-adapter");
     },
     false, "Can't open serial port "},
};

INSTANTIATE_TEST_SUITE_P(StopSignal, ABoxOfTheRebuiltLink, ::testing::ValuesIn(boxCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The unit takes the link's new opening and is silent from then on; the stop signal
// comes in the reconnection's pause. The close-down waits for no rebuild: its last off
// waits out the pause, opens the link, tries the off and its DLE, and ends. About 19 s;
// the bound is the last off's own, with a wide margin.
TEST_F(KeysTest, ACloseDownWithAUnitSilentAfterTheRebuiltOpeningEnds) {
    ASSERT_NO_FATAL_FAILURE(startTransmitting());
    sim.setDefaultAnswer(Answer::Silence());
    sim.scriptAnswers(1, {Answer::Dle(), Answer::Ack(), Answer::Ack(), Answer::Ack(), Answer::Ack(),
                          Answer::Ack(), Answer::Ack()});
    bool asked = false;
    QElapsedTimer sinceTheSignal;
    display.onRunGUI = [&] {
        if (asked || !link().Reconnecting()) return;
        asked = true;
        sinceTheSignal.start();
        ops().Power().CloseProgramUnattended();
    };
    ops().Keys().TXTimer();
    display.onRunGUI = nullptr;
    ASSERT_TRUE(asked);
    ASSERT_TRUE(waitUntil([this] { return display.ends > 0; }, 60s)) << "the close-down ended";
    EXPECT_LT(sinceTheSignal.elapsed(), 60000);
    EXPECT_EQ(display.ends, 1);
    settle();
    const std::string wire = sim.received();
    const std::size_t opened = wire.find(LinkOpening);
    ASSERT_NE(opened, std::string::npos) << printable(wire);
    EXPECT_EQ(printable(wire.substr(opened + LinkOpening.size())),
              printable(std::string(5, '#') + std::string(5, '\x10')))
        << "the last off's off and its DLE, nothing else";
    EXPECT_EQ(sim.linkOpenings(), 2) << "no power cycle";
    EXPECT_FALSE(link().PortOpen());
}

// File > Exit inside the rebuilt link's own first off (its first try answered with
// garbage): the close-down goes at once; its last off is the off's next try, which the
// unit takes, and then ends the link; the unit does not transmit any more.
TEST_F(KeysTest, AnExitInsideTheRebuiltLinksFirstOffCarriesItAtOnce) {
    ASSERT_NO_FATAL_FAILURE(startTransmitting());
    // The repeat's '"' meets a DLE; the opening (six characters) is taken; the off's
    // first try is answered with garbage, which is logged.
    sim.scriptAnswer(1, Answer::Dle());
    sim.scriptAnswer(8, Answer::Byte('?'));
    bool asked = false;
    bool atOnce = false;
    display.onRunGUI = [&] {
        if (asked || !link().Reconnecting() || !onTheWire() || sim.received().back() != '#') return;
        asked = true;
        ops().Power().CloseProgram();
        atOnce = !link().PortOpen() && display.ends == 1;
    };
    ops().Keys().TXTimer();
    display.onRunGUI = nullptr;
    ASSERT_TRUE(asked);
    EXPECT_TRUE(atOnce) << "no character is on the wire in a log line's events";
    ASSERT_TRUE(waitUntil([this] { return display.ends > 0; }, 5s));
    settle();
    const std::string wire = sim.received();
    const std::size_t opened = wire.find(LinkOpening);
    ASSERT_NE(opened, std::string::npos) << printable(wire);
    EXPECT_EQ(printable(wire.substr(opened + LinkOpening.size())), printable("##" + DLE));
    EXPECT_FALSE(sim.model().transmitting);
    EXPECT_FALSE(ops().Keys().TransmissionNow().MayBeKeyed());
}

}  // namespace

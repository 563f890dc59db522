// The last off: before a way out lets the port go while the unit may be keyed, the link
// itself carries TRANSMIT off (its own opening where the link is down, the off's tries,
// a new opening after a DLE to it), bounded, with no box, restore or power cycle. The
// unit transmits (a TRANSMIT taken) in every test; the wire is what follows the way out.

#include <QDir>
#include <QElapsedTimer>

#include "CuCommands.h"
#include "KeysFixture.h"
#include "LastOffWire.h"
#include "LastOff.h"

namespace {

using namespace std::chrono_literals;
using cusim::Answer;

using namespace lastoff;

// ---- The last off's cases, carried by File > Exit's close-down.

struct LastOffCase {
    const char* name;
    // The unit's answers from the close-down's first character on.
    std::function<void(cusim::CuSimulator&)> script;
    std::string wire;  // all the close-down sends
    bool taken;        // the unit took the off (else it stays owed, and says so)
};

void PrintTo(const LastOffCase& c, std::ostream* os) {
    *os << c.name;
}

class LastOffCases : public KeysTest, public ::testing::WithParamInterface<LastOffCase> {};

TEST_P(LastOffCases, CarryTheOffAndEndWithinTheBound) {
    const LastOffCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startTransmitting());
    c.script(sim);
    QElapsedTimer took;
    took.start();
    ops().Power().CloseProgram();
    // Behaviour, not speed: the bound is about 30 s, the slowest row about 16 s.
    EXPECT_LT(took.elapsed(), 60000);
    EXPECT_EQ(display.ends, 1) << "the program ended";
    EXPECT_EQ(received(), printable(c.wire));
    EXPECT_FALSE(link().PortOpen());
    EXPECT_EQ(sim.model().transmitting, !c.taken);
    EXPECT_EQ(ops().Keys().TransmissionNow().offOwed, !c.taken);
    EXPECT_EQ(display.log.contains(NotTaken), !c.taken) << display.log.join('|').toStdString();
    EXPECT_TRUE(dialogs.messages.isEmpty() && dialogs.questions.isEmpty()) << "no box";
}

const LastOffCase lastOffCases[] = {
    {"Taken", [](cusim::CuSimulator&) {}, "#" + DLE, true},
    {"NakedTwice", [](cusim::CuSimulator& sim) { sim.scriptAnswer(1, Answer::Nak(), 2); }, "###" + DLE, true},
    {"NakedFiveTimes", [](cusim::CuSimulator& sim) { sim.scriptAnswer(1, Answer::Nak(), 5); }, "#####" + DLE,
     false},
    // The unit drops the link at the off: its ACK, the pause, a new opening, the off.
    {"DleOnce", [](cusim::CuSimulator& sim) { sim.scriptAnswer(1, Answer::Dle()); },
     "#" + ACK + Opening + "#" + DLE, true},
    // Every opening dropped as well: three, then nothing more (no DLE to a dropped link).
    {"DleEveryTime", [](cusim::CuSimulator& sim) { sim.setDefaultAnswer(Answer::Dle()); },
     "#\x06\x01\x06\x01\x06\x01\x06", false},
    {"GarbageOnce", [](cusim::CuSimulator& sim) { sim.scriptAnswer(1, Answer::Byte('?')); }, "##" + DLE,
     true},
    // Five tries of the off, five of the DLE.
    {"Silent", [](cusim::CuSimulator& sim) { sim.setDefaultAnswer(Answer::Silence()); },
     std::string(5, '#') + std::string(5, '\x10'), false},
    {"PortGone", [](cusim::CuSimulator& sim) { sim.hangUp(); }, "", false},
};

INSTANTIATE_TEST_SUITE_P(Answers, LastOffCases, ::testing::ValuesIn(lastOffCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A stop signal whose off meets a DLE closes down as Exit does: the off goes out again
// on a new opening, and the unit ends unkeyed.
TEST_F(KeysTest, AStopSignalWhoseOffMeetsADleCarriesItOnANewOpening) {
    ASSERT_NO_FATAL_FAILURE(startTransmitting());
    sim.scriptAnswer(1, Answer::Dle());
    ops().Power().CloseProgramUnattended();
    EXPECT_EQ(display.ends, 1);
    EXPECT_EQ(received(), printable("#" + ACK + Opening + "#" + DLE));
    EXPECT_FALSE(sim.model().transmitting);
    EXPECT_FALSE(ops().Keys().TransmissionNow().MayBeKeyed());
}

// The rebuild's power-off cannot write LastState.dat (a folder in its place) and shows
// its box; a stop signal comes while it is open. The close-down does not wait for the
// rebuild: the last off opens the port and the link itself, sends the off and the DLE;
// its own failed save goes to the log, not to a second box; the program ends.
TEST_F(KeysTest, AStopSignalInTheRebuildsFailedSaveBoxEndsWithTheUnitUnkeyed) {
    ASSERT_NO_FATAL_FAILURE(startTransmitting());
    const QString lastState = ops().Files().LastStatePath();
    QFile::remove(lastState);
    ASSERT_TRUE(QDir().mkdir(lastState));
    sim.scriptAnswer(1, Answer::Dle());
    int endsInTheBox = -1;
    dialogs.whileOpen = [&] {
        dialogs.whileOpen = nullptr;
        ops().Power().CloseProgramUnattended();
        endsInTheBox = display.ends;
    };
    ops().Keys().TXTimer();
    EXPECT_EQ(endsInTheBox, 1) << "ended while the box was open";
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("Can't write last state file.")}) << "one box";
    EXPECT_TRUE(display.log.contains(QStringLiteral("Can't write last state file.")));
    EXPECT_EQ(received(), printable("\"" + ACK + Opening + "#" + DLE)) << "no restore, no power cycle";
    EXPECT_FALSE(sim.model().transmitting);
    EXPECT_EQ(display.ends, 1);
    QDir(lastState).removeRecursively();
}

// Reconnect to CU chosen in the reconnection's pause: it lets go through the last off
// (its own opening and the off) and powers on once the rebuild has unwound. A DLE in
// that power-on's restore is rebuilt like any other, not merely logged.
TEST_F(KeysTest, AReconnectInThePauseRunsItsPowerOnOnItsOwnStack) {
    ASSERT_NO_FATAL_FAILURE(startTransmitting());
    // '"' DLE; the last off's opening (6) and off (1); the power-on's opening (6); then
    // the restore's first character.
    sim.scriptAnswer(1, Answer::Dle());
    sim.scriptAnswer(15, Answer::Dle());
    bool letGoAtOnce = false;
    ASSERT_TRUE(runningInside([this] { ops().Keys().TXTimer(); }, [this] { return link().Reconnecting(); },
                              [&] {
                                  ops().Power().MRECCUClick();
                                  letGoAtOnce = !link().PortOpen();
                              }));
    EXPECT_TRUE(letGoAtOnce) << "a let-go waits for no rebuild";
    EXPECT_FALSE(link().PortOpen()) << "no power-on inside the rebuild";
    ASSERT_TRUE(waitUntil([this] { return ops().Power().RadioUp(); }, 20s));
    settle();
    const std::string wire = sim.received();
    const std::string lastOffThenOpening = "\"" + ACK + Opening + "#" + Opening;
    EXPECT_EQ(printable(wire.substr(0, lastOffThenOpening.size())), printable(lastOffThenOpening));
    EXPECT_EQ(sim.linkOpenings(), 4) << "the last off's, the reconnection's, the rebuild of its DLE";
    EXPECT_FALSE(display.log.contains(QStringLiteral("DLE received during CU reconnection.")));
    EXPECT_FALSE(display.log.contains(QStringLiteral("Command failed.")));
    EXPECT_TRUE(display.log.contains(QStringLiteral("Ready!")));
    EXPECT_FALSE(sim.model().transmitting);
    EXPECT_TRUE(link().PortOpen());
}

// A stop signal in TRANSMIT's off (its first try answered with garbage, logged) goes at
// once: its last off is the off's second try, and TRANSMIT's own tries then find the link
// shut, so the off never goes out a third time.
TEST_F(KeysTest, AStopSignalInsideTransmitsOffDoesNotSendItAgain) {
    ASSERT_NO_FATAL_FAILURE(startTransmitting());
    sim.scriptAnswer(1, Answer::Byte('?'));
    bool atOnce = false;
    ASSERT_TRUE(clickRunningInside(
        PanelKey::BTRANS, [this] { return onTheWire(); },
        [&] {
            ops().Power().CloseProgramUnattended();
            atOnce = display.ends == 1;
        }));
    EXPECT_TRUE(atOnce);
    ASSERT_TRUE(waitUntil([this] { return display.ends > 0; }, 5s));
    settle();
    const std::string wire = sim.received();
    EXPECT_EQ(wire.substr(0, 2), "##");
    EXPECT_EQ(count(wire, '#'), 2) << printable(wire);
    EXPECT_EQ(wire.back(), '\x10') << printable(wire);
    EXPECT_FALSE(sim.model().transmitting);
}

// SUPPLY ON/OFF's last off runs to its end whatever its events bring: a stop signal in
// its reconnection's pause waits for it, and still ends the program after it.
TEST_F(KeysTest, AStopSignalInsideAPowerOffsLastOffGoesOnAfterIt) {
    ASSERT_NO_FATAL_FAILURE(startTransmitting());
    sim.scriptAnswer(1, Answer::Dle());
    bool waited = false;
    ASSERT_TRUE(runningInside([this] { ops().Power().BONOFFClick(true); },
                              [this] { return link().LastOffRunning(); },
                              [&] {
                                  ops().Power().CloseProgramUnattended();
                                  waited = display.ends == 0 && link().PortOpen();
                              }));
    EXPECT_TRUE(waited) << "nothing nests inside the last off";
    EXPECT_EQ(received(), printable("#" + ACK + Opening + "#" + DLE));
    ASSERT_TRUE(waitUntil([this] { return display.ends > 0; }, 5s)) << "the stop signal still ends it";
    EXPECT_EQ(display.ends, 1);
    EXPECT_FALSE(sim.model().transmitting);
}

}  // namespace

// The close-down asked from outside the window (a stop signal) while the program is
// busy with the unit. Characters on the wire put it off until their exchange has
// ended, and it goes right then, so that the DLE still reaches the unit and no later
// exchange of the same operation holds it; a wait that only holds CmdBusy does not put
// it off, and ends with the close-down as it does for Exit.

#include <QTest>

#include "CuCommands.h"
#include "OperationsFixture.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string DLE = "\x10";

TEST_F(OperationsTest, CloseDownAskedInAnExchangeWaitsForItsEndThenSendsDLE) {
    powerOn();
    // The first try of the next character goes unanswered: its time-out logs, and the
    // close-down is asked in the events of that log line.
    sim.scriptAnswer(1, cusim::Answer::Silence());
    bool asked = false;
    bool closedInside = false;
    display.onRunGUI = [&] {
        if (asked || !link().ExchangeInFlight()) return;
        asked = true;
        ops().Power().CloseProgramWhenLineFree();
        closedInside = ops().Power().Closing() || display.ends > 0;
    };
    const SendResult sent = link().SendCommand(cu::cmdEnter);
    display.onRunGUI = nullptr;
    ASSERT_TRUE(asked);
    EXPECT_FALSE(closedInside) << "put off while the character was on the wire";
    EXPECT_TRUE(sent) << "the exchange went on to its second try";
    EXPECT_EQ(display.ends, 1) << "the close-down followed at the exchange's end";
    EXPECT_TRUE(ops().Power().Closing());
    EXPECT_FALSE(link().PortOpen());
    EXPECT_EQ(received(3), printable("\r\r" + DLE));
    // A later exchange of the same operation finds the link shut.
    EXPECT_FALSE(link().SendCommand(cu::cmdEnter));
    EXPECT_EQ(received(), printable("\r\r" + DLE));
}

TEST_F(OperationsTest, CloseDownAskedInADormantWaitEndsItAtOnce) {
    powerOn();
    bool closedInside = false;
    QObject context;
    QTimer::singleShot(1s, &context, [&] {
        ops().Power().CloseProgramWhenLineFree();
        closedInside = display.ends == 1;
    });
    const auto start = Clock::now();
    ops().Power().MSTDORMSTClick();  // "f" CR, then 5 s holding CmdBusy
    EXPECT_LT(Clock::now() - start, 3s) << "the wait ended with the close-down";
    EXPECT_TRUE(closedInside) << "CmdBusy alone does not put it off";
    EXPECT_EQ(received(3), printable("f\r" + DLE)) << "the close-down's DLE, no power-off after it";
    EXPECT_FALSE(link().PortOpen());
}

}  // namespace

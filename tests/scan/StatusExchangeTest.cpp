// The status exchange over a real pty against the CU 8000 simulator: the bytes each way,
// the levels and events it takes, the trace lines, and a unit that does not answer.

#include <chrono>
#include <thread>

#include "LinkTestSupport.h"
#include "StatusExchange.h"

using namespace std::chrono_literals;

namespace {

const std::string ACK = "\x06";
const std::string CAN = "\x18";

class StatusExchangeTest : public LinkTest {
  protected:
    void SetUp() override {
        LinkTest::SetUp();
        link.StatusOn = true;
        levels.SMeterLevel = 7;
        levels.PMeterLevel = 2;
        levels.StatusEvents = QStringLiteral("old");
    }
    StatusLevels levels;
};

TEST_F(StatusExchangeTest, TakesEventsThenSignalThenPowerLevel) {
    // "*" answered with the lead byte and "x"; ACK releases signal 13 ("m"), the ACK
    // after it power 3 ("c"); CAN brings one more byte.
    sim.update([](cusim::UnitModel& m) {
        m.events = "x";
        m.signalLevel = 13;
        m.powerLevel = 3;
    });
    EXPECT_EQ(StatusExchange(link, host, levels), StatusOutcome::Measured);
    EXPECT_EQ(levels.SMeterLevel, 13);
    EXPECT_EQ(levels.PMeterLevel, 3);
    EXPECT_EQ(levels.StatusEvents, QStringLiteral("x"));
    EXPECT_EQ(received(4), "*" + cusim::printable(ACK + ACK + CAN));
    EXPECT_EQ(cusim::printable(sim.sent()), cusim::printable("*xmc" + ACK));
    EXPECT_FALSE(link.CmdBusy);
    EXPECT_TRUE(link.StatusOn);
    EXPECT_TRUE(host.log.isEmpty());
}

TEST_F(StatusExchangeTest, APowerByteThatIsNoLevelIsAnEventAndPowerZero) {
    // A unit of our own on the line: "*" gets the lead byte and signal 20 ("t"), the
    // ACK after it ">", CAN one more byte.
    sim.update([](cusim::UnitModel& m) { m.statusAnswers = false; });
    std::thread unit([this] {
        const std::pair<std::size_t, std::string> answers[] = {{1, "*t"}, {2, ">"}, {3, ACK}};
        for (const auto& [count, bytes] : answers)
            if (sim.waitForReceived(count, 3s)) sim.inject(bytes);
    });
    const StatusOutcome outcome = StatusExchange(link, host, levels);
    unit.join();
    EXPECT_EQ(outcome, StatusOutcome::Measured);
    EXPECT_EQ(levels.SMeterLevel, 20);
    EXPECT_EQ(levels.PMeterLevel, 0);
    EXPECT_EQ(levels.StatusEvents, QStringLiteral(">"));
    EXPECT_EQ(received(3), "*" + cusim::printable(ACK + CAN));
}

TEST_F(StatusExchangeTest, TraceShowsBothSendsAndTheTwoLevelBytes) {
    options.MSHOWC = true;
    sim.update([](cusim::UnitModel& m) {
        m.signalLevel = 13;
        m.powerLevel = 3;
    });
    ASSERT_EQ(StatusExchange(link, host, levels), StatusOutcome::Measured);
    EXPECT_EQ(host.log, (QStringList{QStringLiteral("Sent: *"), QStringLiteral("Sent: ") + QChar(0x2418),
                                     QStringLiteral("Recv: mc")}));
}

TEST_F(StatusExchangeTest, NothingIsWrittenWhileBusyOrWithStatusOff) {
    link.CmdBusy = true;
    EXPECT_EQ(StatusExchange(link, host, levels), StatusOutcome::Skipped);
    EXPECT_TRUE(link.CmdBusy);  // left to whoever holds it
    link.CmdBusy = false;
    link.StatusOn = false;
    EXPECT_EQ(StatusExchange(link, host, levels), StatusOutcome::Skipped);
    EXPECT_FALSE(link.CmdBusy);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(sim.receivedCount(), 0u);
    EXPECT_EQ(levels.SMeterLevel, 7);
}

TEST_F(StatusExchangeTest, NoAnswerSwitchesStatusReadingOffAndKeepsTheLevels) {
    sim.update([](cusim::UnitModel& m) { m.statusAnswers = false; });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(StatusExchange(link, host, levels), StatusOutcome::TimedOut);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, 1600ms - PtyJitter);
    EXPECT_LT(took, 2500ms);
    EXPECT_FALSE(link.StatusOn);
    EXPECT_FALSE(link.CmdBusy);
    EXPECT_EQ(host.log, QStringList{QStringLiteral("No reply, status reading disabled.")});
    EXPECT_EQ(levels.SMeterLevel, 7);
    EXPECT_EQ(levels.PMeterLevel, 2);
    EXPECT_EQ(received(1), "*");
}

}  // namespace

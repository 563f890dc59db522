// DLE from the unit: the reconnection by a power cycle, a DLE during the reconnection,
// a DLE in answer to our own closing DLE, and exchanges started from event handlers
// while another exchange is on the wire.

#include <QStringList>

#include "CuCommands.h"
#include "LinkTestSupport.h"

using cusim::Answer;
using namespace std::chrono_literals;

namespace {

const std::string opening = "\x01\x02\x18\r\r\r";
const std::string ack = "\x06";

const cusim::WireByte* findReceived(const std::vector<cusim::WireByte>& wire, uint8_t byte,
                                    std::size_t from = 0) {
    for (std::size_t i = from; i < wire.size(); ++i)
        if (wire[i].dir == cusim::WireByte::Dir::FromProgram && wire[i].byte == byte) return &wire[i];
    return nullptr;
}

class ReconnectTest : public LinkTest {
  protected:
    void SetUp() override {
        LinkTest::SetUp();
        ASSERT_TRUE(link.OpenRemote());
        sim.clearRecord();
    }
};

}  // namespace

TEST_F(ReconnectTest, DleOnTheThirdCharacterRebuildsTheLink) {
    link.CmdBusy = true;
    bool triedDuringWait = false;
    host.onRunGUI = [&] {
        // A handler running in the 3 s pause must not get its bytes in.
        if (host.powerSteps.empty()) triedDuringWait = !link.SendCommand("Z") || triedDuringWait;
    };
    sim.scriptAnswer(3, Answer::Dle());

    // Taken before anything is written: the reopening's SOH cannot be read earlier than
    // the pause after it.
    const auto started = cusim::Clock::now();
    EXPECT_FALSE(link.SendCommand("ABCD"));

    EXPECT_TRUE(link.Reconnected);
    EXPECT_FALSE(link.CmdBusy);
    EXPECT_TRUE(triedDuringWait);
    // ACK for the DLE, then the reopened link; "D" never goes out.
    EXPECT_EQ(received("ABC" + ack + opening), cusim::printable("ABC" + ack + opening));
    ASSERT_EQ(host.powerSteps.size(), 2u);
    EXPECT_FALSE(host.powerSteps[0].on);
    EXPECT_FALSE(host.powerSteps[0].closeLink);
    EXPECT_TRUE(host.powerSteps[1].on);
    EXPECT_TRUE(host.powerSteps[1].openRemote);
    EXPECT_EQ(sim.linkOpenings(), 2);
    EXPECT_TRUE(sim.linkOpen());
    EXPECT_EQ(host.log, QStringList({QStringLiteral("DLE received, attempting CU reconnection."),
                                     QStringLiteral("Please wait...")}));

    const auto wire = sim.wire();
    const auto* dle = &wire[0];
    for (const auto& w : wire)
        if (w.dir == cusim::WireByte::Dir::ToProgram && w.byte == cusim::DLE) dle = &w;
    const auto* ackForDle = findReceived(wire, cusim::ACK);
    const auto* soh = findReceived(wire, cusim::SOH);
    ASSERT_TRUE(ackForDle && soh);
    EXPECT_LT(ackForDle->at - dle->at, 500ms);  // at once, long before the pause
    EXPECT_GE(soh->at - started, CuLink::ReconnectPause);
}

TEST_F(ReconnectTest, DleDuringTheReconnectionStartsNoSecondOne) {
    // The third character of the command, then the SOH of the power-on's link opening.
    sim.scriptAnswer(3, Answer::Dle());
    sim.scriptAnswer(4, Answer::Dle());

    EXPECT_FALSE(link.SendCommand("ABCD"));

    EXPECT_TRUE(link.Reconnected);
    // Each DLE acknowledged; the link opening failed at its first send.
    EXPECT_EQ(received(5), cusim::printable("ABC" + ack + "\x01" + ack));
    ASSERT_EQ(host.powerSteps.size(), 2u);
    EXPECT_TRUE(host.powerSteps[1].on);
    EXPECT_FALSE(host.powerSteps[1].openRemote);
    EXPECT_EQ(host.log, QStringList({QStringLiteral("DLE received, attempting CU reconnection."),
                                     QStringLiteral("Please wait..."),
                                     QStringLiteral("DLE received during CU reconnection.")}));
    EXPECT_FALSE(link.Reconnecting());
    EXPECT_FALSE(link.ExchangeInFlight());
}

TEST_F(ReconnectTest, DleAnsweringTheClosingDleClosesTheLink) {
    sim.scriptAnswer(1, Answer::Dle());
    EXPECT_TRUE(link.CloseRemote());
    EXPECT_EQ(received(2), cusim::printable("\x10" + ack));
    EXPECT_TRUE(host.powerSteps.empty());
    EXPECT_FALSE(link.Reconnected);
    EXPECT_TRUE(host.log.isEmpty());
    EXPECT_FALSE(sim.linkOpen());
}

TEST_F(LinkTest, ExchangesFromHandlersDuringARetryAreRefused) {
    // The garbage answer makes SendCommand log and process events: a handler runs then.
    sim.scriptAnswer(1, Answer::Byte('Q'));
    link.CmdBusy = true;
    int nested = 0;
    host.onRunGUI = [&] {
        ++nested;
        EXPECT_FALSE(link.SendCommand("Z"));
        std::string reply;
        EXPECT_EQ(link.GetReply(reply, 3), "");
        EXPECT_TRUE(link.CmdBusy);  // the refused pulls leave the outer holder's flag alone
    };

    EXPECT_TRUE(link.SendCommand("AB"));

    EXPECT_GE(nested, 1);
    EXPECT_EQ(received(3), "AAB");  // no "Z", no ACK pulls
}

TEST_F(LinkTest, PowerOffFromAHandlerEndsTheSend) {
    sim.setDefaultAnswer(Answer::Byte('Q'));
    host.onRunGUI = [&] { link.ClosePort(); };
    const auto start = cusim::Clock::now();
    EXPECT_FALSE(link.SendCommand("AB"));
    EXPECT_LT(cusim::Clock::now() - start, 500ms);
    EXPECT_EQ(received(1), "A");
    EXPECT_FALSE(link.ExchangeInFlight());
}

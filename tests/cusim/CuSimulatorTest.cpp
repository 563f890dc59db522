// The simulator's own behaviour where no program code exercises it yet: the status
// exchange, a unit that ignores characters until the link is opened, the emulated
// line speed, and the unit's model behind the line (only acknowledged characters are
// taken; the state reply and the status levels follow the settings). The program side
// is a raw SerialPort on the slave.

#include <gtest/gtest.h>

#include "CuSimulator.h"
#include "SerialPort.h"

using namespace std::chrono_literals;

namespace {

class SimulatorTest : public ::testing::Test {
  protected:
    void SetUp() override { startWith({}); }
    void startWith(cusim::CuSimulator::Options options) {
        sim = std::make_unique<cusim::CuSimulator>(options);
        ASSERT_TRUE(sim->start()) << sim->error();
        ASSERT_TRUE(port.open(sim->slavePath())) << port.errorText();
        ASSERT_TRUE(port.configure(2400)) << port.errorText();
    }
    // Writes one byte and returns what comes back within `wait` (-1: nothing). The
    // default leaves room for a simulator thread scheduled late on a loaded machine;
    // a check that nothing comes gives its own shorter wait.
    int exchange(uint8_t byte, std::chrono::milliseconds wait = 1s) {
        port.writeByte(byte);
        return next(wait);
    }
    int next(std::chrono::milliseconds wait = 1s) {
        const auto end = cusim::Clock::now() + wait;
        for (;;) {
            const int b = port.readByte();
            if (b >= 0 || cusim::Clock::now() >= end) return b;
            port.waitReadable(1ms);
        }
    }

    // Sends the characters of `text`, each of which must be acknowledged.
    void send(const std::string& text) {
        for (const char c : text) ASSERT_EQ(exchange(static_cast<uint8_t>(c)), cusim::ACK) << c;
    }
    // Pulls a reply of `length` characters and closes it with one more ACK.
    std::string pull(std::size_t length) {
        std::string reply;
        for (std::size_t i = 0; i < length; ++i) {
            const int b = exchange(cusim::ACK);
            if (b < 0) break;
            reply.push_back(static_cast<char>(b));
        }
        EXPECT_EQ(exchange(cusim::ACK, 50ms), -1);
        return reply;
    }
    std::string readState() {
        EXPECT_EQ(exchange(')'), cusim::ACK);
        return pull(27);
    }
    // One status exchange without events: the signal and the power level.
    std::pair<int, int> status() {
        EXPECT_EQ(exchange('*'), '*');
        const int signal = next() - 0x60;
        const int power = exchange(cusim::ACK) - 0x60;
        EXPECT_EQ(exchange(cusim::CAN), cusim::ACK);
        return {signal, power};
    }

    std::unique_ptr<cusim::CuSimulator> sim;
    SerialPort port;
};

}  // namespace

TEST_F(SimulatorTest, StatusExchange) {
    sim->update([](cusim::UnitModel& m) {
        m.events = "x";
        m.signalLevel = 13;
        m.powerLevel = 3;
    });
    EXPECT_EQ(exchange('*'), '*');  // the lead byte
    EXPECT_EQ(next(), 'x');         // the first status byte comes unasked
    EXPECT_EQ(exchange(cusim::ACK), 0x6d);
    EXPECT_EQ(exchange(cusim::ACK), 0x63);
    EXPECT_EQ(exchange(cusim::ACK, 200ms), -1);  // nothing more to release
    EXPECT_EQ(exchange(cusim::CAN), cusim::ACK);
    EXPECT_TRUE(sim->model().events.empty());
    // After the exchange CAN is a command character again.
    EXPECT_EQ(exchange(cusim::CAN), cusim::ACK);
}

TEST_F(SimulatorTest, ClosedLinkIgnoresAllButTheOpening) {
    startWith({.baud = 0, .requireOpenLink = true});
    EXPECT_EQ(exchange('A', 100ms), -1);
    for (const char c : std::string("\x01\x02\x18\r\r\r"))
        EXPECT_EQ(exchange(static_cast<uint8_t>(c)), cusim::ACK);
    EXPECT_TRUE(sim->linkOpen());
    EXPECT_EQ(exchange('A'), cusim::ACK);
    EXPECT_EQ(exchange(cusim::DLE), cusim::ACK);  // the closing DLE
    EXPECT_FALSE(sim->linkOpen());
    EXPECT_EQ(exchange('A', 100ms), -1);
    EXPECT_EQ(sim->linkOpenings(), 1);
}

TEST_F(SimulatorTest, ReopeningTheSlaveKeepsTheLineUp) {
    EXPECT_EQ(exchange('A'), cusim::ACK);
    port.close();
    ASSERT_TRUE(port.open(sim->slavePath()));
    ASSERT_TRUE(port.configure(2400));
    EXPECT_EQ(exchange('B'), cusim::ACK);
    EXPECT_EQ(sim->received(), "AB");
}

TEST_F(SimulatorTest, LineEmulationTakesTenBitsPerCharacterEachWay) {
    sim->setBaud(2400);
    const auto start = cusim::Clock::now();
    EXPECT_EQ(exchange('A'), cusim::ACK);
    // A lower bound only: two characters of 10 bits at 2400 baud (the figures against
    // the line time are the benchmark's business).
    EXPECT_GE(cusim::Clock::now() - start, std::chrono::microseconds(2 * 10 * 1000000 / 2400));
}

TEST_F(SimulatorTest, OnlyAcknowledgedCharactersChangeTheUnit) {
    // The "4" of the volume is refused once and sent again: the unit takes 42, not 442.
    sim->scriptAnswer(2, cusim::Answer::Nak());
    EXPECT_EQ(exchange('y'), cusim::ACK);
    EXPECT_EQ(exchange('4'), cusim::NAK);
    send("42\r:070500\r");
    EXPECT_EQ(readState(), "*Y07050014200004F221500000>");
    const cusim::UnitModel m = sim->model();
    EXPECT_EQ(m.volumeAtt, 42);
    EXPECT_EQ(m.rxFreqHz, 7050000);
    EXPECT_TRUE(m.refusedCommands.empty());
}

TEST_F(SimulatorTest, AnAnswerScriptedToAByteGoesToItsNextOneOnly) {
    sim->scriptAnswerTo('#', cusim::Answer::Nak());
    sim->scriptAnswer(2, cusim::Answer::Byte('?'));  // a numbered script comes first
    EXPECT_EQ(exchange('"'), cusim::ACK);
    EXPECT_EQ(exchange('#'), '?');
    EXPECT_EQ(exchange('"'), cusim::ACK);
    EXPECT_EQ(exchange('#'), cusim::NAK);
    EXPECT_EQ(exchange('#'), cusim::ACK);
}

TEST_F(SimulatorTest, AnExplicitStateReplyWinsOverTheSettings) {
    const std::string explicitReply = "*Y070000070000097221500000>";
    sim->update([&](cusim::UnitModel& m) { m.stateReply = explicitReply; });
    send("y42\r");
    EXPECT_EQ(readState(), explicitReply);
    sim->update([](cusim::UnitModel& m) { m.stateReply.reset(); });
    EXPECT_EQ(readState(), "*Y14200014200004F221500000>");
}

TEST_F(SimulatorTest, ClosingOrOpeningTheLinkDropsTheHalfKeyedCommand) {
    send("y4");
    EXPECT_EQ(exchange(cusim::DLE), cusim::ACK);
    send("y4");
    send("\x01\x02\x18\r\r\r");  // the opening's CRs do not close the volume
    send("X");
    EXPECT_EQ(sim->model().volumeAtt, 80);
    EXPECT_EQ(sim->model().commandLog, std::vector<std::string>{"X"});
}

TEST_F(SimulatorTest, StatusLevelsFollowTheRxFrequencyAndTransmitting) {
    sim->update([](cusim::UnitModel& m) {
        m.profile.floor = 1;
        m.profile.peaks = {{7050000, 18, 3000}};
    });
    EXPECT_EQ(status(), std::make_pair(1, 0));
    send(":070500\r");
    EXPECT_EQ(status(), std::make_pair(18, 0));
    send("w2\r>");  // 7051 kHz: a third of the way down the peak
    EXPECT_EQ(status(), std::make_pair(12, 0));
    send("\"");
    EXPECT_EQ(status(), std::make_pair(12, 18));
    send("S");
    EXPECT_EQ(status(), std::make_pair(12, 6));
    send("#");
    EXPECT_EQ(status(), std::make_pair(12, 0));
}

// The simulator's own behaviour where no program code exercises it yet: the status
// exchange, a unit that ignores characters until the link is opened, the emulated
// line speed. The program side is a raw SerialPort on the slave.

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
    // Writes one byte and returns what comes back within `wait` (-1: nothing).
    int exchange(uint8_t byte, std::chrono::milliseconds wait = 200ms) {
        port.writeByte(byte);
        return next(wait);
    }
    int next(std::chrono::milliseconds wait = 200ms) {
        const auto end = cusim::Clock::now() + wait;
        for (;;) {
            const int b = port.readByte();
            if (b >= 0 || cusim::Clock::now() >= end) return b;
            port.waitReadable(1ms);
        }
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
    EXPECT_EQ(exchange(cusim::ACK), -1);  // nothing more to release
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

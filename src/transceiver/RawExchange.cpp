#include "RawExchange.h"

#include <algorithm>

#include "CuLink.h"

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

// The longest single sleep while the output queue is full.
constexpr std::chrono::microseconds PollStep = 1ms;

}  // namespace

RawExchange::RawExchange(CuLink& link) : link_(link) {
    SerialPort& port = link_.port_;
    if (link_.inFlight_ || link_.shutDown_ || !port.isOpen() || port.lineLost()) return;
    link_.inFlight_ = true;
    started_ = true;
}

RawExchange::~RawExchange() {
    if (started_) link_.inFlight_ = false;
}

bool RawExchange::Write(uint8_t byte) {
    if (!started_) return false;
    SerialPort& port = link_.port_;
    const auto deadline = Clock::now() + CuLink::AckTimeout;
    for (;;) {
        if (port.writeByte(byte)) return true;
        if (!port.isOpen() || port.lineLost() || Clock::now() >= deadline) return false;
        port.waitWritable(PollStep);
    }
}

int RawExchange::Read(std::chrono::milliseconds timeout) {
    if (!started_) return -1;
    SerialPort& port = link_.port_;
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        const int byte = port.readByte();
        if (byte >= 0) return byte;
        if (!port.isOpen() || port.lineLost()) return -1;
        const auto now = Clock::now();
        if (now >= deadline) return -1;
        // One sleep until a byte (or a hang-up) wakes it or the time is up: a byte is
        // seen as it arrives, and a waiting exchange costs one wake-up per byte.
        port.waitReadable(std::chrono::duration_cast<std::chrono::microseconds>(deadline - now) + 1us);
    }
}

bool RawExchange::LineLost() const {
    return started_ && link_.port_.lineLost();
}

void RawExchange::ReportLostLine() {
    if (!started_) return;
    // The line is free before the host takes the radio down (its power-off may log and
    // process events).
    link_.inFlight_ = false;
    started_ = false;
    link_.lineLost();
}

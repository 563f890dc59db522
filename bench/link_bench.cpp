// Link speed against the CU 8000 simulator over a pty, printed side by side:
//  (a) acknowledged characters per second through CuLink::SendCommand with the unit
//      answering at once, against the raw round trip of one byte each way over the
//      same pty (the limit). Target: our time per character <= 2 x the round trip.
//  (b) with line emulation: the time of a frequency command against its line time
//      (every character and its acknowledgement 10 bits each). Target: within 2 %.
//      ":;142000" CR is nine characters (18 character times); the RX command
//      ":142000" CR is the eight exchanges of a six-digit frequency (16).
// Not a test: it prints figures and always exits 0 unless the set-up fails.

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "CuCommands.h"
#include "CuLink.h"
#include "CuSimulator.h"
#include "LinkHost.h"
#include "RadioOptions.h"

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

double micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// Microseconds per acknowledged character through SendCommand.
double sendCommandPerChar(CuLink& link, const std::string& text, int rounds) {
    const auto start = Clock::now();
    for (int i = 0; i < rounds; ++i)
        if (!link.SendCommand(text)) std::fprintf(stderr, "a send failed\n");
    return micros(Clock::now() - start) / (double(text.size()) * rounds);
}

// Microseconds per raw round trip: one byte out, its ACK back, nothing else.
double rawRoundTrip(SerialPort& port, int count) {
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i) {
        port.writeByte('A');
        while (port.readByte() < 0) port.waitReadable(1s);
    }
    return micros(Clock::now() - start) / count;
}

void lineSpeed(cusim::CuSimulator& sim, CuLink& link, int baud, std::string_view command, int rounds,
               double roundTrip) {
    sim.setBaud(baud);
    const std::string digits = "142000\r";
    const double characters = double(command.size() + digits.size());
    const double lineTime = 2 * characters * 10.0 / baud * 1e6;
    std::vector<double> times;
    sim.clearRecord();
    for (int i = 0; i < rounds; ++i) {
        const auto start = Clock::now();
        if (!link.SendCommand(command, digits)) std::fprintf(stderr, "a send failed\n");
        times.push_back(micros(Clock::now() - start));
    }
    sim.setBaud(0);
    // From the wire record: the simulator's own error (character read to ACK written,
    // less two character times) and the way back (ACK written to the next character
    // read: the pty's hand-over both ways and the program's turn-around).
    const auto wire = sim.wire();
    const double twoChars = 2 * 10.0 / baud * 1e6;
    std::vector<double> unitError, turnAround;
    for (std::size_t i = 1; i < wire.size(); ++i) {
        const double gap = micros(wire[i].at - wire[i - 1].at);
        if (wire[i].dir == cusim::WireByte::Dir::ToProgram)
            unitError.push_back(gap - twoChars);
        else if (gap < twoChars)  // not the pause between two sends
            turnAround.push_back(gap);
    }
    const double med = median(times);
    const double best = *std::min_element(times.begin(), times.end());
    const std::string shown = std::string(command) + "142000\" CR";
    std::printf(
        "  %4d baud  \"%-13s %2.0f chars  %9.1f us median  %9.1f us best   line time %9.1f us   "
        "%+5.2f %% (best %+5.2f %%)  target within 2 %%: %s\n",
        baud, shown.c_str(), characters, med, best, lineTime, (med / lineTime - 1) * 100,
        (best / lineTime - 1) * 100, std::abs(med / lineTime - 1) <= 0.02 ? "met" : "MISSED");
    std::printf(
        "             beyond the line: %6.1f us per exchange = %4.2f x the raw pty round trip; of it, "
        "median %5.1f us simulator timing, %5.1f us pty hand-over and program turn-around\n",
        (med - lineTime) / characters, (med - lineTime) / characters / roundTrip, median(unitError),
        median(turnAround));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    cusim::CuSimulator sim;
    if (!sim.start()) {
        std::fprintf(stderr, "simulator: %s\n", sim.error().c_str());
        return 1;
    }
    RadioOptions options;
    options.SerialPortName = QString::fromStdString(sim.slavePath());
    QuietHost host;
    CuLink link(host, options);
    if (!link.OpenPort() || !link.SetLine() || !link.OpenRemote()) {
        std::fprintf(stderr, "link: %s\n", link.port().errorText().c_str());
        return 1;
    }

    const std::string text(100, 'X');
    const int rounds = 50;  // 5000 characters a measurement
    std::vector<double> ours, raw;
    sendCommandPerChar(link, text, 5);  // warm up
    for (int i = 0; i < 7; ++i) {
        ours.push_back(sendCommandPerChar(link, text, rounds));
        raw.push_back(rawRoundTrip(link.port(), int(text.size()) * rounds));
    }
    const double o = median(ours), r = median(raw);
    std::printf("(a) unit answering at once, pty, median of 7 runs of %d characters\n",
                int(text.size()) * rounds);
    std::printf("  SendCommand        %8.1f us per character  %9.0f characters/s\n", o, 1e6 / o);
    std::printf("  raw round trip     %8.1f us per byte       %9.0f bytes/s   (the limit)\n", r, 1e6 / r);
    std::printf("  ratio              %8.2f                  target <= 2: %s\n", o / r,
                o / r <= 2 ? "met" : "MISSED");

    std::printf("(b) line-speed emulation\n");
    lineSpeed(sim, link, 2400, cu::cmdRXTX, 30, r);
    lineSpeed(sim, link, 2400, cu::cmdRX, 30, r);
    lineSpeed(sim, link, 300, cu::cmdRXTX, 5, r);
    if (host.lines) std::printf("  (%d log lines: the unit did not always answer)\n", host.lines);
    return 0;
}

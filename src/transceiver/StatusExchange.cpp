#include "StatusExchange.h"

#include <optional>

#include "CuCommands.h"
#include "CuLink.h"
#include "LinkHost.h"

using namespace std::chrono_literals;

namespace {

constexpr int LevelBase = 0x60;
constexpr int LevelTop = 0x74;  // level 20
constexpr uint8_t ACK = 0x06;
constexpr uint8_t CAN = 0x18;

bool isLevel(int byte) {
    return byte >= LevelBase && byte <= LevelTop;
}

bool isEvent(int byte) {
    return byte >= 'u' && byte <= 'z';
}

// The first byte within the status time-out, or nothing.
std::optional<int> waitByte(SerialPort& port) {
    const auto deadline = std::chrono::steady_clock::now() + StatusByteTimeout;
    for (;;) {
        const int byte = port.readByte();
        if (byte >= 0) return byte;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline || !port.isOpen()) return std::nullopt;
        port.waitReadable(std::min<std::chrono::microseconds>(
            1ms, std::chrono::duration_cast<std::chrono::microseconds>(deadline - now) + 1us));
    }
}

}  // namespace

StatusOutcome StatusExchange(CuLink& link, LinkHost& host, StatusLevels& levels) {
    if (link.CmdBusy || link.ExchangeInFlight() || link.ShutDown() || !link.PortOpen())
        return StatusOutcome::Skipped;
    const CmdBusyScope busy(link);
    if (!link.StatusOn) return StatusOutcome::Skipped;

    SerialPort& port = link.port();
    const bool trace = link.options().MSHOWC;
    levels.StatusEvents.clear();
    int signal = LevelBase;
    int power = LevelBase;
    int powerReceived = LevelBase;

    const auto timedOut = [&] {
        link.StatusOn = false;
        //% "No reply, status reading disabled."
        host.AddMessage(qtTrId("skanti.noreply"));
        return StatusOutcome::TimedOut;
    };

    // Whatever is still pending came before the request (a late answer to a command).
    while (port.readByte() >= 0) {
    }
    port.writeByte(static_cast<uint8_t>(cu::cmdStatus.front()));
    if (trace) host.AddMessage(qtTrId("skanti.sent") + QStringLiteral("*"));
    if (!waitByte(port)) return timedOut();  // the lead byte

    for (int taken = 0;; ++taken) {
        const std::optional<int> byte = waitByte(port);
        port.writeByte(ACK);
        if (!byte || taken >= MaxStatusBytes) return timedOut();
        if (isEvent(*byte)) {
            levels.StatusEvents.append(QChar(*byte));
        } else if (isLevel(*byte)) {
            signal = *byte;
            break;
        }
    }

    // Released by the ACK after the signal level.
    const std::optional<int> powerByte = waitByte(port);
    if (!powerByte) return timedOut();
    powerReceived = *powerByte;
    if (isLevel(*powerByte))
        power = *powerByte;
    else
        levels.StatusEvents.append(QChar(*powerByte));

    port.writeByte(CAN);
    if (trace) host.AddMessage(qtTrId("skanti.sent") + CuLink::ShowControlChars(cu::cmdCancel));
    if (!waitByte(port)) return timedOut();

    if (trace) host.AddMessage(qtTrId("skanti.recv") + QChar(signal) + QChar(powerReceived));
    levels.SMeterLevel = signal - LevelBase;
    levels.PMeterLevel = power - LevelBase;
    return StatusOutcome::Measured;
}

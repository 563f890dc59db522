/*
 * Runs one status exchange over a RawExchange: writes the status command and reads one reply byte,
 * then reads bytes, acknowledging each, collecting event letters until a level byte gives the
 * signal level. The next byte is the power level, or one more event with power 0. A cancel and one
 * read reply close the exchange. Any wait that yields no byte ends it as TimedOut or LineLost,
 * with both levels left at 0.
 */
#include "StatusExchange.h"

#include <QCoreApplication>
#include <string>

#include "CuCommands.h"
#include "CuLink.h"
#include "LinkHost.h"
#include "RawExchange.h"

namespace {

constexpr uint8_t ACK = 0x06;
constexpr int LevelBase = 0x60;
// LevelTop minus LevelBase is 20, so levels run 0..20.
constexpr int LevelTop = 0x74;  // level 20

bool isLevel(int byte) {
    return byte >= LevelBase && byte <= LevelTop;
}

bool isEvent(int byte) {
    return byte >= 'u' && byte <= 'z';
}

}  // namespace

StatusReading RunStatusExchange(CuLink& link, MessageLog& log, QString& events) {
    using Outcome = StatusReading::Outcome;
    RawExchange line(link);
    // A line that did not start gives the default reading: NotStarted with levels 0.
    if (!line.Started()) return {};
    const bool trace = link.options().MSHOWC;

    // A wait that brought nothing: a lost line is reported, anything else is the unit
    // not answering.
    const auto missing = [&line]() -> StatusReading {
        if (line.LineLost()) {
            line.ReportLostLine();
            return {Outcome::LineLost};
        }
        return {Outcome::TimedOut};
    };

    if (!line.Write(static_cast<uint8_t>(cu::cmdStatus[0]))) return missing();
    //% "Sent: "
    if (trace) log.AddMessage(qtTrId("skanti.sent") + QString::fromLatin1(cu::cmdStatus));
    if (line.Read(StatusByteTimeout) < 0) return missing();

    int signal = -1;
    for (int taken = 0; signal < 0; ++taken) {
        // The bound counts every byte read in this loop, events and passed-over bytes alike.
        if (taken >= MaxBytesBeforeSignal) return {Outcome::TimedOut};
        const int byte = line.Read(StatusByteTimeout);
        // Every wait of the loop is answered, also one that brought nothing.
        if (!line.LineLost()) line.Write(ACK);
        if (byte < 0) return missing();
        if (isEvent(byte))
            events.append(QChar(byte));
        else if (isLevel(byte))
            signal = byte;
    }

    // The ACK after the signal level released the power level.
    const int powerByte = line.Read(StatusByteTimeout);
    if (powerByte < 0) return missing();
    // Starting at LevelBase makes a power byte that is no level byte come out as power 0.
    int power = LevelBase;
    if (isLevel(powerByte))
        power = powerByte;
    else
        events.append(QChar(powerByte));

    if (!line.Write(static_cast<uint8_t>(cu::cmdCancel[0]))) return missing();
    if (trace) log.AddMessage(qtTrId("skanti.sent") + CuLink::ShowControlChars(cu::cmdCancel));
    if (line.Read(StatusByteTimeout) < 0) return missing();

    if (trace) {
        const std::string received{static_cast<char>(signal), static_cast<char>(powerByte)};
        //% "Recv: "
        log.AddMessage(qtTrId("skanti.recv") + CuLink::ShowControlChars(received));
    }
    // A signal byte of LevelBase + 13 becomes signalLevel 13.
    return {Outcome::Done, signal - LevelBase, power - LevelBase};
}

#pragma once
// The status exchange with the CU 8000: the received signal level, the transmit power
// level and the unit's pending events, read in one raw exchange outside the command
// and reply scheme (RawExchange). The panel's status poll runs it twice a second; the
// band scan once per point.
//
// Bytes on the wire, in order:
//   1. "*" out; one byte in, not looked at.
//   2. Bytes in, each answered with ACK (the ACK is written also when the wait for the
//      byte timed out): event bytes "u".."z" are collected, other bytes passed over,
//      until a level byte (hexadecimal 60 + level, 60..74) comes: the signal level.
//   3. One byte in, with no ACK written before it (the ACK after the signal level
//      released it): a level byte is the power level; any other byte (">", say) is
//      collected as an event and the power level is 0.
//   4. CAN out; one byte in, not looked at.
// An exchange without events is "*", four bytes in, one ACK and one CAN.
//
// Contract of RunStatusExchange(link, log, events):
//  - The caller holds CmdBusy for the exchange, having found it clear: the poll
//    belongs to an idle panel, and a key action that holds CmdBusy keeps it away.
//  - Never inside another exchange, never on a closed port: nothing is written and the
//    result is NotStarted when the port is closed, the line is lost, the program is
//    closing, or a send or reply pull is in flight (one whose log output processed the
//    events in which the poll came due).
//  - Events: every event byte of step 2 and a power byte of step 3 that is no level
//    byte are appended to `events` as they arrive. Nothing is ever removed or replaced
//    there: the meter tick reports the characters and empties the text, so the events
//    of several exchanges between two ticks are all kept, also those of an exchange
//    that then timed out.
//  - Levels: with Done, signalLevel and powerLevel are 0..20 (powerLevel 0 for a power
//    byte that is no level byte). With any other outcome they are 0 and mean nothing:
//    the caller keeps the levels it had.
//  - Time-outs: each of the waits of steps 1 to 4 lasts at most StatusByteTimeout; one
//    that ends without a byte ends the exchange at once with TimedOut (the ACK of a
//    step-2 wait is still written; no CAN follows). So does the bound: MaxBytesBeforeSignal
//    bytes in step 2 without a signal level (a line that keeps sending other bytes
//    cannot hold the panel).
//  - LineLost: the line went away during the exchange; the link has logged it and its
//    host let the radio go (the port is closed).
//  - Trace (the option "Show CU commands", RadioOptions::MSHOWC): "Sent: *", then
//    "Sent: " with the control picture of CAN, then "Recv: " with the signal and power
//    bytes as received (for example "mc" for levels 13 and 3), logged through log.
//  - No window events are processed, neither by the waits nor by the log lines (a
//    MessageLog appends only), so nothing can run inside the exchange.

#include <QString>
#include <chrono>

class CuLink;
class MessageLog;

struct StatusReading {
    enum class Outcome { Done, NotStarted, TimedOut, LineLost };
    Outcome outcome = Outcome::NotStarted;
    int signalLevel = 0;  // 0..20
    int powerLevel = 0;   // 0..20
};

inline constexpr std::chrono::milliseconds StatusByteTimeout{1600};
inline constexpr int MaxBytesBeforeSignal = 64;

StatusReading RunStatusExchange(CuLink& link, MessageLog& log, QString& events);

#pragma once
// One status exchange with the CU 8000: the signal level, the transmit power level and
// the pending events, read with the unit's own byte sequence outside the acknowledged
// command scheme.
//
// On the wire: "*" out; one byte in that is not looked at; then status bytes, each
// answered with ACK: event characters "u".."z" are collected, other bytes below the
// levels are passed over, until a level byte (hexadecimal 60 + level, 0..20) comes:
// the signal level. The ACK after it releases one more byte, the power level (any
// other byte there is an event and the power level is 0). Then CAN out and one byte
// in that is not looked at. Every wait is 1.6 s; bytes are written directly to the
// port, one at a time.
//
// Contract of StatusExchange:
//  - Does nothing (Skipped) while CmdBusy is set, while another exchange is on the
//    wire, once the link is shut down, or with the port closed.
//  - Holds CmdBusy while it runs and clears it on every way out.
//  - With StatusOn clear it sends nothing (Skipped).
//  - Measured: levels.StatusEvents holds the events of this exchange (emptied at its
//    start), SMeterLevel and PMeterLevel the new levels.
//  - TimedOut (a wait ended without a byte, or more than MaxStatusBytes came before
//    the signal level): StatusOn is cleared, "No reply, status reading disabled." is
//    logged, the levels keep their previous values and the events collected so far
//    stay. The caller unticks "Status reading" without running its handler (the
//    status timer keeps running and the setting is not saved).
//  - With "Show CU commands" on: "Sent: *", "Sent: " with the picture of CAN, and
//    "Recv: " with the signal and power bytes as received.
//  - Processes no window events, so it is never re-entered.

#include <QString>
#include <chrono>

class CuLink;
class LinkHost;

struct StatusLevels {
    int SMeterLevel = 0;   // 0..20, from the last good exchange
    int PMeterLevel = 0;   // 0..20, from the last good exchange
    QString StatusEvents;  // the event characters received
};

enum class StatusOutcome { Skipped, Measured, TimedOut };

// Bytes accepted before the signal level: far above any real number of pending events.
inline constexpr int MaxStatusBytes = 64;
inline constexpr std::chrono::milliseconds StatusByteTimeout{1600};

StatusOutcome StatusExchange(CuLink& link, LinkHost& host, StatusLevels& levels);

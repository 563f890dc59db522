#pragma once
// The last off: TRANSMIT off carried to the unit by the link itself before a way out
// lets the port go while the unit may be keyed. No restore, readout, box or power cycle.
//  - It holds the line and CmdBusy to its end, and its events take no user input: no
//    key, menu or box starts inside it; the sends of timers and remote clients refuse.
//  - Where the port or the link is down (between a rebuild's halves, after a DLE, the
//    port closed) it opens them itself; a DLE in answer gets its ACK, the rest of the
//    reconnection's pause and a new opening, at most MaxOpenings times.
//  - With endLink the DLE follows on a link the unit still holds; the port is closed in
//    every case. No try starts once Bound has passed.
//  - An off it could not carry is logged; the caller keeps it owed.

#include <chrono>
#include <string>

#include "CuLink.h"

class LastOff {
  public:
    static constexpr int MaxOpenings = 3;
    static constexpr std::chrono::seconds Bound{30};

    explicit LastOff(CuLink& link) : link_(link) {}
    LastOff(const LastOff&) = delete;
    LastOff& operator=(const LastOff&) = delete;

    // True when the unit took the off.
    bool Carry(bool endLink);
    // The DLE alone, with the line and the user's input held, on a link the unit still
    // holds (none to a dropped link or a closed port); the port is closed. It is no last
    // off: a repeated stop signal still ends the process meanwhile.
    void EndLink();

  private:
    using Clock = std::chrono::steady_clock;
    using Sent = LastOffLine::Sent;
    // The off and, with endLink, the DLE; false when the off was not taken.
    bool carry(bool endLink);
    // The link opened again: the rest of the pause after the unit's DLE, then the opening.
    Sent reopen();
    Sent send(std::string_view text) { return LastOffLine::Send(link_, std::string(text), giveUpAt_); }

    CuLink& link_;
    Clock::time_point giveUpAt_{};
};

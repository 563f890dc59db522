#pragma once
// The last off: TRANSMIT off carried to the unit by the link itself before a way out
// lets the port go while the unit may be keyed. No restore, readout, box or power cycle.
//  - Started with no character on the wire, it holds the line and CmdBusy to its end:
//    nothing nests inside it (sends are refused, the keys refuse, the ways out wait).
//  - Where the port or the link is down (between a rebuild's halves, after a DLE) it
//    opens them itself; a DLE in answer gets its ACK, the rest of the reconnection's
//    pause and a new opening, at most MaxOpenings times.
//  - With endLink the DLE follows on a link the unit still holds; the port is closed in
//    every case. No try starts once Bound has passed.
//  - An off it could not carry is logged; the caller keeps it owed.

#include <chrono>
#include <string>

class CuLink;

class LastOff {
  public:
    static constexpr int MaxOpenings = 3;
    static constexpr std::chrono::seconds Bound{30};

    explicit LastOff(CuLink& link) : link_(link) {}
    LastOff(const LastOff&) = delete;
    LastOff& operator=(const LastOff&) = delete;

    // True when the unit took the off.
    bool Carry(bool endLink);

  private:
    using Clock = std::chrono::steady_clock;
    enum class Sent { Taken, Failed, Dropped, Lost };
    // The off and, with endLink, the DLE; false when the off was not taken.
    bool carry(bool endLink);
    // The link opened again: the rest of the pause after the unit's DLE, then the opening.
    Sent reopen();
    // text on the wire with the link's tries; a DLE answered is the link dropped.
    Sent send(const std::string& text);

    CuLink& link_;
    Clock::time_point giveUpAt_{};
};

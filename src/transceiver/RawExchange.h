#pragma once
// One raw exchange with the CU 8000: bytes written to and read from the line directly,
// one at a time, without the per-character acknowledgement of SendCommand (the status
// exchange is one). While the scope lives the link counts as an exchange in flight,
// so no send or reply pull can start in the middle of it (they are refused), and the
// bytes of the two never mix on the wire.
//
// Contract:
//  - Construction begins the exchange. Started() is false, and nothing may be written,
//    when the port is closed, the line is lost, the program is closing (Shutdown), or
//    another exchange is in flight (a send or reply pull whose log output processed the
//    events in which this exchange was asked for). Write and Read then do nothing.
//  - Write(byte) hands one byte to the line, waiting at most AckTimeout for room in a
//    full output queue; false when it could not be written.
//  - Read(timeout) waits for the next byte for at most timeout, asleep until it arrives
//    (no window events are processed, so nothing can run inside the exchange); the
//    byte (0..255), or -1 when none came in time or the line was lost.
//  - LineLost() is true once the line was found gone during the exchange. End the
//    exchange then with ReportLostLine(): the link logs it as it does for a send and
//    its host lets the radio go (the port is closed); nothing more may be written.
//  - Destruction ends the exchange (the line is free for sends again).

#include <chrono>
#include <cstdint>

class CuLink;

class RawExchange {
  public:
    explicit RawExchange(CuLink& link);
    ~RawExchange();
    RawExchange(const RawExchange&) = delete;
    RawExchange& operator=(const RawExchange&) = delete;

    bool Started() const { return started_; }
    bool Write(uint8_t byte);
    int Read(std::chrono::milliseconds timeout);
    bool LineLost() const;
    void ReportLostLine();

  private:
    CuLink& link_;
    bool started_ = false;
};

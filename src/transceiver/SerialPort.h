#pragma once
// The serial line to the CU 8000, over POSIX termios.
//
// Contract:
//  - open() opens the device read-write, non-blocking, without making it the
//    controlling terminal. It does not touch the line settings (see configure()).
//  - configure() sets 7 data bits, odd parity, 1 stop bit, no flow control, raw,
//    CLOCAL|CREAD, VMIN=0/VTIME=0 at 300 or 2400 baud, discarding pending data when the
//    settings take effect; then raises DTR and RTS (a pseudo-terminal refuses the
//    modem lines: that is ignored) and discards pending input, then output.
//  - readByte() never blocks: it returns the byte or -1 when nothing has arrived.
//  - waitReadable() / waitWritable() sleep in poll() until a byte may be read / written
//    or the time has passed; they never return early for a hung-up line.
//  - close() drains pending output first; a closed port refuses every call quietly.
// "Open" is tracked explicitly: descriptor 0 is a valid descriptor.

#include <termios.h>

#include <chrono>
#include <cstdint>
#include <string>

// The line settings as a pure function of the current settings and the speed.
termios makeLineSettings(const termios& current, int baud);

class SerialPort {
  public:
    SerialPort() = default;
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Returns false on failure; errorText() then says why.
    bool open(const std::string& path);
    bool configure(int baud);
    void close();

    bool isOpen() const { return open_; }
    int handle() const { return open_ ? fd_ : -1; }
    const std::string& errorText() const { return error_; }

    int readByte();
    bool writeByte(uint8_t byte);
    bool waitReadable(std::chrono::microseconds timeout);
    bool waitWritable(std::chrono::microseconds timeout);
    void flushInput();
    void flushOutput();
    void drain();

  private:
    int fd_ = -1;
    bool open_ = false;
    std::string error_;
};

#pragma once
// The serial line to the CU 8000, over POSIX termios.
//
// Contract:
//  - open(path) opens the device read-write, non-blocking, without making it the
//    controlling terminal, and checks that it is a terminal: a regular file, a
//    directory, /dev/null or any other device on which the terminal calls fail is a
//    failed open ("... is not a serial port"), with nothing written to it and the
//    descriptor closed again. The device is taken exclusively: an advisory lock
//    (flock) that holds against every program using it, root included, and the
//    terminal's exclusive mode (TIOCEXCL), which makes further opens by anyone but
//    root fail. A device that another SerialPort (in this or another program) holds
//    is a failed open ("... is in use by another program"). open() does not touch
//    the line settings (see configure()). Opening an open port closes it first.
//  - configure(baud) sets 7 data bits, odd parity, 1 stop bit, no flow control, raw,
//    CLOCAL|CREAD, VMIN=0/VTIME=0 at 300 or 2400 baud, discarding pending data when
//    the settings take effect; then raises DTR and RTS (a pseudo-terminal refuses the
//    modem lines: that is ignored) and discards pending input, then output. False
//    (errorText() says why) when the settings cannot be applied: the port stays open
//    and the caller must treat it as a failed open and close() it. Nothing is written
//    to the line either way.
//  - readByte() never blocks: it returns the byte (0..255), or -1 when nothing has
//    arrived, the port is closed, or the line is lost (see lineLost()).
//  - writeByte() never blocks: true when the byte was handed to the line; false when
//    the line cannot take it now (its output queue is full: try again after
//    waitWritable()), the port is closed, or the line is lost.
//  - waitReadable() / waitWritable() sleep in poll() until a byte may be read / written
//    (true) or the time has passed (false). They return false at once for a closed
//    port or a lost line (also when the line is found lost during the wait), so a
//    caller that loops on them must check lineLost() after each false result to
//    stop waiting for a line that will never answer.
//  - lineLost() is true once the line was found gone: a read failing with an error
//    (EIO, ENXIO, ENODEV, ...) or finding the line hung up, poll() reporting POLLHUP,
//    POLLERR or POLLNVAL, a write failing with anything but EAGAIN or EINTR. An
//    unplugged USB serial adapter and a pseudo-terminal whose master side was closed
//    look like this; a silent unit does not. It stays true until close() (or the next
//    open()); errorText() then says what was found. A lost port is still open: the
//    caller closes it.
//  - close() gives queued output about DrainBound to leave (a line whose peer stopped
//    reading must not block power-off or exit), discards what is still queued then,
//    gives up the exclusive use and closes the descriptor. It never blocks longer than
//    about DrainBound. Closing a closed port does nothing.
//  - A closed port refuses every call quietly: false, -1, nothing done.
// "Open" is tracked explicitly: descriptor 0 is a valid descriptor.

#include <termios.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

// The line settings as a pure function of the current settings and the speed.
termios makeLineSettings(const termios& current, int baud);

// Waits for queued output to leave: asks queuedBytes() (the bytes still queued, or a
// negative number when that cannot be told) every few milliseconds until it reports
// none or `bound` has passed. True when the queue emptied within the bound; false at
// the deadline, or at once when queuedBytes() cannot tell.
bool drainWithin(const std::function<int()>& queuedBytes, std::chrono::milliseconds bound);

class SerialPort {
  public:
    // How long close() and drain() wait for queued output to leave the line.
    static constexpr std::chrono::milliseconds DrainBound{1000};

    SerialPort() = default;
    ~SerialPort();  // close()
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Return false on failure; errorText() then says why (see the contract above).
    bool open(const std::string& path);
    bool configure(int baud);
    void close();

    bool isOpen() const { return open_; }
    // The descriptor while open, else -1.
    int handle() const { return open_ ? fd_ : -1; }
    // Why the last open() or configure() failed, or why the line was found lost; empty
    // after a successful open() while the line is up. Kept after close() until the
    // next open(), so a caller may close a lost port first and report it then.
    const std::string& errorText() const { return error_; }

    // The last failure of open() or configure() by kind, for a caller that tells the
    // user in words of its own. Kept like errorText(); None after a successful open().
    enum class Failure {
        None,
        NoSuchDevice,   // nothing answers to the name (ENOENT, ENXIO, ENODEV)
        AccessDenied,   // the user may not open the device (EACCES, EPERM)
        InUse,          // another program holds it: its lock, or the terminal's exclusive mode (EBUSY)
        NotSerialPort,  // a file, a directory, a device that is no terminal
        LineSettings,   // configure(): the device does not take the line settings
        Other,          // any other error of the system (see failureErrno())
    };
    Failure failure() const { return failure_; }
    // The error number behind failure(); 0 when no system call failed (a path that is
    // no terminal, a lock that another holder has).
    int failureErrno() const { return failureErrno_; }
    // For AccessDenied: the name of the group that owns the device, as stat() and the
    // group database tell it; empty when either cannot be read.
    const std::string& deviceGroup() const { return deviceGroup_; }
    // True once the open line was found gone; false while closed.
    bool lineLost() const { return lost_; }

    int readByte();
    bool writeByte(uint8_t byte);
    bool waitReadable(std::chrono::microseconds timeout);
    bool waitWritable(std::chrono::microseconds timeout);
    // Discard pending input / queued output (nothing for a closed port or a lost line).
    void flushInput();
    void flushOutput();
    // Waits at most `bound` for queued output to leave the line; true when it left.
    // Nothing is discarded. False at once for a closed port or a lost line.
    bool drain(std::chrono::milliseconds bound = DrainBound);

  private:
    // Notes why open() or configure() failed.
    void fail(Failure failure, int error, std::string text);
    // Marks the line lost (once) with what was found.
    void loseLine(const std::string& why);
    // Checks, without waiting, whether the line was hung up or is in error.
    bool hungUp();
    bool waitFor(short events, std::chrono::microseconds timeout);

    int fd_ = -1;
    bool open_ = false;
    bool lost_ = false;
    std::string path_;
    std::string error_;
    Failure failure_ = Failure::None;
    int failureErrno_ = 0;
    std::string deviceGroup_;
};

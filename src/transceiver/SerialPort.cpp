#include "SerialPort.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

termios makeLineSettings(const termios& current, int baud) {
    termios t = current;
    // Raw: no input or output processing, no echo, no line editing, no signals.
    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON |
                                        IXOFF | IXANY | INPCK);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // 7 data bits, odd parity, 1 stop bit, no RTS/CTS, receiver on, modem lines ignored.
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | CSTOPB | CRTSCTS);
    t.c_cflag |= CS7 | PARENB | PARODD | CREAD | CLOCAL;
    // A read returns at once with what has arrived.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    const speed_t speed = baud == 300 ? B300 : B2400;
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
    return t;
}

namespace {

// A pseudo-terminal carries 8 bits without parity whatever it is told: it drops CS7
// and PARENB, and the C library reports that as EINVAL although every other setting
// took effect. That is the only refusal accepted here.
bool tookAllButCharacterSize(int fd, const termios& wanted) {
    if (errno != EINVAL) return false;
    const int error = errno;
    termios now{};
    const tcflag_t size = CSIZE | PARENB;
    const bool same = tcgetattr(fd, &now) == 0 && now.c_iflag == wanted.c_iflag &&
                      now.c_oflag == wanted.c_oflag && now.c_lflag == wanted.c_lflag &&
                      (now.c_cflag & ~size) == (wanted.c_cflag & ~size) &&
                      now.c_cc[VMIN] == wanted.c_cc[VMIN] && now.c_cc[VTIME] == wanted.c_cc[VTIME];
    errno = error;
    return same;
}

// The reason for a failed call, as text.
std::string reason(int error) {
    return std::strerror(error);
}

// The name of the group that owns the file at path; empty when it cannot be told.
std::string owningGroup(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    struct group entry {};
    group* found = nullptr;
    std::vector<char> buffer(4096);
    while (getgrgid_r(st.st_gid, &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
           buffer.size() < 1024 * 1024)
        buffer.resize(buffer.size() * 2);
    return found ? std::string(found->gr_name) : std::string();
}

// What poll() found on a line that is gone.
std::string lostLineText(short revents) {
    if (revents & POLLNVAL) return "the serial port's descriptor is no longer valid";
    if (revents & POLLHUP)
        return "the serial line was hung up (the adapter was unplugged or its other end closed)";
    return "the serial line reports an error";
}

constexpr short LostEvents = POLLHUP | POLLERR | POLLNVAL;

}  // namespace

bool drainWithin(const std::function<int()>& queuedBytes, std::chrono::milliseconds bound) {
    using Clock = std::chrono::steady_clock;
    constexpr auto step = std::chrono::milliseconds(10);
    const auto deadline = Clock::now() + bound;
    for (;;) {
        const int queued = queuedBytes();
        if (queued == 0) return true;
        if (queued < 0) return false;
        const auto now = Clock::now();
        if (now >= deadline) return false;
        std::this_thread::sleep_for(std::min<Clock::duration>(step, deadline - now));
    }
}

SerialPort::~SerialPort() {
    close();
}

void SerialPort::fail(Failure failure, int error, std::string text) {
    failure_ = failure;
    failureErrno_ = error;
    error_ = std::move(text);
}

bool SerialPort::open(const std::string& path) {
    close();
    error_.clear();
    failure_ = Failure::None;
    failureErrno_ = 0;
    deviceGroup_.clear();
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        const std::string text = path + ": " + reason(error);
        switch (error) {
            case EISDIR:
                fail(Failure::NotSerialPort, error, path + " is not a serial port (it is a directory)");
                break;
            case EBUSY:  // another program set the terminal's exclusive mode
                fail(Failure::InUse, error, path + " is in use by another program (" + reason(error) + ")");
                break;
            case ENOENT:
            case ENXIO:
            case ENODEV:
                fail(Failure::NoSuchDevice, error, text);
                break;
            case EACCES:
            case EPERM:
                fail(Failure::AccessDenied, error, text);
                deviceGroup_ = owningGroup(path);
                break;
            default:
                fail(Failure::Other, error, text);
        }
        return false;
    }
    // Only a terminal takes line settings; anything else (a regular file, /dev/null)
    // would take the bytes meant for the unit. Nothing has been written yet.
    struct stat st {};
    termios settings{};
    if (fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode) || !isatty(fd) || tcgetattr(fd, &settings) != 0) {
        fail(Failure::NotSerialPort, 0, path + " is not a serial port");
        ::close(fd);
        return false;
    }
    // The lock first: the terminal's exclusive mode belongs to the terminal, not to
    // this descriptor, so setting (and later clearing) it without holding the lock
    // would change the mode of another holder.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK)
            fail(Failure::InUse, 0, path + " is in use by another program");
        else
            fail(Failure::Other, error, path + " cannot be locked: " + reason(error));
        ::close(fd);
        return false;
    }
    // Keeps out programs that do not lock (root passes it: the lock covers that).
    (void)ioctl(fd, TIOCEXCL);
    fd_ = fd;
    open_ = true;
    lost_ = false;
    return true;
}

bool SerialPort::configure(int baud) {
    if (!open_ || lost_) return false;
    termios current{};
    if (tcgetattr(fd_, &current) != 0) {
        const int error = errno;
        fail(Failure::LineSettings, error, "the line settings cannot be read: " + reason(error));
        return false;
    }
    const termios wanted = makeLineSettings(current, baud);
    if (tcsetattr(fd_, TCSANOW, &wanted) != 0 && !tookAllButCharacterSize(fd_, wanted)) {
        const int error = errno;
        fail(Failure::LineSettings, error, "the line settings cannot be applied: " + reason(error));
        return false;
    }
    // Pending input and output are discarded as the settings take effect.
    tcflush(fd_, TCIOFLUSH);
    // DTR on, then RTS on. A pseudo-terminal has no modem lines and refuses: ignored.
    int dtr = TIOCM_DTR;
    (void)ioctl(fd_, TIOCMBIS, &dtr);
    int rts = TIOCM_RTS;
    (void)ioctl(fd_, TIOCMBIS, &rts);
    flushInput();
    flushOutput();
    return true;
}

void SerialPort::close() {
    if (!open_) return;
    // What did not leave within the bound is discarded, so the close itself (which
    // waits for the output queue on a real serial device) cannot block either. An
    // emptied queue is left alone.
    if (!lost_ && !drain(DrainBound)) tcflush(fd_, TCOFLUSH);
    // The exclusive mode outlives this descriptor while others hold the terminal (a
    // pseudo-terminal's peer does): cleared, so the next open by a user succeeds.
    (void)ioctl(fd_, TIOCNXCL);
    (void)flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
    open_ = false;
    lost_ = false;
}

void SerialPort::loseLine(const std::string& why) {
    if (lost_) return;
    lost_ = true;
    error_ = why;
}

bool SerialPort::hungUp() {
    pollfd p{fd_, 0, 0};  // the hang-up and error conditions are reported unasked
    if (poll(&p, 1, 0) > 0 && (p.revents & LostEvents)) {
        loseLine(lostLineText(p.revents));
        return true;
    }
    return false;
}

int SerialPort::readByte() {
    if (!open_ || lost_) return -1;
    for (;;) {
        unsigned char byte = 0;
        const ssize_t n = ::read(fd_, &byte, 1);
        if (n == 1) return byte;
        if (n == 0) {
            // With VMIN=0 an empty read means "nothing yet"; a hung-up terminal reads
            // empty as well, and only poll() tells the two apart.
            hungUp();
            return -1;
        }
        const int error = errno;
        if (error == EINTR) continue;
        if (error == EAGAIN || error == EWOULDBLOCK) return -1;
        // EIO, ENXIO, ENODEV: the device is gone. No other error clears by itself
        // either, and taking it for "nothing yet" would wait out every time-out.
        loseLine("reading the serial line failed: " + reason(error));
        return -1;
    }
}

bool SerialPort::writeByte(uint8_t byte) {
    if (!open_ || lost_) return false;
    for (;;) {
        const ssize_t n = ::write(fd_, &byte, 1);
        if (n == 1) return true;
        if (n == 0) return false;
        const int error = errno;
        if (error == EINTR) continue;
        if (error == EAGAIN || error == EWOULDBLOCK) return false;  // the output queue is full
        loseLine("writing to the serial line failed: " + reason(error));
        return false;
    }
}

// Sleeps in ppoll until the descriptor is ready for `events` or the time has passed.
// A line that is hung up or in error reports itself at once: it is marked lost and the
// wait ends, so a caller never sleeps out its time-out on a line that is gone.
//
// On Linux a pseudo-terminal's slave reports POLLHUP only once its master has been
// closed; while the master is open it never does, whether or not another descriptor
// of the slave is open (it is the master that reports POLLHUP while no slave is open).
bool SerialPort::waitFor(short events, std::chrono::microseconds timeout) {
    if (!open_ || lost_) return false;
    const auto micros = std::max<std::chrono::microseconds::rep>(timeout.count(), 0);
    pollfd p{fd_, events, 0};
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(micros / 1000000);
    ts.tv_nsec = static_cast<long>((micros % 1000000) * 1000);
    if (ppoll(&p, 1, &ts, nullptr) <= 0) return false;  // the time passed, or a signal came
    if (p.revents & LostEvents) {
        loseLine(lostLineText(p.revents));
        return false;
    }
    return (p.revents & events) != 0;
}

bool SerialPort::waitReadable(std::chrono::microseconds timeout) {
    return waitFor(POLLIN, timeout);
}

bool SerialPort::waitWritable(std::chrono::microseconds timeout) {
    return waitFor(POLLOUT, timeout);
}

void SerialPort::flushInput() {
    if (open_ && !lost_) tcflush(fd_, TCIFLUSH);
}

void SerialPort::flushOutput() {
    if (open_ && !lost_) tcflush(fd_, TCOFLUSH);
}

bool SerialPort::drain(std::chrono::milliseconds bound) {
    if (!open_ || lost_) return false;
    const int fd = fd_;
    return drainWithin(
        [fd] {
            int queued = 0;
            return ioctl(fd, TIOCOUTQ, &queued) == 0 ? queued : -1;
        },
        bound);
}

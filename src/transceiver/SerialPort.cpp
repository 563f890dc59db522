#include "SerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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

}  // namespace

SerialPort::~SerialPort() {
    close();
}

bool SerialPort::open(const std::string& path) {
    close();
    error_.clear();
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error_ = std::strerror(errno);
        return false;
    }
    fd_ = fd;
    open_ = true;
    return true;
}

bool SerialPort::configure(int baud) {
    if (!open_) return false;
    termios current{};
    if (tcgetattr(fd_, &current) != 0) {
        error_ = std::strerror(errno);
        return false;
    }
    const termios wanted = makeLineSettings(current, baud);
    if (tcsetattr(fd_, TCSANOW, &wanted) != 0 && !tookAllButCharacterSize(fd_, wanted)) {
        error_ = std::strerror(errno);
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
    drain();
    ::close(fd_);
    fd_ = -1;
    open_ = false;
}

int SerialPort::readByte() {
    if (!open_) return -1;
    unsigned char byte = 0;
    const ssize_t n = ::read(fd_, &byte, 1);
    return n == 1 ? byte : -1;
}

bool SerialPort::writeByte(uint8_t byte) {
    if (!open_) return false;
    for (;;) {
        const ssize_t n = ::write(fd_, &byte, 1);
        if (n == 1) return true;
        if (n < 0 && errno == EINTR) continue;
        return false;
    }
}

namespace {

// Sleeps in ppoll until the descriptor is ready for `events` or the time has passed.
// A line that is hung up or in error reports itself at once on every call: then the
// rest of the time is slept, so callers that poll in a loop never spin.
bool waitFor(int fd, short events, std::chrono::microseconds timeout) {
    pollfd p{fd, events, 0};
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(timeout.count() / 1000000);
    ts.tv_nsec = static_cast<long>((timeout.count() % 1000000) * 1000);
    const int r = ppoll(&p, 1, &ts, nullptr);
    if (r > 0 && (p.revents & events)) return true;
    if (r > 0) nanosleep(&ts, nullptr);
    return false;
}

}  // namespace

bool SerialPort::waitReadable(std::chrono::microseconds timeout) {
    return open_ && waitFor(fd_, POLLIN, timeout);
}

bool SerialPort::waitWritable(std::chrono::microseconds timeout) {
    return open_ && waitFor(fd_, POLLOUT, timeout);
}

void SerialPort::flushInput() {
    if (open_) tcflush(fd_, TCIFLUSH);
}

void SerialPort::flushOutput() {
    if (open_) tcflush(fd_, TCOFLUSH);
}

void SerialPort::drain() {
    if (open_) tcdrain(fd_);
}

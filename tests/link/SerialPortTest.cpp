// The serial port on bare pseudo-terminals, where the test plays the far end itself:
// closing the master is an unplugged adapter, a master that reads nothing is a peer
// that stopped reading. A lost line, the bounded drain, the exclusive open, paths
// that are not serial ports, and why an open failed.

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "SerialFailureText.h"
#include "SerialPort.h"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// A pseudo-terminal whose master side the test holds.
class Pty {
  public:
    Pty() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        char name[128] = {};
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0 ||
            ptsname_r(master_, name, sizeof name) != 0)
            return;
        slave_ = name;
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    ~Pty() { closeMaster(); }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    bool ok() const { return master_ >= 0 && !slave_.empty(); }
    const std::string& slave() const { return slave_; }
    int master() const { return master_; }
    // The far end goes away: the adapter is unplugged.
    void closeMaster() {
        if (master_ >= 0) ::close(master_);
        master_ = -1;
    }
    // What the far end received so far.
    std::string drainMaster() const {
        std::string got;
        char buf[256];
        for (;;) {
            const ssize_t n = ::read(master_, buf, sizeof buf);
            if (n <= 0) return got;
            got.append(buf, static_cast<std::size_t>(n));
        }
    }

  private:
    int master_ = -1;
    std::string slave_;
};

// A port opened and set up on a fresh pseudo-terminal.
class PtyPortTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(pty.ok());
        ASSERT_TRUE(port.open(pty.slave())) << port.errorText();
        ASSERT_TRUE(port.configure(2400)) << port.errorText();
    }
    static Clock::duration timed(const std::function<void()>& call) {
        const auto start = Clock::now();
        call();
        return Clock::now() - start;
    }

    Pty pty;
    SerialPort port;
};

int openDescriptors() {
    int count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir)) ++count;
        closedir(dir);
    }
    return count;
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The terminal's exclusive mode as the kernel keeps it, asked through any descriptor of
// it: 1 on, 0 off, -1 unknown.
int exclusiveMode(int fd) {
    int on = -1;
    if (ioctl(fd, TIOCGEXCL, &on) != 0) on = -1;
    return on;
}

}  // namespace

// While the master is open nothing is lost: not with an empty line, not with a full
// output queue, not after the slave was closed and opened again with no other slave
// descriptor open meanwhile (the master alone then reports a hang-up, the slave not).
TEST_F(PtyPortTest, NothingIsLostWhileTheFarEndIsOpen) {
    EXPECT_EQ(port.readByte(), -1);
    EXPECT_FALSE(port.waitReadable(50ms));
    EXPECT_TRUE(port.waitWritable(50ms));
    ASSERT_TRUE(port.writeByte('A'));
    EXPECT_EQ(pty.drainMaster(), "A");
    ASSERT_EQ(::write(pty.master(), "B", 1), 1);
    EXPECT_TRUE(port.waitReadable(1s));
    EXPECT_EQ(port.readByte(), 'B');
    EXPECT_FALSE(port.lineLost()) << port.errorText();

    port.close();
    pollfd p{pty.master(), POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, 0), 1);
    EXPECT_TRUE(p.revents & POLLHUP);  // the master's side, with no slave open
    ASSERT_TRUE(port.open(pty.slave())) << port.errorText();
    ASSERT_TRUE(port.configure(300)) << port.errorText();
    EXPECT_EQ(port.readByte(), -1);
    EXPECT_FALSE(port.waitReadable(50ms));
    ASSERT_TRUE(port.writeByte('C'));
    EXPECT_EQ(pty.drainMaster(), "C");

    // A far end that reads nothing: the queue fills, the port waits, nothing is lost.
    // The kernel moves queued bytes to the far side on a worker of its own, so a queue
    // that refused a byte may have room a moment later: fill it until it stays full.
    constexpr std::size_t limit = 1 << 20;
    std::size_t taken = 0;
    do {
        while (taken < limit && port.writeByte('x')) ++taken;
    } while (taken < limit && port.waitWritable(50ms));
    EXPECT_GT(taken, 0u);
    EXPECT_LT(taken, limit) << "the queue never stayed full";
    EXPECT_FALSE(port.lineLost()) << port.errorText();
    EXPECT_TRUE(port.errorText().empty()) << port.errorText();

    // Every byte taken reaches the far end once it reads, in whatever pieces the worker
    // moves them.
    std::string got;
    for (const auto deadline = Clock::now() + 10s; got.size() < taken && Clock::now() < deadline;) {
        got += pty.drainMaster();
        if (got.size() < taken) std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(got.size(), taken);
    EXPECT_EQ(got.find_first_not_of('x'), std::string::npos);
    EXPECT_TRUE(port.waitWritable(1s));
}

// The far end goes away before or during each call: the call reports failure at once,
// the port says the line is lost and why, and every call after it fails at once too.
TEST(SerialPortLostLine, EveryCallFindsTheLostLineAtOnce) {
    struct Row {
        const char* name;
        bool closeDuringTheCall;                // else before it
        std::function<bool(SerialPort&)> call;  // true: the result a lost line gives
        const char* why;                        // in errorText()
    };
    const Row rows[] = {
        {"readByte", false, [](SerialPort& p) { return p.readByte() == -1; }, "hung up"},
        {"writeByte", false, [](SerialPort& p) { return !p.writeByte('A'); }, "Input/output error"},
        {"waitReadable", false, [](SerialPort& p) { return !p.waitReadable(5s); }, "hung up"},
        {"waitWritable", false, [](SerialPort& p) { return !p.waitWritable(5s); }, "hung up"},
        {"waitReadable while waiting", true, [](SerialPort& p) { return !p.waitReadable(5s); }, "hung up"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Pty pty;
        ASSERT_TRUE(pty.ok());
        SerialPort port;
        ASSERT_TRUE(port.open(pty.slave())) << port.errorText();
        ASSERT_TRUE(port.configure(2400)) << port.errorText();
        std::thread unplug;
        if (row.closeDuringTheCall)
            unplug = std::thread([&pty] {
                std::this_thread::sleep_for(200ms);
                pty.closeMaster();
            });
        else
            pty.closeMaster();

        const auto start = Clock::now();
        EXPECT_TRUE(row.call(port));
        EXPECT_LT(Clock::now() - start, 1500ms);
        if (unplug.joinable()) unplug.join();
        EXPECT_TRUE(port.lineLost());
        EXPECT_NE(port.errorText().find(row.why), std::string::npos) << port.errorText();

        // Sticky, and no call sleeps its time-out any more.
        const auto after = Clock::now();
        EXPECT_EQ(port.readByte(), -1);
        EXPECT_FALSE(port.writeByte('B'));
        EXPECT_FALSE(port.waitReadable(5s));
        EXPECT_FALSE(port.waitWritable(5s));
        EXPECT_FALSE(port.drain(5s));
        EXPECT_FALSE(port.configure(2400));
        EXPECT_LT(Clock::now() - after, 500ms);
        EXPECT_TRUE(port.lineLost());
        EXPECT_TRUE(port.isOpen());  // the caller closes it

        const std::string why = port.errorText();
        port.close();
        EXPECT_FALSE(port.isOpen());
        EXPECT_FALSE(port.lineLost());
        EXPECT_EQ(port.errorText(), why);  // still there to be reported
    }
}

// A line lost before it was set up: configure() fails, and the port can be closed.
TEST(SerialPortLostLine, ConfigureOnALostLineFailsAndTheCallerCloses) {
    Pty pty;
    ASSERT_TRUE(pty.ok());
    SerialPort port;
    ASSERT_TRUE(port.open(pty.slave())) << port.errorText();
    pty.closeMaster();
    EXPECT_FALSE(port.configure(2400));
    EXPECT_FALSE(port.errorText().empty());
    EXPECT_TRUE(port.isOpen());
    port.close();
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(port.handle(), -1);
}

TEST(SerialPortDrain, WaitsForTheQueueAtMostTheBound) {
    struct Row {
        const char* name;
        std::function<int(int ask)> queued;  // the answer to the ask-th question (from 1)
        bool emptied;
        int asksAtMost;  // 0: as many as the bound allows
        std::chrono::milliseconds atLeast, below;
    };
    const Row rows[] = {
        {"a peer that reads nothing", [](int) { return 4096; }, false, 0, 1000ms, 1500ms},
        {"a queue that empties", [](int ask) { return ask < 4 ? 100 : 0; }, true, 4, 0ms, 500ms},
        {"an empty queue", [](int) { return 0; }, true, 1, 0ms, 500ms},
        {"a queue that cannot be told", [](int) { return -1; }, false, 1, 0ms, 500ms},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        int asks = 0;
        const auto start = Clock::now();
        EXPECT_EQ(drainWithin([&] { return row.queued(++asks); }, SerialPort::DrainBound), row.emptied);
        const auto took = Clock::now() - start;
        EXPECT_GE(took, row.atLeast);
        EXPECT_LT(took, row.below);
        if (row.asksAtMost > 0) {
            EXPECT_EQ(asks, row.asksAtMost);
        }
        // It sleeps between questions instead of spinning.
        EXPECT_LT(asks, 1000);
    }
}

// A far end that reads nothing, with the output queue filled: close() still returns
// (the bound, then discarding), and the port is free for the next open.
TEST_F(PtyPortTest, CloseReturnsWhileTheFarEndReadsNothing) {
    int taken = 0;
    while (port.writeByte('x') && taken < 1 << 20) ++taken;
    ASSERT_GT(taken, 0);
    EXPECT_LT(timed([this] { port.close(); }), 1500ms);
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(port.writeByte('y'));
    EXPECT_LT(timed([this] { port.close(); }), 500ms);  // closing a closed port does nothing
    SerialPort next;
    EXPECT_TRUE(next.open(pty.slave())) << next.errorText();
}

// A second port on the same line (a second program) is refused while the first holds
// it, without disturbing the first; once the first closes, the second gets it.
TEST_F(PtyPortTest, TheLineIsOpenedExclusively) {
    // Another holder of the terminal that takes no lock, like the simulator's own
    // descriptor: opened before the port takes the line, as anyone but root must.
    port.close();
    const int peer = ::open(pty.slave().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(peer, 0);
    ASSERT_TRUE(port.open(pty.slave())) << port.errorText();
    ASSERT_TRUE(port.configure(2400)) << port.errorText();
    EXPECT_EQ(exclusiveMode(peer), 1);

    SerialPort second;
    const int before = openDescriptors();
    EXPECT_FALSE(second.open(pty.slave()));
    EXPECT_FALSE(second.isOpen());
    EXPECT_EQ(second.handle(), -1);
    EXPECT_NE(second.errorText().find(pty.slave()), std::string::npos) << second.errorText();
    EXPECT_NE(second.errorText().find("in use by another program"), std::string::npos) << second.errorText();
    EXPECT_EQ(openDescriptors(), before);
    // The refused open left the first port's hold as it was.
    EXPECT_EQ(exclusiveMode(peer), 1);
    ASSERT_TRUE(port.writeByte('A'));
    EXPECT_EQ(pty.drainMaster(), "A");

    // Closing gives the line up: the exclusive mode is cleared although another
    // descriptor keeps the terminal open, and the second port gets the line.
    port.close();
    EXPECT_EQ(exclusiveMode(peer), 0);
    ASSERT_TRUE(second.open(pty.slave())) << second.errorText();
    ASSERT_TRUE(second.configure(2400)) << second.errorText();
    EXPECT_TRUE(second.errorText().empty());
    ASSERT_TRUE(second.writeByte('B'));
    EXPECT_EQ(pty.drainMaster(), "B");
    EXPECT_FALSE(port.open(pty.slave()));
    second.close();
    EXPECT_TRUE(port.open(pty.slave())) << port.errorText();
    ::close(peer);
}

// Paths that are no serial port: a failed open with a clear text, nothing written,
// no descriptor left open.
TEST(SerialPortOpen, APathThatIsNoTerminalIsAFailedOpen) {
    char folder[] = "/tmp/ravolent-serial-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string dir = folder;
    const std::string file = dir + "/user-file";
    std::string contents;
    for (int i = 0; i < 540; ++i) contents.push_back(static_cast<char>(i * 7 % 256));
    {
        std::ofstream out(file, std::ios::binary);
        out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    }
    ASSERT_EQ(fileBytes(file), contents);
    const std::string fifo = dir + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    struct Row {
        std::string path;
        const char* says;
    };
    const Row rows[] = {
        {file, "is not a serial port"},
        {dir, "is not a serial port"},
        {"/dev/null", "is not a serial port"},
        {fifo, "is not a serial port"},
        {dir + "/missing", "No such file or directory"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        SerialPort port;
        const int before = openDescriptors();
        EXPECT_FALSE(port.open(row.path));
        EXPECT_FALSE(port.isOpen());
        EXPECT_EQ(port.handle(), -1);
        EXPECT_NE(port.errorText().find(row.path), std::string::npos) << port.errorText();
        EXPECT_NE(port.errorText().find(row.says), std::string::npos) << port.errorText();
        EXPECT_EQ(openDescriptors(), before);
        // A power-on that carried on anyway would not reach the file either.
        EXPECT_FALSE(port.configure(2400));
        EXPECT_FALSE(port.writeByte(0x01));
        port.close();
    }
    EXPECT_EQ(fileBytes(file), contents);

    std::remove(fifo.c_str());
    std::remove(file.c_str());
    rmdir(dir.c_str());
}

namespace {

// While it lives, a process that runs as root acts as the user "nobody": root opens
// every file whatever its mode, so only an unprivileged user sees an access refused.
class AsUnprivilegedUser {
  public:
    AsUnprivilegedUser() {
        if (geteuid() != 0) return;
        const passwd* nobody = getpwnam("nobody");
        const uid_t uid = nobody ? nobody->pw_uid : 65534;
        const gid_t gid = nobody ? nobody->pw_gid : 65534;
        groupDropped_ = setegid(gid) == 0;
        userDropped_ = groupDropped_ && seteuid(uid) == 0;
    }
    ~AsUnprivilegedUser() {
        // The tests after this one need root back.
        if (userDropped_ && seteuid(0) != 0) std::abort();
        if (groupDropped_ && setegid(0) != 0) std::abort();
    }
    AsUnprivilegedUser(const AsUnprivilegedUser&) = delete;
    AsUnprivilegedUser& operator=(const AsUnprivilegedUser&) = delete;
    bool ok() const { return geteuid() != 0; }

  private:
    bool groupDropped_ = false;
    bool userDropped_ = false;
};

}  // namespace

// Every kind of failed open is told apart, by its errno, and said in the user's words:
// the line after "Can't open serial port " and the name.
TEST(SerialPortOpen, EachFailureSaysWhy) {
    char folder[] = "/tmp/ravolent-serial-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string dir = folder;
    ASSERT_EQ(chmod(dir.c_str(), 0755), 0);  // others may look in, as in /dev
    const std::string file = dir + "/user-file";
    std::ofstream(file) << "x";
    const std::string dangling = dir + "/cu8000";  // a link whose pseudo-terminal is gone
    ASSERT_EQ(symlink((dir + "/gone").c_str(), dangling.c_str()), 0);

    // A device node the user may not open, owned by the group that may (dialout, where
    // root can give it one), and one in a folder the user cannot even look into.
    const std::string locked = dir + "/ttyLocked";
    std::ofstream(locked) << "x";
    if (const group* dialout = getgrnam("dialout"); dialout && geteuid() == 0) {
        ASSERT_EQ(chown(locked.c_str(), static_cast<uid_t>(-1), dialout->gr_gid), 0);
    }
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    struct stat lockedStat {};
    ASSERT_EQ(stat(locked.c_str(), &lockedStat), 0);
    const group* owner = getgrgid(lockedStat.st_gid);
    ASSERT_NE(owner, nullptr);
    const std::string lockedGroup = owner->gr_name;
    const std::string closedDir = dir + "/closed";
    ASSERT_EQ(mkdir(closedDir.c_str(), 0700), 0);
    const std::string hidden = closedDir + "/ttyS0";
    std::ofstream(hidden) << "x";
    ASSERT_EQ(chmod(closedDir.c_str(), 0), 0);

    using F = SerialPort::Failure;
    struct Row {
        std::string path;
        bool unprivileged;
        F failure;
        int error;
        std::string group;
        QString text;
    };
    const Row rows[] = {
        {dir + "/missing", false, F::NoSuchDevice, ENOENT, "", QStringLiteral("No such device.")},
        {dangling, false, F::NoSuchDevice, ENOENT, "", QStringLiteral("No such device.")},
        {file, false, F::NotSerialPort, 0, "", QStringLiteral("It is not a serial port.")},
        {dir, false, F::NotSerialPort, EISDIR, "", QStringLiteral("It is not a serial port.")},
        {locked, true, F::AccessDenied, EACCES, lockedGroup,
         QStringLiteral("Permission denied: the user must be in the group %1, which owns the device (log in "
                        "again after joining it).")
             .arg(QString::fromStdString(lockedGroup))},
        {hidden, true, F::AccessDenied, EACCES, "",
         QStringLiteral("Permission denied: the user must be in the group that owns the device (dialout on "
                        "Debian; log in again after joining it).")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        SerialPort port;
        {
            std::optional<AsUnprivilegedUser> user;
            if (row.unprivileged) {
                user.emplace();
                ASSERT_TRUE(user->ok());
            }
            EXPECT_FALSE(port.open(row.path));
        }
        EXPECT_EQ(port.failure(), row.failure) << port.errorText();
        EXPECT_EQ(port.failureErrno(), row.error) << port.errorText();
        EXPECT_EQ(port.deviceGroup(), row.group);
        EXPECT_EQ(SerialFailureText(port), row.text);
    }

    // Any other error: the system's own words.
    SerialPort tooLong;
    EXPECT_FALSE(tooLong.open(dir + "/" + std::string(300, 'x')));
    EXPECT_EQ(tooLong.failure(), F::Other);
    EXPECT_EQ(tooLong.failureErrno(), ENAMETOOLONG);
    EXPECT_EQ(SerialFailureText(tooLong), QString::fromLocal8Bit(std::strerror(ENAMETOOLONG)));

    chmod(closedDir.c_str(), 0700);
    for (const std::string& path : {hidden, locked, dangling, file}) std::remove(path.c_str());
    rmdir(closedDir.c_str());
    rmdir(dir.c_str());
}

// A line that another port holds is in use; a successful open has nothing to report.
TEST_F(PtyPortTest, ALineInUseIsSaidSo) {
    SerialPort second;
    EXPECT_FALSE(second.open(pty.slave()));
    EXPECT_EQ(second.failure(), SerialPort::Failure::InUse);
    EXPECT_EQ(SerialFailureText(second), QStringLiteral("The device is in use by another program."));
    port.close();
    ASSERT_TRUE(second.open(pty.slave())) << second.errorText();
    EXPECT_EQ(second.failure(), SerialPort::Failure::None);
    EXPECT_TRUE(SerialFailureText(second).isEmpty());
}

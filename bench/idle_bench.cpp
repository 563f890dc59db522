// What the real program costs while it waits and when it starts, beside Qt's own
// hello-world in the same run (printed, never asserted):
//  (a) over 30 s each (or the seconds given as the first argument): wake-ups per second
//      (voluntary context switches of all its threads) and CPU as a share of one core,
//      powered off, powered on, and powered on with status reading, each beside a
//      label hello-world running at the same time. Targets: no wake-up powered off;
//      powered on, at most what status reading itself needs.
//  (b) start time, from the start of the process until its shown window answers a
//      ping from its event loop, and resident memory then, beside a hello-world with a
//      menu bar (median of 5 starts each). Targets: within 1.2 x and 6 MB.
// The program runs from the build tree under its own virtual X server (Xvfb), with a
// fresh home folder, against the simulator program on a pty; SUPPLY ON/OFF is clicked
// from outside (an X button event on the key), and the power-on is complete when the
// remote-control server listens on its port.
//
// Usage: idle_bench [seconds [program]] (by default the program of this build; the
// simulator and the hello-world always from this build).

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

#include "BenchSupport.h"
#include "Config.h"
#include "ConfigFile.h"

// Last: the X headers define macros (None, Bool, Status, ...) that Qt's headers use.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// ---- /proc figures of a process

QByteArray readProc(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A numeric field of a /proc status file ("VmRSS:", "voluntary_ctxt_switches:"), or -1.
long long statusField(const QByteArray& status, const QByteArray& key) {
    for (const QByteArray& line : status.split('\n'))
        if (line.startsWith(key)) return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

struct Usage {
    double cpuSeconds = 0;  // user + system, every thread of the process
    long long wakeUps = 0;  // voluntary context switches of its live threads
    Clock::time_point at{};
};

Usage usageOf(qint64 pid) {
    Usage u;
    u.at = Clock::now();
    const QByteArray stat = readProc(QStringLiteral("/proc/%1/stat").arg(pid));
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    // utime and stime, fields 14 and 15 of the line (11 and 12 after the name).
    if (fields.size() > 12)
        u.cpuSeconds =
            double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const long long n = statusField(readProc(tasks + QLatin1Char('/') + task + QStringLiteral("/status")),
                                        "voluntary_ctxt_switches:");
        if (n > 0) u.wakeUps += n;
    }
    return u;
}

double residentMB(qint64 pid) {
    return double(statusField(readProc(QStringLiteral("/proc/%1/status").arg(pid)), "VmRSS:")) / 1024.0;
}

// True while something listens on 127.0.0.1:port (the program's remote server).
bool listening(quint16 port) {
    const QByteArray wanted =
        QByteArray("0100007F:") + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    for (const QByteArray& line : readProc(QStringLiteral("/proc/net/tcp")).split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() > 3 && f[1] == wanted && f[3] == "0A") return true;
    }
    return false;
}

quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    while (!done()) {
        if (Clock::now() > end) return false;
        QThread::msleep(20);
    }
    return true;
}

// ---- The virtual X server and what the bench does on it

class XDisplay {
  public:
    explicit XDisplay(const QString& name) {
        display_ = XOpenDisplay(name.toLocal8Bit().constData());
        if (!display_) return;
        root_ = DefaultRootWindow(display_);
        // Top-level windows being mapped, and the answers to pings (sent to the root).
        XSelectInput(display_, root_, SubstructureNotifyMask | StructureNotifyMask);
        protocols_ = XInternAtom(display_, "WM_PROTOCOLS", False);
        ping_ = XInternAtom(display_, "_NET_WM_PING", False);
        pid_ = XInternAtom(display_, "_NET_WM_PID", False);
        XSync(display_, False);
    }
    ~XDisplay() {
        if (display_) XCloseDisplay(display_);
    }
    bool ok() const { return display_ != nullptr; }

    // The first top-level window of process pid mapped before the deadline (0: none).
    Window waitForWindowOf(qint64 pid, Clock::time_point deadline) {
        XEvent ev;
        while (nextEvent(ev, deadline))
            if (ev.type == MapNotify && pidOf(ev.xmap.window) == pid) return ev.xmap.window;
        return 0;
    }

    // Pings the window's client and waits for its event loop to answer.
    bool ping(Window w, Clock::time_point deadline) {
        XEvent ev{};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = w;
        ev.xclient.message_type = protocols_;
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = long(ping_);
        ev.xclient.data.l[1] = CurrentTime;
        ev.xclient.data.l[2] = long(w);
        XSendEvent(display_, w, False, NoEventMask, &ev);
        XFlush(display_);
        while (nextEvent(ev, deadline))
            if (ev.type == ClientMessage && Atom(ev.xclient.data.l[0]) == ping_ &&
                Window(ev.xclient.data.l[2]) == w)
                return true;
        return false;
    }

    // A left click at (x, y) of the window, delivered to the client that owns it.
    void click(Window w, int x, int y) {
        for (const bool press : {true, false}) {
            XEvent ev{};
            ev.xbutton.type = press ? ButtonPress : ButtonRelease;
            ev.xbutton.window = w;
            ev.xbutton.root = root_;
            ev.xbutton.subwindow = 0;
            ev.xbutton.time = CurrentTime;
            ev.xbutton.x = x;
            ev.xbutton.y = y;
            ev.xbutton.same_screen = True;
            ev.xbutton.button = Button1;
            ev.xbutton.state = press ? 0 : Button1Mask;
            XSendEvent(display_, w, True, NoEventMask, &ev);
            XFlush(display_);
            QThread::msleep(50);
        }
    }

    int height(Window w) {
        XWindowAttributes a{};
        XGetWindowAttributes(display_, w, &a);
        return a.height;
    }

  private:
    bool nextEvent(XEvent& ev, Clock::time_point deadline) {
        while (!XPending(display_)) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left <= 0ms) return false;
            pollfd p{ConnectionNumber(display_), POLLIN, 0};
            poll(&p, 1, int(left.count()));
        }
        XNextEvent(display_, &ev);
        return true;
    }
    qint64 pidOf(Window w) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        qint64 pid = -1;
        if (XGetWindowProperty(display_, w, pid_, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                               &data) == Success &&
            data && items == 1)
            pid = qint64(*reinterpret_cast<unsigned long*>(data));
        if (data) XFree(data);
        return pid;
    }

    Display* display_ = nullptr;
    Window root_ = 0;
    Atom protocols_ = 0;
    Atom ping_ = 0;
    Atom pid_ = 0;
};

// ---- The processes

struct Paths {
    QString program, simulator, hello, data;
};

class Process {
  public:
    Process() = default;
    Process(const Process&) = delete;
    ~Process() { stop(); }
    void start(const QString& path, const QStringList& args, const QProcessEnvironment& env) {
        p_.setProcessEnvironment(env);
        p_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p_.setStandardOutputFile(QProcess::nullDevice());
        p_.start(path, args);
        p_.waitForStarted(10000);
    }
    qint64 pid() const { return p_.processId(); }
    bool running() const { return p_.state() == QProcess::Running; }
    void stop() {
        if (p_.state() == QProcess::NotRunning) return;
        p_.kill();
        p_.waitForFinished(5000);
    }

  private:
    QProcess p_;
};

QProcessEnvironment environment(const QString& display, const QString& home, const Paths& paths) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("RAVOLENT_DATA_DIR"), paths.data);
    return env;
}

// A home folder whose settings point the program at port, with the server on
// serverPort and status reading as given.
bool writeSettings(const QString& home, const QString& port, quint16 serverPort, bool statusReading) {
    TConfig c;
    SetDefaultConfig(c);
    c.radio.SerialPortName = port;
    c.radio.MStatus = statusReading;
    c.TCPServerHost = QStringLiteral("127.0.0.1");
    c.TCPServerPort = serverPort;
    if (!QDir().mkpath(home + QStringLiteral("/.Ravolent"))) return false;
    QFile f(home + QStringLiteral("/.Ravolent/") + QLatin1String(ConfigFile::ConfigFileName));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(ConfigFile::ConfigDocument(c, WindowPlacement{})) > 0;
}

struct Rate {
    double wakeUps = 0;  // per second
    double cpu = 0;      // share of one core
};

Rate rate(const Usage& from, const Usage& to) {
    const double seconds = std::chrono::duration<double>(to.at - from.at).count();
    return {double(to.wakeUps - from.wakeUps) / seconds, (to.cpuSeconds - from.cpuSeconds) / seconds};
}

// Both processes over the same seconds.
std::pair<Rate, Rate> measure(qint64 a, qint64 b, double seconds) {
    const Usage a0 = usageOf(a);
    const Usage b0 = usageOf(b);
    QThread::msleep(static_cast<unsigned long>(seconds * 1000));
    const Usage a1 = usageOf(a);
    const Usage b1 = usageOf(b);
    return {rate(a0, a1), rate(b0, b1)};
}

void printRate(const char* what, const char* who, const Rate& r, const char* note) {
    std::printf("  %-28s %-13s %8.1f /s %8.2f %%  %s\n", what, who, r.wakeUps, r.cpu * 100, note);
}

// The program with its own simulator: started, its window found, pinged.
struct Panel {
    Process sim;
    Process program;
    Window window = 0;
    quint16 serverPort = 0;
};

bool startPanel(Panel& panel, XDisplay& x, const QString& display, const QString& home, const Paths& paths,
                bool statusReading) {
    const QString link = home + QStringLiteral("/cu8000");
    QFile::remove(link);
    panel.sim.start(paths.simulator,
                    {QStringLiteral("--baud"), QStringLiteral("2400"), QStringLiteral("--link"), link},
                    QProcessEnvironment::systemEnvironment());
    if (!waitFor([&] { return QFileInfo(link).isSymLink(); }, 5s)) {
        std::fprintf(stderr, "the simulator made no link %s\n", qPrintable(link));
        return false;
    }
    panel.serverPort = freePort();
    if (!writeSettings(home, link, panel.serverPort, statusReading)) return false;
    panel.program.start(paths.program, {}, environment(display, home, paths));
    panel.window = x.waitForWindowOf(panel.program.pid(), Clock::now() + 30s);
    if (!panel.window || !x.ping(panel.window, Clock::now() + 30s)) {
        std::fprintf(stderr, "the program's window did not appear\n");
        return false;
    }
    QThread::msleep(2000);  // whatever the start left to do
    return true;
}

// SUPPLY ON/OFF, the key at the top right of the panel (its design place: 432, 16,
// 75 x 46 in the client area below the menu bar); done once the server listens.
bool powerOn(Panel& panel, XDisplay& x) {
    const int menuBar = x.height(panel.window) - 480;
    x.click(panel.window, 432 + 37, menuBar + 16 + 23);
    if (!waitFor([&] { return listening(panel.serverPort); }, 30s)) {
        std::fprintf(stderr, "the program did not power on\n");
        return false;
    }
    QThread::msleep(2000);  // "Ready!" and the first housekeeping tick
    return true;
}

struct Start {
    double ms = -1;
    double mb = -1;
};

// One start of path: until the window answers a ping; the memory a second later.
Start timeStart(XDisplay& x, const QString& path, const QStringList& args, const QProcessEnvironment& env) {
    Start s;
    Process p;
    QElapsedTimer clock;
    clock.start();
    p.start(path, args, env);
    const Window w = x.waitForWindowOf(p.pid(), Clock::now() + 30s);
    if (!w || !x.ping(w, Clock::now() + 30s)) return s;
    s.ms = double(clock.nsecsElapsed()) / 1e6;
    QThread::msleep(1000);
    s.mb = residentMB(p.pid());
    return s;
}

const char* verdict(bool met) {
    return met ? "met" : "MISSED";
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 30.0;
    const Paths paths{argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(RAVOLENT_BENCH_PROGRAM),
                      QStringLiteral(RAVOLENT_BENCH_SIMULATOR), QStringLiteral(RAVOLENT_BENCH_HELLO),
                      QStringLiteral(RAVOLENT_BENCH_DATA_DIR)};

    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        std::fprintf(stderr, "Xvfb is not installed (scripts/install-deps.sh installs it)\n");
        return 1;
    }
    QProcess xserver;
    xserver.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                         QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                         QStringLiteral("tcp")});
    QByteArray number;
    while (!number.contains('\n') && xserver.waitForReadyRead(10000))
        number += xserver.readAllStandardOutput();
    if (!number.contains('\n')) {
        std::fprintf(stderr, "the X server did not start\n");
        return 1;
    }
    const QString display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    int status = 0;
    {
        XDisplay x(display);
        if (!x.ok()) {
            std::fprintf(stderr, "cannot open the display %s\n", qPrintable(display));
            return 1;
        }
        QTemporaryDir helloHome;
        const QProcessEnvironment helloEnv = environment(display, helloHome.path(), paths);

        std::printf(
            "Idle cost of ravolent beside Qt's hello-world (a label), running at the same time; Xvfb, %.0f s "
            "each\n",
            seconds);
        std::printf("  %-28s %-13s %11s %10s\n", "", "", "wake-ups", "CPU");
        Process hello;
        hello.start(paths.hello, {}, helloEnv);
        const Window helloWindow = x.waitForWindowOf(hello.pid(), Clock::now() + 30s);
        if (!helloWindow) std::fprintf(stderr, "the hello-world's window did not appear\n");

        QTemporaryDir homeA;
        Panel a;
        if (startPanel(a, x, display, homeA.path(), paths, false)) {
            const auto [off, helloOff] = measure(a.program.pid(), hello.pid(), seconds);
            printRate("powered off", "ravolent", off,
                      off.wakeUps < 0.5 ? "target no wake-up: met" : "target no wake-up: MISSED");
            printRate("", "hello-world", helloOff, "");
            if (powerOn(a, x)) {
                const auto [on, helloOn] = measure(a.program.pid(), hello.pid(), seconds);
                const bool met = on.wakeUps <= helloOn.wakeUps + 0.5;
                printRate("powered on", "ravolent", on,
                          met ? "target none of its own: met" : "target none of its own: MISSED");
                printRate("", "hello-world", helloOn, "");
            } else {
                status = 1;
            }
        } else {
            status = 1;
        }
        a.program.stop();
        a.sim.stop();

        QTemporaryDir homeB;
        Panel b;
        if (startPanel(b, x, display, homeB.path(), paths, true) && powerOn(b, x)) {
            const auto [on, helloOn] = measure(b.program.pid(), hello.pid(), seconds);
            // What status reading needs: two exchanges a second, each a tick and a
            // wait for each of its four reply bytes, and the meter tick four times a
            // second.
            const double need = 2 * (1 + 4) + 4;
            char note[96];
            std::snprintf(note, sizeof note, "target at most %.0f /s (its exchanges and meters): %s", need,
                          verdict(on.wakeUps - helloOn.wakeUps <= need));
            printRate("powered on, status reading", "ravolent", on, note);
            printRate("", "hello-world", helloOn, "");
        } else {
            status = 1;
        }
        b.program.stop();
        b.sim.stop();
        hello.stop();

        // (b) The start, beside a hello-world with a menu bar; the program powered off
        // with its settings in place (no first-run notice).
        QTemporaryDir homeC;
        writeSettings(homeC.path(), QStringLiteral("/dev/null"), freePort(), false);
        const QProcessEnvironment env = environment(display, homeC.path(), paths);
        std::vector<double> programMs, programMB, helloMs, helloMB;
        for (int i = 0; i < 5; ++i) {
            const Start p = timeStart(x, paths.program, {}, env);
            const Start h = timeStart(x, paths.hello, {QStringLiteral("--menu")}, helloEnv);
            if (p.ms < 0 || h.ms < 0) continue;
            programMs.push_back(p.ms);
            programMB.push_back(p.mb);
            helloMs.push_back(h.ms);
            helloMB.push_back(h.mb);
        }
        if (programMs.empty()) {
            std::fprintf(stderr, "no start could be timed\n");
            status = 1;
        } else {
            const double pm = median(programMs), hm = median(helloMs);
            const double pr = median(programMB), hr = median(helloMB);
            std::printf(
                "Start until the shown window answers from its event loop, and resident memory then; "
                "median of %zu\n",
                programMs.size());
            std::printf("  ravolent %7.0f ms %6.1f MB   hello-world with a menu bar %7.0f ms %6.1f MB\n", pm,
                        pr, hm, hr);
            std::printf("  start %.2f x (target 1.2 x: %s)   memory %+.1f MB (target 6 MB: %s)\n", pm / hm,
                        verdict(pm <= 1.2 * hm), pr - hr, verdict(pr - hr <= 6.0));
        }
    }
    xserver.terminate();
    xserver.waitForFinished(5000);
    return status;
}

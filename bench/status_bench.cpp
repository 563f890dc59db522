// The status poll's cost, printed (never asserted):
//  (a) one status exchange (RunStatusExchange) against the simulator answering at
//      once over a pty, beside the bare byte pattern of the same exchange ("*" out,
//      two bytes in; ACK out, one in; CAN out, one in) written and read with nothing
//      else around it: the difference is the program's own time per exchange, in wall
//      time and in CPU time of the calling thread. Target: below 0.1 ms.
//  (b) CPU use of an idle powered-on panel (the main window, offscreen, with all its
//      timers) over 30 s (or the seconds given as the first argument), with status
//      reading off and on, as a share of one core: the GUI thread alone and the whole
//      process (the simulator's thread included). Target with reading off: below 1 %.
//      Reading on is shown beside the bare exchanges' own cost at two a second.
// Not a test: it prints figures and exits 0 unless the set-up fails.

// The panel's headers first: the key names B0..B9 must be declared before the serial
// line's termios header defines its baud-rate macros of the same names.
#include "MainWindow.h"
// clang-format off
#include <time.h>
// clang-format on

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "CuCommands.h"
#include "CuLink.h"
#include "CuSimulator.h"
#include "LinkHost.h"
#include "RadioOptions.h"
#include "RadioProgram.h"
#include "StartUp.h"
#include "StatusExchange.h"
#include "UserDialogs.h"

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

struct SilentDialogs : UserDialogs {
    void ShowMessage(const QString&, const QString&, Icon) override {}  // the first run's notice
    Answer AskYesNo(const QString&, const QString&, Icon) override { return Answer::No; }
    QString OpenFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString SaveFileName(const QString&, const QString&, const QString&, const QString&) override {
        return {};
    }
    void CloseBoxes() override {}
};

double seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct Cost {
    double wallMicros = 0;  // per exchange
    double cpuMicros = 0;   // per exchange, this thread
};

template <typename F>
Cost measure(int count, F&& once) {
    const double cpu0 = seconds(CLOCK_THREAD_CPUTIME_ID);
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i) once();
    const double wall = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    return {wall / count, (seconds(CLOCK_THREAD_CPUTIME_ID) - cpu0) * 1e6 / count};
}

void readBytes(SerialPort& port, int count) {
    for (int got = 0; got < count;) {
        if (port.readByte() >= 0)
            ++got;
        else
            port.waitReadable(1s);
    }
}

// The exchange's byte pattern with nothing around it.
void bareExchange(SerialPort& port) {
    port.writeByte('*');
    readBytes(port, 2);
    port.writeByte(0x06);
    readBytes(port, 1);
    port.writeByte(0x18);
    readBytes(port, 1);
}

int exchangeCost() {
    cusim::CuSimulator sim;
    if (!sim.start()) {
        std::fprintf(stderr, "simulator: %s\n", sim.error().c_str());
        return 1;
    }
    sim.update([](cusim::UnitModel& m) {
        m.signalLevel = 13;
        m.powerLevel = 3;
    });
    RadioOptions options;
    options.SerialPortName = QString::fromStdString(sim.slavePath());
    QuietHost host;
    CuLink link(host, options);
    if (!link.OpenPort() || !link.SetLine()) {
        std::fprintf(stderr, "link: %s\n", link.port().errorText().c_str());
        return 1;
    }
    QString events;
    int failed = 0;
    const auto ours = [&] {
        if (RunStatusExchange(link, host, events).outcome != StatusReading::Outcome::Done) ++failed;
    };
    const auto bare = [&] { bareExchange(link.port()); };
    const int count = 2000;
    measure(100, ours);  // warm up
    std::vector<double> ourWall, ourCpu, bareWall, bareCpu;
    for (int run = 0; run < 7; ++run) {
        const Cost o = measure(count, ours);
        const Cost b = measure(count, bare);
        ourWall.push_back(o.wallMicros);
        ourCpu.push_back(o.cpuMicros);
        bareWall.push_back(b.wallMicros);
        bareCpu.push_back(b.cpuMicros);
    }
    const double ow = median(ourWall), oc = median(ourCpu), bw = median(bareWall), bc = median(bareCpu);
    std::printf("(a) one status exchange, unit answering at once, pty; median of 7 runs of %d\n", count);
    std::printf("  RunStatusExchange   %7.1f us wall   %7.1f us CPU\n", ow, oc);
    std::printf("  bare byte pattern   %7.1f us wall   %7.1f us CPU   (the pty round trips it needs)\n", bw,
                bc);
    std::printf("  the program's own   %7.1f us wall   %7.1f us CPU   target below 100 us: %s\n", ow - bw,
                oc - bc, ow - bw < 100 ? "met" : "MISSED");
    if (failed) std::printf("  (%d exchanges did not complete)\n", failed);
    return 0;
}

struct IdleCpu {
    double guiThread = 0;  // share of one core
    double process = 0;
};

IdleCpu idlePanel(bool statusReading, double secondsToRun, int& failures) {
    cusim::CuSimulator sim;
    IdleCpu result;
    if (!sim.start()) {
        ++failures;
        return result;
    }
    QTemporaryDir home;
    const UserFolders folders = startup::Folders(home.path(), qEnvironmentVariable("RAVOLENT_DATA_DIR"));
    startup::CreateUserFolders(folders);
    SilentDialogs dialogs;
    RadioProgram program(folders, dialogs);
    TTRP window(program, folders, dialogs, QStringLiteral("bench"));
    program.config.radio.SerialPortName = QString::fromStdString(sim.slavePath());
    program.config.radio.MStatus = statusReading;
    window.ExitHook = [](int) {};
    window.show();
    program.panel.Keys().Click(PanelKey::BONOFF);
    if (!program.trx.link().PortOpen()) {
        ++failures;
        return result;
    }
    // Let the power-on's traffic end before measuring.
    QTimer::singleShot(500, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    sim.clearRecord();

    const double gui0 = seconds(CLOCK_THREAD_CPUTIME_ID);
    const double proc0 = seconds(CLOCK_PROCESS_CPUTIME_ID);
    const auto start = Clock::now();
    QTimer::singleShot(static_cast<int>(secondsToRun * 1000), [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    result.guiThread = (seconds(CLOCK_THREAD_CPUTIME_ID) - gui0) / wall;
    result.process = (seconds(CLOCK_PROCESS_CPUTIME_ID) - proc0) / wall;
    const std::string sent = sim.received();
    const auto polls = std::count(sent.begin(), sent.end(), '*');
    std::printf(
        "  status reading %-3s  GUI thread %6.3f %% of a core   process %6.3f %%   (%ld polls in %.0f s)\n",
        statusReading ? "on" : "off", result.guiThread * 100, result.process * 100, long(polls), wall);
    program.panel.Power().PowerOff(true);
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const double secondsToRun = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 30.0;

    if (exchangeCost() != 0) return 1;

    // The bare exchanges' own CPU at two a second, for (b).
    double bareCpu = 0;
    {
        cusim::CuSimulator sim;
        RadioOptions options;
        QuietHost host;
        if (!sim.start()) return 1;
        options.SerialPortName = QString::fromStdString(sim.slavePath());
        CuLink link(host, options);
        if (!link.OpenPort() || !link.SetLine()) return 1;
        bareCpu = measure(2000, [&] { bareExchange(link.port()); }).cpuMicros;
    }

    std::printf("(b) idle powered-on panel (offscreen window, all timers), %.0f s each\n", secondsToRun);
    int failures = 0;
    const IdleCpu off = idlePanel(false, secondsToRun, failures);
    const IdleCpu on = idlePanel(true, secondsToRun, failures);
    if (failures) {
        std::fprintf(stderr, "the panel could not be powered on\n");
        return 1;
    }
    std::printf("  reading off: target below 1 %% of a core: %s\n", off.process < 0.01 ? "met" : "MISSED");
    std::printf(
        "  reading on costs %.3f %% more in the GUI thread; the bare exchanges alone, two a second: "
        "%.3f %%\n",
        (on.guiThread - off.guiThread) * 100, bareCpu * 2 / 1e6 * 100);
    return 0;
}

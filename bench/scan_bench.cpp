// Band-scan speed against the CU 8000 simulator answering at once, over a pty:
//  - program time per scan point (the CPU time, user and system, of the GUI thread,
//    which runs the loop, the link, the status exchange, the chart and the event
//    passes; the simulator's own thread is not counted) and wall time per point, at
//    100, 10 000 and 100 000 points (the median of 31, 3 and 1 scans), in the program
//    as it runs (the main window and the panel's operations, offscreen, powered on
//    against the simulator), with the scan window and its chart shown and with the
//    scan alone. Target: the per-point program time with
//    the chart stays within 10 % from 100 to 100 000 points (the chart redraws at a bounded rate, and adding
//    a point never copies the whole line).
//  - the memory a 100 000-point scan takes (heap in use and resident size, before and
//    after), the window and chart included.
// Not a test: it prints figures and always exits 0 unless the set-up fails.

#include <malloc.h>
#include <time.h>

#include <QApplication>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include <QTemporaryDir>

#include "BandScan.h"
#include "BandScanWindow.h"
#include "CuSimulator.h"
#include "MainWindow.h"
#include "PanelScanRadio.h"
#include "StartUp.h"
#include "UserDialogs.h"

using Clock = std::chrono::steady_clock;

namespace {

class QuietDialogs : public UserDialogs {
  public:
    int shown = 0;
    void ShowMessage(const QString&, const QString&, Icon) override { ++shown; }
    Answer AskYesNo(const QString&, const QString&, Icon) override { return Answer::No; }
    QString OpenFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString SaveFileName(const QString&, const QString&, const QString&, const QString&) override {
        return {};
    }
    void CloseBoxes() override {}
};

// CPU time (user and system) of the calling thread, in seconds.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double heapMiB() {
    return double(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

double residentMiB() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096.0 / (1024.0 * 1024.0) : 0;
}

struct Run {
    std::size_t points = 0;
    double loopUs = 0;     // program time per point over the loop's last nine tenths
    double programUs = 0;  // program time per point over the whole click
    double wallUs = 0;     // wall time per point over the whole click
};

// One scan from 10 MHz in 100 Hz steps, taking about `points` points. The loop's share
// is measured over the last nine tenths of the points: it leaves out what a scan costs
// once whatever its length (the set-up commands; the chart's first repaint with its new
// axis range, which comes with the first points).
Run scanOnce(BandScan& scan, int points) {
    scan.BCLEARSCANClick();
    scan.SetStart(10000000);
    scan.SetStop(10000000 + (points - 1) * 100);
    scan.SetStep(100);
    double first = 0, last = 0;
    const std::size_t from = std::max<std::size_t>(1, static_cast<std::size_t>(points / 10));
    const auto onPoint = QObject::connect(&scan, &BandScan::PointAdded, [&] {
        if (scan.Points().size() == from) first = threadSeconds();
    });
    const auto onEnd = QObject::connect(&scan, &BandScan::ScanFinished, [&] { last = threadSeconds(); });
    const double cpu = threadSeconds();
    const auto start = Clock::now();
    scan.BSTARTScaNClick();
    const double after = threadSeconds();
    QObject::disconnect(onPoint);
    QObject::disconnect(onEnd);
    Run run;
    run.points = scan.Points().size();
    const double n = run.points ? double(run.points) : 1;
    const double steps = run.points > from ? double(run.points - from) : 1;
    run.wallUs = std::chrono::duration<double, std::micro>(Clock::now() - start).count() / n;
    run.programUs = (after - cpu) * 1e6 / n;
    run.loopUs = (last - first) * 1e6 / steps;
    return run;
}

// The median run (by program time) of `repeats` scans.
Run medianScan(BandScan& scan, int points, int repeats) {
    std::vector<Run> runs;
    for (int i = 0; i < repeats; ++i) runs.push_back(scanOnce(scan, points));
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.loopUs < b.loopUs; });
    return runs[runs.size() / 2];
}

void printRun(const char* what, const Run& r) {
    std::printf("  %-18s %8zu %12.1f %12.1f %12.1f\n", what, r.points, r.loopUs, r.programUs, r.wallUs);
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    cusim::CuSimulator sim;
    if (!sim.start()) {
        std::fprintf(stderr, "simulator: %s\n", sim.error().c_str());
        return 1;
    }
    sim.update([](cusim::UnitModel& m) {
        m.profile = {3, {{10005000, 18, 2000}, {10450000, 12, 30000}, {14000000, 15, 500000}}};
    });
    // The program: its owners and the main window, with a home folder of its own and
    // the build tree's pictures; then SUPPLY ON/OFF.
    QTemporaryDir home;
    const UserFolders folders = startup::Folders(home.path(), QStringLiteral(RAVOLENT_BENCH_DATA_DIR));
    startup::CreateUserFolders(folders);
    QuietDialogs dialogs;
    RadioProgram program(folders, dialogs);
    TTRP mainWindow(program, folders, dialogs, QStringLiteral("bench"));
    mainWindow.Config().radio.SerialPortName = QString::fromStdString(sim.slavePath());
    mainWindow.show();
    mainWindow.Ops().Keys().Click(PanelKey::BONOFF);
    if (!mainWindow.trx().link().PortOpen()) {
        std::fprintf(stderr, "the program could not take the simulated unit\n");
        return 1;
    }
    PanelScanRadio radio(mainWindow.Ops());
    const int startLines = int(mainWindow.LogLines().size());

    const int sizes[] = {100, 10000, 100000};
    const int repeats[] = {31, 3, 1};
    std::printf("Band scan against the simulator answering at once (100 Hz steps from 10 MHz)\n");
    std::printf(
        "  program time per point (us; CPU time of the GUI thread) over the loop's last nine\n"
        "  tenths and over the whole click; wall time per point over the whole click\n");
    std::printf("  %-18s %8s %12s %12s %12s\n", "", "points", "loop", "click", "click wall");

    // The scan alone, without its window: the loop, the link and the status exchange.
    {
        BandScan scan(radio, dialogs, QString());
        scanOnce(scan, 100);  // warm up
        for (int i = 0; i < 3; ++i) printRun("scan alone", medianScan(scan, sizes[i], repeats[i]));
    }

    // The scan window shown, the chart drawing.
    BandScan scan(radio, dialogs, QString());
    TFSCAN window(scan);
    window.MSCANWClick();
    QCoreApplication::processEvents();
    scanOnce(scan, 100);  // warm up
    std::vector<Run> runs;
    double heapBefore = 0, rssBefore = 0;
    for (int i = 0; i < 3; ++i) {
        if (i == 2) {
            scan.BCLEARSCANClick();
            QCoreApplication::processEvents();
            malloc_trim(0);
            heapBefore = heapMiB();
            rssBefore = residentMiB();
        }
        const Run r = medianScan(scan, sizes[i], repeats[i]);
        runs.push_back(r);
        printRun("window and chart", r);
    }
    QCoreApplication::processEvents();
    const double heapAfter = heapMiB();
    const double rssAfter = residentMiB();
    const double spread = runs.back().loopUs / runs.front().loopUs - 1;
    std::printf(
        "  per-point program time in the loop, 100 000 against 100 points: %+5.1f %%   target within 10 %%: "
        "%s\n",
        spread * 100, std::abs(spread) <= 0.10 ? "met" : "MISSED");
    std::printf("  chart: %zu line points in %zu series\n", std::size_t(window.ScanPlot->ShownLinePoints()),
                window.ScanPlot->Series().size());
    std::printf(
        "Memory of the %zu-point scan: heap in use %+.1f MiB (%.1f -> %.1f), resident %+.1f MiB (%.1f -> "
        "%.1f)\n",
        runs.back().points, heapAfter - heapBefore, heapBefore, heapAfter, rssAfter - rssBefore, rssBefore,
        rssAfter);
    const int lines = int(mainWindow.LogLines().size()) - startLines;
    if (lines > 0) std::printf("  (%d lines in the log: the unit did not always answer)\n", lines);
    return 0;
}

// The band-scan window end to end: the real main window under the offscreen platform,
// the simulated CU 8000 on a pty, a temporary HOME. The menu item opens the window, the
// fields and lists are worked as a user would, the scan runs from the Start key while
// the chart grows, Close window gives the radio its state back, and a picture of the
// window is kept as build/scan-window-screenshot.png. Also the chart's stepped line.

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QGraphicsTextItem>
#include <QImage>
#include <QLineEdit>
#include <QLineSeries>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QValueAxis>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <set>
#include <thread>

#include "BandScanWiring.h"
#include "CuSimulator.h"
#include "PanelFixture.h"
#include "Pump.h"
#include "ScanTestSupport.h"

using namespace std::chrono_literals;

namespace {

// Three stations on a floor of 2: levels 18, 12 and 15 at 14.008, 14.017 and 14.024 MHz.
cusim::SignalProfile Stations() {
    return {2, {{14008000, 18, 3000}, {14017000, 12, 2500}, {14024000, 15, 2500}}};
}

class ScanWindow : public PanelTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(sim.start()) << sim.error();
        sim.update([](cusim::UnitModel& m) { m.profile = Stations(); });
        TConfig settings = DefaultSettings();
        settings.radio.SerialPortName = QString::fromStdString(sim.slavePath());
        Make(settings);
        w->show();
        bandScan = std::make_unique<BandScanOnDemand>(*w, &scanDialogs);
    }
    void TearDown() override { bandScan.reset(); }

    // A part of the band scan that the menu item built; reaching it before the window was
    // first opened fails the test.
    template <typename T>
    struct Built {
        std::function<T*(ProgramBandScan&)> part;
        const std::unique_ptr<BandScanOnDemand>& on;
        T* get() const {
            ProgramBandScan* built = on ? on->Built() : nullptr;
            if (!built) ADD_FAILURE() << "the band scan was reached before its window was opened";
            return built ? part(*built) : nullptr;
        }
        T* operator->() const { return get(); }
    };

    static void type(TJLabeledIntegerEdit* field, const QString& text) {
        field->Edit()->selectAll();
        QTest::keyClicks(field->Edit(), text);
    }
    QAction* item(const char* name) const { return w->MenuItem(QString::fromLatin1(name)); }

    cusim::CuSimulator sim;
    ScanDialogs scanDialogs;
    std::unique_ptr<BandScanOnDemand> bandScan;
    Built<BandScan> scan{[](ProgramBandScan& b) { return &b.Scan(); }, bandScan};
    Built<TFSCAN> window{[](ProgramBandScan& b) { return &b.Window(); }, bandScan};
};

TEST_F(ScanWindow, ScansFromTheMenuWhileTheChartGrowsAndGivesTheStateBackAtClose) {
    // "Other functions" (with "Band scan window") only while the radio is on.
    EXPECT_FALSE(item("MOTFUN")->isEnabled());
    w->BONOFF->Click();
    ASSERT_TRUE(w->trx().link().PortOpen());
    ASSERT_EQ(w->LogLines().last(), QStringLiteral("Ready!"));
    EXPECT_TRUE(item("MOTFUN")->isEnabled());
    EXPECT_FALSE(item("MStatus")->isChecked());

    item("MSCANW")->trigger();
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Band Scan Window"));
    EXPECT_EQ(window->size(), QSize(803, 441));
    // Centred (the offscreen screen is narrower than the window: within a few pixels).
    const QPoint offset = window->geometry().center() - window->screen()->availableGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << ", " << offset.y();
    EXPECT_EQ(window->CBBANDW->count(), 4);
    EXPECT_EQ(window->CBSPKR->currentText(), QStringLiteral("Off"));

    // The fields and lists as a user works them.
    type(window->IEFSTART, QStringLiteral("14000050"));
    type(window->IEFSTOP, QStringLiteral("14030000"));
    type(window->IEFSTEP, QStringLiteral("-1000"));
    EXPECT_EQ(window->IEFSTEP->Edit()->text(), QStringLiteral("1000"));  // no minus sign
    QTest::keyClick(window->CBMODE, Qt::Key_Down);                       // CW
    EXPECT_TRUE(window->CBBANDW->isEnabled());
    QTest::keyClick(window->CBMODE, Qt::Key_Down);  // USB
    EXPECT_FALSE(window->CBBANDW->isEnabled());
    QTest::keyClick(window->CBSPKR, Qt::Key_Down);  // On
    EXPECT_EQ(scan->Setup().Mode, scanModeUSB);
    EXPECT_EQ(scan->Setup().Speaker, scanSpeakerOn);

    // At the line speed of 300 baud, so that the chart has time to grow also where each
    // redraw is slow (a sanitizer build, a loaded machine), which spaces its flushes out.
    sim.setBaud(300);
    sim.clearRecord();
    std::vector<qsizetype> shown;
    bool statusTakenOver = true;
    QObject::connect(scan.get(), &BandScan::PointAdded, window.get(), [&] {
        shown.push_back(window->ScanPlot->ShownLinePoints());
        statusTakenOver =
            statusTakenOver && item("MStatus")->isChecked() && !w->Ops().Status().TStatus.isActive();
    });
    window->BSTARTScaN->Click();
    sim.setBaud(0);

    EXPECT_EQ(window->IEFSTART->Edit()->text(), QStringLiteral("14000000"));
    EXPECT_EQ(window->BSTARTScaN->Caption(), QStringLiteral("Start scan"));
    // 14.000 to 14.029 MHz: the single-precision stop value 14.0299997 is below the sum.
    ASSERT_EQ(scan->Points().size(), 30u);
    for (std::size_t k = 0; k < 30; ++k)
        EXPECT_EQ(scan->Points()[k].Level, Stations().levelAt(14000000 + 1000 * static_cast<int>(k))) << k;
    // USB, and the bandwidth list's "Wide" although the list is disabled.
    EXPECT_EQ(sim.received().substr(0, 14), "w2\rXBk:140000\r");
    EXPECT_TRUE(statusTakenOver);
    // The chart grew during the scan (at a bounded rate) and shows every point now: a
    // stepped line, two line points a scan point but the first.
    ASSERT_EQ(shown.size(), 30u);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_GE(std::set<qsizetype>(shown.begin(), shown.end()).size(), 3u);
    EXPECT_EQ(window->ScanPlot->ShownLinePoints(), 2 * 30 - 1);
    EXPECT_DOUBLE_EQ(window->ScanPlot->FrequencyAxis()->min(), 14.0);
    EXPECT_DOUBLE_EQ(window->ScanPlot->FrequencyAxis()->max(), 14.03);

    // The picture of the window, kept in the build folder; the line is in it.
    QCoreApplication::processEvents();
    const QImage picture = window->grab().toImage();
    const QString shot =
        qEnvironmentVariable("RAVOLENT_BINARY_DIR") + QStringLiteral("/scan-window-screenshot.png");
    EXPECT_TRUE(picture.save(shot));
    int green = 0;
    for (int y = 0; y < TFSCAN::ChartHeight; ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixelColor(x, y) == QColor(0, 160, 0)) ++green;
    EXPECT_GT(green, 200);

    // Close window: hidden, the panel's state to the radio, status reading as before.
    sim.clearRecord();
    window->BCLOSEW->Click();
    EXPECT_FALSE(window->isVisible());
    sim.waitForReceived(10, 2s);
    EXPECT_EQ(sim.received().substr(0, 10), ":;142000\r2");
    EXPECT_EQ(w->LogLines().last(), QStringLiteral("Done."));
    EXPECT_FALSE(item("MStatus")->isChecked());
    EXPECT_FALSE(w->Config().radio.MStatus);
    EXPECT_FALSE(w->Ops().Status().TStatus.isActive());
    EXPECT_FALSE(scan->StatusSettingsPending());
    // The points survive hiding and showing.
    item("MSCANW")->trigger();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->ScanPlot->ShownLinePoints(), 2 * 30 - 1);
}

// Status reading on, and one status exchange of the scan timed out (which unticks it
// while the scan runs): after Close the meters are shown and follow the unit, and its
// status events are reported, as before the scan.
TEST_F(ScanWindow, MetersAndStatusEventsComeBackAfterAScanWhoseStatusTimedOut) {
    sim.update([](cusim::UnitModel& m) { m.signalLevel = 9; });
    w->BONOFF->Click();
    ASSERT_TRUE(w->trx().link().PortOpen());
    item("MStatus")->trigger();
    ASSERT_TRUE(item("MStatus")->isChecked());
    ASSERT_TRUE(PumpUntil([&] { return w->SMLabel->text().startsWith(QStringLiteral("9 of 20")); }, 3s));

    item("MSCANW")->trigger();
    type(window->IEFSTART, QStringLiteral("14000000"));
    type(window->IEFSTOP, QStringLiteral("14004000"));
    type(window->IEFSTEP, QStringLiteral("1000"));
    QObject::connect(scan.get(), &BandScan::PointAdded, window.get(), [&] {
        if (scan->Points().size() == 2) sim.update([](cusim::UnitModel& m) { m.statusAnswers = false; });
    });
    window->BSTARTScaN->Click();
    ASSERT_TRUE(w->LogLines().contains(QStringLiteral("No reply, status reading disabled.")));
    ASSERT_FALSE(item("MStatus")->isChecked());

    sim.update([](cusim::UnitModel& m) {
        m.statusAnswers = true;
        m.signalLevel = 13;
    });
    window->BCLOSEW->Click();
    EXPECT_TRUE(item("MStatus")->isChecked());
    EXPECT_FALSE(w->SMGroupBox->isHidden()) << "the meters are shown";
    EXPECT_FALSE(w->PMGroupBox->isHidden());
    EXPECT_TRUE(PumpUntil([&] { return w->SMLabel->text().startsWith(QStringLiteral("13 of 20")); }, 3s))
        << w->SMLabel->text().toStdString();
    // An event of the unit (SWR above 4) is reported by the meter tick.
    sim.update([](cusim::UnitModel& m) { m.events = "x"; });
    EXPECT_TRUE(PumpUntil([&] { return w->LogLines().contains(QStringLiteral("SWR > 4.")); }, 3s))
        << w->LogLines().join('\n').toStdString();
}

// The operator's file: the step edit takes five digits, Save writes the step as typed
// (before any scan), and Load brings it back with the points; Start then sends the
// unit's largest programmable step.
TEST_F(ScanWindow, AStepTypedBeforeAnyScanIsSavedAndLoadsBackWithThePoints) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString earlier = folder.filePath(QStringLiteral("earlier.csv"));
    const QString saved = folder.filePath(QStringLiteral("saved.csv"));
    {
        QFile f(earlier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\"SETUP\";\"7000000:7002000:1000:0:0:0:\"\n07.000000;05\n07.001000;13\n");
    }
    w->BONOFF->Click();
    ASSERT_TRUE(w->trx().link().PortOpen());
    item("MSCANW")->trigger();
    scanDialogs.openAnswers.push_back(earlier);
    window->BLOADCSV->Click();
    ASSERT_EQ(window->ScanPlot->ShownLinePoints(), 3);

    type(window->IEFSTEP, QStringLiteral("999999"));
    EXPECT_EQ(window->IEFSTEP->Edit()->text(), QStringLiteral("99999"));  // five digits
    type(window->IEFSTEP, QStringLiteral("99950"));
    scanDialogs.saveAnswers.push_back(saved);
    window->BSAVESCAN->Click();
    window->BCLEARSCAN->Click();
    type(window->IEFSTEP, QStringLiteral("1000"));
    scanDialogs.openAnswers.push_back(saved);
    window->BLOADCSV->Click();

    EXPECT_TRUE(scanDialogs.messages.isEmpty()) << scanDialogs.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(window->IEFSTEP->Edit()->text(), QStringLiteral("99950"));
    EXPECT_EQ(window->ScanPlot->ShownLinePoints(), 3);
    ASSERT_EQ(scan->Points().size(), 2u);
    EXPECT_EQ(scan->Points()[1].Level, 13);

    sim.clearRecord();
    window->BSTARTScaN->Click();
    const std::string step = "{16\r242\r999\rw3\r";
    EXPECT_EQ(sim.received().substr(0, step.size()), step);
    EXPECT_EQ(window->IEFSTEP->Edit()->text(), QStringLiteral("99900"));
    EXPECT_EQ(scan->Points().size(), 3u);  // 7.000 MHz; the next, 7.0999, is past the stop
}

TEST_F(ScanWindow, TheWindowManagersCloseOnlyHidesTheWindow) {
    w->BONOFF->Click();
    ASSERT_TRUE(w->trx().link().PortOpen());
    item("MSCANW")->trigger();
    sim.clearRecord();
    window->close();
    EXPECT_FALSE(window->isVisible());
    std::this_thread::sleep_for(50ms);
    QCoreApplication::processEvents();
    EXPECT_EQ(sim.receivedCount(), 0u);
}

// Status reading on, a scan to its end, then the window manager's close (not Close
// window: nothing is given back or sent). The poll is the panel's again all the same: a
// mode key's refresh and SUPPLY ON/OFF off and on each find it asking the unit.
TEST_F(ScanWindow, TheStatusPollRunsAfterTheWindowManagersCloseOfAFinishedScan) {
    w->BONOFF->Click();
    ASSERT_TRUE(w->trx().link().PortOpen());
    item("MStatus")->trigger();
    ASSERT_TRUE(item("MStatus")->isChecked());
    item("MSCANW")->trigger();
    type(window->IEFSTART, QStringLiteral("14000000"));
    type(window->IEFSTOP, QStringLiteral("14004000"));
    type(window->IEFSTEP, QStringLiteral("1000"));
    window->BSTARTScaN->Click();
    ASSERT_EQ(scan->Points().size(), 4u);
    window->close();
    ASSERT_FALSE(window->isVisible());
    EXPECT_TRUE(scan->StatusSettingsPending()) << "the window manager's close gave nothing back";

    // Status exchanges ("*") on the wire from now on.
    const auto polls = [this] {
        sim.clearRecord();
        return PumpUntil(
            [this] {
                const std::string got = sim.received();
                return std::count(got.begin(), got.end(), '*') >= 2;
            },
            3s);
    };
    w->BUSB->Click();
    EXPECT_TRUE(polls()) << "after a mode key: " << cusim::printable(sim.received());
    w->BONOFF->Click();
    ASSERT_FALSE(w->trx().link().PortOpen());
    w->BONOFF->Click();
    ASSERT_TRUE(w->trx().link().PortOpen());
    EXPECT_TRUE(item("MStatus")->isChecked());
    EXPECT_TRUE(polls()) << "after SUPPLY ON/OFF off and on: " << cusim::printable(sim.received());
}

TEST_F(ScanWindow, NothingOfTheBandScanIsBuiltBeforeItsWindowIsFirstOpened) {
    const auto scanWindows = [] {
        int n = 0;
        for (const QWidget* widget : QApplication::allWidgets())
            if (qobject_cast<const TFSCAN*>(widget) || qobject_cast<const QChartView*>(widget)) ++n;
        return n;
    };
    EXPECT_EQ(bandScan->Built(), nullptr);
    EXPECT_EQ(scanWindows(), 0);
    w->BONOFF->Click();
    ASSERT_TRUE(w->trx().link().PortOpen());
    EXPECT_EQ(bandScan->Built(), nullptr);

    item("MSCANW")->trigger();
    ProgramBandScan* const built = bandScan->Built();
    ASSERT_NE(built, nullptr);
    EXPECT_TRUE(built->Window().isVisible());
    EXPECT_EQ(scanWindows(), 2);  // the window and its chart
    // Opened again: the same window, with what it held.
    type(window->IEFSTART, QStringLiteral("7000000"));
    window->BCLOSEW->Click();
    item("MSCANW")->trigger();
    EXPECT_EQ(bandScan->Built(), built);
    EXPECT_EQ(scanWindows(), 2);
    EXPECT_EQ(window->IEFSTART->Edit()->text(), QStringLiteral("7000000"));
}

// The program's own dialogs (not the recording ones): each box and file dialog the scan
// window asks for is answered from a timer while it is open, and says whose it is.
TEST_F(ScanWindow, TheScanWindowsBoxesAndFileDialogsOpenOverIt) {
    BandScanOnDemand own(*w);
    own.MSCANWClick();
    ASSERT_NE(own.Built(), nullptr);
    TFSCAN* const scanWindow = &own.Built()->Window();
    ASSERT_TRUE(scanWindow->isVisible());

    struct Opened {
        QString kind, text;
        const QWidget* parent;
    };
    std::vector<Opened> opened;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            opened.push_back({QStringLiteral("box"), box->text(), box->parentWidget()});
            box->button(QMessageBox::Ok)->click();
        } else if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            opened.push_back({QStringLiteral("files"), files->windowTitle(), files->parentWidget()});
            // Opens, but its first read fails. Typed into the name field: selectFile
            // leaves that field alone once it has the focus, which a busy machine may
            // give it before this tick, and the dialog would open the folder instead.
            const QString unreadable = QStringLiteral("/proc/self/mem");
            if (auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(unreadable);
            else
                files->selectFile(unreadable);
            static_cast<QDialog*>(files)->accept();  // the file dialog's own check runs
        }
    });
    answer.start(10);

    // A set-up refused.
    type(scanWindow->IEFSTART, QStringLiteral("7000000"));
    type(scanWindow->IEFSTOP, QStringLiteral("7000000"));
    scanWindow->BSTARTScaN->Click();
    // A file that cannot be read.
    scanWindow->BLOADCSV->Click();
    answer.stop();

    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0].text, QStringLiteral("Stop frequency must be greater that start frequency."));
    EXPECT_EQ(opened[1].kind, QStringLiteral("files"));
    EXPECT_EQ(opened[2].text, QStringLiteral("Can't read file /proc/self/mem."));
    for (const Opened& o : opened) EXPECT_EQ(o.parent, scanWindow) << o.text.toStdString();
    EXPECT_TRUE(scanDialogs.messages.isEmpty());
}

// ---- The chart's line

TEST(ScanChart, TheSteppedLineRunsOnAcrossTheSeriesItIsKeptIn) {
    TScanChart chart;
    std::vector<ScanPoint> points;
    const int n = TScanChart::ChunkPoints + 1000;  // more line points than two series hold
    for (int k = 0; k < n; ++k) points.push_back({10.0 + k * 0.001, static_cast<double>(k % 21)});
    for (const ScanPoint& p : points) chart.Append(p);
    chart.Flush();
    EXPECT_EQ(chart.PendingLinePoints(), 0);
    ASSERT_EQ(chart.Series().size(), 3u);
    EXPECT_EQ(chart.Series().front()->objectName(), QStringLiteral("SignalLevel"));

    // The series one after the other, each joint point once.
    QList<QPointF> line;
    for (const QLineSeries* s : chart.Series()) {
        const QList<QPointF> part = s->points();
        EXPECT_LE(part.size(), TScanChart::ChunkPoints);
        if (!line.isEmpty()) {
            ASSERT_EQ(part.front(), line.back());
            line.append(part.mid(1));
        } else {
            line.append(part);
        }
    }
    QList<QPointF> expected;
    for (int k = 0; k < n; ++k) {
        if (k > 0) expected.append(QPointF(points[k].MHz, points[k - 1].Level));
        expected.append(QPointF(points[k].MHz, points[k].Level));
    }
    EXPECT_EQ(line, expected);
    EXPECT_EQ(chart.ShownLinePoints(), expected.size());

    chart.Reset({});
    EXPECT_EQ(chart.ShownLinePoints(), 0);
    EXPECT_EQ(chart.Series().size(), 1u);
}

}  // namespace

namespace {

TEST(ScanChart, TheFrequencyAxisHasAtMostTwentyIntervalsAnchoredInItsRange) {
    TScanChart chart;
    chart.resize(803, 336);
    const std::pair<double, double> ranges[] = {
        {0, 30}, {10.0, 10.0099}, {14.0, 14.01}, {0.1, 29.9999}, {7.0, 7.1}};
    for (const auto& [lo, hi] : ranges) {
        chart.SetFixedRange(lo, hi);
        const QValueAxis* x = chart.FrequencyAxis();
        EXPECT_EQ(x->tickType(), QValueAxis::TicksDynamic);
        EXPECT_DOUBLE_EQ(x->min(), lo);
        EXPECT_DOUBLE_EQ(x->max(), hi);
        const double intervals = (hi - lo) / x->tickInterval();
        EXPECT_LE(intervals, 20.0 + 1e-9) << lo << " .. " << hi;
        EXPECT_GE(intervals, 2.0) << lo << " .. " << hi;
        // The axis steps from its anchor: an anchor far below the range would make a
        // mark for every interval in between.
        EXPECT_LE(x->tickAnchor(), lo + 1e-12);
        EXPECT_GT(x->tickAnchor(), lo - x->tickInterval()) << lo << " .. " << hi;
    }
}

}  // namespace

namespace {

// The frequency marks as the chart draws them, left to right.
QStringList frequencyMarks(TScanChart& chart) {
    chart.show();
    QCoreApplication::processEvents();
    const QRectF plot = chart.chart()->plotArea();
    std::vector<std::pair<qreal, QString>> marks;
    for (const QGraphicsItem* item : chart.scene()->items()) {
        const auto* text = dynamic_cast<const QGraphicsTextItem*>(item);
        if (!text || !text->isVisible()) continue;
        const QRectF at = text->sceneBoundingRect();
        bool number = false;
        text->toPlainText().toDouble(&number);
        if (number && at.top() >= plot.bottom()) marks.emplace_back(at.center().x(), text->toPlainText());
    }
    std::sort(marks.begin(), marks.end());
    QStringList texts;
    for (const auto& m : marks) texts.append(m.second);
    return texts;
}

struct MarksCase {
    double lo, hi;
    int decimals;
};

TEST(ScanChart, FrequencyMarksNeverRepeatAndCarryNoDecimalBeyondWhatTheirIntervalNeeds) {
    const MarksCase cases[] = {
        {0, 30, 3},         {7.0, 7.1, 3},   {14.0, 14.01, 3},  {0.1, 29.9999, 3},
        {10.0, 10.0099, 3}, {3.5, 3.505, 4}, {14.0, 14.002, 4}, {3.5, 3.5001, 5},  // one step of 100 Hz
        {7.0, 7.000001, 7},  // two points of a loaded file, 1 Hz apart
    };
    TScanChart chart;
    chart.resize(803, 336);
    for (const MarksCase& c : cases) {
        chart.SetFixedRange(c.lo, c.hi);
        const QStringList marks = frequencyMarks(chart);
        const std::string range = std::to_string(c.lo) + " .. " + std::to_string(c.hi);
        ASSERT_GE(marks.size(), 3) << range;
        EXPECT_EQ(QSet<QString>(marks.begin(), marks.end()).size(), marks.size())
            << range << ": " << marks.join(QLatin1Char(' ')).toStdString();
        for (const QString& m : marks)
            EXPECT_EQ(m.size() - m.indexOf(QLatin1Char('.')) - 1, c.decimals) << range;
        // With one decimal less two marks would read the same (three is the least).
        if (c.decimals > 3) {
            QSet<QString> shorter;
            for (const QString& m : marks) shorter.insert(QString::number(m.toDouble(), 'f', c.decimals - 1));
            EXPECT_LT(shorter.size(), marks.size()) << range;
        }
    }
}

}  // namespace

#pragma once
// A BandScan over the program's scan radio: the panel's operations (RadioProgram with a
// recording display) powered on against the CU 8000 simulator on a pty.

#include <QTemporaryDir>
#include <algorithm>
#include <memory>

#include "OperationsFixture.h"
#include "PanelScanRadio.h"
#include "ScanTestSupport.h"

// The unit's signal level follows TestBand(); the radio is on, the record cleared.
class ScanTest : public OperationsTest {
  protected:
    void SetUp() override {
        OperationsTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        powerOn();
        setProfile(TestBand());
        radio = std::make_unique<PanelScanRadio>(ops());
        scan = std::make_unique<BandScan>(*radio, scanDialogs, folder.path());
        scan->Now = [] { return QDateTime(QDate(2025, 3, 5), QTime(14, 7, 30)); };
        QObject::connect(scan.get(), &BandScan::CaptionChanged,
                         [this] { captions.append(scan->StartCaption()); });
    }
    void TearDown() override {
        scan.reset();
        OperationsTest::TearDown();
    }

    void setRange(int32_t start, int32_t stop, int32_t step) {
        scan->SetStart(start);
        scan->SetStop(stop);
        ASSERT_TRUE(scan->SetStep(step));
    }
    // "Status reading" ticked (the setting and its check mark), and the status timer.
    bool ticked() { return ops().Config().radio.MStatus; }
    bool timerOn() { return ops().Status().TStatus.isActive(); }
    // The bytes of one point: a status exchange without events, then TUNE up.
    static std::string pointBytes() { return "*\x06\x18>"; }
    void setProfile(const cusim::SignalProfile& profile) {
        sim.update([profile](cusim::UnitModel& m) { m.profile = profile; });
    }
    int levelAt(int hz) const { return sim.model().profile.levelAt(hz); }
    // Status exchanges the unit was asked for.
    std::size_t exchanges() const {
        const std::string bytes = sim.received();
        return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '*'));
    }
    static std::string repeat(const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    }
    QString path(const QString& name) const { return folder.path() + QLatin1Char('/') + name; }

    QTemporaryDir folder;
    ScanDialogs scanDialogs;
    std::unique_ptr<PanelScanRadio> radio;
    std::unique_ptr<BandScan> scan;
    QStringList captions;
};

#pragma once
// A BandScan over the program's scan radio on the slave side of the CU 8000 simulator.

#include <QTemporaryDir>
#include <algorithm>

#include "ScanTestSupport.h"
#include "TransceiverTestSupport.h"

// A BandScan over the program's scan radio (the transceiver on the simulator's pty, the
// status pieces as values); the unit's signal level follows TestBand().
class ScanTest : public TransceiverTest {
  protected:
    void SetUp() override {
        TransceiverTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        setProfile(TestBand());
        scan.Now = [] { return QDateTime(QDate(2025, 3, 5), QTime(14, 7, 30)); };
        QObject::connect(&scan, &BandScan::CaptionChanged, [this] { captions.append(scan.StartCaption()); });
    }

    void setRange(int32_t start, int32_t stop, int32_t step) {
        scan.SetStart(start);
        scan.SetStop(stop);
        ASSERT_TRUE(scan.SetStep(step));
    }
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
    TestStatusControls status;
    TransceiverScanRadio radio{tr, status};
    ScanDialogs dialogs;
    BandScan scan{radio, dialogs, folder.path()};
    QStringList captions;
};

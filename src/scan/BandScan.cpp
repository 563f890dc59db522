#include "BandScan.h"

#include <QLocale>
#include <QTimer>
#include <string>

#include "CuCommands.h"
#include "MessageText.h"
#include "SafeFile.h"
#include "ScanFile.h"
#include "UserDialogs.h"

namespace {

QString startScanCaption() {
    //% "Start scan"
    return qtTrId("uscan.startscan");
}

// Sets a flag for the lifetime of a scope.
class FlagScope {
  public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

  private:
    bool& flag_;
};

// The loop runs for the lifetime of this scope: the mark is set when the loop starts
// and cleared on every way out of it (its end, Stop scan, a tune-up not taken, the
// radio let go or cycled, the close-down). The hold on the status timer that the
// set-up took outlasts it, unless a power-on or the tick of "Status reading" inside
// the loop ended it with the loop; otherwise the panel's own enabling of the timer
// after the loop, Close window or the radio let go ends it.
class ScanLoopScope {
  public:
    explicit ScanLoopScope(ScanRadio& radio) : radio_(radio) { radio_.SetScanLoopRunning(true); }
    ~ScanLoopScope() { radio_.SetScanLoopRunning(false); }
    ScanLoopScope(const ScanLoopScope&) = delete;
    ScanLoopScope& operator=(const ScanLoopScope&) = delete;

  private:
    ScanRadio& radio_;
};

std::string decimal(int64_t value) {
    return std::to_string(value) + std::string(cu::cmdEnter);
}

}  // namespace

BandScan::BandScan(ScanRadio& radio, UserDialogs& dialogs, const QString& bandScansDir)
    : radio_(radio), dialogs_(dialogs), bandScansDir_(bandScansDir), caption_(startScanCaption()) {
    Now = [] { return QDateTime::currentDateTime(); };
}

// ---- The fields

void BandScan::SetStart(int32_t hz) {
    setup_.Start = hz;
}

void BandScan::SetStop(int32_t hz) {
    setup_.Stop = hz;
}

bool BandScan::SetStep(int32_t hz) {
    if (!ScanStepValid(hz)) return false;
    setup_.Step = hz;
    return true;
}

void BandScan::CBMODEChange(int index) {
    if (index < -1 || index >= ScanModeCount) return;
    setup_.Mode = index;
    setup_.BandwidthEnabled = index == scanModeAM || index == scanModeCW;
    emit SetupChanged();
}

void BandScan::SetBandwidth(int index) {
    if (index >= -1 && index < ScanBandwidthCount) setup_.Bandwidth = index;
}

void BandScan::SetSpeaker(int index) {
    if (index >= -1 && index < ScanSpeakerCount) setup_.Speaker = index;
}

void BandScan::setCaption(const QString& caption) {
    caption_ = caption;
    emit CaptionChanged();
}

void BandScan::showMessage(const QString& text) {
    dialogs_.ShowMessage(QString(), text, UserDialogs::Icon::Information);
}

// ---- Set-up

bool BandScan::SetupChart() {
    const auto limit = [](int32_t hz) {
        if (hz < ScanFreqMin) return ScanFreqLowered;
        if (hz > ScanFreqMax) return ScanFreqMax;
        return hz;
    };
    // Both are positive now: the division truncates down.
    setup_.Start = limit(setup_.Start) / 100 * 100;
    setup_.Stop = limit(setup_.Stop) / 100 * 100;
    emit SetupChanged();
    if (setup_.Start >= setup_.Stop) {
        //% "Stop frequency must be greater that start frequency."
        showMessage(qtTrId("uscan.stopgreaterstart"));
        return false;
    }
    range_ = AxisRange{setup_.Start / 1000000.0, setup_.Stop / 1000000.0};
    emit RangeChanged();
    return true;
}

bool BandScan::SetupRTX() {
    const unsigned generation = radio_.PowerGeneration();
    bool allTaken = true;
    bool stopped = false;  // refused, or the radio was let go of or cycled meanwhile
    const auto changedPower = [&] { return radio_.PowerGeneration() != generation; };
    // Every command after the first goes only while all before it were taken.
    const auto send = [&](std::string_view command, std::string_view argument = {}) {
        if (!allTaken || stopped) return;
        const ScanRadio::Send sent = radio_.SendCommand(command, argument);
        if (sent == ScanRadio::Send::Refused || changedPower())
            stopped = true;
        else if (sent == ScanRadio::Send::Failed)
            allTaken = false;
    };

    switch (setup_.Step) {
        case 10:
            send(cu::cmdRate10);
            break;
        case 100:
            send(cu::cmdRate100);
            break;
        case 1000:
            send(cu::cmdRate1k);
            break;
        default: {
            //% "Using programmable step feature, tuning speed reduced"
            radio_.AddMessage(qtTrId("uscan.usingprogstep"));
            radio_.EnableProgTuneStep();  // its outcome is its own message
            if (changedPower()) {
                stopped = true;
                break;
            }
            // Every step reaching here is valid (the field and a load take no other):
            // at most the unit's largest programmable step.
            const int32_t c = ScanProgStepUnits(setup_.Step);
            setup_.Step = c * ScanProgStepUnitHz;
            emit SetupChanged();
            send(cu::cmdProgStep, decimal(c));
            send(cu::cmdRateProg);
            break;
        }
    }
    constexpr std::string_view modes[] = {cu::cmdModeAM, cu::cmdModeCW, cu::cmdModeUSB, cu::cmdModeLSB};
    if (setup_.Mode >= 0 && setup_.Mode < ScanModeCount) send(modes[setup_.Mode]);
    // Sent whatever the mode, also while the list is disabled.
    constexpr std::string_view filters[] = {cu::cmdFilterWide, cu::cmdFilterInter, cu::cmdFilterNarrow,
                                            cu::cmdFilterVeryNarrow};
    if (setup_.Bandwidth >= 0 && setup_.Bandwidth < ScanBandwidthCount) send(filters[setup_.Bandwidth]);
    if (setup_.Speaker == scanSpeakerOff) send(cu::cmdSpeakerOff);
    if (setup_.Speaker == scanSpeakerOn) send(cu::cmdSpeakerOn);
    send(cu::cmdRX, decimal(setup_.Start / 100));

    if (stopped) return false;
    if (!allTaken) {
        //% "One or more commands failed."
        showMessage(qtTrId("uscan.somecommandsfailed"));
        return false;
    }
    takeOverStatus();
    return true;
}

void BandScan::takeOverStatus() {
    // A scan after another one, before Close window: the values saved by the first are
    // still the user's; this scan's own take-over must not replace them.
    if (!statusPending_) {
        SavedStatusReading = radio_.StatusReading();
        statusPending_ = true;
    }
    // Ticked, so that every send leaves StatusOn set for the loop's own exchanges; the
    // timer at rest, so that the loop polls by itself; StatusOn now, so that the first
    // point is measured as well.
    radio_.HoldStatusTimer();
    radio_.SetStatusReading(true);
    radio_.SetStatusOn(true);
}

void BandScan::giveBackStatus() {
    if (!statusPending_) return;
    statusPending_ = false;
    // With the radio off (powered off during or after the scan) nothing is polled: the
    // next power-on runs the timers by the tick.
    const bool on = radio_.RadioOn();
    radio_.SetStatusReading(SavedStatusReading);
    radio_.SetStatusOn(SavedStatusReading && on);
    // The restore just before showed the status display as it was during the scan (a
    // time-out there unticks status reading); now it is the user's again, and the
    // status timer follows it.
    radio_.ReleaseStatusTimer();
    radio_.ShowStatusReading();
}

// ---- The scan loop

void BandScan::BSTARTScaNClick() {
    if (scanning_) return;
    {
        const FlagScope running(scanning_);
        closePending_ = false;  // shown again and started before a waiting close could act
        windowClosed_ = false;
        if (SetupChart() && SetupRTX() && !windowClosed_) {
            {
                const ScanLoopScope loop(radio_);
                runLoop();
            }
            setCaption(startScanCaption());
            emit ScanFinished();
        }
    }
    if (closePending_) finishClose();
}

void BandScan::runLoop() {
    ScanStopFlag = false;
    const int32_t start = setup_.Start;
    const int32_t stop = setup_.Stop;
    const int32_t step = setup_.Step;
    // The frequency and its increment in double precision; the end value from the stop
    // frequency in single precision, so that a stop point is taken or not exactly as
    // that arithmetic decides (14.000 to 14.010 MHz by 1 kHz ends just below the single
    // value 14.0100002 and takes 14.010; 7.000 to 7.100 by 100 Hz stops at 7.0999).
    double f = start / 1000000.0;
    const double increment = step / 1000000.0;
    const double end = static_cast<double>(static_cast<float>(stop) / 1000000.0f);
    const int32_t total = (stop - start) / step;
    const unsigned generation = radio_.PowerGeneration();
    //% "Scanning%s(%d/%d)"
    const QString scanning = qtTrId("uscan.scanning");

    bool tuned = true;
    do {
        setCaption(FillMarkers(
            scanning, {QStringLiteral("\n"), QString::number(points_.size()), QString::number(total)}));
        radio_.TStatusTimer();  // skipped or timed out: the last level stays
        points_.push_back({f, static_cast<double>(radio_.SMeterLevel())});
        emit PointAdded();
        f += increment;
        tuned = radio_.SendCommand(cu::cmdTuneUp) == ScanRadio::Send::Taken;
        if (radio_.PowerGeneration() != generation) return;
        radio_.RunGUI();
        if (radio_.PowerGeneration() != generation) return;
    } while (!(f >= end || ScanStopFlag || windowClosed_ || !tuned));
}

void BandScan::BSTOPSCANClick() {
    ScanStopFlag = true;
    setCaption(startScanCaption());
}

void BandScan::BCLEARSCANClick() {
    points_.clear();
    emit PointsReset();
    range_ = AxisRange{};
    emit RangeChanged();
}

// ---- Closing

void BandScan::BCLOSEWClick() {
    emit HideRequested();
    // Clicked again from the events of the restore a close is sending: that one does it.
    if (restoring_) return;
    closePending_ = true;
    // A running scan ends after the point it is taking and then finishes the close.
    windowClosed_ = true;
    finishClose();
}

void BandScan::FormClose() {
    emit HideRequested();
    windowClosed_ = true;
}

void BandScan::finishClose() {
    if (!closePending_ || scanning_) return;
    if (radio_.RadioOn() && radio_.CmdBusy()) {
        // Another exchange holds the link (this click came from the events it
        // processes): it cannot go on until we return, so try again from a timer.
        QTimer::singleShot(CloseRetryMs, this, &BandScan::finishClose);
        return;
    }
    closePending_ = false;
    if (radio_.RadioOn()) {
        const FlagScope restoring(restoring_);
        radio_.RestoreState();
    }
    // A scan started from the events of the restore keeps the settings for its own close.
    if (!scanning_) giveBackStatus();
}

// ---- Files

void BandScan::BSAVESCANClick() {
    const QString proposed = ProposedScanFileName(Now(), setup_.Start, setup_.Stop);
    const QString path = dialogs_.SaveFileName(QStringLiteral("Save scan data"), bandScansDir_, proposed,
                                               QStringLiteral("CSV files (*.csv)"));
    if (path.isEmpty()) return;
    const QByteArray text = ScanFileText(setup_, points_, QLocale());
    switch (WriteFileSafelyStaged(path, text)) {
        case SafeWrite::Written:
            break;
        case SafeWrite::NotCreated:
            //% "Can't create file %s."
            showMessage(FillMarkers(qtTrId("uscan.cantcreatefile"), {path}));
            break;
        case SafeWrite::NotWritten:
            //% "Can't write file %s."
            showMessage(FillMarkers(qtTrId("uscan.cantwritefile"), {path}));
            break;
    }
}

void BandScan::BLOADCSVClick() {
    range_.reset();
    emit RangeChanged();
    const QString path = dialogs_.OpenFileName(QStringLiteral("Load scan data"), bandScansDir_,
                                               QStringLiteral("CSV scan files (*.csv)"));
    if (path.isEmpty()) return;

    ScanFileRead read = ReadScanFile(path, QLocale());
    switch (read.status) {
        case ScanFileRead::CantOpen:
            //% "Can't open file %s."
            showMessage(FillMarkers(qtTrId("uscan.cantopenfile"), {path}));
            return;
        case ScanFileRead::CantRead:
            //% "Can't read file %s."
            showMessage(FillMarkers(qtTrId("uscan.cantreadfile"), {path}));
            return;
        case ScanFileRead::NoSetup:
            //% "SETUP line not found, not loading file."
            showMessage(qtTrId("uscan.setupnotfound"));
            return;
        case ScanFileRead::Loaded:
        case ScanFileRead::ConversionError:
            break;
    }

    // A scan file: what the window showed makes way for it.
    points_.clear();
    if (read.Start) setup_.Start = *read.Start;
    if (read.Stop) setup_.Stop = *read.Stop;
    if (read.Step) SetStep(*read.Step);
    if (read.Mode) {
        // An index outside the list leaves its selection as it is.
        if (*read.Mode >= -1 && *read.Mode < ScanModeCount) setup_.Mode = *read.Mode;
        if (*read.Mode == scanModeAM || *read.Mode == scanModeCW) setup_.BandwidthEnabled = true;
        if (*read.Mode == scanModeUSB || *read.Mode == scanModeLSB) setup_.BandwidthEnabled = false;
    }
    if (read.Bandwidth) SetBandwidth(*read.Bandwidth);
    if (read.Speaker) SetSpeaker(*read.Speaker);
    emit SetupChanged();

    points_ = std::move(read.Points);
    emit PointsReset();
    if (read.LineUnreadable) showMessage(FillMarkers(qtTrId("uscan.cantreadfile"), {path}));
    if (read.status == ScanFileRead::ConversionError) showMessage(read.Error);
}

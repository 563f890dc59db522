#pragma once
// The band scan without its window: the set-up fields, the signal-level points, the
// range of the frequency axis, the caption of the start key, and what the window's keys
// do (set-up checks, the set-up sends, the scan loop, stop, clear, save, load, close).
// The window (TFSCAN) shows this state and passes clicks and field edits on; tests
// drive it directly.
//
// The loop runs inside the start key's click on the GUI thread: per point one status
// exchange, the point added, one tune-up command, then one pass of pending events, in
// which the other keys (also of the main window), the timers and the remote-control
// server act. It ends at the stop frequency, on Stop scan or Close window, when a
// tune-up is not taken, or silently when the radio was powered off or cycled.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "ScanRadio.h"
#include "ScanSetup.h"

class UserDialogs;

class BandScan : public QObject {
    Q_OBJECT
  public:
    // The frequency axis when the scan window opens, after Clear scan, and its fixed
    // range otherwise (MHz).
    struct AxisRange {
        double min = 0;
        double max = 30;
        bool operator==(const AxisRange&) const = default;
    };
    // Pause between tries of a close that waits for another exchange to end.
    static constexpr int CloseRetryMs = 20;

    // bandScansDir: the folder both file dialogs start in.
    BandScan(ScanRadio& radio, UserDialogs& dialogs, const QString& bandScansDir);

    // ---- The fields
    const ScanSetup& Setup() const { return setup_; }
    void SetStart(int32_t hz);
    void SetStop(int32_t hz);
    // The step field: a step that is not ScanStepValid is refused (false), the step
    // stays.
    bool SetStep(int32_t hz);
    // The mode list's choice (CBMODEChange): the bandwidth list is enabled for AM and CW
    // and disabled for USB, LSB or no selection. An index outside the list is ignored.
    void CBMODEChange(int index);
    void SetBandwidth(int index);
    void SetSpeaker(int index);

    // ---- What the window shows
    const std::vector<ScanPoint>& Points() const { return points_; }
    // The fixed range of the frequency axis; empty: automatic (after a load).
    std::optional<AxisRange> FixedRange() const { return range_; }
    QString StartCaption() const { return caption_; }
    bool Scanning() const { return scanning_; }
    bool StopRequested() const { return ScanStopFlag; }

    // ---- The keys
    // Start scan. Ignored while a scan runs (also from the events the loop processes).
    void BSTARTScaNClick();
    // Stop scan: the point being taken is completed, then the loop ends.
    void BSTOPSCANClick();
    // Clear scan: removes every point; the axis back to 0 .. 30 MHz.
    void BCLEARSCANClick();
    // Save scan data: the save dialog, then the file written as a whole through the
    // safe writer ("Can't create file %s." / "Can't write file %s." once on failure).
    void BSAVESCANClick();
    // Load scan data: the axis made automatic, the open dialog, then the file read; the
    // points are replaced only once the file was opened and its SETUP line found.
    void BLOADCSVClick();
    // Close window: hides the window, stops a running scan first, then (once no other
    // exchange holds the link) sends the panel's state to the radio and gives the status
    // settings back that a scan took over; the panel then shows status reading as
    // the user had it (its meters shown and following the unit, its events reported).
    // With the radio off nothing is sent and nothing polled.
    void BCLOSEWClick();
    // The window manager's close: hides the window and stops a running scan; nothing is
    // sent and nothing given back.
    void FormClose();

    // ---- The set-up steps of a scan (public for tests)
    // Limits the range, rounds it down to 100 Hz, fixes the axis to it; false (with the
    // message) when start is not below stop.
    bool SetupChart();
    // Tune step, mode, bandwidth, speaker and start frequency to the radio; then takes
    // the status settings over. False after a failed command ("One or more commands
    // failed."), and silently when a send was refused or the radio was powered off or
    // cycled meanwhile; the status settings are then unchanged.
    bool SetupRTX();

    // Whether status settings saved by a scan wait to be given back at Close window.
    bool StatusSettingsPending() const { return statusPending_; }

    // The local time of the proposed file name; tests set a fixed one.
    std::function<QDateTime()> Now;

  signals:
    void SetupChanged();
    void CaptionChanged();
    void PointAdded();   // the last of Points() is new
    void PointsReset();  // Points() was cleared or replaced
    void RangeChanged();
    void HideRequested();
    void ScanFinished();  // a scan loop ended (the chart shows every point now)

  private:
    void runLoop();
    void setCaption(const QString& caption);
    void takeOverStatus();
    void giveBackStatus();
    // The part of Close window that sends: now, or later when the link is busy.
    void finishClose();
    void showMessage(const QString& text);

    ScanRadio& radio_;
    UserDialogs& dialogs_;
    QString bandScansDir_;
    ScanSetup setup_;
    std::vector<ScanPoint> points_;
    std::optional<AxisRange> range_ = AxisRange{};
    QString caption_;

    bool ScanStopFlag = false;
    bool scanning_ = false;
    bool windowClosed_ = false;  // closed (either way) since the last Start scan
    bool closePending_ = false;
    bool restoring_ = false;  // a close is sending the panel's state
    bool statusPending_ = false;
    bool SavedStatusReading = false;
};

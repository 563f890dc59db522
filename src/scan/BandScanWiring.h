#pragma once
// The band scan as the program assembles it: the scan window and its scan over the main
// window's transceiver and status settings, opened by the main window's menu item "Band
// scan window" (MSCANW, in "Other functions", which is enabled only while the radio is
// on). Built once after the main window and destroyed before it.

#include "BandScan.h"
#include "BandScanWindow.h"
#include "TransceiverScanRadio.h"

class TTRP;

// The main window's side of status reading: the "Status reading" item, the status-poll
// timer TStatus and the levels the meters show (kept by the panel's operations).
class MainWindowStatus : public StatusControls {
  public:
    explicit MainWindowStatus(TTRP& window) : window_(window) {}
    void SetStatusReadingChecked(bool checked) override;
    bool StatusTimerEnabled() const override;
    void SetStatusTimerEnabled(bool enabled) override;
    StatusLevels Levels() const override;
    void SetLevels(const StatusLevels& levels) override;

  private:
    TTRP& window_;
};

// Shows the scan window from the main window's "Band scan window".
void ConnectBandScanMenu(TTRP& window, TFSCAN& scanWindow);

class ProgramBandScan {
  public:
    explicit ProgramBandScan(TTRP& window);

    BandScan& Scan() { return scan_; }
    TFSCAN& Window() { return window_; }

  private:
    MainWindowStatus status_;
    TransceiverScanRadio radio_;
    BandScan scan_;
    TFSCAN window_;
};

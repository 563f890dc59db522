#pragma once
// The band scan as the program assembles it: the scan window and its scan over the panel's
// operations, opened by the main window's menu item "Band scan window" (MSCANW, in
// "Other functions", which is enabled only while the radio is on). Built once after the
// main window and destroyed before it.

#include "BandScan.h"
#include "BandScanWindow.h"
#include "PanelScanRadio.h"

class TTRP;

// Shows the scan window from the main window's "Band scan window".
void ConnectBandScanMenu(TTRP& window, TFSCAN& scanWindow);

class ProgramBandScan {
  public:
    explicit ProgramBandScan(TTRP& window);

    BandScan& Scan() { return scan_; }
    TFSCAN& Window() { return window_; }

  private:
    PanelScanRadio radio_;
    BandScan scan_;
    TFSCAN window_;
};

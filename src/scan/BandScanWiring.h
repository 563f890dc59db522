#pragma once
// The band scan as the program assembles it: the scan window and its scan over the panel's
// operations, opened by the main window's menu item "Band scan window" (MSCANW, in
// "Other functions", which is enabled only while the radio is on). Nothing of it is built
// before that item is first chosen; from then on it lives, with its points, until just
// before the main window goes.

#include <QObject>
#include <memory>

#include "BandScan.h"
#include "BandScanWindow.h"
#include "PanelScanRadio.h"
#include "WidgetDialogs.h"

class TTRP;
class UserDialogs;

class ProgramBandScan {
  public:
    // dialogs: where the scan's message boxes and file dialogs go; null: the platform's,
    // opened over the scan window.
    ProgramBandScan(TTRP& window, UserDialogs* dialogs);

    BandScan& Scan() { return scan_; }
    TFSCAN& Window() { return window_; }

  private:
    PanelScanRadio radio_;
    WidgetDialogs ownDialogs_;
    BandScan scan_;
    TFSCAN window_;
};

// "Band scan window": builds the band scan the first time it is chosen, then shows its
// window.
class BandScanOnDemand {
  public:
    // dialogs: as for ProgramBandScan; the object they are must outlive this one.
    explicit BandScanOnDemand(TTRP& window, UserDialogs* dialogs = nullptr);
    ~BandScanOnDemand();

    // The menu item's action.
    void MSCANWClick();
    // The band scan once built (null until the window was first opened).
    ProgramBandScan* Built() const { return built_.get(); }

  private:
    TTRP& window_;
    UserDialogs* dialogs_;
    std::unique_ptr<ProgramBandScan> built_;
    QMetaObject::Connection menu_;
};

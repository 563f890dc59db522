#include "BandScanWiring.h"

#include <QAction>

#include "MainWindow.h"

ProgramBandScan::ProgramBandScan(TTRP& window, UserDialogs* dialogs)
    : radio_(window.Ops()),
      scan_(radio_, dialogs ? *dialogs : ownDialogs_, window.Folders().BandScansDir),
      window_(scan_) {
    // The scan's boxes belong to the scan window: they open over it, in front of it.
    ownDialogs_.SetParent(&window_);
}

BandScanOnDemand::BandScanOnDemand(TTRP& window, UserDialogs* dialogs) : window_(window), dialogs_(dialogs) {
    menu_ = QObject::connect(window.MenuItem(QStringLiteral("MSCANW")), &QAction::triggered, &window,
                             [this] { MSCANWClick(); });
}

BandScanOnDemand::~BandScanOnDemand() {
    QObject::disconnect(menu_);
}

void BandScanOnDemand::MSCANWClick() {
    if (!built_) built_ = std::make_unique<ProgramBandScan>(window_, dialogs_);
    built_->Window().MSCANWClick();
}

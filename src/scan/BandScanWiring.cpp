#include "BandScanWiring.h"

#include <QAction>

#include "MainWindow.h"

void ConnectBandScanMenu(TTRP& window, TFSCAN& scanWindow) {
    QObject::connect(window.MenuItem(QStringLiteral("MSCANW")), &QAction::triggered, &scanWindow,
                     &TFSCAN::MSCANWClick);
}

ProgramBandScan::ProgramBandScan(TTRP& window)
    : radio_(window.Ops()), scan_(radio_, window.Dialogs(), window.Folders().BandScansDir), window_(scan_) {
    ConnectBandScanMenu(window, window_);
}

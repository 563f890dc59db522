#include "BandScanWiring.h"

#include <QAction>
#include <QTimer>

#include "MainWindow.h"

void MainWindowStatus::SetStatusReadingChecked(bool checked) {
    // setChecked runs no handler: they are connected to `triggered`.
    window_.MenuItem(QStringLiteral("MStatus"))->setChecked(checked);
}

bool MainWindowStatus::StatusTimerEnabled() const {
    return window_.TStatus->isActive();
}

void MainWindowStatus::SetStatusTimerEnabled(bool enabled) {
    if (!enabled)
        window_.TStatus->stop();
    else if (!window_.TStatus->isActive())
        window_.TStatus->start();
}

StatusLevels MainWindowStatus::Levels() const {
    const FrontPanel& ops = window_.Ops();
    return {ops.SMeterLevel, ops.PMeterLevel, ops.StatusEvents};
}

void MainWindowStatus::SetLevels(const StatusLevels& levels) {
    FrontPanel& ops = window_.Ops();
    ops.SMeterLevel = levels.SMeterLevel;
    ops.PMeterLevel = levels.PMeterLevel;
    ops.StatusEvents = levels.StatusEvents;
}

void ConnectBandScanMenu(TTRP& window, TFSCAN& scanWindow) {
    QObject::connect(window.MenuItem(QStringLiteral("MSCANW")), &QAction::triggered, &scanWindow,
                     &TFSCAN::MSCANWClick);
}

ProgramBandScan::ProgramBandScan(TTRP& window)
    : status_(window),
      radio_(window.trx(), status_),
      scan_(radio_, window.Dialogs(), window.Folders().BandScansDir),
      window_(scan_) {
    ConnectBandScanMenu(window, window_);
}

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
    return {window_.SMeterLevel, window_.PMeterLevel, window_.StatusEvents};
}

void MainWindowStatus::SetLevels(const StatusLevels& levels) {
    window_.SMeterLevel = levels.SMeterLevel;
    window_.PMeterLevel = levels.PMeterLevel;
    window_.StatusEvents = levels.StatusEvents;
}

unsigned MainWindowStatus::PowerGeneration() const {
    return window_.PowerGeneration();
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

/*
 * Maps a snapshot of the panel's state to the set of timers that should run, then starts or stops
 * each Qt timer without restarting one already active.
 */
#include "PanelTimers.h"

#include <QTimer>

RunningTimers TimersFor(const TimerConditions& c) {
    RunningTimers r;
    // With the radio off, every field keeps its false default, so every timer stops.
    if (!c.radioOn) return r;
    r.TStatus = c.statusReading && !c.selfTest && !c.scanHoldsStatus;
    r.SM = (c.statusReading || c.statusEventsWaiting) && !c.selfTest;
    r.Clock = c.clockShown;
    r.FLASH = c.keyFlashes;
    r.TXFUpTimer = c.deferredUpdate && c.txOn && !c.selfTest;
    r.TX = c.transmitKeyed && c.transmitting && c.txOn;
    r.FLSP_RCMD = c.housekeepingWork;
    return r;
}

void RunOrStop(QTimer& timer, bool run) {
    if (!run)
        timer.stop();
    else if (!timer.isActive())
        timer.start();
}

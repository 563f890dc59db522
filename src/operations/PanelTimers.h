#pragma once
// The one rule for the panel's timers that follow its state: which of them run, as a
// function of that state alone. FrontPanel::UpdateTimers gathers the state, asks
// TimersFor and starts or stops each timer to match; it runs after every change that
// can alter the answer (a refresh, the key rules after an entry step, power on and
// off, the status settings, the follow's choice, TRANSMIT, a self test, the band scan,
// the housekeeping's work) and at every tick of these timers, so that no path leaves a
// timer stopped that should run, or running with nothing to do. A timer that keeps
// running keeps its phase.
//
// Not here: the timers that belong to one running operation and end with it: RPT
// while a repeat key is held (AutoRepeat), CMDRPT while an alarm or the unit's channel
// scan repeats its command (KeyOperations), and the single-shot retries of an action
// that waits for the link to be free.

class QTimer;

struct TimerConditions {
    // From the end of a power-on to the power-off (or the port closed by a reset, or
    // the close-down), with the panel out of its power-off state.
    bool radioOn = false;
    // A self test talks to the unit (SelfTestRunning, for the lifetime of the run's
    // scope), or its start number is being typed (KeyState): the unit's test program is
    // about to own the line.
    bool selfTest = false;
    // "Status reading" ticked (also by the band scan while it runs).
    bool statusReading = false;
    // The band scan holds the status timer at rest (ScanHoldsStatus): from its set-up's
    // take-over until Close window, the radio let go, or the panel's own enabling of
    // the timer (outside its loop a full refresh, the key rules in ksNormal, a restore;
    // a power-on or the Status reading item, inside the loop once the loop is over).
    bool scanHoldsStatus = false;
    // Status events collected that the meter tick has not reported yet (emptied by the
    // report, and dropped where the radio is let go).
    bool statusEventsWaiting = false;
    // The TX display shows the time: the transmitter switched off and no time (SET
    // TIME, wakeup) being typed there.
    bool clockShown = false;
    // A key to flash: split operation (RX mode other than TX mode) or the unit's
    // channel scan; and no state readout holding the flash off (FlashHeld: the
    // readout's scope, released on every way out, and dropped where the radio is let go:
    // a power-off, a reset's port close, the close-down; not the power cycle of a link
    // rebuilt after a DLE).
    bool keyFlashes = false;
    // "Deferred update" chosen for the transmitter follow.
    bool deferredUpdate = false;
    bool txOn = false;  // the transmitter switched on (TXOn)
    // Transmitting: written only by KeyOperations' writer, never begun with the
    // transmitter off; a restore's load may write TXOn false before its TX command
    // settles the transmission, and the belief lasts till then (the repeat sends
    // nothing meanwhile) or becomes an owed off (an off on its way or not taken, a
    // link rebuilt or let go).
    bool transmitting = false;
    // The last TRANSMIT (key or remote PTT) keyed: set with the on before it is sent,
    // put back as it was when the unit did not take it, cleared by every off and
    // wherever the transmission becomes an owed off (TransmitKeyed, KeyOperations').
    bool transmitKeyed = false;
    // The housekeeping has something to do: a blink, a remote request, a lamp to show.
    bool housekeepingWork = false;
};

struct RunningTimers {
    bool TStatus = false;     // the status poll, 500 ms
    bool SM = false;          // the meters and status events, 250 ms (the window's)
    bool Clock = false;       // the clock in the TX display, 500 ms (the window's)
    bool FLASH = false;       // the flashing key, 200 ms (the window's)
    bool TXFUpTimer = false;  // the deferred transmitter follow, 250 ms
    bool TX = false;          // the transmit repeat, 2 s
    bool FLSP_RCMD = false;   // the housekeeping tick, 500 ms

    bool operator==(const RunningTimers&) const = default;
};

// Nothing runs while the radio is off. With it on:
//  - TStatus with status reading, unless a self test runs or the band scan holds it;
//  - SM with status reading, or while collected events wait to be reported, unless a
//    self test runs;
//  - Clock while the TX display shows the time;
//  - FLASH while a key flashes;
//  - TXFUpTimer with deferred update and the transmitter on, unless a self test runs;
//  - TX while transmitting as keyed, with the transmitter on;
//  - FLSP_RCMD while the housekeeping has work.
RunningTimers TimersFor(const TimerConditions& c);

// timer made to run (a running one keeps its phase) or stopped.
void RunOrStop(QTimer& timer, bool run);

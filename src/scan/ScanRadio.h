#pragma once
// What the band scan needs from the radio and the program around it. The program's
// implementation is PanelScanRadio (the panel's operations: the CU link, the state
// restore, the status poll).
//
// Everything runs on the GUI thread. Calls marked "may process events" can run other
// handlers (keys, timers, SUPPLY ON/OFF) before they return; callers look at
// PowerGeneration() afterwards.

#include <QString>
#include <string_view>

class ScanRadio {
  public:
    virtual ~ScanRadio() = default;

    // How a send ended: every character taken; failed (a character refused five times,
    // the port closed, a dropped link that was rebuilt meanwhile); or refused without
    // sending anything because another exchange is on the wire (nothing changed).
    enum class Send { Taken, Failed, Refused };
    // One acknowledged send of command then argument. May process events (the link's
    // trace and error lines; a dropped link is rebuilt by a power cycle).
    virtual Send SendCommand(std::string_view command, std::string_view argument = {}) = 0;
    // Option register 16 (the programmable tune step on); logs its own outcome. May
    // process events.
    virtual void EnableProgTuneStep() = 0;

    // One status exchange (the status timer's tick). It does nothing while CmdBusy is
    // set or StatusOn is clear; a time-out switches status reading off (StatusOn clear,
    // "Status reading" unticked, a line in the log). Processes no events.
    virtual void TStatusTimer() = 0;
    // The signal level of the last good exchange (0..20; 0 until the first).
    virtual int SMeterLevel() const = 0;

    // The status settings the scan takes over and gives back: the tick of "Status
    // reading" (set without running its handler; the link reads it after every send),
    // and StatusOn (a status exchange may run now).
    virtual bool StatusReading() const = 0;
    virtual void SetStatusReading(bool ticked) = 0;
    virtual void SetStatusOn(bool on) = 0;
    // The scan's hold on the status timer: it rests while "Status reading" shows ticked,
    // so that the loop measures with its own exchanges. Taken by the set-up's
    // take-over; it lasts past the loop, until Close window gives the status settings
    // back (ReleaseStatusTimer), until the panel itself enables the timer from the tick
    // outside the loop (a full refresh, the key rules in the normal state, a restore),
    // until a power-on or the tick of "Status reading", or until the radio is let go.
    virtual void HoldStatusTimer() = 0;
    virtual void ReleaseStatusTimer() = 0;
    // The loop runs (true) or has ended (false): while it runs the hold stays; a power-on
    // or the tick of "Status reading" inside it ends the hold when the loop ends. Only
    // the loop's scope (ScanLoopScope) sets and clears it.
    virtual void SetScanLoopRunning(bool running) = 0;
    // The panel shows status reading as it is now (the meter boxes shown or hidden, and
    // the timers set to match), as after its own menu item. With the radio off only the
    // timers follow (they rest).
    virtual void ShowStatusReading() = 0;

    // Sends the panel's state (CurState) to the radio. The caller does not hold CmdBusy
    // and calls it only with CmdBusy clear. May process events.
    virtual void RestoreState() = 0;
    // CmdBusy is set, or another exchange's characters are on the wire.
    virtual bool CmdBusy() const = 0;
    // The radio is on: the port is open and the panel is not in its power-off state.
    virtual bool RadioOn() const = 0;
    // Changes whenever the port is opened or closed (also by a rebuilt link) and at the
    // close-down: a change since a step began means the radio was let go of or cycled
    // meanwhile.
    virtual unsigned PowerGeneration() const = 0;

    // Processes all pending window events once.
    virtual void RunGUI() = 0;
    // A line in the main window's message log.
    virtual void AddMessage(const QString& text) = 0;
};

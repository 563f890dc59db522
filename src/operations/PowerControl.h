#pragma once
// Power on and off: SUPPLY ON/OFF takes control of the transceiver (port, link, the last
// state sent to the radio or read from it, the remote-control server) and lets go of it
// again (link, port, settings and last state saved, panel blanked and disabled); the
// three power items of "Other functions" built on them; the lost line; and the
// program's close-down.
//
// Every internal power cycle (the reconnection after a DLE, Reconnect to CU, Reset RTX,
// the dormant state) uses the explicit PowerOn / PowerOff; only the key toggles.

#include <QTimer>
#include <chrono>

#include "LineFreeWait.h"

class FrontPanel;
class HousekeepingTick;
class RemoteServer;

class PowerControl {
  public:
    explicit PowerControl(FrontPanel& panel);

    // SUPPLY ON/OFF: does nothing while CmdBusy is set (or once the program is closing);
    // powers on when the port is closed, otherwise powers off (closeLink: with DLE and
    // the log cleared, as from the key). A power-off asked while the unit may be keyed
    // and the line cannot carry the off yet is put off until it can (letGoWait_).
    void BONOFFClick(bool closeLink);
    // Opens the port and the link, brings the radio to the last state (or reads it with
    // the firmware-92.0 option), starts the housekeeping timer and the remote server.
    // A port that cannot be opened, or whose line cannot be set, shows "Can't open
    // serial port " and leaves the port closed; a link that cannot be opened asks
    // whether to retry (No ends the program). A power-on stops where it is once the
    // radio was powered off or on again inside one of its steps.
    void PowerOn();
    // Lets the radio go: the panel's timers stop; the session is forgotten (but by the
    // power cycle of a link rebuilt after a DLE); the unit is unkeyed where the line
    // can carry the off (unkeyBeforeLettingGo); with closeLink the link is ended with
    // DLE and the log cleared; then the port is closed, the settings and (when one was
    // loaded in this run) the last state saved, the remote clients dropped and the
    // panel disabled.
    void PowerOff(bool closeLink);
    // The first half of the power cycle that rebuilds a link after a DLE
    // (LinkHost::PowerOff): as PowerOff, but the session goes on with the rebuilt link
    // (an alarm's or a scan's command repeat included). A let-go asked by the user
    // inside the rebuild is a PowerOff like any other.
    void PowerOffForTheRebuild(bool closeLink);
    // True from the end of a power-on to the next power-off (or a reset's closing of
    // the port, or the close-down): the panel's timers may run. Set by those steps (and
    // by tests of a panel without a port); setting it does not run the timers' rule.
    bool RadioUp() const { return radioUp_; }
    void SetRadioUp(bool up) { radioUp_ = up; }

    // Reconnect to CU: power off keeping the link, a pause, power on. Put off as
    // SUPPLY ON/OFF's power-off is.
    void MRECCUClick();
    // Reset RTX: "!" to the unit, the port closed by hand (no power-off: nothing is
    // saved and no DLE goes out), 7 s, power on. A "!" the unit did not take is
    // followed by TRANSMIT off when the program believes the transmitter keyed.
    void MRESETClick();
    // Start dormant state: "f" CR, 5 s with the message, power off with DLE.
    void MSTDORMSTClick();
    // The dormant state that ENTER starts in SET TIME with no time typed: as the menu
    // item, but the message is logged as a message and the wait shows "Please wait"
    // with its dots. A failed send only reports "Command failed." (the radio stays on).
    void EnterDormantState();

    // The serial line was lost in an exchange: "power off" without touching the line.
    void LineLost();

    // File > Exit after its question, or No to the retry question: stops the timers,
    // unkeys a transmitter believed keyed, ends the link and closes the port, saves
    // what was loaded, then ends the process with status 0 through the display.
    // Closing from its start: a call while one close-down is under way (in the events
    // of its DLE's wait or of a box about a failed save) does nothing. Asked while the
    // unit may be keyed and the line cannot carry the off yet, it is put off
    // (closeDownWait_, never dropped).
    void CloseProgram();
    // The same close-down asked from outside (a stop signal), without the question. It
    // is put off (closeDownWait_) while an exchange is on the wire, so that the DLE can
    // go out, and as CloseProgram is; a box open meanwhile does not hold it.
    void CloseProgramWhenLineFree();
    // How often a put-off let-go or close-down looks at the line, and how long at most
    // it waits: within that bound the exchange on the wire, a rebuilt link's pause,
    // opening and first off end, even with a unit that stops answering. A let-go still
    // waiting then is dropped; the close-down goes on without the line.
    static constexpr std::chrono::milliseconds LineRetryInterval{50};
    static constexpr std::chrono::seconds LineWaitBound{30};
    bool Closing() const { return closing_; }
    // An exchange has ended (LinkHost::LineFree): a close-down waiting for it goes now.
    void LineFree();

    // The 500 ms housekeeping timer: it runs by the panel's rule while the radio is on
    // and Housekeeping (not owned; null: nothing to do) has work; each tick runs that
    // work, and a tick that leaves none lets the rule stop the timer. New work (a
    // remote command ran, the client count or the speaker changed) calls
    // FrontPanel::UpdateTimers.
    QTimer FLSP_RCMD;
    void FLSP_RCMDTimer();
    HousekeepingTick* Housekeeping = nullptr;
    // The remote-control server that power on and off start and stop (not owned; null:
    // none). Listens on the settings' TCPServerHost and TCPServerPort.
    RemoteServer* TRPServer = nullptr;

  private:
    // "f" CR, 5 s, power off with DLE. The wait shows the message, or with messageFirst
    // "Please wait" after the message logged on its own.
    void startDormantState(bool messageFirst);
    // A wait of the power operations, showing text (or "Please wait"), during which
    // CmdBusy is held so that SUPPLY ON/OFF and the busy-guarded keys stay still.
    void WaitHoldingBusy(double seconds, const QString& text);

    // The power-on's steps (PowerOn). Each answers whether the power-on goes on:
    // generation is the link's power generation the power-on saw last, and the steps
    // stop once the radio was powered off or on again inside them, or the program is
    // closing (takenOver).
    bool takenOver(unsigned generation) const;
    // The port and the link opened, a box about each failure (the retry question's No
    // ends the program); a loop, so that a unit that stays silent does not grow the
    // stack.
    bool openTheLink(unsigned& generation);
    // What the rebuilt link's power cycle held the line for has come: its first off
    // went out, or the link could not be opened. The let-go and the close-down that
    // waited for it look at once.
    void passTheRebuildsOff();
    // An off owed since the radio was let go goes out first of all.
    bool sendTheOwedOffFirst(unsigned generation);
    // The last state loaded and sent to the radio, or read from it (firmware 92.0).
    bool bringTheRadioToItsState(unsigned generation);
    // The timers run, the panel shows the radio, the remote server listens, "Ready!".
    void comeUp(unsigned generation);

    // Before the radio is let go: a transmission believed becomes an owed off, sent
    // now where the line can carry it (otherwise it stays owed to the next power-on).
    void unkeyBeforeLettingGo();
    // The port is open on a link the close-down has not shut, the line not lost.
    bool lineUp();
    // An off can go out now: the line up, no exchange on the wire (this may run in its
    // events) and no link being rebuilt that has yet to send its own first off.
    bool lineCanCarryTheOff();
    // The unit may be keyed (transmitting, or an off owed), and the off cannot go out
    // now but will: a let-go now would close the port with the off unsent.
    bool offWaitsForTheLine();
    // The close-down waits: as offWaitsForTheLine, and for any exchange on the wire.
    bool closeDownWaits();
    // The close-down now, or put off (closeDownWait_) when wait says so.
    void closeDownOrWait(bool wait);
    // The close-down's work, once nothing is left to wait for (or at the bound).
    void closeDown();
    // Where the radio is let go (power-off, a reset's port close, the close-down; not
    // the power cycle of a link rebuilt after a DLE): the status events not yet
    // reported dropped, the flash's hold released, a put-off let-go dropped.
    void forgetSession();

    FrontPanel& panel_;
    bool closing_ = false;
    bool radioUp_ = false;  // from the end of a power-on to the power-off
    bool rebuildsPowerOff_ = false;  // inside PowerOffForTheRebuild
    // SUPPLY ON/OFF's power-off or Reconnect to CU put off for the line: carried out as
    // the key would be once the off can go out (dropped while CmdBusy is set then, when
    // the radio was let go meanwhile or at the bound); a later press replaces it.
    LineFreeWait letGoWait_;
    // The close-down put off for the line; never dropped (run at the bound).
    LineFreeWait closeDownWait_;
};

#pragma once
// Power on and off: SUPPLY ON/OFF takes control of the transceiver (port, link, the last
// state sent to the radio or read from it, the remote-control server) and lets go of it
// again (link, port, settings and last state saved, panel blanked and disabled); the
// three power items of "Other functions" built on them; the lost line; and the
// program's close-down.
//
// Every internal power cycle (the reconnection after a DLE, Reconnect to CU, Reset RTX,
// the dormant state) uses the explicit PowerOn / PowerOff; only the key toggles.

#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>

class FrontPanel;
class HousekeepingTick;
class RemoteServer;

class PowerControl {
  public:
    explicit PowerControl(FrontPanel& panel);

    // SUPPLY ON/OFF: does nothing while CmdBusy is set (or once the program is closing);
    // powers on when the port is closed, otherwise powers off (closeLink: with DLE and
    // the log cleared, as from the key). A power-off asked while another exchange is on
    // the wire (in its events) and the unit may be keyed is put off until the line is
    // free, so that the off goes out before the port closes (tried every
    // LetGoRetryInterval); a link rebuilt after a DLE meanwhile is waited for (its
    // power-on sends the off first). Then it is carried out as a press would be: not
    // while CmdBusy is set, nor once the radio was let go by other means.
    void BONOFFClick(bool closeLink);
    // Opens the port and the link, brings the radio to the last state (or reads it with
    // the firmware-92.0 option), starts the housekeeping timer and the remote server.
    // A port that cannot be opened, or whose line cannot be set, shows "Can't open
    // serial port " and leaves the port closed; a link that cannot be opened asks
    // whether to retry (No ends the program). A power-on stops where it is once the
    // radio was powered off or on again inside one of its steps.
    void PowerOn();
    // Lets the radio go: the panel's timers stop; the session is forgotten (status events
    // not yet reported dropped, a readout's hold on the flash released, the band scan's
    // hold on the status poll ended, as at a reset's port close and the close-down),
    // except by the power cycle of a link rebuilt after a DLE, which goes on with the
    // same session; a transmission the program believes becomes an owed off
    // (Transmitting cleared), which is sent ('#') unless the link is being rebuilt, the
    // line is gone or another exchange is on the wire: an off not sent or not taken
    // stays owed, and the next power-on of the run sends it first; with closeLink the
    // link is ended with DLE and the log cleared; then the port is closed, the settings
    // and (when one was loaded in this run) the last state saved, the remote clients
    // dropped and the panel disabled.
    void PowerOff(bool closeLink);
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
    // of its DLE's wait or of a box about a failed save) does nothing. Asked while
    // another exchange is on the wire and the unit may be keyed, it is put off as
    // CloseProgramWhenLineFree puts it off (never dropped).
    void CloseProgram();
    // The same close-down asked from outside (a stop signal), without the question.
    // While characters of an exchange are on the wire (this may run in the events that
    // exchange processes), or a link is being rebuilt while the unit may be keyed, it is
    // put off, retried every CloseRetryInterval, until that has ended, so that the off
    // and the DLE can go out; once closing it does nothing.
    void CloseProgramWhenLineFree();
    static constexpr std::chrono::milliseconds CloseRetryInterval{50};
    static constexpr std::chrono::milliseconds LetGoRetryInterval{50};
    bool Closing() const { return closing_; }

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
    // Before the radio is let go: see PowerOff.
    void unkeyBeforeLettingGo();
    // True when letting the radio go now would close the port with the off unsent: the
    // unit may be keyed (transmitting, or an off owed) and the line could carry the off,
    // but another exchange is on the wire (this runs in its events).
    bool offWaitsForTheLine();
    // The port is open on a link that can carry an off: not being rebuilt, not shut by
    // the close-down, the line not lost.
    bool lineCanCarryTheOff();
    // letGo put off until the off no longer waits for the line and no link is being
    // rebuilt (tried every LetGoRetryInterval; a later put-off replaces it); dropped
    // when CmdBusy is set then (the key refuses), once the radio was let go meanwhile
    // (forgetSession, or the port found closed) or the program is closing.
    void putOffLetGo(std::function<void()> letGo);
    // Where the radio is let go (power-off, a reset's port close, the close-down; not
    // the power cycle of a link rebuilt after a DLE): the status events not yet
    // reported dropped, the flash's hold released, a put-off let-go dropped.
    void forgetSession();

    FrontPanel& panel_;
    bool closing_ = false;
    QObject closeRetryContext_;  // owns the put-off close-down's timer
    QObject letGoRetryContext_;  // owns the put-off let-go's timers
    std::function<void()> letGoAgain_;
    bool radioUp_ = false;  // from the end of a power-on to the power-off
};

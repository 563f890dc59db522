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

class FrontPanel;
class HousekeepingTick;
class RemoteServer;

class PowerControl {
  public:
    explicit PowerControl(FrontPanel& panel);

    // SUPPLY ON/OFF: does nothing while CmdBusy is set (or once the program is closing);
    // powers on when the port is closed, otherwise powers off (closeLink: with DLE and
    // the log cleared, as from the key).
    void BONOFFClick(bool closeLink);
    // Opens the port and the link, brings the radio to the last state (or reads it with
    // the firmware-92.0 option), starts the housekeeping timer and the remote server.
    // A port that cannot be opened, or whose line cannot be set, shows "Can't open
    // serial port " and leaves the port closed; a link that cannot be opened asks
    // whether to retry (No ends the program). A power-on stops where it is once the
    // radio was powered off or on again inside one of its steps.
    void PowerOn();
    // Lets the radio go: with closeLink the link is ended with DLE and the log cleared
    // first; then the port is closed, the settings and (when one was loaded in this run)
    // the last state saved, polling and the housekeeping timer stopped, the remote
    // clients dropped and the panel disabled.
    void PowerOff(bool closeLink);

    // Reconnect to CU: power off keeping the link, a pause, power on.
    void MRECCUClick();
    // Reset RTX: "!" to the unit, the port closed, 7 s, power on without saving.
    void MRESETClick();
    // Start dormant state: "f" CR, 5 s with the message, power off with DLE.
    void MSTDORMSTClick();
    // The dormant state that ENTER starts in SET TIME with no time typed: as the menu
    // item, but the message is logged as a message and the wait shows "Please wait"
    // with its dots. A failed send only reports "Command failed." (the radio stays on).
    void EnterDormantState();

    // The serial line was lost in an exchange: "power off" without touching the line.
    void LineLost();

    // File > Exit after its question, or No to the retry question: stops polling, ends
    // the link and closes the port, saves what was loaded, then ends the process with
    // status 0 through the display. Closing from its start: a call while one close-down
    // is under way (in the events of its DLE's wait or of a box about a failed save)
    // does nothing.
    void CloseProgram();
    // The same close-down asked from outside (a stop signal), without the question.
    // While characters of an exchange are on the wire (this may run in the events that
    // exchange processes) it is put off, retried every CloseRetryInterval, until the
    // exchange has ended, so that the DLE can go out; once closing it does nothing.
    void CloseProgramWhenLineFree();
    static constexpr std::chrono::milliseconds CloseRetryInterval{50};
    bool Closing() const { return closing_; }

    // The 500 ms housekeeping timer: started at power-on, it runs while the radio is on
    // and Housekeeping (not owned; null: nothing to do) has work; each tick runs that
    // work, and a tick that leaves none stops the timer until WakeHousekeeping.
    QTimer FLSP_RCMD;
    void FLSP_RCMDTimer();
    // New work may have come for the housekeeping (a remote command ran, the client count
    // or the speaker changed): with the radio on, the timer runs again if there is work
    // (a running timer keeps its phase).
    void WakeHousekeeping();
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

    FrontPanel& panel_;
    bool closing_ = false;
    QObject closeRetryContext_;  // owns the put-off close-down's timer
    bool housekeepingOn_ = false;  // from the end of a power-on to the power-off
};

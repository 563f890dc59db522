#pragma once
// Power on and off: SUPPLY ON/OFF takes control of the transceiver (port, link, the last
// state sent to the radio or read from it, the remote-control server) and lets go of it
// again (link, port, settings and last state saved, panel blanked and disabled); the
// three power items of "Other functions" built on them; the lost line; and the
// program's close-down.
//
// Every internal power cycle (the reconnection after a DLE, Reconnect to CU, Reset RTX,
// the dormant state) uses the explicit PowerOn / PowerOff; only the key toggles.

#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>

#include "LineFreeWait.h"

class FrontPanel;
class HousekeepingTick;
class RemoteServer;

class PowerControl {
  public:
    explicit PowerControl(FrontPanel& panel);

    // SUPPLY ON/OFF: nothing while CmdBusy is set or closing; powers on when the port is
    // closed, otherwise off (closeLink: with DLE and the log cleared). A power-off pressed
    // inside an exchange while the unit may be keyed, and a power-on pressed inside an
    // exchange, a rebuild or a let-go, run once that operation has unwound.
    void BONOFFClick(bool closeLink);
    // Port, link, the radio brought to the last state (or read from it with firmware
    // 92.0), the timers and the remote server. A port that cannot be opened shows "Can't
    // open serial port "; a link that cannot be opened asks to retry (No ends the
    // program). Stops where it is once the radio was powered off or on in its events.
    void PowerOn();
    // Lets the radio go: timers stopped, the session forgotten, the unit unkeyed by the
    // last off (LastOff.h) where it may be keyed, the link ended with DLE (closeLink, and
    // the log cleared), the port closed, settings and last state saved, the remote
    // clients dropped, the panel disabled. A rebuild under way stops at its next step.
    void PowerOff(bool closeLink);
    // The first half of a DLE's power cycle (LinkHost::PowerOff): as PowerOff, but the
    // session goes on with the rebuilt link, whose power-on sends the owed off first.
    void PowerOffForTheRebuild(bool closeLink);
    // From the end of a power-on to the next let-go: the panel's timers may run. Set by
    // those steps (and by tests of a panel without a port).
    bool RadioUp() const { return radioUp_; }
    void SetRadioUp(bool up) { radioUp_ = up; }

    // Reconnect to CU: power off keeping the link, a pause, power on. Both wait as SUPPLY
    // ON/OFF's do: the power-on always runs on its own stack (powerOnWait_).
    void MRECCUClick();
    // Reset RTX: "!", the port closed by hand (nothing saved, no DLE), 7 s, power on. A
    // "!" not taken is followed by the last off while the unit may be keyed.
    void MRESETClick();
    // Start dormant state: "f" CR, 5 s with the message, power off with DLE.
    void MSTDORMSTClick();
    // The dormant state from ENTER in SET TIME: as the menu item, the message logged on
    // its own and the wait showing "Please wait". A failed send logs "Command failed.".
    void EnterDormantState();

    // The serial line was lost in an exchange: "power off" without touching the line.
    void LineLost();

    // File > Exit after its question, the window's close, or No to the retry question:
    // timers stopped, the last off wherever an off may be owed (it opens the port itself),
    // the link ended, the port closed, what was loaded saved, the process ended with
    // status 0. Runs once; asked while the last off runs, it waits for it (closeDownWait_).
    // An off it could not carry is written to the log and to standard error.
    void CloseProgram();
    // The same from a stop signal: no question, and no box: a failed save is reported
    // on standard error and in the log. Inside Exit's own close-down, its box is closed
    // and the rest reported so.
    void CloseProgramUnattended();
    // How often a waiting way out or press looks at the line.
    static constexpr std::chrono::milliseconds LineRetryInterval{50};
    bool Closing() const { return closing_; }

    // The 500 ms housekeeping timer: runs by the panel's rule while the radio is on and
    // Housekeeping (not owned; null: nothing to do) has work.
    QTimer FLSP_RCMD;
    void FLSP_RCMDTimer();
    HousekeepingTick* Housekeeping = nullptr;
    // The remote-control server that power on and off start and stop (not owned; null:
    // none). Listens on the settings' TCPServerHost and TCPServerPort.
    RemoteServer* TRPServer = nullptr;

  private:
    // "f" CR, 5 s, power off with DLE; with messageFirst the message logged on its own.
    void startDormantState(bool messageFirst);
    // A wait showing text (or "Please wait"), holding CmdBusy.
    void WaitHoldingBusy(double seconds, const QString& text);

    // The power-on's steps. Each answers whether the power-on goes on: generation is the
    // power generation it saw last; it stops once the radio was powered off or on in a
    // step, or the program is closing (takenOver).
    bool takenOver(unsigned generation) const;
    bool openTheLink(unsigned& generation);
    // An off owed since the radio was let go goes out first of all.
    bool sendTheOwedOffFirst(unsigned generation);
    bool bringTheRadioToItsState(unsigned generation);
    void comeUp(unsigned generation);

    // PowerOff and its rebuild half.
    void letGo(bool closeLink, bool forTheRebuild);
    // A transmission believed becomes an owed off; the last off carries it (endLink:
    // and ends the link; the port is closed). True when the last off ran.
    bool carryTheLastOff(bool endLink);
    // The radio's going shown on SUPPLY ON/OFF (caption as each way out writes it).
    void showSupplyOff(const QString& caption);
    // Reconnect to CU's power-on, after the unit's side of the line has settled.
    void reconnectNow();
    // The port is open on a link the close-down has not shut, the line not lost.
    bool lineUp();
    // The line is held for a way out: the last off runs, or a character is on the wire.
    bool lineHeld();
    // A press of SUPPLY ON/OFF or Reconnect to CU came inside an operation that is
    // still on the stack: an event pass of the panel, an exchange, a rebuild, a let-go,
    // the last off, or CmdBusy held.
    bool insideAnOperation();
    // A let-go pressed now waits: the unit may be keyed, and an exchange is under way or
    // the line is held.
    bool letGoWaits();
    void closeDownOrWait();
    void closeDown();
    // A way out's failure, where nobody may read a box: to the log and to standard error.
    void reportUnattended(const QString& text, bool logged);
    // Where the radio is let go (not a DLE's power cycle): the status events not yet
    // reported dropped, the flash's hold released, a put-off let-go dropped.
    void forgetSession();
    // "%1 not carried out." for a press dropped.
    void pressDropped(const QString& key);
    // The power-on of key (SUPPLY ON/OFF, Reconnect to CU) once no operation is on the
    // stack; at once where none is.
    void powerOnOnItsOwnStack(const QString& key, std::function<void()> powerOn);

    FrontPanel& panel_;
    bool closing_ = false;
    bool unattended_ = false;        // no box: a stop signal asked, or came in the close-down
    bool closeDownBoxOpen_ = false;  // the close-down shows a failed save
    bool lettingGo_ = false;         // inside PowerOff or the close-down
    bool radioUp_ = false;           // from the end of a power-on to the power-off
    // SUPPLY ON/OFF's power-off or Reconnect to CU pressed inside an exchange while the
    // unit may be keyed, until no operation is on the stack; dropped (logged) when
    // closing or the radio let go meanwhile; a later press replaces it.
    LineFreeWait letGoWait_;
    QString letGoKey_;  // the press waiting there, for the log
    // A power-on (SUPPLY ON/OFF, Reconnect to CU) until no operation is on the stack;
    // dropped (logged) when closing or the radio is on again meanwhile.
    LineFreeWait powerOnWait_;
    QString powerOnKey_;
    // The close-down waiting for the last off; never dropped.
    LineFreeWait closeDownWait_;
};

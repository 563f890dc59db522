#pragma once
// The front panel's operations, widget-free: what the panel's keys, menus and timers do
// to the radio, and the panel's own state (the flags the refresh shows, the lamps of
// the status poll, the remote clients). The window binds its keys and menu items to
// these operations and renders what they ask for through PanelDisplay; the remote
// interpreter and the band scan run the same operations.
//
// FrontPanel is also what the radio code talks to: the link's host (the log, event
// passes, the power cycle of a reconnection and a lost line), the radio's view of the
// panel (forwarded to the display) and its panel actions (the refresh and the filter
// keys), and the state files' host.
//
// One instance, built by the program's owner (RadioProgram) before the window; the
// window attaches itself as the display when it is created.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "AutoRepeat.h"
#include "Config.h"
#include "CuLink.h"
#include "DigitRules.h"
#include "EntryMachine.h"
#include "KeyOperations.h"
#include "KeyboardMap.h"
#include "LinkHost.h"
#include "PanelActions.h"
#include "PanelDisplay.h"
#include "PanelTimers.h"
#include "PanelViewForward.h"
#include "PowerControl.h"
#include "SelfTests.h"
#include "ServiceItems.h"
#include "StateFiles.h"
#include "StatusPoll.h"
#include "TransmitterFollow.h"

class ConfigFile;
class Transceiver;
class UserDialogs;

class FrontPanel : public LinkHost, public PanelViewForward, public PanelActions, public StateFilesHost {
  public:
    FrontPanel(Transceiver& trx, StateFiles& files, TConfig& config, ConfigFile& configFile,
               UserDialogs& dialogs);
    ~FrontPanel() override;
    FrontPanel(const FrontPanel&) = delete;
    FrontPanel& operator=(const FrontPanel&) = delete;

    // The window (or a test's recording display). Until one is attached every display
    // call is dropped.
    void AttachDisplay(PanelDisplay* display) { display_ = display; }
    PanelDisplay& Display();

    Transceiver& trx() { return trx_; }
    StateFiles& Files() { return files_; }
    TConfig& Config() { return config_; }
    ConfigFile& ConfigStore() { return configFile_; }
    UserDialogs& Dialogs() { return dialogs_; }
    PowerControl& Power() { return power_; }
    KeyOperations& Keys() { return keys_; }
    // The entry machine (entry keys, ENTER, the items that start an entry), the
    // keypad's digit rules and the PC keyboard.
    EntryMachine& Entry() { return entry_; }
    DigitRules& Digits() { return digits_; }
    KeyboardMap& Keyboard() { return keyboard_; }
    // The self tests and the service items of "Other functions".
    SelfTests& SelfTest() { return selfTests_; }
    ServiceItems& Service() { return service_; }

    // ---- LinkHost: the log goes to the display; the power cycle to PowerControl.
    void AddMessage(const QString& text) override;
    void RunGUI() override;
    void EnableLog() override;
    int AppendLogLines(const QString& text) override;
    void AppendToLogLine(int index, const QString& text) override;
    void PowerOff(bool closeLink) override { power_.PowerOffForTheRebuild(closeLink); }
    void PowerOn() override { power_.PowerOn(); }
    void SerialLineLost() override { power_.LineLost(); }
    void LastOffRuns(bool running) override;
    // Told when the last off starts and ends (the program holds a repeated stop signal
    // meanwhile); none: nobody is told.
    std::function<void(bool running)> OnLastOff;
    // An event pass of the panel (RunGUI) is on the stack: an operation processes events.
    bool InsideAnEventPass() const { return eventPasses_ > 0; }

    // ---- PanelView: forwarded to the display (PanelViewForward). These also run the
    // status poll's timer or keep the SPEAKER light's flag.
    void EnableAllControls() override;
    void ShowStatusDisplay(bool on) override;
    void SetSpkrBlinkEnabled(bool enabled) override;
    // The key rules, then the timers (every change of KeyState ends here).
    void SetActiveButtons() override;

    // ---- PanelActions
    // Shows CurState on the panel; while the panel is idle it also sends the filter the
    // RX mode implies (INTERMEDIATE for USB, LSB, R3E and MCW, WIDE for AM), between
    // the two halves of the display's refresh. A channel on RX or the radio off: only
    // the key rules.
    void UpdatePanel() override;
    // The same showing of CurState with nothing sent: both halves of the display's
    // refresh and the key rules, without the filter between them (and the status poll
    // left as it is). A channel on RX or the radio off: only the key rules.
    void ShowPanelState();
    void BWIDEClick() override { keys_.BWIDEClick(); }
    void BINTERClick() override { keys_.BINTERClick(); }
    // A state readout holds the flashing key still while it reads (FlashHeld).
    bool HoldFlash() override;
    void ReleaseFlash() override;
    // The transmitter switched, and the transmission settled with it:
    // KeyOperations::WriteTXOn.
    void WriteTXOn(bool on) override;

    // The meter tick's part in the status poll: each event character collected in
    // StatusEvents since the last tick is reported in the log (and SWR and power set
    // the lamps' flags); StatusEvents is emptied and, when there was any, the panel
    // refreshed.
    void ReportStatusEvents();

    // ---- StateFilesHost
    void RestoreState() override;
    void SetLastAGC(int32_t agc) override { LastAGC = agc; }
    void ShowChannels(const QList<ChannelItem>& items) override;
    void ShowOwnKeyCaptions(const QString& caption500, const QString& caption2182) override;

    // ---- The panel's state (the window's module variables of old)
    int SMeterLevel = 0;  // 0..20, written by the status poll
    int PMeterLevel = 0;
    QString StatusEvents;  // event characters collected since the last meter tick
    bool HighSWR = false;
    bool PowerReduced = false;
    int32_t LastAGC = 0;            // the AGC key's last AGC code
    bool ManTestKeyFlag = false;    // a DIMMER key was sent in the manual self test
    bool SpkrBlinkEnabled = false;  // the SPEAKER light may blink while the speaker is on
    bool KeyReleased = true;        // no tuning key held down
    int RemoteClients = 0;
    int ScanStart = 0;  // the unit's channel scan: first and last channel, dwell
    int ScanStop = 75;
    int ScanDwell = 10;  // tenths of a second

    // ---- Tuning, auto-repeat, status polling and the transmitter follow
    StatusPoll& Status() { return status_; }
    AutoRepeat& Repeat() { return repeat_; }
    TransmitterFollow& Follow() { return follow_; }
    // ---- The panel's timers (PanelTimers.h)
    // The state their rule reads, and the rule applied: each state-driven timer started
    // (a running one keeps its phase) or stopped to match. Returns what runs now.
    TimerConditions TimerState() const;
    RunningTimers UpdateTimers();
    // ---- The band scan's hold on the status poll's timer (its loop measures with its
    // own exchanges). These are its only writers; each runs the timers' rule.
    // The hold is taken by the scan set-up's take-over (TakeScanHold). It outlasts the
    // loop and ends at Close window's give-back and where the radio is let go
    // (ReleaseScanHold, from forgetSession), and wherever the panel itself enables the
    // status timer from the tick of "Status reading" (EndScanHold): outside the loop at
    // the full refresh, EnableAllControls, SetActiveButtons in ksNormal and
    // ShowStatusDisplay; and at a power-on (the rebuilt link's too) and the tick's own
    // item in any key state, which inside the loop end it with the loop, so that the
    // timer starts once the loop is over.
    bool ScanHoldsStatus() const { return scanHoldsStatus_; }
    // The band scan's loop runs (set and cleared by the loop's scope): meanwhile the
    // panel's own enabling leaves the hold in place.
    bool ScanLoopRunning() const { return scanLoopRunning_; }
    void TakeScanHold();
    void ReleaseScanHold();
    void SetScanLoopRunning(bool running);
    // Where the hold ends when the panel enables the status timer from the tick.
    enum class ScanHoldEnd {
        OutsideTheLoop,  // a refresh, the key rules, a restore: inside the loop nothing
        WithTheLoop      // a power-on, the tick: inside the loop, once the loop is over
    };
    void EndScanHold(ScanHoldEnd end);
    // A state readout holds the flashing key still: set and cleared by the readout's
    // FlashHold, and cleared where the radio is let go (forgetSession: a power-off, a
    // reset's port close, the close-down; not a DLE's power cycle).
    bool FlashHeld = false;
    // The failure rule of the key actions: a send that was not taken logs "Command
    // failed." unless the link was rebuilt (Reconnected) or the send refused.
    void ReportFailure(const SendResult& sent);

    // ---- The self tests (SelfTests.h)
    // True from the start command of a self test until its run on the unit is over
    // (before the power cycle that follows it). Meanwhile the unit's test program owns
    // the line: nothing else may write to it. The status poll, the deferred transmitter
    // follow, the command repeat, the service items and remote clients (with the busy
    // answer) hold off while it is set; the keys the test uses (DIMMER, ENTER, SUPPLY
    // ON/OFF) go on.
    bool SelfTestRunning = false;

  private:
    PanelView& ForwardTarget() override { return Display(); }
    int eventPasses_ = 0;
    // False while a channel is on RX or the radio is off: the refresh then shows only
    // the key rules.
    bool showsState() const;

    Transceiver& trx_;
    StateFiles& files_;
    TConfig& config_;
    ConfigFile& configFile_;
    UserDialogs& dialogs_;
    PanelDisplay* display_ = nullptr;
    std::unique_ptr<PanelDisplay> noDisplay_;
    PowerControl power_;
    KeyOperations keys_;
    EntryMachine entry_;
    DigitRules digits_;
    KeyboardMap keyboard_;
    StatusPoll status_;
    AutoRepeat repeat_;
    TransmitterFollow follow_;
    SelfTests selfTests_;
    ServiceItems service_;
    bool scanHoldsStatus_ = false;
    bool scanLoopRunning_ = false;
    // A power-on or the tick inside the loop: the hold ends when the loop does.
    bool scanHoldEndsWithLoop_ = false;
};

#pragma once
// The radio as the program drives it: the CU link, the state the panel shows and the
// entry state, with the operations on the radio built on the link. One instance,
// owned by the program's composition root; the main window works through it.

#include <QObject>
#include <chrono>
#include <string>
#include <string_view>

#include "CuLink.h"
#include "KeyStates.h"
#include "RadioOptions.h"
#include "RadioState.h"

class LinkHost;
class PanelActions;
class PanelView;

class Transceiver {
  public:
    Transceiver(LinkHost& host, PanelView& panel, PanelActions& actions, RadioOptions& options);

    CuLink& link() { return link_; }
    LinkHost& host() { return host_; }
    PanelView& panel() { return panel_; }
    PanelActions& actions() { return actions_; }
    RadioOptions& options() { return options_; }

    // SetDefaultState on CurState (Transmitting kept, as BringBackState keeps it), and
    // the 10 Hz display flag off.
    void SetDefaultState();
    // CurState := state, a state kept earlier and brought back (PrevState), except
    // Transmitting: whether the unit transmits is the TRANSMIT key's to say, never a
    // kept state's. The restore that follows applies the transmitter's state.
    void BringBackState(const TRadioState& state);

    // Radio setters (RadioSetters.cpp). Each sets CmdBusy, sends one command and clears
    // CmdBusy, whatever it was before; none logs. The frequency setters send the six
    // digits of FrequencyArgument; a channel value (0 or less) is never sent as a
    // frequency: nothing goes out and the result is false. The mode setters send the
    // letter chosen for their side (RXModeCmd / TXModeCmd); none chosen: nothing, false.
    // Taken when every character was taken; Reconnected tells a dropped link, refused()
    // an exchange already in flight (nothing sent).
    SendResult SetRXFreq();    // ":" + RXFreq
    SendResult SetTXFreq();    // ";" + TXFreq
    SendResult SetRXTXFreq();  // ":;" + RXFreq, one frequency for both sides; TXFreq untouched
    SendResult SetRXMode();    // ":" + RXModeCmd + CR
    SendResult SetTXMode();    // ";" + TXModeCmd + CR
    // LOW POWER: PowerLevel becomes 1 when the unit took the command. When the link was
    // rebuilt meanwhile (the power cycle restored the saved level), the command is sent
    // once more; if that fails too, PowerLevel keeps the level the radio was brought to.
    // Logs "Command failed." unless Reconnected.
    void SetLowPower();
    // Option register 16 (the programmable tune step on); logs the outcome.
    void EnableProgTuneStep();

    // State restore (StateRestore.cpp).
    // Sends CurState to the unit in its fixed order, correcting the fields the unit
    // cannot take (see the source), and bringing every number it sends into the range
    // the unit takes. When CmdBusy is set (another operation holds the link, possibly
    // lower on this stack), the restore is put off: it retries every BusyRetryInterval
    // from the event loop and is dropped once the radio was powered off or cycled. It
    // stops silently when that happens during the sequence (a DLE reconnection
    // excepted: the sequence then goes on). Ends with KeyState ksChanMode (a channel
    // state), ksScanning (Scanning set) or ksNormal, and CmdBusy clear.
    void RestoreState();
    static constexpr std::chrono::milliseconds BusyRetryInterval{50};
    // Sends Filter and AGC of CurState (an unknown filter becomes 0 and sends nothing,
    // an unknown AGC becomes SLOW). Neither tests nor sets CmdBusy.
    void RestoreFilterAndAGC();
    // Menu "Restore current state": restores in ksNormal, else only says how to leave.
    void MRSTATEClick();

    // State readout (StateReadout.cpp; a CU 8000 with firmware 92.0).
    // Reads the 27-character state reply into CurState. A reply that is short, not
    // framed or holds a bad character in a number changes nothing and logs "Error
    // reading current state."; every path that got a reply ends with "Done.", the flash
    // released (it is held while the readout reads, and released on every way out)
    // and CmdBusy clear. Does not repaint the displays: callers refresh.
    void LoadStateFromCU();
    // True when the unit's version reply contains "-92".
    bool Check_V92_Firmware();
    // Menu "CU8000 firmware 92.0", after the item toggled RadioOptions::MCU920.
    void MCU920Click();
    // Menu "Re-read configuration from CU".
    void MREREADCONFClick();
    // True when bit 4 (16) of the option register is set; false when it cannot be read.
    bool CheckProgrammableTuneStep();

    TRadioState CurState{};
    TRadioState PrevState{};
    int KeyState = ksOff;
    bool Step10Display = false;  // RX display with two decimals (10 Hz step)
    std::string RXModeCmd;       // mode letter chosen for the RX side of a split entry
    std::string TXModeCmd;       // mode letter chosen for the TX side of a split entry

  private:
    // "Command failed." in the log; with runGUI, pending events are processed once after.
    void LogCommandFailed(bool runGUI);
    // "Command failed." in the log unless Reconnected or the last exchange was refused;
    // with runGUI, pending events are then processed once so the line shows at once.
    void ReportFailure(bool runGUI);
    // One send through the link, its failure reported as ReportFailure does.
    SendResult SendReported(std::string_view command, std::string_view argument, bool runGUI);
    // Sets CmdBusy, sends, clears CmdBusy. An empty argument sends nothing and fails.
    SendResult SendHoldingBusy(std::string_view command, const std::string& argument);
    // Filter and AGC as RestoreFilterAndAGC; runGUIAfterAGC also processes events after
    // a failed AGC send (the restore's rule).
    void SendFilterAndAGC(bool runGUIAfterAGC);
    // The one BFO read of the readout in CW (sets BFOFreq from a valid reply).
    void ReadBFOForCW();
    // The restore's sequence once the link is free, for the power generation noted
    // when it was asked for; and its retry from the event loop.
    void RestoreStateNow(unsigned generation);
    void DeferRestore(unsigned generation);
    // The restore's transmitter command (TXOn) was taken or not (or not sent: a
    // channel state, a sequence ended before it). Off and taken: the transmission ends
    // in the program's state too (PanelActions::WriteTXOn). Off and not taken while
    // the program believes it transmits: the unit's transmitter is still on, and TXOn
    // says so. Run by the restore's sequence on every way out of it.
    void TransmitterRestored(bool taken);

    LinkHost& host_;
    PanelView& panel_;
    PanelActions& actions_;
    RadioOptions& options_;
    CuLink link_;
    // Owns the single-shot retries, so none outlives the transceiver.
    QObject timerContext_;
};

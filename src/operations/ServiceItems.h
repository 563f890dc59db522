#pragma once
// The service items of "Other functions" that have no key on the unit's panel, and the
// option "Enable prog tune step": the versions and the TU 8000 configuration, the ON
// hours and the programmable step shown on the unit's own display, antenna off, reading
// and storing the BFO, the alarms, the TU 8000 scan-buffer pointer and the release of
// the remote priority.
//
// Words used below:
//  - refuses: does nothing while CmdBusy is set. Holds: keeps CmdBusy set for its own
//    exchanges (a reply pull clears it on its way out; the item sets it again).
//  - form A: a send that was not taken logs "Command failed." (unless the link was
//    rebuilt meanwhile) and skips the rest. Form B: the rest also runs after a rebuilt
//    link; otherwise as form A.
//  - Always: a send refused because another exchange was on the wire ends the item
//    without a word; so does a send during whose events the radio was powered off or
//    cycled (the user switched off). While a self test runs (FrontPanel::
//    SelfTestRunning) or the program closes, every item does nothing.

#include <QTimer>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

class FrontPanel;
class QString;

class ServiceItems {
  public:
    explicit ServiceItems(FrontPanel& panel);
    ServiceItems(const ServiceItems&) = delete;
    ServiceItems& operator=(const ServiceItems&) = delete;

    // Read TU8000 configuration / CU8000 version / TU8000 version (refuse, hold): the
    // code, a reply of 10 / 13 / 13 characters. Framed by "*" and ">" at full length:
    // "TU8000 configuration: " / "CU8000 version: " / "TU8000 version: " and what lies
    // between the marks; anything else "Invalid Reply received.". Then 100 ms, CR (form
    // A); the versions send filter and AGC again; all three refresh the panel.
    void MRCONFClick();
    void MRCUClick();
    void MRTUClick();
    // Read ON hours (refuses, does not hold) / Show programmable tune step (refuses and
    // holds): "241" CR / "242" CR; taken: 3 s "Required value is shown only in the CU",
    // then CR (form A); not taken: "Command failed." also after a rebuilt link. Both
    // end with filter and AGC sent again; ON hours also returns to ksNormal.
    void MReadHoursClick();
    void MSHOWPROGSTEPClick();
    // Switch antenna OFF (refuses and holds; only in ksNormal): "249" CR (form B);
    // TXOn off and any transmission ended (Transmitting false, the transmit repeat at
    // rest), ksAntOff with the key rules (only TX ON/OFF leaves it), "Antenna & TX
    // OFF, press TX ON/OFF to resume.", the panel refreshed.
    void MSWANTOFFClick();
    // Read BFO frequency: "244" CR (form A), a 3-character reply shown as "BFO = +0.8
    // kHz" (a reply shorter than three characters: "Invalid Reply received."); 300 ms;
    // CR; filter and AGC again; refresh. BFOFreq is not changed.
    void MRBFOClick();
    // Store BFO frequency: "244" CR "d" CR (form B), the 3-character reply, 150 ms, CR
    // (not looked at), "BFO frequency stored: +0.8 kHz" (short: "Invalid Reply
    // received.", never "stored"); filter and AGC again.
    // Neither BFO item refuses while CmdBusy is set; the hold they find (an alarm's or
    // a scan's repeat) is still there afterwards.
    void MSTOBFOClick();

    // Test alarm: "a" (form B); "Test alarm started.", the command repeat sends "a"
    // every 3 s, CmdBusy stays set and every key but SUPPLY ON/OFF is disabled (and
    // SUPPLY ON/OFF itself refuses while CmdBusy is set) until Stop alarm.
    void MTSTALRMClick();
    // Send alarm: keys a real distress alarm. Only after the warning "REALLY SEND
    // ALARM?" / "       Are you sure?       " was answered Yes: "c" (form B),
    // "SENDING ALARM!", repeated as the test alarm.
    void MSNDALRMClick();
    // Stop alarm: the repeat stopped at once and CmdBusy cleared, then "b" (form B):
    // "Alarm stopped.", every control enabled, the key rules. "b" is sent even when
    // nothing repeats. A repeat (or any exchange) that is on the wire when Stop alarm
    // is chosen goes out first: the stop waits for the line, holding CmdBusy, and is
    // sent after it, last; "Alarm stopped." is logged only once "b" went out. A stop
    // that can no longer be sent (the radio was powered off meanwhile) logs "Command
    // failed.". While a stop waits, Test alarm and Send alarm do nothing.
    void MSTPALRMClick();
    bool StopPending() const { return stopPending_; }
    static constexpr std::chrono::milliseconds StopRetryInterval{50};

    // Advance scan buffer pointer: PrevState := CurState (also when the send then
    // fails), except while a channel mode or a scan mode (ksChanMode, ksChanModeRX,
    // ksChanModeTX, ksScanning, ksScanBufMode) already keeps the state to come back
    // to; "%" (form A); both displays "SCAN_TU", ksScanBufMode, "ScanBuf mode,
    // frequency unknown.", the key rules. "Exit Chan/Scan modes" brings PrevState back.
    void MADVSCPTRClick();
    // Reset scan buffer pointer: "%" CR (form B); nothing else.
    void MRSTSCBPClick();
    // Release priority: with status reading ticked only "Priority cannot be released
    // with Status reading enabled."; otherwise EOT (form A), "Remote priority
    // released.".
    void MRELPRIOClick();
    // "Enable prog tune step", after the item stored its new tick in the settings
    // (RadioOptions::MPROGSTEP). Ticked: option register 16 (the radio's
    // EnableProgTuneStep). Unticked: "w2" CR (form A); the 1 kHz step when the
    // programmable step was on; "Programmable tune step disabled."; refresh. With the
    // radio off only the setting changes. While a self test runs the tick is taken
    // back (the caller shows the setting's value again).
    void MPROGSTEPClick();

  private:
    enum class Sent { Taken, Excused, Failed, Refused, PoweredOff };
    // One send: Excused when the link was rebuilt meanwhile, PoweredOff when the radio
    // was powered off or cycled in its events (a rebuilt link is not such a case).
    Sent send(std::string_view command, std::string_view argument = {});
    void commandFailed();
    bool blocked() const;
    // The reply of a service code; empty when the radio was let go meanwhile (then
    // `gone` is set).
    std::string reply(int length, bool& gone);
    // CR after a service code (form A); false when the item ends there.
    bool closeServiceCode();
    // A BFO code (form A, or form B) and its 3-character reply, with the hold on CmdBusy
    // as it was before; nothing when the item ends.
    std::optional<std::string> bfoReply(std::string_view command, bool formB);
    void readFramed(std::string_view command, int length, const QString& prefix, bool restoreFilterAndAGC);
    void showOnlyInCU(std::string_view command, bool hold);
    void startAlarm(std::string_view command, const QString& message);
    void sendStop();
    void retryStop();

    FrontPanel& panel_;
    bool stopPending_ = false;
    QTimer stopRetry_;
};

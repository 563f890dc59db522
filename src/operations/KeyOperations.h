#pragma once
// The operations of the panel's keys, by their names (BWIDEClick, ...), reached by key
// identity through Click. Each acts only in the entry states and with the CmdBusy rule
// its key has; what it shows goes through the panel's display.
//
// The words used for the CmdBusy rule of a key:
//  - refuses and holds: does nothing while CmdBusy is set; otherwise holds it for its
//    own exchange (and for the refresh that follows, unless it says otherwise);
//  - refuses: does nothing while CmdBusy is set, but does not hold it;
//  - waits: acts once CmdBusy is clear (retried from the event loop, never in a loop
//    of its own), without holding it;
//  - ignores: acts whatever CmdBusy is (the link still never lets its bytes into the
//    middle of another exchange).
// "Command failed." is logged for a send that was not taken, except when the link was
// rebuilt meanwhile (Reconnected: the reconnection reported it) or the send was
// refused because another exchange was on the wire (nothing was sent). A key whose
// send powered the radio off or cycled it in the events it processed (the user
// switched off meanwhile) stops silently; a rebuilt link (DLE) is not such a case.
//
// A key that changes a setting before it sends it (SPEAKER, RF AMP, ANT ATT, SQUELCH,
// VOLUME, DIMMER, TX ON/OFF) takes the change back when the unit did not take the
// command and the link was not rebuilt, so that neither the panel nor the next
// LastState.dat records a setting the unit refused. After a reconnection the change is
// kept: the power cycle's restore sent it to the unit.

#include <QTimer>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include <QtCore/qnamespace.h>
#include <cstdint>

#include "LineFreeWait.h"
#include "PanelKey.h"
#include "Transmission.h"
#include "TransmitOperation.h"

class FrontPanel;
class SendResult;

class KeyOperations {
  public:
    explicit KeyOperations(FrontPanel& panel);
    KeyOperations(const KeyOperations&) = delete;
    KeyOperations& operator=(const KeyOperations&) = delete;

    // A click on key: runs that key's operation (a key without one does nothing).
    // SUPPLY ON/OFF powers off with the link closed, as its caption and picture do.
    void Click(PanelKey key);

    // WIDE: in ksNormal, with CmdBusy clear and an RX mode of AM, CW or MCW, sends the
    // WIDE filter holding CmdBusy; on success Filter becomes WIDE and the panel is
    // refreshed. A refused send reports nothing.
    void BWIDEClick();
    // INTERMEDIATE: as WIDE for USB, LSB, R3E, CW and MCW; a failed send logs
    // "Command failed." unless the link was rebuilt or the send was refused.
    void BINTERClick();

    // ==== Function keys (FunctionKeys.cpp) ============================================
    // All act in ksNormal only, unless a key says otherwise.

    // NARROW and VERY NARROW: as INTERMEDIATE, for CW and MCW only (Filter 3 and 4).
    void BNARClick();
    void BVNARClick();

    // SPEAKER, RF AMP, ANT ATT, SQUELCH (refuse and hold): the switch is toggled, the
    // command for its new value sent, and the panel refreshed (CmdBusy still held, so
    // no filter follows). Not taken: the switch is set back (see above).
    void BSPKRClick();
    void BRFAMPClick();
    void BRFATTClick();
    void BSQLClick();

    // AGC keys (refuse and hold); on success the panel is refreshed. AGC ON returns an
    // AGC that is OFF to LastAGC (otherwise it keeps the AGC); FAST and SLOW also set
    // LastAGC; OFF sets AGC 0.
    void BAGCONClick();
    void BAGCFASTClick();
    void BAGCSLOWClick();
    void BAGCOFFClick();

    // SENSITIVITY down / up (refuse and hold): one step, counted within 0..99 whatever
    // the unit answered (a refused send changes nothing). No refresh.
    void BSENSDNClick();
    void BSENSUPClick();

    // VOLUME down / up (refuse): VolumeAtt one more / one less, sent as two digits and
    // CR ("Volume attenuation: n"); at 99 / 0 only "Volume attenuation at maximum
    // (99)." / "... at minimum (0).". Always refreshed (CmdBusy clear: the filter of
    // the mode follows).
    void BVOLDNClick();
    void BVOLUPClick();

    // DIMMER down (refuses) / up (waits). In ksNormal: Dimmer one step within 0..5,
    // sent as one digit and CR ("Dimmer level = n"), the limits only logged; no refresh.
    // In the manual self test (ksManTest, ksManTestFrom): the unit's own DIMMER key
    // ("h" / "i"), which sets ManTestKeyFlag when taken. Elsewhere nothing. A DIMMER up
    // pressed while CmdBusy is set acts once it is clear (each such press once); it is
    // dropped when the radio was powered off or cycled meanwhile.
    void BDIMDNClick();
    void BDIMUPClick();
    // The DIMMER up presses still waiting for CmdBusy to clear.
    int DimmerUpWaiting() const { return dimmerUpWaiting_; }
    // How often a waiting DIMMER up looks at CmdBusy again.
    static constexpr std::chrono::milliseconds BusyRetryInterval{50};

    // TX TUNE (refuses): status polling held off, "R" sent, the one-character answer
    // awaited for TuneReplyTimeout: ">" logs "Tuning completed.", anything else or
    // nothing "Command failed."; a send that was not taken logs nothing. Refreshed.
    void BTUNEClick();
    std::chrono::milliseconds TuneReplyTimeout{15000};

    // LOW (through the radio's SetLowPower; always refreshed), MEDIUM and FULL power
    // (refuse; PowerLevel 2 / 3 and a refresh on success). DUPLEX (refuses): Duplex
    // toggled and a refresh on success.
    void BLOWClick();
    void BMEDClick();
    void BFULLClick();
    void BDUPClick();

    // TX ON/OFF (refuses and holds; never while transmitting; in ksNormal and in the
    // antenna-off state ksAntOff). Switching on sends "u", then the TX frequency (not
    // tested) and shows it; from ksAntOff the whole state is sent again; then ksNormal
    // with every control enabled. A "u" the unit did not take leaves the transmitter off
    // and the entry state as it was. Switching off sends "v". Always refreshed.
    void BTXONOFFClick();

    // TRANSMIT (ignores CmdBusy; ksNormal and ksChanMode): Transmit, on while receiving,
    // off while transmitting; refreshed unless the press did nothing or the radio was
    // let go in its events (it shows RECEIVE while transmitting).
    void BTRANSClick();
    // TRANSMIT's one operation, for the key and the remote PTT (TransmitOperation.h):
    // on sends '"' and keys the unit (the TX repeat follows), off sends '#', owed until
    // the unit takes it. An on with the transmitter switched off, or meeting a busy
    // line, does nothing; a key's off meeting a busy line goes out once it is free.
    TransmitOutcome Transmit(bool on, TransmitCaller caller);

    // TX=RX (refuses): with RXFreq in the TX range, TXFreq := RXFreq rounded to 100 Hz
    // and sent (not tested), TX shown; otherwise "TX can't tune to that frequency.".
    // RX=TX (refuses): RXFreq := TXFreq, sent (not tested), both shown; a TX side that
    // is no RX frequency (a channel) logs "RX can't tune to that frequency." and changes
    // nothing. Neither refreshes.
    void BTXEQRXClick();
    void BRXEQTXClick();

    // The TX repeat: every 2 s while transmitting, '"' again (failure rule; a '"' the
    // unit did not take keeps the transmission as it is). It tests neither KeyState
    // nor CmdBusy; a tick while another exchange is on the wire, while the radio is off
    // or the transmitter switched off (TXOn false), sends nothing (the next comes 2 s
    // later). It runs by the panel's rule (PanelTimers.h): while TransmitKeyed,
    // Transmitting and TXOn hold and the radio is on. Letting the radio go (power off,
    // also the power cycle of a reconnection) turns the transmission into an owed off:
    // a rebuilt link never keys the transmitter again by itself.
    QTimer TX;
    static constexpr std::chrono::milliseconds TransmitRepeatInterval{2000};
    void TXTimer();
    // ---- The transmission (Transmission.h). holdTransmission (private) is its one
    // writer, reached only through the four writes below; the timers follow each write,
    // and no write sends anything. An owed off arms its retry (offRetry_).
    // What the program believes now: Transmitting, TransmitKeyed, an off owed.
    Transmission TransmissionNow() const;
    // t under Transmission::Written.
    void WriteTransmission(Transmission t);
    // A command that changed nothing puts back before (Transmission::PutBack).
    void PutBackTransmission(const Transmission& before, const Transmission& written);
    // The unit took an off or a reset (Transmission::EndedBy).
    void EndTransmission(Transmission::End end);
    // Every write of TXOn but a whole record's (a file's load, BringBackState, the
    // defaults), with the transmission settled (Transmission::Settled). Its writers: TX
    // ON/OFF, a restore's TX command taken, the readout, the antenna-off item, 2182.
    void WriteTXOn(bool on);
    // An off the unit did not take while it was believed keyed (Transmission::OffNotTaken).
    void TransmitOffNotTaken();
    // A TRANSMIT on (key or remote) keyed the unit: the repeat re-sends it (keyed).
    bool TransmitKeyed() const { return transmitKeyed_; }
    // An owed off sent now, holding CmdBusy (the let-go, with lettingGo: an off not
    // taken stays owed and nothing shows transmitting; a power-on, first of all). False
    // only when the radio was powered off or cycled in its events.
    bool SendOwedOff(bool lettingGo);

    // The command repeat: every 3 s while running, CmdBusy set (and left set, so the keys
    // that refuse stay still) and RepeatCmd sent (failure rule), CmdRptBusy keeping the
    // ticks apart; CmdBusy is set again after the send when the repeat goes on (a
    // reconnection inside the send let it go). A tick while another exchange is on the
    // wire, the link is being rebuilt or a self test runs sends nothing; a tick that
    // finds the radio off, or the repeat's reason gone (see StartCommandRepeat), stops
    // the repeat and leaves CmdBusy as it is. Letting the radio go stops it, the power cycle of a
    // reconnection excepted (an alarm or a scan goes on on the rebuilt link). Started and stopped by the
    // operations that set RepeatCmd (the alarms, the unit's channel scan); clearing CmdBusy afterwards is
    // theirs.
    QTimer CMDRPT;
    static constexpr std::chrono::milliseconds CommandRepeatInterval{3000};
    std::string RepeatCmd;
    bool CmdRptBusy = false;
    void CMDRPTTimer();
    // RepeatCmd := command, CMDRPT running; with goesOn, each tick first asks it whether
    // the repeat is still wanted (the scan: while KeyState is ksScanning). / CMDRPT
    // stopped, RepeatCmd emptied.
    void StartCommandRepeat(std::string_view command, std::function<bool()> goesOn = {});
    void StopCommandRepeat();
    // True while CMDRPT repeats command.
    bool Repeating(std::string_view command) const { return CMDRPT.isActive() && RepeatCmd == command; }

    // ==== Mode keys (ModeKeys.cpp) ====================================================
    // Each does nothing while CmdBusy is set or outside its states: ksNormal, ksRXFreq,
    // ksTXFreq and ksRXTXFreq for USB, LSB, AM and R3E; ksNormal only for CW, MCW,
    // TELEX, 500 and 2182. Going on while transmitting first logs "Note: you are
    // transmitting.".
    //
    // In ksNormal (refuse and hold): the mode letter is sent; when taken both sides get
    // the mode with its filter and AGC (USB, LSB, R3E: no filter, SLOW; AM: no filter,
    // FAST; CW: INTERMEDIATE, FAST; MCW: INTERMEDIATE, SLOW; TELEX: no filter, FAST), the
    // split letters are emptied and the panel refreshed with CmdBusy clear, so the
    // filter of the mode follows (INTERMEDIATE after USB, LSB, R3E, WIDE after AM);
    // MCW refreshes while it still holds CmdBusy (no filter follows); CW also enables
    // the four filter keys. Not taken: nothing changes ("Command failed." unless the
    // link was rebuilt).
    //
    // During an RX or TX frequency entry USB, LSB, AM and R3E choose the mode of that
    // side only (split), when the other side's mode allows it: the side's mode and
    // letter are set and the ENTER action completes the entry (it sends the side's
    // mode); otherwise "Can't set that split mode.". During a common entry
    // (ksRXTXFreq): "Mode change not allowed here.". These four always end with the
    // key rules applied.
    void BUSBClick();
    void BLSBClick();
    void BAMClick();
    void BR3EClick();
    void BCWClick();
    void BMCWClick();
    void BTELEXClick();
    // 500: RX 500 kHz in the 500 kHz key mode (INTERMEDIATE, SLOW), speaker on, RF AMP,
    // ANT ATT and SQUELCH off, TX unchanged. 2182: RX and TX 2182 kHz in the 2182 kHz key
    // mode (no filter, FAST), transmitter on at full power, the same switches. With an
    // own key file (StateFiles::CheckOwnF) the key logs "Own 500 frequency found." /
    // "Own 2182 frequency found.", loads the file and sends the whole state instead.
    void B500Click();
    void B2182Click();

    // ---- Tuning controls (TuningKeys.cpp) ------------------------------------------
    // Each acts only in ksNormal with CmdBusy clear and no exchange on the wire, holds
    // CmdBusy for its action (the step lamps only test it), keeps RXFreq and TXFreq in
    // step with what it sends, follows the other side at once with the immediate
    // update, and stops silently once the radio was powered off or cycled in the
    // events its displays processed. A send that fails logs "Command failed." unless
    // the link was rebuilt or the send refused. Ranges: RX 10 000 .. 29 999 990 Hz,
    // TX 1 605 000 .. 29 999 900 Hz; a channel is never sent as a frequency.

    // The tuning keys reached by Click (TUNE down/up, TUNE RATE, BFO down/up): true when
    // key is one of them and its action ran.
    bool ClickTuningKey(PanelKey key);
    // TUNE down / up: one tune step when the new RX frequency stays in the RX range
    // (else nothing is sent, without a message); with the immediate update TX :=
    // the new RX when one more step would still be in the TX range, else "TX can't
    // tune to that frequency.". Every press marks the RX side tuned (hold-off 1 s).
    void BTUNEDNClick();
    void BTUNEUPClick();
    // TUNE RATE: 10 Hz -> 100 Hz -> 1 kHz -> 10 Hz, or -> the programmable step (RX
    // rounded down to 100 Hz and sent) when "Enable prog tune step" is ticked; from the
    // programmable step back to 10 Hz. Then the panel is refreshed and RX shown.
    void BRATEClick();
    // BFO down / up: the unit answers with the new BFO, a sign and two digits in 100
    // Hz: logged as "BFO = +0.5 kHz", shown in the RX display for 300 ms, and BFOFreq
    // set. Any other answer changes nothing.
    void BBFODNClick();
    void BBFOUPClick();
    // The step lamps (and the connection lamp, as 1 kHz), left button only: the step
    // is chosen; 1 kHz and 100 Hz round RX down to the step and send it.
    void STEP1KMouseUp(Qt::MouseButton button);
    void STEP100HMouseUp(Qt::MouseButton button);
    void STEP10HMouseUp(Qt::MouseButton button);
    // A click on a digit of the RX or TX display; weight is the digit's Tag (its value
    // in Hz; -1 the point, -10 the RX 10 Hz digit). Left: down by the weight, right:
    // up, within the side's range (else unchanged, without a message); the frequency is
    // sent also when unchanged. The RX 10 Hz digit acts only with the 10 Hz step and
    // sends a TUNE step. The TX digits act only while the transmitter is on.
    void RXfreqMouseUp(int weight, Qt::MouseButton button);
    void TXfreqMouseUp(int weight, Qt::MouseButton button);
    // The wheel over an RX or TX digit (up: away from the user) and over the rest of
    // the window (one TUNE step, sent before the range is tested). A step out of range
    // logs "RX can't tune to that frequency." or "TX can't tune to that frequency.".
    // True when the wheel event was taken (then the window's own wheel does not act).
    bool RXFreqMouseWheel(int weight, bool up);
    bool TXFreqMouseWheel(int weight, bool up);
    bool FormMouseWheel(bool up);

  private:
    // True when a tuning action may run now (ksNormal, CmdBusy clear, nothing in flight).
    bool TuningIdle();
    void TuneStepKey(bool up);
    void BFOKey(bool up);
    // A step lamp: step 1000, 100 or 10 Hz chosen on the unit and in the state.
    void StepLamp(int32_t step);
    // With the immediate update: TX := RX rounded to 100 Hz (the clicks and wheels).
    bool FollowRoundedRX();
    // ---- end of the tuning controls ----------------------------------------------

  private:
    // How one send of a key ended, for the key's rules (TRANSMIT's among them).
    using Outcome = TransmitSent;
    // Sends command and argument; with the outcome NotTaken and report, logs "Command
    // failed.".
    Outcome send(std::string_view command, std::string_view argument = {}, bool report = true);
    void commandFailed();

    // The four switches: value toggled, on / off command sent.
    void toggleSwitch(bool& value, std::string_view onCommand, std::string_view offCommand);
    // The AGC keys: command sent holding CmdBusy; on success apply() and a refresh.
    void agcKey(std::string_view command, const std::function<void()>& apply);
    // NARROW and VERY NARROW.
    void narrowFilter(std::string_view command, int filter);
    // MEDIUM and FULL power.
    void powerKey(std::string_view command, int level);
    void sensitivityKey(std::string_view command, int step);
    void volumeKey(int step);
    void dimmerKey(bool up);
    // The waiting DIMMER up presses, each in turn while the link stays free.
    void runWaitingDimmerUps();
    // True (and the count emptied) when the radio they were made on is gone.
    bool dimmerUpsDropped();
    // Another exchange on the wire, or a link being rebuilt.
    bool lineBusy();
    // The owed off sent (see SendOwedOff), and its retry, which sends it alone.
    bool sendOwedOff(bool lettingGo);
    void retryTransmitOff();
    // The one writer: holds t as the transmission (the fields, the owed off's retry,
    // the timers).
    void holdTransmission(const Transmission& t);
    struct TransmitRadio;

    // The mode keys.
    struct ModeKey;
    void modeKey(const ModeKey& key);
    void splitChoice(const ModeKey& key);
    void ownKeyFile(bool key500);
    void noteTransmitting();

    FrontPanel& panel_;
    int dimmerUpWaiting_ = 0;
    unsigned dimmerGeneration_ = 0;
    bool offOwed_ = false;
    bool offNotTaken_ = false;
    bool transmitKeyed_ = false;
    std::function<bool()> repeatGoesOn_;
    LineFreeWait dimmerWait_;
    // Every BusyRetryInterval while the off waits for the line (its try reports a
    // failure like any send), every TransmitRepeatInterval once the unit did not take
    // it (reporting nothing, the link usable between tries).
    LineFreeWait offRetry_;
};

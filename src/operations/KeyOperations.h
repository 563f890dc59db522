#pragma once
// The panel keys' operations, reached through Click; each acts only in its entry states and by its
// CmdBusy rule: refuses (does nothing while set); refuses and holds (also holds it for its exchange and
// refresh); waits (acts once clear, retried from the event loop); ignores. A send not taken logs
// "Command failed." unless the link was rebuilt (Reconnected) or the send refused; a key whose radio was
// powered off or cycled in its events stops silently. SPEAKER, RF AMP, ANT ATT, SQUELCH, VOLUME, DIMMER,
// TX ON/OFF take back a change not taken (kept after a rebuild: its restore sent it).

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

    // Runs key's operation, if any; SUPPLY ON/OFF powers off with the link closed.
    void Click(PanelKey key);

    // WIDE (refuses and holds; ksNormal; AM, CW, MCW): Filter := WIDE and a refresh on success; a failure
    // reports nothing.
    void BWIDEClick();
    // INTERMEDIATE: as WIDE, for USB, LSB, R3E, CW and MCW, failures reported.
    void BINTERClick();

    // ==== Function keys (FunctionKeys.cpp) ============================================
    // All act in ksNormal only, unless a key says otherwise.

    // NARROW and VERY NARROW: as INTERMEDIATE, for CW and MCW only (Filter 3 and 4).
    void BNARClick();
    void BVNARClick();

    // SPEAKER, RF AMP, ANT ATT, SQUELCH (refuse and hold): toggled and sent, refreshed holding CmdBusy.
    void BSPKRClick();
    void BRFAMPClick();
    void BRFATTClick();
    void BSQLClick();

    // AGC (refuse and hold), refreshed on success: ON returns OFF to LastAGC; FAST, SLOW also set LastAGC;
    // OFF sets 0.
    void BAGCONClick();
    void BAGCFASTClick();
    void BAGCSLOWClick();
    void BAGCOFFClick();

    // SENSITIVITY (refuse and hold): one step within 0..99, counted unless refused (the unit cannot
    // report it). No refresh.
    void BSENSDNClick();
    void BSENSUPClick();

    // VOLUME (refuse): VolumeAtt one more (down) / less, sent ("Volume attenuation: n"), refreshed;
    // at the limits only "Volume attenuation at maximum (99)." / "... at minimum (0).".
    void BVOLDNClick();
    void BVOLUPClick();

    // DIMMER down (refuses) / up (waits; dropped if powered off or cycled). ksNormal: one step in 0..5,
    // sent ("Dimmer level = n"). ksManTest, ksManTestFrom: the unit's "h" / "i", ManTestKeyFlag if taken.
    void BDIMDNClick();
    void BDIMUPClick();
    // The DIMMER up presses still waiting.
    int DimmerUpWaiting() const { return dimmerUpWaiting_; }
    // How often a DIMMER up or an owed off waiting for the line looks again.
    static constexpr std::chrono::milliseconds BusyRetryInterval{50};

    // TX TUNE (refuses): polling held off, "R" sent, its answer awaited for TuneReplyTimeout: ">" logs
    // "Tuning completed.", else "Command failed." (nothing when not taken). Refreshed.
    void BTUNEClick();
    std::chrono::milliseconds TuneReplyTimeout{15000};

    // LOW (the radio's SetLowPower), MEDIUM and FULL (PowerLevel 2 / 3), DUPLEX (toggled): each refuses
    // and refreshes on success (LOW always).
    void BLOWClick();
    void BMEDClick();
    void BFULLClick();
    void BDUPClick();

    // TX ON/OFF (refuses and holds; ksNormal, ksAntOff; not while transmitting). Off sends "v"; on sends
    // "u" and the TX frequency (not tested, shown), from ksAntOff the whole state, then ksNormal. Refreshed.
    void BTXONOFFClick();

    // TRANSMIT (ignores; ksNormal, ksChanMode): Transmit toggled; refreshed unless it did nothing or the
    // radio was let go.
    void BTRANSClick();
    // TRANSMIT of key and remote PTT: on '"' keys the unit, off '#' is owed until taken. An on does nothing
    // with TXOn false or a busy line; a key's off waits for the line.
    TransmitOutcome Transmit(bool on, TransmitCaller caller);

    // TX=RX / RX=TX (refuse): TXFreq := RXFreq rounded to 100 Hz / RXFreq := TXFreq, sent, shown; out of
    // range only "TX can't tune to that frequency." / "RX can't tune to that frequency.".
    void BTXEQRXClick();
    void BRXEQTXClick();

    // The TX repeat: '"' every 2 s (failure rule) while TransmitKeyed, Transmitting, TXOn and the radio on,
    // whatever CmdBusy; a busy line skips a tick. A let-go leaves an owed off: a rebuilt link never keys.
    QTimer TX;
    static constexpr std::chrono::milliseconds TransmitRepeatInterval{2000};
    void TXTimer();
    // ---- The transmission (Transmission.h): only the four writes below hold it; none sends, the timers
    // follow, an owed off arms offRetry_. Now: Transmitting, TransmitKeyed, an off owed.
    Transmission TransmissionNow() const;
    // t under Transmission::Written.
    void WriteTransmission(Transmission t);
    // A command that changed nothing puts back before (Transmission::PutBack).
    void PutBackTransmission(const Transmission& before, const Transmission& written);
    // The unit took an off or a reset (Transmission::EndedBy).
    void EndTransmission(Transmission::End end);
    // Every TXOn write but a whole record's (load, BringBackState, defaults): Transmission::Settled.
    void WriteTXOn(bool on);
    // An off not taken while believed keyed (Transmission::OffNotTaken).
    void TransmitOffNotTaken();
    // A TRANSMIT on keyed the unit: the repeat re-sends it.
    bool TransmitKeyed() const { return transmitKeyed_; }
    // Sends an owed off holding CmdBusy (a power-on's first send); false only when powered off or cycled in
    // its events.
    bool SendOwedOff();

    // The command repeat: every 3 s sets CmdBusy (left set) and sends RepeatCmd (failure rule), not during
    // another exchange, a rebuild or a self test; stops with the radio off, its reason gone or a let-go (not
    // a rebuild's). Its starters (alarms, scan) clear CmdBusy.
    QTimer CMDRPT;
    static constexpr std::chrono::milliseconds CommandRepeatInterval{3000};
    std::string RepeatCmd;
    bool CmdRptBusy = false;
    void CMDRPTTimer();
    // Repeats command; goesOn, if given, is asked at each tick (the scan: ksScanning). / Stops it.
    void StartCommandRepeat(std::string_view command, std::function<bool()> goesOn = {});
    void StopCommandRepeat();
    // True while CMDRPT repeats command.
    bool Repeating(std::string_view command) const { return CMDRPT.isActive() && RepeatCmd == command; }

    // ==== Mode keys (ModeKeys.cpp) ====================================================
    // Each refuses (holds in ksNormal); ksNormal only, but USB, LSB, AM, R3E also in ksRXFreq, ksTXFreq,
    // ksRXTXFreq. Transmitting: "Note: you are transmitting." first. ksNormal: the letter taken, both sides
    // get the mode, its filter and AGC, and a refresh sends that filter (MCW: none). In an RX or TX entry the
    // four set that side's mode (split) if the other allows, then ENTER; else "Can't set that split mode."
    // (ksRXTXFreq: "Mode change not allowed here.").
    void BUSBClick();
    void BLSBClick();
    void BAMClick();
    void BR3EClick();
    void BCWClick();
    void BMCWClick();
    void BTELEXClick();
    // 500: RX 500 kHz, INTERMEDIATE, SLOW; 2182: RX and TX 2182 kHz, FAST, TX on at full power; both set the
    // speaker on, RF AMP, ANT ATT, SQUELCH off. An own key file's whole state is sent instead.
    void B500Click();
    void B2182Click();

    // ---- Tuning controls (TuningKeys.cpp) ------------------------------------------
    // Each needs ksNormal, CmdBusy clear and the wire free, holds CmdBusy (step lamps only test it), keeps
    // RXFreq, TXFreq as sent, follows with the immediate update, stops silently once powered off or cycled.
    // RX 10 000 .. 29 999 990 Hz, TX 1 605 000 .. 29 999 900 Hz.

    // True when key is TUNE down/up, TUNE RATE or BFO down/up (its action ran).
    bool ClickTuningKey(PanelKey key);
    // TUNE down / up: one step within the RX range; the immediate update takes TX along while one more step
    // fits, else "TX can't tune to that frequency.". Marks RX tuned.
    void BTUNEDNClick();
    void BTUNEUPClick();
    // TUNE RATE: 10 Hz -> 100 Hz -> 1 kHz -> 10 Hz, or 1 kHz -> programmable step (RX rounded down to 100 Hz,
    // sent) -> 10 Hz with "Enable prog tune step"; then a refresh.
    void BRATEClick();
    // BFO: an answer of a sign and two digits (100 Hz) sets BFOFreq, logs "BFO = +0.5 kHz", shows 300 ms.
    void BBFODNClick();
    void BBFOUPClick();
    // Step lamps (connection lamp: 1 kHz), left button: the step; 1 kHz and 100 Hz round RX down, send it.
    void STEP1KMouseUp(Qt::MouseButton button);
    void STEP100HMouseUp(Qt::MouseButton button);
    void STEP10HMouseUp(Qt::MouseButton button);
    // A digit click (weight: its Tag in Hz; -1 point, -10 RX 10 Hz digit): left down, right up, in range,
    // sent. The RX 10 Hz digit: a TUNE step at the 10 Hz step only; the TX digits need TXOn.
    void RXfreqMouseUp(int weight, Qt::MouseButton button);
    void TXfreqMouseUp(int weight, Qt::MouseButton button);
    // The wheel over a digit (up: away from the user) or the window (a TUNE step, sent before the range
    // test); out of range "RX can't tune to that frequency." or TX's. True when taken.
    bool RXFreqMouseWheel(int weight, bool up);
    bool TXFreqMouseWheel(int weight, bool up);
    bool FormMouseWheel(bool up);

  private:
    // ksNormal, CmdBusy clear, nothing in flight: a tuning action may run.
    bool TuningIdle();
    void TuneStepKey(bool up);
    void BFOKey(bool up);
    // Chooses step (1000, 100 or 10 Hz) on the unit and in the state.
    void StepLamp(int32_t step);
    // With the immediate update: TX := RX rounded to 100 Hz.
    bool FollowRoundedRX();
    // ---- end of the tuning controls ----------------------------------------------

  private:
    // How one send of a key ended.
    using Outcome = TransmitSent;
    // Sends command and argument; NotTaken with report logs "Command failed.".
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
    bool sendOwedOff();
    void retryTransmitOff();
    // The one writer: holds t (the fields, the owed off's retry, the timers).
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
    // Every BusyRetryInterval while the line is busy (failures reported), every TransmitRepeatInterval once
    // not taken (unreported).
    LineFreeWait offRetry_;
};

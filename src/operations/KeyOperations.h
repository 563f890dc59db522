#pragma once
// The operations of the panel's keys, by their names (BWIDEClick, ...), reached by key
// identity through Click. Each acts only in the entry states and with the CmdBusy rule
// its key has; what it shows goes through the panel's display.

#include <QtCore/qnamespace.h>
#include <cstdint>

#include "PanelKey.h"

class FrontPanel;

class KeyOperations {
  public:
    explicit KeyOperations(FrontPanel& panel);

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
    FrontPanel& panel_;
};

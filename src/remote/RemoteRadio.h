#pragma once
// The radio as the remote-control interpreter and the housekeeping tick reach it: the
// one road from src/remote to the panel's state, its guards, the link and the key
// operations. Every method is named after the operation the remote commands call; a
// remote command runs exactly what the key of that name runs.
//
// The program implements it over the operations library and the transceiver; tests
// implement it over a Transceiver on the CU 8000 simulator. All calls come on the GUI
// thread. Any call that talks to the unit may process pending events, so a nested
// remote command (or a key press) may run inside it.

#include <QString>
#include <cstdint>
#include <string_view>

#include "RadioState.h"
#include "TransmitOperation.h"

class RemoteRadio {
  public:
    // What became of a send: every character taken; not taken (refused by the unit five
    // times, a dropped link, a closed port); or refused before any byte went out
    // because another exchange with the unit is in flight. A refusal changes nothing.
    enum class Sent { Taken, Failed, Refused };

    virtual ~RemoteRadio() = default;

    // ---- State and guards
    // The radio state the panel shows and the operations update (CurState).
    virtual TRadioState& CurState() = 0;
    // True while an exchange with the control unit runs (CmdBusy).
    virtual bool CmdBusy() const = 0;
    // Sets or clears CmdBusy. Only the interpreter's busy scope calls it, around the
    // exchanges the remote commands run themselves.
    virtual void SetCmdBusy(bool busy) = 0;
    // True when the last send ended in a rebuild of the dropped link (Reconnected): the
    // power cycle brought the radio to the saved state, which CurState then holds.
    virtual bool Reconnected() const = 0;
    // The signal level 0..20 of the last status poll (SMeterLevel).
    virtual int SMeterLevel() const = 0;
    // The AGC speed AGC ON returns to (LastAGC: 2 fast, 3 slow, 0 before either).
    virtual int32_t LastAGC() const = 0;
    virtual void SetLastAGC(int32_t agc) = 0;
    // The power generation: a number that changes whenever the radio is powered on or
    // off. A command of several steps notes it when it starts and, after each step that
    // may have processed events, asks GoesOn: false when the radio was powered off or
    // cycled meanwhile (the command then stops silently). The power cycle of the link's
    // own rebuild after a DLE counts as going on (generation is updated to it).
    virtual unsigned PowerGeneration() const = 0;
    virtual bool GoesOn(unsigned& generation) const = 0;

    // ---- The link and the radio setters (no log lines; the caller reports)
    // Sends command then argument, one acknowledged character at a time.
    virtual Sent SendCommand(std::string_view command, std::string_view argument = {}) = 0;
    // RXFreq / TXFreq of CurState to the unit (":" / ";" and six digits); SetRXTXFreq sends
    // RXFreq for both sides. Each holds CmdBusy for its send and clears it after, whatever
    // it was before; a channel value (0 or less) is never sent (Failed). CurState is not
    // written.
    virtual Sent SetRXFreq() = 0;
    virtual Sent SetTXFreq() = 0;
    virtual Sent SetRXTXFreq() = 0;

    // ---- Key operations, exactly as a click on the key: each acts only in the entry
    // states and with the CmdBusy rule of its key, holds CmdBusy for its own exchange,
    // updates CurState, reports failures in the log and refreshes the panel itself.
    virtual void BUSBClick() = 0;
    virtual void BLSBClick() = 0;
    virtual void BAMClick() = 0;
    virtual void BCWClick() = 0;
    virtual void BTELEXClick() = 0;
    virtual void BWIDEClick() = 0;
    virtual void BINTERClick() = 0;
    virtual void BNARClick() = 0;
    virtual void BVNARClick() = 0;
    // TX TUNE: the tune command and the unit's answer (up to 15 s, events processed).
    virtual void BTUNEClick() = 0;
    // TRANSMIT's own operation as a remote command runs it (TransmitOperation.h): on
    // ('"') or off ('#'), nothing logged, a busy line changing nothing, no refresh.
    virtual TransmitOutcome Transmit(bool on) = 0;

    // ---- Options and the log
    // "TUNE when remote changes frequency" (TuneOnRemoteFreq).
    virtual bool TuneOnRemoteFreq() const = 0;
    // "Show hamlib commands": trace every received command and sent line in the log.
    virtual bool ShowHamlibCmds() const = 0;
    // True when a transmitter-follow item (at once, after a pause) or Status reading is
    // ticked: a connecting client then gets the warning in the log.
    virtual bool FollowOrStatusReading() const = 0;
    // Appends text to the panel's message log, one line per line feed.
    virtual void AddMessage(const QString& text) = 0;
};

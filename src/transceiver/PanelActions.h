#pragma once
// The panel operations the radio operations run: the panel refresh and the two filter
// keys that the refresh and the state readout press for the mode, the readout's hold on
// the flashing key, and what follows a write of the transmitter's state. The panel's
// operations layer implements it; tests provide their own.

class PanelActions {
  public:
    virtual ~PanelActions() = default;

    // Shows CurState and the flags; while the panel is idle (ksNormal, CmdBusy clear)
    // also sends the filter the RX mode implies.
    virtual void UpdatePanel() = 0;
    // The actions of the WIDE and INTERMEDIATE filter keys, exactly as a key press:
    // they act only in ksNormal with CmdBusy clear and an RX mode the key allows; then
    // they send the filter command holding CmdBusy, set Filter (1 WIDE, 2 INTERMEDIATE)
    // on success and refresh the panel.
    virtual void BWIDEClick() = 0;
    virtual void BINTERClick() = 0;

    // The flashing key held still while a state readout reads (the flash must not
    // process events meanwhile), and released again. HoldFlash answers whether it was
    // held already (a readout inside the events of another, as the power-on of a link
    // rebuilt mid-readout runs one: the outer one's hold stays). Whether a key flashes
    // at all is the panel's rule (split modes or the unit's scan). The readout releases
    // on every way out (FlashHold); a power-off releases too.
    virtual bool HoldFlash() = 0;
    virtual void ReleaseFlash() = 0;

    // The unit's transmitter is as on says (a state restore's TX command was taken, or
    // the unit is known to transmit; the readout from the unit read it): CurState.TXOn
    // written, and with the transmitter off the program stops believing it transmits
    // (Transmitting clear, the transmit repeat at rest; an off owed stays owed). Every
    // write of TXOn but a whole record's goes through here. Nothing is sent.
    virtual void WriteTXOn(bool on) = 0;
};

// The readout's hold on the flashing key for the lifetime of a scope: held at its
// construction, released by Release() or, on every other way out, by its destruction;
// a hold that was there before (an outer readout's) is left to its owner.
class FlashHold {
  public:
    explicit FlashHold(PanelActions& actions) : actions_(actions), held_(!actions.HoldFlash()) {}
    ~FlashHold() { Release(); }
    FlashHold(const FlashHold&) = delete;
    FlashHold& operator=(const FlashHold&) = delete;
    void Release() {
        if (!held_) return;
        held_ = false;
        actions_.ReleaseFlash();
    }

  private:
    PanelActions& actions_;
    bool held_;  // this scope's own hold, not yet released
};

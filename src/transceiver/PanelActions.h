#pragma once
// The panel operations the radio operations run: the panel refresh and the two filter
// keys that the refresh and the state readout press for the mode. The panel's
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
};

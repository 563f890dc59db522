#pragma once
// What the radio operations need from the front panel: showing the state and
// enabling keys. The main window implements it; tests provide their own.

class PanelView {
  public:
    virtual ~PanelView() = default;

    // Shows CurState and the flags; sends the filter the RX mode implies when idle.
    virtual void UpdatePanel() = 0;
    // Enables the keys the current KeyState and mode allow.
    virtual void SetActiveButtons() = 0;
    // Puts out every key light and lamp.
    virtual void SetAllLEDsOff() = 0;
    virtual void EnableAllControls() = 0;
    virtual void DisableAllControls() = 0;
    // Shows the RX / TX frequency of CurState; showNow processes pending events after.
    virtual void DispRXf(bool showNow) = 0;
    virtual void DispTXf(bool showNow) = 0;
    // Status reading on or off: the status-poll timer and the two meter boxes.
    virtual void ShowStatusDisplay(bool on) = 0;

    // The actions of the WIDE and INTERMEDIATE filter keys, exactly as a key press:
    // they act only in ksNormal with CmdBusy clear and an RX mode the key allows; then
    // they send the filter command holding CmdBusy, set Filter (1 WIDE, 2 INTERMEDIATE)
    // on success and refresh the panel.
    virtual void BWIDEClick() = 0;
    virtual void BINTERClick() = 0;

    // The split-flash timer FLASH on (running) or off.
    virtual void SetFlashEnabled(bool on) = 0;
    // The lamps the state readout lights (brush LedLitColor); it never dims them.
    enum class Lamp { SPLOW, SCUR };
    virtual void LightLamp(Lamp lamp) = 0;
    // Whether the SPEAKER key's light may blink while the speaker is on.
    virtual void SetSpkrBlinkEnabled(bool enabled) = 0;

    // Menu items: the check mark of "CU8000 firmware 92.0" (set without running its
    // handler; RadioOptions::MCU920 already holds the new value) and whether
    // "Re-read configuration from CU" can be chosen.
    virtual void SetMCU920Checked(bool checked) = 0;
    virtual void SetMREREADCONFEnabled(bool enabled) = 0;
};

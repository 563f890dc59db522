#pragma once
// What the radio operations need from the front panel to show the state: lights,
// displays, key enabling and a few menu items. Render only: it sends nothing and
// changes no radio state. The main window implements it; tests provide their own.

class PanelView {
  public:
    virtual ~PanelView() = default;

    // Enables the keys the current KeyState and mode allow.
    virtual void SetActiveButtons() = 0;
    // Puts out every key light and lamp.
    virtual void SetAllLEDsOff() = 0;
    // Enables every control and menu item, TRANSMIT only while the transmitter is on
    // (TXOn); nothing while the radio is off.
    virtual void EnableAllControls() = 0;
    virtual void DisableAllControls() = 0;
    // Shows the RX / TX frequency of CurState; showNow processes pending events after.
    virtual void DispRXf(bool showNow) = 0;
    virtual void DispTXf(bool showNow) = 0;
    // Status reading on or off: the two meter boxes shown or hidden (and the panel's
    // timers set to match).
    virtual void ShowStatusDisplay(bool on) = 0;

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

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
};

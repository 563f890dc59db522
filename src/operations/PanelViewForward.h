#pragma once
// A PanelView that hands each call on to another view, looked up at every call: the
// radio is built with this one before the window that renders exists. An owner that
// does more than forward a call overrides it and forwards it itself.

#include "PanelView.h"

class PanelViewForward : public PanelView {
  public:
    void SetActiveButtons() override { ForwardTarget().SetActiveButtons(); }
    void SetAllLEDsOff() override { ForwardTarget().SetAllLEDsOff(); }
    void EnableAllControls() override { ForwardTarget().EnableAllControls(); }
    void DisableAllControls() override { ForwardTarget().DisableAllControls(); }
    void DispRXf(bool showNow) override { ForwardTarget().DispRXf(showNow); }
    void DispTXf(bool showNow) override { ForwardTarget().DispTXf(showNow); }
    void ShowStatusDisplay(bool on) override { ForwardTarget().ShowStatusDisplay(on); }
    void LightLamp(Lamp lamp) override { ForwardTarget().LightLamp(lamp); }
    void SetSpkrBlinkEnabled(bool enabled) override { ForwardTarget().SetSpkrBlinkEnabled(enabled); }
    void SetMCU920Checked(bool checked) override { ForwardTarget().SetMCU920Checked(checked); }
    void SetMREREADCONFEnabled(bool enabled) override { ForwardTarget().SetMREREADCONFEnabled(enabled); }

  protected:
    // The view the calls go to now.
    virtual PanelView& ForwardTarget() = 0;
};

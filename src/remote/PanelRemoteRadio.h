#pragma once
// The program's RemoteRadio and HousekeepingPanel: the panel's operations (FrontPanel)
// and the transceiver they drive. A remote command's key operation is the panel key's
// own, reached by key identity (KeyOperations::Click), so a remote USB is exactly a
// click on USB.

#include "RemoteHousekeeping.h"
#include "RemoteRadio.h"

class FrontPanel;

class PanelRemoteRadio : public RemoteRadio, public HousekeepingPanel {
  public:
    explicit PanelRemoteRadio(FrontPanel& panel);

    // ---- RemoteRadio
    TRadioState& CurState() override;
    bool CmdBusy() const override;
    void SetCmdBusy(bool busy) override;
    bool Reconnected() const override;
    int SMeterLevel() const override;
    int32_t LastAGC() const override;
    void SetLastAGC(int32_t agc) override;
    unsigned PowerGeneration() const override;
    bool GoesOn(unsigned& generation) const override;
    Sent SendCommand(std::string_view command, std::string_view argument) override;
    Sent SetRXFreq() override;
    Sent SetTXFreq() override;
    Sent SetRXTXFreq() override;
    void BUSBClick() override;
    void BLSBClick() override;
    void BAMClick() override;
    void BCWClick() override;
    void BTELEXClick() override;
    void BWIDEClick() override;
    void BINTERClick() override;
    void BNARClick() override;
    void BVNARClick() override;
    void BTUNEClick() override;
    TransmitOutcome Transmit(bool on) override;
    bool TuneOnRemoteFreq() const override;
    bool ShowHamlibCmds() const override;
    bool FollowOrStatusReading() const override;
    void AddMessage(const QString& text) override;

    // ---- HousekeepingPanel
    bool SpkrBlinkEnabled() const override;
    void ShowSpeakerLight(bool on) override;
    void ShowNetLamp(bool lit) override;
    void DispRXf(bool showNow) override;
    void DispTXf(bool showNow) override;
    void UpdatePanel() override;
    void ShowPanelState() override;

  private:
    FrontPanel& panel_;
};

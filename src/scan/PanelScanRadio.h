#pragma once
// The band scan's radio in the program: the panel's operations (FrontPanel) with their
// transceiver and CU link, their status poll (the status exchange of TStatusTimer, the
// "Status reading" setting and the timer TStatus), their message log and event passes.

#include "ScanRadio.h"

class FrontPanel;

class PanelScanRadio : public ScanRadio {
  public:
    explicit PanelScanRadio(FrontPanel& panel);

    Send SendCommand(std::string_view command, std::string_view argument = {}) override;
    void EnableProgTuneStep() override;
    void TStatusTimer() override;
    int SMeterLevel() const override;
    bool StatusReading() const override;
    void SetStatusReading(bool ticked) override;
    void HoldStatusTimer() override;
    void ReleaseStatusTimer() override;
    void SetScanLoopRunning(bool running) override;
    void ShowStatusReading() override;
    void SetStatusOn(bool on) override;
    void RestoreState() override;
    bool CmdBusy() const override;
    bool RadioOn() const override;
    unsigned PowerGeneration() const override;
    void RunGUI() override;
    void AddMessage(const QString& text) override;

  private:
    FrontPanel& panel_;
};

#pragma once
// The band scan's radio in the program: the transceiver's CU link, its state restore and
// programmable-step setter, the status exchange, and the status settings that live on
// the main window (reached through StatusControls, which the window's adapter and
// tests implement).

#include "ScanRadio.h"
#include "StatusExchange.h"

class Transceiver;

// The pieces of status reading that belong to the main window: the check mark of
// "Status reading" (only the mark: the setting itself is RadioOptions::MStatus), the
// status-poll timer and the levels the meters show.
class StatusControls {
  public:
    virtual ~StatusControls() = default;
    // Sets the check mark without running the item's handler.
    virtual void SetStatusReadingChecked(bool checked) = 0;
    virtual bool StatusTimerEnabled() const = 0;
    virtual void SetStatusTimerEnabled(bool enabled) = 0;
    virtual StatusLevels Levels() const = 0;
    virtual void SetLevels(const StatusLevels& levels) = 0;
};

class TransceiverScanRadio : public ScanRadio {
  public:
    TransceiverScanRadio(Transceiver& trx, StatusControls& status);

    Send SendCommand(std::string_view command, std::string_view argument = {}) override;
    void EnableProgTuneStep() override;
    Status TStatusTimer() override;
    int SMeterLevel() const override;
    bool StatusReading() const override;
    void SetStatusReading(bool ticked) override;
    bool StatusTimerEnabled() const override;
    void SetStatusTimerEnabled(bool enabled) override;
    void SetStatusOn(bool on) override;
    void RestoreState() override;
    bool CmdBusy() const override;
    bool RadioOn() const override;
    unsigned PowerGeneration() const override;
    void RunGUI() override;
    void AddMessage(const QString& text) override;

  private:
    Transceiver& trx_;
    StatusControls& status_;
};

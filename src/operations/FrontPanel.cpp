#include "FrontPanel.h"

#include "ConfigFile.h"
#include "HousekeepingTick.h"
#include "Transceiver.h"

namespace {

// Stands in for the window until one is attached (and in a close-down after it went).
class NoDisplay final : public PanelDisplay {
  public:
    void AddMessage(const QString&) override {}
    void RunGUI() override {}
    void RunGUIWithoutInput() override {}
    void EnableLog() override {}
    int AppendLogLines(const QString&) override { return 0; }
    void AppendToLogLine(int, const QString&) override {}
    void SetActiveButtons() override {}
    void SetAllLEDsOff() override {}
    void EnableAllControls() override {}
    void DisableAllControls() override {}
    void DispRXf(bool) override {}
    void DispTXf(bool) override {}
    void ShowStatusDisplay(bool) override {}
    void LightLamp(Lamp) override {}
    void SetSpkrBlinkEnabled(bool) override {}
    void SetMCU920Checked(bool) override {}
    void SetMREREADCONFEnabled(bool) override {}
    void ShowStateBeforeFilter() override {}
    void ShowStateAfterFilter() override {}
    void SetKeyCaption(PanelKey, const QString&) override {}
    void SetKeyColor(PanelKey, unsigned) override {}
    void ClearKeyColor(PanelKey) override {}
    void SetKeyEnabled(PanelKey, bool) override {}
    void SetMenuItemEnabled(const QString&, bool) override {}
    void SetMetersColor() override {}
    void BlankDisplays() override {}
    void ShowPowerOff() override {}
    void ClearLog() override {}
    void ShowChannels(const QList<ChannelItem>&) override {}
    void ShowOwnKeyCaptions(const QString&, const QString&) override {}
    void EndProgram(int) override {}
    // The entry machine's looks.
    void PutRXString(const QString&) override {}
    void PutTXString(const QString&) override {}
    void ClearRX10Hz() override {}
    void ShowMinusKey(bool) override {}
    void DisableAllButtons() override {}
    void FlashKey(PanelKey) override {}
    bool KeyEnabled(PanelKey) const override { return false; }
    void SetMStatusChecked(bool) override {}
    void RunWindowTimers(const RunningTimers&) override {}
    void SetKeyBevelLowered(PanelKey, bool) override {}
    void SetVolumeArrowLit(PanelKey, bool) override {}
};

}  // namespace

FrontPanel::FrontPanel(Transceiver& trx, StateFiles& files, TConfig& config, ConfigFile& configFile,
                       UserDialogs& dialogs)
    : trx_(trx),
      files_(files),
      config_(config),
      configFile_(configFile),
      dialogs_(dialogs),
      noDisplay_(std::make_unique<NoDisplay>()),
      power_(*this),
      keys_(*this),
      entry_(*this),
      digits_(*this),
      keyboard_(*this),
      status_(*this),
      repeat_(*this),
      follow_(*this),
      selfTests_(*this),
      service_(*this) {
    // A digit typed in the TX frequency entry makes TX the side that was tuned last.
    digits_.TXDigitTyped = [this] { follow_.TXChangedLast = true; };
    // ENTER's self tests from a number read their results with the self tests' readers.
    entry_.SelfTests.Auto = [this](int) { return selfTests_.ReadAutoFrom(); };
    entry_.SelfTests.Manual = [this](int) { return selfTests_.ReadManualFrom(); };
}

FrontPanel::~FrontPanel() = default;

PanelDisplay& FrontPanel::Display() {
    return display_ ? *display_ : *noDisplay_;
}

void FrontPanel::AddMessage(const QString& text) {
    Display().AddMessage(text);
}
void FrontPanel::RunGUI() {
    // Every event pass of the panel and its link comes here: an operation is on the
    // stack while one runs. Inside the last off (and the close-down's own DLE) the user's
    // input waits for its end.
    ++eventPasses_;
    if (trx_.link().InputHeld())
        Display().RunGUIWithoutInput();
    else
        Display().RunGUI();
    --eventPasses_;
}
void FrontPanel::LastOffRuns(bool running) {
    if (OnLastOff) OnLastOff(running);
}
void FrontPanel::EnableLog() {
    Display().EnableLog();
}
int FrontPanel::AppendLogLines(const QString& text) {
    return Display().AppendLogLines(text);
}
void FrontPanel::AppendToLogLine(int index, const QString& text) {
    Display().AppendToLogLine(index, text);
}

void FrontPanel::EnableAllControls() {
    Display().EnableAllControls();
    // With the radio off the panel stays as it is.
    if (trx_.KeyState != ksOff)
        EndScanHold(ScanHoldEnd::OutsideTheLoop);
    else
        UpdateTimers();
}
void FrontPanel::ShowStatusDisplay(bool on) {
    Display().ShowStatusDisplay(on);
    EndScanHold(ScanHoldEnd::OutsideTheLoop);
}

void FrontPanel::TakeScanHold() {
    scanHoldsStatus_ = true;
    scanHoldEndsWithLoop_ = false;
    UpdateTimers();
}
void FrontPanel::ReleaseScanHold() {
    scanHoldsStatus_ = false;
    scanHoldEndsWithLoop_ = false;
    UpdateTimers();
}
void FrontPanel::SetScanLoopRunning(bool running) {
    scanLoopRunning_ = running;
    if (!running && scanHoldEndsWithLoop_) {
        scanHoldsStatus_ = false;
        scanHoldEndsWithLoop_ = false;
    }
    UpdateTimers();
}
void FrontPanel::EndScanHold(ScanHoldEnd end) {
    if (!scanLoopRunning_)
        scanHoldsStatus_ = false;
    else if (end == ScanHoldEnd::WithTheLoop && scanHoldsStatus_)
        scanHoldEndsWithLoop_ = true;
    UpdateTimers();
}

void FrontPanel::SetSpkrBlinkEnabled(bool enabled) {
    SpkrBlinkEnabled = enabled;
    Display().SetSpkrBlinkEnabled(enabled);
    UpdateTimers();
}
void FrontPanel::SetActiveButtons() {
    Display().SetActiveButtons();
    // In ksNormal the key rules enable every control, and the status timer with them
    // (not while "Enable all controls" leaves the keys as they are, or the unit scans).
    if (trx_.KeyState == ksNormal && !config_.MENALL && !trx_.CurState.Scanning)
        EndScanHold(ScanHoldEnd::OutsideTheLoop);
    else
        UpdateTimers();
}
bool FrontPanel::HoldFlash() {
    const bool before = FlashHeld;
    FlashHeld = true;
    UpdateTimers();
    return before;
}
void FrontPanel::ReleaseFlash() {
    FlashHeld = false;
    UpdateTimers();
}
void FrontPanel::WriteTXOn(bool on) {
    keys_.WriteTXOn(on);
}

namespace {

bool selfTestState(int keyState) {
    switch (keyState) {
        case ksAutoTest:
        case ksManTest:
        case ksAutoTestFromNum:
        case ksAutoTestFrom:
        case ksManTestFromNum:
        case ksManTestFrom:
            return true;
        default:
            return false;
    }
}

}  // namespace

TimerConditions FrontPanel::TimerState() const {
    const TRadioState& s = trx_.CurState;
    const CuLink& link = trx_.link();
    const int keyState = trx_.KeyState;
    TimerConditions c;
    c.radioOn = power_.RadioUp() && !link.ShutDown() && keyState != ksOff && !power_.Closing();
    c.selfTest = SelfTestRunning || selfTestState(keyState);
    c.statusReading = config_.radio.MStatus;
    c.scanHoldsStatus = scanHoldsStatus_;
    c.statusEventsWaiting = !StatusEvents.isEmpty();
    c.clockShown = !s.TXOn && keyState != ksSetTime && keyState != ksWakeup;
    c.keyFlashes = (s.RXMode != s.TXMode || keyState == ksScanning) && !FlashHeld;
    c.deferredUpdate = config_.radio.Transceiver == TransmitterFollow::DeferredUpdate;
    c.txOn = s.TXOn;
    c.transmitting = s.Transmitting;
    c.transmitKeyed = keys_.TransmitKeyed();
    c.housekeepingWork = power_.Housekeeping && power_.Housekeeping->HasWork();
    return c;
}

RunningTimers FrontPanel::UpdateTimers() {
    const RunningTimers run = TimersFor(TimerState());
    RunOrStop(status_.TStatus, run.TStatus);
    RunOrStop(follow_.TXFUpTimer, run.TXFUpTimer);
    RunOrStop(keys_.TX, run.TX);
    RunOrStop(power_.FLSP_RCMD, run.FLSP_RCMD);
    Display().RunWindowTimers(run);
    return run;
}

bool FrontPanel::showsState() const {
    return trx_.CurState.RXFreq >= 0 && trx_.KeyState != ksOff;
}

void FrontPanel::UpdatePanel() {
    const TRadioState& s = trx_.CurState;
    if (!showsState()) {
        SetActiveButtons();
        return;
    }
    trx_.link().StatusOn = config_.radio.MStatus;
    EndScanHold(ScanHoldEnd::OutsideTheLoop);
    Display().ShowStateBeforeFilter();
    // The filter of the mode, sent only while the panel is idle (the key actions test
    // KeyState and CmdBusy themselves). They may refresh the panel themselves and
    // change the state; the second half shows it as it is then.
    if (s.RXMode == modeUSB || s.RXMode == modeLSB || s.RXMode == modeR3E || s.RXMode == modeMCW)
        keys_.BINTERClick();
    else if (s.RXMode == modeAM)
        keys_.BWIDEClick();
    Display().ShowStateAfterFilter();
    // The key rules, then the timers of what is shown now (the speaker may have come
    // on: its light blinks from the housekeeping tick).
    SetActiveButtons();
}

void FrontPanel::ShowPanelState() {
    if (showsState()) {
        Display().ShowStateBeforeFilter();
        Display().ShowStateAfterFilter();
    }
    SetActiveButtons();
}

void FrontPanel::RestoreState() {
    trx_.RestoreState();
}

void FrontPanel::ShowChannels(const QList<ChannelItem>& items) {
    Display().ShowChannels(items);
}

void FrontPanel::ShowOwnKeyCaptions(const QString& caption500, const QString& caption2182) {
    Display().ShowOwnKeyCaptions(caption500, caption2182);
}

void FrontPanel::ReportStatusEvents() {
    if (StatusEvents.isEmpty()) return;
    const QString events = StatusEvents;
    StatusEvents.clear();
    for (const QChar c : events) {
        switch (c.unicode()) {
            case '>':
                //% "Status: got >"
                AddMessage(qtTrId("skanti.gotgreater"));
                break;
            case 'u':
                //% "ATU8000 tuning successful."
                AddMessage(qtTrId("skanti.tuningsuccess"));
                break;
            case 'v':
                //% "ATU8000 tuning erroneous."
                AddMessage(qtTrId("skanti.tuningerror"));
                break;
            case 'w':
                //% "SWR < 4."
                AddMessage(qtTrId("skanti.swrless4"));
                HighSWR = false;
                PowerReduced = false;
                break;
            case 'x':
                //% "SWR > 4."
                AddMessage(qtTrId("skanti.swrgreat4"));
                HighSWR = true;
                break;
            case 'y':
                //% "Power normal."
                AddMessage(qtTrId("skanti.pownormal"));
                PowerReduced = false;
                break;
            case 'z':
                //% "Power reduced."
                AddMessage(qtTrId("skanti.powreduced"));
                PowerReduced = true;
                break;
            default:
                break;
        }
    }
    UpdatePanel();
}

void FrontPanel::ReportFailure(const SendResult& sent) {
    if (sent || sent.refused() || trx_.link().Reconnected) return;
    //% "Command failed."
    AddMessage(qtTrId("skanti.commandfailed"));
}

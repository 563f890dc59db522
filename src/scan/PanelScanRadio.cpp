/*
 * Adapts the ScanRadio calls to the program's front panel: each method forwards to the panel, its
 * status poll, its transceiver or that transceiver's CU link, and turns their results into the
 * ScanRadio types.
 */
#include "PanelScanRadio.h"

#include "FrontPanel.h"
#include "KeyStates.h"
#include "Transceiver.h"

PanelScanRadio::PanelScanRadio(FrontPanel& panel) : panel_(panel) {}

ScanRadio::Send PanelScanRadio::SendCommand(std::string_view command, std::string_view argument) {
    // Each link outcome maps to the Send value of the same name; any value outside the switch
    // falls through to Failed.
    switch (panel_.trx().link().SendCommand(command, argument).outcome()) {
        case SendResult::Outcome::Taken:
            return Send::Taken;
        case SendResult::Outcome::Refused:
            return Send::Refused;
        case SendResult::Outcome::Failed:
            break;
    }
    return Send::Failed;
}

void PanelScanRadio::EnableProgTuneStep() {
    panel_.trx().EnableProgTuneStep();
}

void PanelScanRadio::TStatusTimer() {
    panel_.Status().TStatusTimer();
}

int PanelScanRadio::SMeterLevel() const {
    return panel_.SMeterLevel;
}

bool PanelScanRadio::StatusReading() const {
    return panel_.Config().radio.MStatus;
}

void PanelScanRadio::SetStatusReading(bool ticked) {
    panel_.Status().SetMStatusTicked(ticked);
}

void PanelScanRadio::HoldStatusTimer() {
    panel_.TakeScanHold();
}

void PanelScanRadio::ReleaseStatusTimer() {
    panel_.ReleaseScanHold();
}

void PanelScanRadio::SetScanLoopRunning(bool running) {
    panel_.SetScanLoopRunning(running);
}

void PanelScanRadio::ShowStatusReading() {
    // The status display also runs the timers' rule.
    if (RadioOn())
        panel_.ShowStatusDisplay(panel_.Config().radio.MStatus);
    else
        panel_.UpdateTimers();
}

void PanelScanRadio::SetStatusOn(bool on) {
    panel_.trx().link().StatusOn = on;
}

void PanelScanRadio::RestoreState() {
    panel_.trx().RestoreState();
}

bool PanelScanRadio::CmdBusy() const {
    const CuLink& link = panel_.trx().link();
    // The link counts as busy while a command is flagged as running or any exchange is still in
    // flight.
    return link.CmdBusy || link.ExchangeInFlight();
}

bool PanelScanRadio::RadioOn() const {
    const CuLink& link = panel_.trx().link();
    // The radio counts as on only with the port open, the link not shut down and the transceiver's
    // key state not off.
    return link.PortOpen() && !link.ShutDown() && panel_.trx().KeyState != ksOff;
}

unsigned PanelScanRadio::PowerGeneration() const {
    return panel_.trx().link().PowerGeneration();
}

void PanelScanRadio::RunGUI() {
    panel_.RunGUI();
}

void PanelScanRadio::AddMessage(const QString& text) {
    panel_.AddMessage(text);
}

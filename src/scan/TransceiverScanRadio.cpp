/*
 * Forwards the scan's radio calls to the transceiver: sends, state restore, the programmable step,
 * busy and power checks and the power generation go to its CU link or to the transceiver itself,
 * and events and messages go to its host. The status settings are split between
 * RadioOptions::MStatus and the main window's StatusControls. Signal levels pass through the
 * controls: each exchange reads them from there and writes them back.
 */
#include "TransceiverScanRadio.h"

#include "KeyStates.h"
#include "LinkHost.h"
#include "Transceiver.h"

TransceiverScanRadio::TransceiverScanRadio(Transceiver& trx, StatusControls& status)
    : trx_(trx), status_(status) {}

// The link's outcomes map one to one onto Send; any outcome not listed falls through to Failed.
ScanRadio::Send TransceiverScanRadio::SendCommand(std::string_view command, std::string_view argument) {
    switch (trx_.link().SendCommand(command, argument).outcome()) {
        case SendResult::Outcome::Taken:
            return Send::Taken;
        case SendResult::Outcome::Refused:
            return Send::Refused;
        case SendResult::Outcome::Failed:
            break;
    }
    return Send::Failed;
}

void TransceiverScanRadio::EnableProgTuneStep() {
    trx_.EnableProgTuneStep();
}

// The levels are written back whatever the outcome, so the meters show what the exchange left in
// the copy. Only a time-out unticks "Status reading".
ScanRadio::Status TransceiverScanRadio::TStatusTimer() {
    StatusLevels levels = status_.Levels();
    const StatusOutcome outcome = StatusExchange(trx_.link(), trx_.host(), levels);
    status_.SetLevels(levels);
    switch (outcome) {
        case StatusOutcome::Measured:
            return Status::Measured;
        case StatusOutcome::Skipped:
            return Status::Skipped;
        case StatusOutcome::TimedOut:
            break;
    }
    // Status reading stays off until the user ticks it again; the timer and the
    // settings file are left as they are.
    SetStatusReading(false);
    return Status::TimedOut;
}

int TransceiverScanRadio::SMeterLevel() const {
    return status_.Levels().SMeterLevel;
}

bool TransceiverScanRadio::StatusReading() const {
    return trx_.options().MStatus;
}

// The option and the check mark are set together so that the menu matches the setting the link
// reads.
void TransceiverScanRadio::SetStatusReading(bool ticked) {
    trx_.options().MStatus = ticked;
    status_.SetStatusReadingChecked(ticked);
}

bool TransceiverScanRadio::StatusTimerEnabled() const {
    return status_.StatusTimerEnabled();
}

void TransceiverScanRadio::SetStatusTimerEnabled(bool enabled) {
    status_.SetStatusTimerEnabled(enabled);
}

void TransceiverScanRadio::SetStatusOn(bool on) {
    trx_.link().StatusOn = on;
}

void TransceiverScanRadio::RestoreState() {
    trx_.RestoreState();
}

// A flag that is clear is not enough: an exchange already on the wire also counts as busy.
bool TransceiverScanRadio::CmdBusy() const {
    return trx_.link().CmdBusy || trx_.link().ExchangeInFlight();
}

// All three are needed: an open port, no shut-down, and a key state other than ksOff.
bool TransceiverScanRadio::RadioOn() const {
    return trx_.link().PortOpen() && !trx_.link().ShutDown() && trx_.KeyState != ksOff;
}

unsigned TransceiverScanRadio::PowerGeneration() const {
    return trx_.link().PowerGeneration();
}

void TransceiverScanRadio::RunGUI() {
    trx_.host().RunGUI();
}

void TransceiverScanRadio::AddMessage(const QString& text) {
    trx_.host().AddMessage(text);
}

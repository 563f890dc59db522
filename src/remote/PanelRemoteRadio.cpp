/*
 * Presents FrontPanel through the RemoteRadio interface. Each method forwards to the panel or to
 * its transceiver, link, keys, configuration or display. The adapter keeps no state beyond the
 * panel reference. Send results become Sent values through sentOf. Mode and filter key presses go
 * to the panel's Keys() as clicks. Transmit passes TransmitCaller::Remote so the keys know the
 * request came from the remote side.
 */
#include "PanelRemoteRadio.h"

#include "FrontPanel.h"
#include "Transceiver.h"

namespace {

// A SendResult that tests true was taken. Otherwise refused() separates a refusal from any other
// failure.
RemoteRadio::Sent sentOf(SendResult result) {
    if (result) return RemoteRadio::Sent::Taken;
    return result.refused() ? RemoteRadio::Sent::Refused : RemoteRadio::Sent::Failed;
}

}  // namespace

// Only a reference is kept, so the panel must outlive this object.
PanelRemoteRadio::PanelRemoteRadio(FrontPanel& panel) : panel_(panel) {}

TRadioState& PanelRemoteRadio::CurState() {
    return panel_.trx().CurState;
}
bool PanelRemoteRadio::CmdBusy() const {
    return panel_.trx().link().CmdBusy;
}
void PanelRemoteRadio::SetCmdBusy(bool busy) {
    // Writes the link's flag directly, which every other reader of CmdBusy then sees.
    panel_.trx().link().CmdBusy = busy;
}
bool PanelRemoteRadio::Reconnected() const {
    return panel_.trx().link().Reconnected;
}
int PanelRemoteRadio::SMeterLevel() const {
    return panel_.SMeterLevel;
}
int32_t PanelRemoteRadio::LastAGC() const {
    return panel_.LastAGC;
}
void PanelRemoteRadio::SetLastAGC(int32_t agc) {
    panel_.LastAGC = agc;
}
unsigned PanelRemoteRadio::PowerGeneration() const {
    return panel_.trx().link().PowerGeneration();
}
// The generation is passed by non-const reference, so the link may update the caller's value.
bool PanelRemoteRadio::GoesOn(unsigned& generation) const {
    return panel_.trx().link().GoesOn(generation);
}

RemoteRadio::Sent PanelRemoteRadio::SendCommand(std::string_view command, std::string_view argument) {
    // The command and argument are passed on as views, and the result is reduced to Taken, Refused
    // or Failed.
    return sentOf(panel_.trx().link().SendCommand(command, argument));
}
RemoteRadio::Sent PanelRemoteRadio::SetRXFreq() {
    return sentOf(panel_.trx().SetRXFreq());
}
RemoteRadio::Sent PanelRemoteRadio::SetTXFreq() {
    return sentOf(panel_.trx().SetTXFreq());
}
RemoteRadio::Sent PanelRemoteRadio::SetRXTXFreq() {
    return sentOf(panel_.trx().SetRXTXFreq());
}

void PanelRemoteRadio::BUSBClick() {
    panel_.Keys().Click(PanelKey::BUSB);
}
void PanelRemoteRadio::BLSBClick() {
    panel_.Keys().Click(PanelKey::BLSB);
}
void PanelRemoteRadio::BAMClick() {
    panel_.Keys().Click(PanelKey::BAM);
}
void PanelRemoteRadio::BCWClick() {
    panel_.Keys().Click(PanelKey::BCW);
}
void PanelRemoteRadio::BTELEXClick() {
    panel_.Keys().Click(PanelKey::BTELEX);
}
void PanelRemoteRadio::BWIDEClick() {
    panel_.Keys().Click(PanelKey::BWIDE);
}
void PanelRemoteRadio::BINTERClick() {
    panel_.Keys().Click(PanelKey::BINTER);
}
void PanelRemoteRadio::BNARClick() {
    panel_.Keys().Click(PanelKey::BNAR);
}
void PanelRemoteRadio::BVNARClick() {
    panel_.Keys().Click(PanelKey::BVNAR);
}
void PanelRemoteRadio::BTUNEClick() {
    panel_.Keys().Click(PanelKey::BTUNE);
}
// The outcome is returned as the keys report it, without translation.
TransmitOutcome PanelRemoteRadio::Transmit(bool on) {
    return panel_.Keys().Transmit(on, TransmitCaller::Remote);
}

bool PanelRemoteRadio::TuneOnRemoteFreq() const {
    return panel_.Config().TuneOnRemoteFreq;
}
bool PanelRemoteRadio::ShowHamlibCmds() const {
    return panel_.Config().MSHOWHAMLIB;
}
bool PanelRemoteRadio::FollowOrStatusReading() const {
    const RadioOptions& radio = panel_.Config().radio;
    // True when any transceiver is selected (a nonzero value) or when status reading is switched
    // on.
    return radio.Transceiver != 0 || radio.MStatus;
}
void PanelRemoteRadio::AddMessage(const QString& text) {
    panel_.AddMessage(text);
}

bool PanelRemoteRadio::SpkrBlinkEnabled() const {
    return panel_.SpkrBlinkEnabled;
}
// Drawing goes through the panel's Display(), not the panel itself.
void PanelRemoteRadio::ShowSpeakerLight(bool on) {
    panel_.Display().ShowSpeakerLight(on);
}
void PanelRemoteRadio::ShowNetLamp(bool lit) {
    panel_.Display().ShowNetLamp(lit);
}
void PanelRemoteRadio::DispRXf(bool showNow) {
    panel_.DispRXf(showNow);
}
void PanelRemoteRadio::DispTXf(bool showNow) {
    panel_.DispTXf(showNow);
}
void PanelRemoteRadio::UpdatePanel() {
    panel_.UpdatePanel();
}
void PanelRemoteRadio::ShowPanelState() {
    panel_.ShowPanelState();
}

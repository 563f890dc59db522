#include "Transceiver.h"

Transceiver::Transceiver(LinkHost& host, PanelView& panel, PanelActions& actions, RadioOptions& options)
    : host_(host), panel_(panel), actions_(actions), options_(options), link_(host, options) {}

void Transceiver::SetDefaultState() {
    // Whether the unit transmits is the panel's to write (KeyOperations): a whole
    // record written here keeps it.
    const bool transmitting = CurState.Transmitting;
    ::SetDefaultState(CurState);
    CurState.Transmitting = transmitting;
    Step10Display = false;
}

void Transceiver::BringBackState(const TRadioState& state) {
    const bool transmitting = CurState.Transmitting;
    CurState = state;
    CurState.Transmitting = transmitting;
}

#include "Transceiver.h"

Transceiver::Transceiver(LinkHost& host, PanelView& panel, RadioOptions& options)
    : host_(host), panel_(panel), options_(options), link_(host, options) {}

void Transceiver::SetDefaultState() {
    ::SetDefaultState(CurState);
    Step10Display = false;
}

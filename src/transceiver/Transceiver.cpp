#include "Transceiver.h"

Transceiver::Transceiver(LinkHost& host, PanelView& panel, PanelActions& actions, RadioOptions& options)
    : host_(host), panel_(panel), actions_(actions), options_(options), link_(host, options) {}

void Transceiver::SetDefaultState() {
    ::SetDefaultState(CurState);
    Step10Display = false;
}

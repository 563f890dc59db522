#pragma once
// The radio as the program drives it: the CU link, the state the panel shows and the
// entry state, with the operations on the radio built on the link. One instance,
// owned by the program's composition root; the main window works through it.

#include <string>

#include "CuLink.h"
#include "KeyStates.h"
#include "RadioOptions.h"
#include "RadioState.h"

class LinkHost;
class PanelView;

class Transceiver {
public:
    Transceiver(LinkHost& host, PanelView& panel, RadioOptions& options);

    CuLink& link() { return link_; }
    LinkHost& host() { return host_; }
    PanelView& panel() { return panel_; }
    RadioOptions& options() { return options_; }

    // SetDefaultState on CurState, and the 10 Hz display flag off.
    void SetDefaultState();

    TRadioState CurState{};
    TRadioState PrevState{};
    int KeyState = ksOff;
    bool Step10Display = false;  // RX display with two decimals (10 Hz step)
    std::string RXModeCmd;       // mode letter chosen for the RX side of a split entry
    std::string TXModeCmd;       // mode letter chosen for the TX side of a split entry

private:
    LinkHost& host_;
    PanelView& panel_;
    RadioOptions& options_;
    CuLink link_;
};

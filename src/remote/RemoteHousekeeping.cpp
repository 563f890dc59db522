#include "RemoteHousekeeping.h"

#include "CuCommands.h"
#include "RemoteRadio.h"

RemoteHousekeeping::RemoteHousekeeping(RemoteRadio& radio, RemoteServerState& state, HousekeepingPanel& panel)
    : radio_(radio), state_(state), panel_(panel) {}

bool RemoteHousekeeping::blinking() const {
    return radio_.CurState().Speaker && panel_.SpkrBlinkEnabled();
}

bool RemoteHousekeeping::HasWork() const {
    return blinking() || state_.RemoteDispPending || state_.RemoteTunePending || state_.RemotePanelPending ||
           state_.RemoteShowPending ||
           netLampShown_ != (state_.RemoteClients != 0 ? 1 : 0);
}

void RemoteHousekeeping::FLSP_RCMDTimer() {
    // 1.
    if (blinking()) {
        SpkrBlink = !SpkrBlink;
        panel_.ShowSpeakerLight(SpkrBlink);
    }
    // 2.
    const bool netLit = state_.RemoteClients != 0;
    panel_.ShowNetLamp(netLit);
    netLampShown_ = netLit ? 1 : 0;
    // 3. The displays process no events: the flag can be cleared after them.
    if (state_.RemoteDispPending) {
        panel_.DispRXf(false);
        panel_.DispTXf(false);
        state_.RemoteDispPending = false;
    }
    // 4. TX TUNE refuses while CmdBusy is set; the request then waits.
    if (state_.RemoteTunePending && !radio_.CmdBusy()) {
        state_.RemoteTunePending = false;
        unsigned generation = radio_.PowerGeneration();
        radio_.BTUNEClick();
        // Not after a power-off or a power cycle inside the tuning.
        if (radio_.GoesOn(generation)) radio_.SendCommand(cu::cmdReleasePriority);
    }
    // 5.
    if (state_.RemotePanelPending) {
        state_.RemotePanelPending = false;
        panel_.UpdatePanel();
    }
    // 6.
    if (state_.RemoteShowPending) {
        state_.RemoteShowPending = false;
        panel_.ShowPanelState();
    }
}

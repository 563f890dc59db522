#pragma once
// What the remote-control server, its interpreter and the housekeeping tick share: the
// number of connected clients and the four panel requests that remote commands leave
// for the tick instead of touching the window. One instance, owned by the program's
// composition root; plain values touched only on the GUI thread.

struct RemoteServerState {
    // Client connections that are open now (the NET lamp is lit while it is not 0).
    int RemoteClients = 0;
    // Redisplay the RX and TX frequencies.
    bool RemoteDispPending = false;
    // Press TX TUNE, then release the remote priority.
    bool RemoteTunePending = false;
    // Refresh the panel.
    bool RemotePanelPending = false;
    // Show the panel's state only: the refresh without its filter command, nothing sent.
    bool RemoteShowPending = false;
};

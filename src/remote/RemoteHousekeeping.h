#pragma once
// The housekeeping tick (FLSP_RCMD): every 500 ms while the radio is on, the blink of
// the SPEAKER key's light, the NET lamp, and the panel work remote commands leave for
// it (redisplay the frequencies, press TX TUNE and release the remote priority, refresh
// the panel, show the panel's state). The power operations own the 500 ms timer and call FLSP_RCMDTimer from
// it; nothing here knows of widgets.

#include "HousekeepingTick.h"
#include "RemoteServerState.h"

class RemoteRadio;

// What the tick shows on the panel. The main window implements it; tests record it.
class HousekeepingPanel {
  public:
    virtual ~HousekeepingPanel() = default;
    // Whether the SPEAKER light may blink while the speaker is on (SpkrBlinkEnabled).
    virtual bool SpkrBlinkEnabled() const = 0;
    // The SPEAKER key's light: LedOnPic when on, LedOffPic otherwise.
    virtual void ShowSpeakerLight(bool on) = 0;
    // The NET lamp (TSHConnected): LedLitColor when lit, LedDimColor otherwise.
    virtual void ShowNetLamp(bool lit) = 0;
    // The RX / TX frequency display of CurState; showNow processes events after.
    virtual void DispRXf(bool showNow) = 0;
    virtual void DispTXf(bool showNow) = 0;
    // Shows CurState and the flags on the panel (may send the mode's filter when idle).
    virtual void UpdatePanel() = 0;
    // Shows CurState and the flags as UpdatePanel does, but sends nothing.
    virtual void ShowPanelState() = 0;
};

class RemoteHousekeeping : public HousekeepingTick {
  public:
    RemoteHousekeeping(RemoteRadio& radio, RemoteServerState& state, HousekeepingPanel& panel);

    // One tick, in this order:
    // 1. speaker on and SpkrBlinkEnabled: SpkrBlink flips and the SPEAKER light follows
    //    it (one blink a second);
    // 2. the NET lamp lit while RemoteClients is not 0;
    // 3. RemoteDispPending: both displays without processing events, then cleared;
    // 4. RemoteTunePending: cleared, TX TUNE pressed, the remote priority released. While
    //    CmdBusy is set (the tick runs inside another exchange) the request waits for a
    //    later tick instead of being lost to a refused key;
    // 5. RemotePanelPending: cleared, then the panel refreshed;
    // 6. RemoteShowPending: cleared, then the panel's state shown (nothing sent).
    // Requests are cleared before the work that may process events, so one raised
    // meanwhile is carried out at a later tick.
    void FLSP_RCMDTimer() override;
    // True while the SPEAKER light blinks (speaker on, SpkrBlinkEnabled), a request is
    // pending, or the NET lamp has not been shown for the present client count.
    bool HasWork() const override;

    // The blink phase of the SPEAKER light.
    bool SpkrBlink = true;

  private:
    bool blinking() const;

    RemoteRadio& radio_;
    RemoteServerState& state_;
    HousekeepingPanel& panel_;
    // Whether the last tick showed the NET lamp lit (none shown yet: -1).
    int netLampShown_ = -1;
};

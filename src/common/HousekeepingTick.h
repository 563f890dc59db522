#pragma once
// The work of the 500 ms housekeeping tick, as the power operations see it: their timer
// runs while the radio is on and calls FLSP_RCMDTimer once a tick. The remote-control
// server brings the work (the SPEAKER blink, the NET lamp, the panel requests of remote
// commands); without one a tick does nothing.

class HousekeepingTick {
  public:
    virtual ~HousekeepingTick() = default;
    // One tick; runs on the GUI thread and may process events (TX TUNE).
    virtual void FLSP_RCMDTimer() = 0;
};

#pragma once
// The work of the 500 ms housekeeping tick, as the power operations see it: their timer
// runs while the radio is on and this work has something to do, and calls FLSP_RCMDTimer
// once a tick. The remote-control server brings the work (the SPEAKER blink, the NET
// lamp, the panel requests of remote commands); without one a tick does nothing.

class HousekeepingTick {
  public:
    virtual ~HousekeepingTick() = default;
    // One tick; runs on the GUI thread and may process events (TX TUNE).
    virtual void FLSP_RCMDTimer() = 0;
    // True while a tick would change something: a light to blink, a lamp to bring up to
    // date, a request waiting. False: the timer may rest until new work is announced
    // (FrontPanel::UpdateTimers, after the work was announced).
    virtual bool HasWork() const = 0;
};

#pragma once
// The transmitter follow: how the TX frequency is kept on the RX frequency while the
// user tunes. The "Transceiver" submenu chooses it (the setting Transceiver): 0
// disabled (MDISU), 1 deferred update (MDEFU: once the user has stopped tuning for a
// second, TXFUpTimer brings the other side along), 2 immediate update (MIMMU: every
// tuning action also sends the other side at once, through the helpers below).
//
// Frequencies are 32-bit in the radio state; the arithmetic here is done in 64 bits,
// so values near the limit (from a file) cannot overflow. A channel (0 or less) is
// never sent as a frequency.

#include <QTimer>
#include <chrono>
#include <cstdint>

#include "RadioState.h"

class FrontPanel;

// The ranges the unit tunes: RX 10 000 .. 29 999 990 Hz, TX 1 605 000 .. 29 999 900 Hz.
inline constexpr bool InRXRange(int64_t hz) {
    return hz >= RXFreqMin && hz <= RXFreqMax;
}
inline constexpr bool InTXRange(int64_t hz) {
    return hz >= TXFreqMin && hz <= TXFreqMax;
}
// hz rounded to whole 100 Hz, halves up ((hz + 50) div 100 x 100; div truncates).
inline constexpr int64_t RoundTo100Hz(int64_t hz) {
    return (hz + 50) / 100 * 100;
}

class TransmitterFollow {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds HoldOff{1000};
    static constexpr int FollowInterval = 250;  // ms
    // The setting Transceiver's values for the deferred and the immediate update.
    static constexpr int DeferredUpdate = 1;
    static constexpr int ImmediateUpdate = 2;

    explicit TransmitterFollow(FrontPanel& panel);

    // The moment before which the deferred update does not act, and the side that was
    // tuned last (true: TX, so the update copies TX to RX). Every tuning action sets
    // both through MarkTuned, also one that changed nothing.
    Clock::time_point HoldOffUntil{};
    bool TXChangedLast = false;
    // A tuning action on the TX side (txSide) or the RX side just ended: HoldOffUntil :=
    // now + 1 s, TXChangedLast := txSide.
    void MarkTuned(bool txSide);

    // The deferred update, every 250 ms. Acts only with MDEFU ticked, the transmitter
    // enabled (TXOn), the hold-off passed, CmdBusy clear and the port open. Nothing to
    // do when RX rounded to 100 Hz equals TX (in 100 Hz), when RX is 29 999 900 Hz or
    // more, or when both sides are channels. TX changed last: RX := TX (not when TX is
    // a channel), sent and shown, TXChangedLast cleared. Otherwise RX below 1 605 000
    // Hz logs "TX can't tune to that frequency." (at every tick while it lasts), else
    // TX := RX rounded to 100 Hz, sent and shown. A failed send logs "Command failed."
    // unless the link was rebuilt.
    // The timer runs by the panel's rule (PanelTimers.h): with the radio on, the
    // deferred update ticked and the transmitter on, and no self test running.
    QTimer TXFUpTimer;
    void TXFUpTimerTimer();

    // The menu items, after the item stored the choice in the settings. Deferred update:
    // RX from 1 605 000 to 29 999 900 Hz (both included) is copied to TX unrounded, sent
    // and shown; Immediate update: the same strictly inside those limits. The copy is
    // made only while the port is open and no exchange is in flight (CmdBusy clear, no
    // send on the wire); otherwise nothing changes and the deferred timer catches up.
    // Both save the settings in every case, and set the follow's timer by the new choice.
    void MDEFUClick();
    void MIMMUClick();

    // The immediate follow of the tuning actions (they hold CmdBusy; the setters
    // clear it, as they always do). TX := hz when hz is in the TX range, sent (a failure
    // logged unless the link was rebuilt or the send refused) and shown (processing
    // events); otherwise "TX can't tune to that frequency." and TX unchanged. False
    // when the radio was powered off or cycled while the display processed events.
    bool FollowTX(int64_t hz);
    // RX := TX, sent and shown likewise; nothing when TX is a channel. False as above.
    bool FollowRX();
    // Logs "TX can't tune to that frequency.".
    void ReportTXCantTune();

  private:
    void CopyRXToTX(bool limitsIncluded);

    FrontPanel& panel_;
};

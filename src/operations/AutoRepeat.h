#pragma once
// Auto-repeat of a held key: TUNE down/up, BFO down/up, SENSITIVITY, VOLUME and DIMMER
// down/up act again and again while held. The window reports the press and the
// release of these keys (on the key, its caption or its picture, with any mouse
// button); the repeat runs the key's click action (KeyOperations::Click) every
// interval, and the ordinary click of the key on release runs it once more. So a
// short press acts once, a press held over n intervals n + 1 times.
//
// KeyReleased (the held key was let go) is the panel's flag (FrontPanel::KeyReleased).

#include <QTimer>
#include <optional>

#include "PanelKey.h"

class FrontPanel;

class AutoRepeat {
  public:
    static constexpr int RepeatInterval = 300;     // ms
    static constexpr int BFORepeatInterval = 700;  // ms, the two BFO keys

    explicit AutoRepeat(FrontPanel& panel);

    // The ten keys that repeat.
    static bool IsRepeatKey(PanelKey key);
    // Their interval in ms (0 for a key that does not repeat).
    static int IntervalOf(PanelKey key);

    // A press of a repeat key with any button (a key that does not repeat: nothing).
    // The VOLUME key shows its lit arrow; the key is held: RPT runs at the key's
    // interval, KeyReleased is cleared and the key looks pressed.
    void MouseDown(PanelKey key);
    // The release: KeyReleased set, RPT stopped, no key held, then the key's extra (the
    // TUNE and BFO keys clear CmdBusy, the VOLUME keys put their arrows out unless at
    // the end of the travel) and the key looks raised again.
    void MouseUp(PanelKey key);

    // RPT's tick: while a key is held and not released, runs its click action, kept
    // from running twice at once by RptBusy. The first repeat comes one interval after
    // the press. A tick after the release stops the timer.
    QTimer RPT;
    void RPTTimer();

    std::optional<PanelKey> RepeatButton;  // the key being held
    bool RptBusy = false;

  private:
    FrontPanel& panel_;
};

#pragma once
// An action that waits until the line to the unit is free, with all its ends in one
// place: what it waits for (lineFree), what drops it (dropped, looked at first on every
// try, and refusedNow, looked at once the line is free: a key press finding CmdBusy set
// is refused as the key would refuse it), how often it looks (interval) and how long at
// most (bound: then it is dropped, or run as it stands).
//
// It looks on its own single-shot timer, so it runs in whatever events are processed
// next once the interval has passed (inside a wait of another operation, a box's loop,
// or the main loop), and at once when its owner calls TryNow (the line was freed at a
// known moment). One action waits at a time: a later Start replaces it.

#include <QElapsedTimer>
#include <QTimer>
#include <chrono>
#include <functional>

class LineFreeWait {
  public:
    enum class AtBound { Drop, Run };
    struct Ends {
        std::function<bool()> lineFree{};
        std::function<bool()> dropped{};     // none: only Drop() or the bound drops it
        std::function<bool()> refusedNow{};  // none: nothing refuses it
        std::chrono::milliseconds interval{50};
        std::chrono::milliseconds bound{0};  // zero: none
        AtBound atBound = AtBound::Drop;
        // Told when a waiting action is dropped by dropped, refusedNow or the bound
        // (not by Drop()), so that a press dropped is never silent.
        std::function<void()> onDropped{};
    };

    explicit LineFreeWait(Ends ends);
    LineFreeWait(const LineFreeWait&) = delete;
    LineFreeWait& operator=(const LineFreeWait&) = delete;

    // action waits from now (its first look after the interval; the bound counts from
    // here), in place of one that waited.
    void Start(std::function<void()> action);
    // A look now, as the timer's; nothing when no action waits.
    void TryNow();
    // The waiting action is forgotten.
    void Drop();
    bool Waiting() const { return static_cast<bool>(action_); }

    // The interval of the looks from the next one on.
    void SetInterval(std::chrono::milliseconds interval);
    std::chrono::milliseconds Interval() const { return ends_.interval; }

  private:
    Ends ends_;
    std::function<void()> action_;
    void dropLooked();
    QTimer timer_;
    QElapsedTimer started_;
};

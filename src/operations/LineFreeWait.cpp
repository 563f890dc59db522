/*
 * Runs one stored action once the line is free: Start stores it and arms the single-shot timer,
 * and each timeout or TryNow call checks the drop and line conditions, re-arming while the line is
 * busy within the bound.
 */
#include "LineFreeWait.h"

LineFreeWait::LineFreeWait(Ends ends) : ends_(std::move(ends)) {
    timer_.setSingleShot(true);
    timer_.setInterval(ends_.interval);
    QObject::connect(&timer_, &QTimer::timeout, [this] { TryNow(); });
}

void LineFreeWait::Start(std::function<void()> action) {
    action_ = std::move(action);
    started_.start();
    timer_.start();
}

void LineFreeWait::Drop() {
    action_ = {};
    timer_.stop();
}

void LineFreeWait::SetInterval(std::chrono::milliseconds interval) {
    ends_.interval = interval;
    timer_.setInterval(interval);
}

// Only the drops found during a check report through onDropped; a plain Drop() stays silent.
void LineFreeWait::dropLooked() {
    Drop();
    if (ends_.onDropped) ends_.onDropped();
}

void LineFreeWait::TryNow() {
    if (!action_) return;
    if (ends_.dropped && ends_.dropped()) {
        dropLooked();
        return;
    }
    if (!ends_.lineFree()) {
        const bool bounded = ends_.bound.count() > 0;
        // A zero bound waits forever. With a 2000 ms bound and the line still busy at 2100 ms,
        // AtBound::Drop drops the action and AtBound::Run falls through to run it.
        if (!bounded || started_.elapsed() < ends_.bound.count()) {
            timer_.start();
            return;
        }
        if (ends_.atBound == AtBound::Drop) {
            dropLooked();
            return;
        }
    } else if (ends_.refusedNow && ends_.refusedNow()) {
        dropLooked();
        return;
    }
    // Taken off the wait before it runs: the action may start the wait again (or drop
    // it) from inside, and may process events.
    const std::function<void()> action = std::move(action_);
    Drop();
    action();
}

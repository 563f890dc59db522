// The one wait for a free line: what ends it, as a table. Each row scripts the line
// (free from a given look on), what drops or refuses the action, the bound, and what
// the owner does meanwhile; the row then says whether the action ran, how often, and
// after how many looks.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <chrono>
#include <functional>
#include <thread>

#include "LineFreeWait.h"

namespace {

using namespace std::chrono_literals;

struct World {
    int looks = 0;     // looks at the line so far
    int freeFrom = 1;  // the line is free from this look on (0: never)
    bool dropped = false;
    bool busy = false;  // refusedNow
    int runs = 0;
    int runsAtLook = 0;                                 // the look the action last ran at
    std::function<void(World&, LineFreeWait&)> onLook;  // runs at each look, first
    std::function<void(World&, LineFreeWait&)> inAction;
};

struct WaitCase {
    const char* name;
    std::function<void(World&)> setUp;
    std::chrono::milliseconds bound;
    LineFreeWait::AtBound atBound;
    std::function<void(World&, LineFreeWait&)> started;  // right after Start
    int runs;
    int runsAtLook;  // 0: no expectation
};

void PrintTo(const WaitCase& c, std::ostream* os) {
    *os << c.name;
}

class LineFreeWaitEnds : public ::testing::TestWithParam<WaitCase> {
  protected:
    static void spin(std::chrono::milliseconds time) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < time.count()) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(1ms);
        }
    }
};

TEST_P(LineFreeWaitEnds, EndAsTheirRowSays) {
    const WaitCase& c = GetParam();
    World w;
    if (c.setUp) c.setUp(w);
    // The wait is built before the world's hooks need it.
    LineFreeWait* self = nullptr;
    LineFreeWait wait({.lineFree =
                           [&] {
                               ++w.looks;
                               if (w.onLook) w.onLook(w, *self);
                               return w.freeFrom > 0 && w.looks >= w.freeFrom;
                           },
                       .dropped = [&] { return w.dropped; },
                       .refusedNow = [&] { return w.busy; },
                       .interval = 10ms,
                       .bound = c.bound,
                       .atBound = c.atBound});
    self = &wait;
    std::function<void()> action = [&] {
        ++w.runs;
        w.runsAtLook = w.looks;
        if (w.inAction) w.inAction(w, wait);
    };
    wait.Start(action);
    if (c.started) c.started(w, wait);
    spin(400ms);
    EXPECT_EQ(w.runs, c.runs);
    if (c.runsAtLook) {
        EXPECT_EQ(w.runsAtLook, c.runsAtLook);
    }
    EXPECT_FALSE(wait.Waiting()) << "every row ends";
}

const WaitCase waitCases[] = {
    // It looks on its timer until the line is free, then runs once.
    {"RunsOnceTheLineIsFree", [](World& w) { w.freeFrom = 4; }, 0ms, LineFreeWait::AtBound::Drop, nullptr, 1,
     4},
    // The owner's TryNow looks at once, without the timer.
    {"TryNowLooksAtOnce", nullptr, 0ms, LineFreeWait::AtBound::Drop,
     [](World& w, LineFreeWait& wait) {
         wait.TryNow();
         EXPECT_EQ(w.runs, 1) << "ran inside TryNow";
     },
     1, 1},
    // Dropped before the line is free (the radio let go, the program closing).
    {"DroppedWhileWaiting",
     [](World& w) {
         w.freeFrom = 3;
         w.onLook = [](World& w, LineFreeWait&) { w.dropped = w.looks >= 2; };
     },
     0ms, LineFreeWait::AtBound::Drop, nullptr, 0, 0},
    // Dropped by its owner.
    {"DroppedByItsOwner", [](World& w) { w.freeFrom = 0; }, 0ms, LineFreeWait::AtBound::Drop,
     [](World&, LineFreeWait& wait) { wait.Drop(); }, 0, 0},
    // The line free, but refused then (a key press finding CmdBusy set): dropped, and
    // it does not come back once the refusal has gone.
    {"RefusedOnceTheLineIsFree",
     [](World& w) {
         w.freeFrom = 2;
         w.busy = true;
         w.onLook = [](World& w, LineFreeWait&) {
             if (w.looks > 2) w.busy = false;
         };
     },
     0ms, LineFreeWait::AtBound::Drop, nullptr, 0, 0},
    // A refusal while the line is still busy does not count: it is looked at only once
    // the line is free.
    {"ARefusalGoneByTheTimeTheLineIsFreeIsNone",
     [](World& w) {
         w.freeFrom = 3;
         w.busy = true;
         w.onLook = [](World& w, LineFreeWait&) { w.busy = w.looks < 3; };
     },
     0ms, LineFreeWait::AtBound::Drop, nullptr, 1, 3},
    // A line that never frees: at the bound a key press is dropped, a close-down runs.
    {"AtTheBoundDropped", [](World& w) { w.freeFrom = 0; }, 100ms, LineFreeWait::AtBound::Drop, nullptr, 0,
     0},
    {"AtTheBoundRun", [](World& w) { w.freeFrom = 0; }, 100ms, LineFreeWait::AtBound::Run, nullptr, 1, 0},
    // Without a bound it waits as long as the line stays busy (the owner drops it).
    {"NoBoundWaitsOn",
     [](World& w) {
         w.freeFrom = 0;
         w.onLook = [](World& w, LineFreeWait& wait) {
             if (w.looks == 20) wait.Drop();
         };
     },
     0ms, LineFreeWait::AtBound::Run, nullptr, 0, 0},
    // A later Start replaces the waiting action.
    {"ALaterStartReplacesIt", [](World& w) { w.freeFrom = 3; }, 0ms, LineFreeWait::AtBound::Drop,
     [](World& w, LineFreeWait& wait) {
         wait.Start([&w] {
             w.runs += 10;
             w.runsAtLook = w.looks;
         });
     },
     10, 3},
    // Started again from inside its own action (the rest of the presses wait again):
    // that start waits and runs in turn.
    {"StartedAgainFromItsAction",
     [](World& w) {
         w.inAction = [](World& w, LineFreeWait& wait) {
             if (w.runs == 1)
                 wait.Start([&w] {
                     ++w.runs;
                     w.runsAtLook = w.looks;
                 });
         };
     },
     0ms, LineFreeWait::AtBound::Drop, nullptr, 2, 2},
};

INSTANTIATE_TEST_SUITE_P(Ends, LineFreeWaitEnds, ::testing::ValuesIn(waitCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

#pragma once
// The panel's timers by name, so that a test compares and prints sets of them.

#include <set>
#include <string>

#include "PanelTimers.h"

using TimerNames = std::set<std::string>;

inline TimerNames NamesOf(const RunningTimers& r) {
    TimerNames n;
    if (r.TStatus) n.insert("TStatus");
    if (r.SM) n.insert("SM");
    if (r.Clock) n.insert("Clock");
    if (r.FLASH) n.insert("FLASH");
    if (r.TXFUpTimer) n.insert("TXFUpTimer");
    if (r.TX) n.insert("TX");
    if (r.FLSP_RCMD) n.insert("FLSP_RCMD");
    return n;
}

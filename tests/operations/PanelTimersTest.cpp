// The panel's timers: the rule as a table (the state in, the timers that run out), and
// the operations against the simulated unit, after each of which the timers that run
// are exactly what the rule says for the state the operation left.

#include <set>
#include <string>

#include "CuCommands.h"
#include "OperationsFixture.h"
#include "PanelTimers.h"

namespace {

using namespace std::chrono_literals;
using Names = std::set<std::string>;

Names namesOf(const RunningTimers& r) {
    Names n;
    if (r.TStatus) n.insert("TStatus");
    if (r.SM) n.insert("SM");
    if (r.Clock) n.insert("Clock");
    if (r.FLASH) n.insert("FLASH");
    if (r.TXFUpTimer) n.insert("TXFUpTimer");
    if (r.TX) n.insert("TX");
    if (r.FLSP_RCMD) n.insert("FLSP_RCMD");
    return n;
}

struct RuleCase {
    const char* name;
    void (*state)(TimerConditions&);
    Names running;
};

// Every row starts from a radio that is on, with nothing to do.
const RuleCase RuleCases[] = {
    {"idle", [](TimerConditions&) {}, {}},
    {"radio off with every reason to run",
     [](TimerConditions& c) {
         c = TimerConditions{false, false, true, false, true, true, true, true, true, true, true, true};
     },
     {}},
    {"everything at once",
     [](TimerConditions& c) {
         c = TimerConditions{true, false, true, false, true, true, true, true, true, true, true, true};
     },
     {"TStatus", "SM", "Clock", "FLASH", "TXFUpTimer", "TX", "FLSP_RCMD"}},
    {"status reading", [](TimerConditions& c) { c.statusReading = true; }, {"TStatus", "SM"}},
    {"status reading in a self test",
     [](TimerConditions& c) {
         c.statusReading = true;
         c.selfTest = true;
     },
     {}},
    {"status reading while the band scan polls",
     [](TimerConditions& c) {
         c.statusReading = true;
         c.scanPollsItself = true;
     },
     {"SM"}},
    {"events left after status reading went off", [](TimerConditions& c) { c.statusEventsWaiting = true; }, {"SM"}},
    {"events left in a self test",
     [](TimerConditions& c) {
         c.statusEventsWaiting = true;
         c.selfTest = true;
     },
     {}},
    {"the clock in the TX display", [](TimerConditions& c) { c.clockShown = true; }, {"Clock"}},
    {"a key flashes", [](TimerConditions& c) { c.keyFlashes = true; }, {"FLASH"}},
    {"deferred update, transmitter on",
     [](TimerConditions& c) {
         c.deferredUpdate = true;
         c.txOn = true;
     },
     {"TXFUpTimer"}},
    {"deferred update, transmitter off", [](TimerConditions& c) { c.deferredUpdate = true; }, {}},
    {"deferred update in a self test",
     [](TimerConditions& c) {
         c.deferredUpdate = true;
         c.txOn = true;
         c.selfTest = true;
     },
     {}},
    {"transmitting as keyed",
     [](TimerConditions& c) {
         c.txOn = c.transmitting = c.transmitKeyed = true;
     },
     {"TX"}},
    {"transmitting after an off the unit refused",
     [](TimerConditions& c) {
         c.txOn = c.transmitting = true;
     },
     {}},
    {"keyed, but the transmitter switched off",
     [](TimerConditions& c) {
         c.transmitting = c.transmitKeyed = true;
     },
     {}},
    {"keyed, but the unit did not take the on",
     [](TimerConditions& c) {
         c.txOn = c.transmitKeyed = true;
     },
     {}},
    {"housekeeping work", [](TimerConditions& c) { c.housekeepingWork = true; }, {"FLSP_RCMD"}},
    {"a self test leaves the clock, the flash and the housekeeping",
     [](TimerConditions& c) {
         c.selfTest = c.clockShown = c.keyFlashes = c.housekeepingWork = true;
     },
     {"Clock", "FLASH", "FLSP_RCMD"}},
};

TEST(PanelTimersRule, StateInTimersOut) {
    for (const RuleCase& row : RuleCases) {
        SCOPED_TRACE(row.name);
        TimerConditions c;
        c.radioOn = true;
        row.state(c);
        EXPECT_EQ(namesOf(TimersFor(c)), row.running);
    }
}

class PanelTimersTest : public OperationsTest {
  protected:
    // The timers that run now: the operations' own and the window's as last set.
    Names running() {
        RunningTimers r = display.windowTimers;
        r.TStatus = ops().Status().TStatus.isActive();
        r.TXFUpTimer = ops().Follow().TXFUpTimer.isActive();
        r.TX = ops().Keys().TX.isActive();
        r.FLSP_RCMD = ops().Power().FLSP_RCMD.isActive();
        return namesOf(r);
    }
    // What the rule says for the state as it is (without applying it).
    Names ruled() { return namesOf(TimersFor(ops().TimerState())); }
    static PanelKey digitKey(int digit) {
        return static_cast<PanelKey>(static_cast<int>(PanelKey::BMINUS) + 1 + digit);
    }
};

// A walk through the operations that change what the timers follow. After each step
// the running timers are what the rule says, and what the step should have started.
TEST_F(PanelTimersTest, EveryOperationLeavesTheTimersTheRuleSays) {
    struct Step {
        const char* name;
        std::function<void()> run;
        Names running;
    };
    TConfig& config = program->config;
    const Step steps[] = {
        {"power on", [this] { powerOn(); }, {}},
        {"status reading ticked",
         [&] {
             config.radio.MStatus = true;
             ops().Status().MStatusClick();
         },
         {"TStatus", "SM"}},
        {"deferred update chosen",
         [&] {
             config.radio.Transceiver = TransmitterFollow::DeferredUpdate;
             ops().Follow().MDEFUClick();
         },
         {"TStatus", "SM", "TXFUpTimer"}},
        {"TRANSMIT", [this] { ops().Keys().Click(PanelKey::BTRANS); }, {"TStatus", "SM", "TXFUpTimer", "TX"}},
        {"antenna off while transmitting", [this] { ops().Service().MSWANTOFFClick(); }, {"TStatus", "SM", "Clock"}},
        {"TX ON/OFF brings it back", [this] { ops().Keys().Click(PanelKey::BTXONOFF); }, {"TStatus", "SM", "TXFUpTimer"}},
        {"TX ON/OFF off", [this] { ops().Keys().Click(PanelKey::BTXONOFF); }, {"TStatus", "SM", "Clock"}},
        {"SET TIME: the time typed in the TX display", [this] { ops().Keys().Click(PanelKey::BSETT); }, {"TStatus", "SM"}},
        {"1200 ENTER sets the clock and ends the entry",
         [this] {
             for (int digit : {1, 2, 0, 0}) ops().Keys().Click(digitKey(digit));
             ops().Keys().Click(PanelKey::BENTER);
         },
         {"TStatus", "SM", "Clock"}},
        {"split modes",
         [this] {
             trx().CurState.TXMode = modeLSB;
             ops().UpdatePanel();
         },
         {"TStatus", "SM", "Clock", "FLASH"}},
        {"a state readout holds the flash",
         [this] { ops().HoldFlash(); },
         {"TStatus", "SM", "Clock"}},
        {"and lets it go", [this] { ops().ReleaseFlash(); }, {"TStatus", "SM", "Clock", "FLASH"}},
        {"status reading unticked",
         [&] {
             config.radio.MStatus = false;
             ops().Status().MStatusClick();
         },
         {"Clock", "FLASH"}},
        {"power off", [this] { ops().Keys().Click(PanelKey::BONOFF); }, {}},
        {"power on again", [this] { ops().Keys().Click(PanelKey::BONOFF); }, {"Clock", "FLASH"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.run();
        settle();
        EXPECT_EQ(running(), ruled()) << "running as the rule says";
        EXPECT_EQ(running(), step.running);
    }
    ops().Keys().Click(PanelKey::BONOFF);
}

}  // namespace

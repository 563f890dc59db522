// The panel's operations driven headless: the key operations and the power operations
// against the simulated unit with a recording display, and the one rule for waits (an
// event that arrives during a wait).

#include "OperationsFixture.h"

namespace {

using namespace std::chrono_literals;

// A key operation reached by key identity, with no window: the bytes, the state and
// the refresh it asks for.
TEST_F(OperationsTest, AFilterKeyRunsHeadless) {
    powerOn();
    trx().CurState.RXMode = modeAM;
    ops().Keys().Click(PanelKey::BWIDE);
    EXPECT_EQ(received(1), "B");
    EXPECT_EQ(trx().CurState.Filter, filterWide);
    EXPECT_TRUE(display.calls.contains(QStringLiteral("ShowStateAfterFilter")));
    EXPECT_FALSE(link().CmdBusy);

    // INTERMEDIATE is not a filter of AM: nothing is sent.
    sim.clearRecord();
    ops().Keys().Click(PanelKey::BINTER);
    EXPECT_EQ(received(), "");
}

// SUPPLY ON/OFF while another operation holds the link is ignored.
TEST_F(OperationsTest, SupplyKeyIsIgnoredWhileCmdBusy) {
    powerOn();
    link().CmdBusy = true;
    ops().Keys().Click(PanelKey::BONOFF);
    EXPECT_TRUE(link().PortOpen());
    link().CmdBusy = false;
}

}  // namespace

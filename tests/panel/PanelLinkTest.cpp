// The panel against the simulated CU 8000: the filter command an idle refresh sends
// for the mode, and closing the program while the radio is on. (Power on and off
// have tests of their own.)

#include "PanelLinkFixture.h"

using namespace std::chrono_literals;

namespace {

// Each row sets both modes and a starting filter and expects one refresh to send that mode's
// filter command, or nothing, and leave the filter as the command set it; USB with no filter, for
// example, sends "C" and ends on filterInter.
TEST_F(PanelLink, IdleRefreshSendsTheFilterOfTheMode) {
    connect();
    TRadioState& s = w->trx().CurState;
    const struct {
        int mode;
        int filterBefore;
        const char* sent;
        int filterAfter;
    } cases[] = {
        {modeUSB, filterNone, "C", filterInter},
        {modeLSB, filterNone, "C", filterInter},
        {modeR3E, filterWide, "C", filterInter},
        {modeMCW, filterNarrow, "C", filterInter},  // MCW returns to INTERMEDIATE
        {modeAM, filterNone, "B", filterWide},
        {modeCW, filterNarrow, "", filterNarrow},
        {modeTELEX, filterNone, "", filterNone},
        {mode500, filterInter, "", filterInter},
    };
    for (const auto& c : cases) {
        // Clearing the record each round leaves only this refresh's bytes in received().
        sim.clearRecord();
        s.RXMode = s.TXMode = c.mode;
        s.Filter = c.filterBefore;
        w->UpdatePanel();
        EXPECT_EQ(cusim::printable(sim.received()), cusim::printable(c.sent)) << "mode " << c.mode;
        EXPECT_EQ(s.Filter, c.filterAfter) << "mode " << c.mode;
        // The command has finished, so the next refresh is free to send.
        EXPECT_FALSE(w->trx().link().CmdBusy);
    }
    // One more refresh from USB with no filter, so the keys' lights can be checked after the
    // command.
    s.RXMode = s.TXMode = modeUSB;
    s.Filter = filterNone;
    w->UpdatePanel();
    EXPECT_TRUE(lit(w->BINTER)) << "the refresh after the filter command shows it";
    EXPECT_FALSE(lit(w->BWIDE));
}

// A busy link and an open frequency entry each hold back the refresh's filter command, so the unit
// gets nothing and the filter stays filterNone.
TEST_F(PanelLink, RefreshSendsNothingWhileBusyOrInAnEntry) {
    connect();
    TRadioState& s = w->trx().CurState;
    w->trx().link().CmdBusy = true;
    w->UpdatePanel();
    w->trx().link().CmdBusy = false;
    w->trx().KeyState = ksRXFreq;
    w->UpdatePanel();
    EXPECT_EQ(sim.received(), "");
    EXPECT_EQ(s.Filter, filterNone);
}

TEST_F(PanelLink, AFilterCommandNotTakenIsReportedAndChangesNothing) {
    connect();
    // The unit refuses the filter command; the five "C"s expected below are the tries before the
    // failure is logged.
    sim.scriptAnswer(1, cusim::Answer::Nak(), 5);
    w->MSGDblClick();
    w->UpdatePanel();
    EXPECT_EQ(sim.received(), "CCCCC") << "five tries";
    EXPECT_EQ(w->trx().CurState.Filter, filterNone);
    EXPECT_EQ(w->LogLines().last(), QStringLiteral("Command failed."));
    EXPECT_FALSE(w->trx().link().CmdBusy);
}

TEST_F(PanelLink, ClosingWhileOnEndsTheLinkAndClosesThePort) {
    connect();
    // Every question the exit asks is answered Yes.
    dialogs.answer = UserDialogs::Answer::Yes;
    w->MExitClick();
    // Closing sends only the byte \x10 to the unit before the port closes.
    EXPECT_EQ(cusim::printable(sim.received()), cusim::printable("\x10"));
    EXPECT_FALSE(w->trx().link().PortOpen());
    EXPECT_EQ(exits, std::vector<int>{0});
    EXPECT_EQ(saves, 1) << "the settings that were read are saved";
    EXPECT_FALSE(QFile::exists(w->Files().LastStatePath())) << "no power-on loaded the last state";
}

}  // namespace

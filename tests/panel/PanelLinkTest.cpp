// The panel against the simulated CU 8000: the filter command an idle refresh sends
// for the mode, the plain power cycle of SUPPLY ON/OFF, and closing the program
// while the radio is on.

#include <QPlainTextEdit>

#include "CuSimulator.h"
#include "PanelFixture.h"

using namespace std::chrono_literals;

namespace {

const std::string Opening = "\x01\x02\x18\r\r\r";

class PanelLink : public PanelTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(sim.start()) << sim.error();
        TConfig s = DefaultSettings();
        s.radio.SerialPortName = QString::fromStdString(sim.slavePath());
        Make(s);
    }
    // The link up and the panel as a power-on leaves it, with the default state.
    void connect() {
        CuLink& link = w->trx().link();
        ASSERT_TRUE(link.OpenPort());
        ASSERT_TRUE(link.SetLine());
        ASSERT_TRUE(link.OpenRemote());
        PowerOnWithoutPort();
        sim.clearRecord();
    }
    cusim::CuSimulator sim;
};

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
        sim.clearRecord();
        s.RXMode = s.TXMode = c.mode;
        s.Filter = c.filterBefore;
        w->UpdatePanel();
        EXPECT_EQ(cusim::printable(sim.received()), cusim::printable(c.sent)) << "mode " << c.mode;
        EXPECT_EQ(s.Filter, c.filterAfter) << "mode " << c.mode;
        EXPECT_FALSE(w->trx().link().CmdBusy);
    }
    s.RXMode = s.TXMode = modeUSB;
    s.Filter = filterNone;
    w->UpdatePanel();
    EXPECT_TRUE(lit(w->BINTER)) << "the refresh after the filter command shows it";
    EXPECT_FALSE(lit(w->BWIDE));
}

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

TEST_F(PanelLink, RefusedFilterCommandIsReportedAndChangesNothing) {
    connect();
    sim.scriptAnswer(1, cusim::Answer::Nak(), 5);
    w->MSGDblClick();
    w->UpdatePanel();
    EXPECT_EQ(sim.received(), "CCCCC") << "five tries";
    EXPECT_EQ(w->trx().CurState.Filter, filterNone);
    EXPECT_EQ(w->LogLines().last(), QStringLiteral("Command failed."));
    EXPECT_FALSE(w->trx().link().CmdBusy);
}

TEST_F(PanelLink, SupplyKeyPowersOnAndOff) {
    w->show();
    w->BONOFF->Click();
    EXPECT_EQ(cusim::printable(sim.received()), cusim::printable(Opening + "C"))
        << "the link opening, then the filter of the default mode";
    EXPECT_EQ(w->trx().KeyState, ksNormal);
    EXPECT_EQ(w->BONOFF->Caption(), QStringLiteral("SUPPLY\nON/OFF (ON)"));
    EXPECT_EQ(w->GetRXString(), QStringLiteral("14200.0"));
    EXPECT_EQ(w->GetTXString(), QStringLiteral("14200.0"));
    EXPECT_TRUE(lit(w->BUSB));
    EXPECT_TRUE(lit(w->BINTER));
    EXPECT_TRUE(w->MSG->isEnabled());
    EXPECT_EQ(w->LogLines(),
              QStringList({QStringLiteral("Initializing Ravolent..."), QStringLiteral("Ready!")}));
    for (const TJButton* k : w->Keys)
        EXPECT_EQ(k->isEnabled(), k != w->BENTER && k->Tag() == 0) << k->objectName().toStdString();
    w->grab().save(qEnvironmentVariable("RAVOLENT_BINARY_DIR") + QStringLiteral("/panel-on-simulator.png"));

    sim.clearRecord();
    w->BONOFF->Click();
    EXPECT_EQ(cusim::printable(sim.received()), cusim::printable("\x10")) << "one DLE ends the link";
    EXPECT_FALSE(w->trx().link().PortOpen());
    EXPECT_EQ(w->trx().KeyState, ksOff);
    EXPECT_TRUE(w->LogLines().isEmpty()) << "the key clears the log";
    EXPECT_FALSE(w->MSG->isEnabled());
    EXPECT_EQ(saves, 1) << "power off saves the settings";
    EXPECT_EQ(w->BONOFF->Caption(), QStringLiteral("SUPPLY\nON/OFF(OFF)"));
    for (const TJButton* k : w->Keys) EXPECT_EQ(k->isEnabled(), k == w->BONOFF);
    EXPECT_TRUE(w->GetRXString().isEmpty());

    // And on again: the same port, the link opened anew.
    sim.clearRecord();
    w->BONOFF->Click();
    EXPECT_EQ(cusim::printable(sim.received()), cusim::printable(Opening + "C"));
    EXPECT_EQ(sim.linkOpenings(), 2);
}

TEST_F(PanelLink, ClosingWhileOnEndsTheLinkAndClosesThePort) {
    connect();
    dialogs.answer = UserDialogs::Answer::Yes;
    w->MExitClick();
    EXPECT_EQ(cusim::printable(sim.received()), cusim::printable("\x10"));
    EXPECT_FALSE(w->trx().link().PortOpen());
    EXPECT_EQ(exits, std::vector<int>{0});
    EXPECT_EQ(saves, 1) << "the settings that were read are saved";
    EXPECT_FALSE(QFile::exists(w->Files().LastStatePath())) << "no power-on loaded the last state";
}

}  // namespace

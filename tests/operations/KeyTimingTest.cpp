// The keys that wait or repeat: TX TUNE's answer, TRANSMIT with its 2 s repeat and an
// off that meets a busy link, the command repeat, and DIMMER up waiting for CmdBusy to
// clear. Timers and retries run in the events the test processes, as they would in the
// window's event loop.

#include "CuCommands.h"
#include "KeysFixture.h"

namespace {

using cusim::Answer;
using cusim::WireByte;
using namespace std::chrono_literals;

const QString Failed = QStringLiteral("Command failed.");

// The times at which the unit received byte b.
std::vector<cusim::Clock::time_point> arrivals(const cusim::CuSimulator& sim, char b) {
    std::vector<cusim::Clock::time_point> at;
    for (const WireByte& w : sim.wire())
        if (w.dir == WireByte::Dir::FromProgram && w.byte == static_cast<uint8_t>(b)) at.push_back(w.at);
    return at;
}

// ---- TX TUNE

TEST_F(KeysTest, TXTuneWaitsFifteenSecondsForTheAnswer) {
    EXPECT_EQ(ops().Keys().TuneReplyTimeout, 15000ms);
}

TEST_F(KeysTest, TXTuneAnsweredOtherwiseOrNotAtAllFails) {
    powerOnAndKeep();
    ops().Keys().TuneReplyTimeout = 400ms;  // the 15 s of the unit, shortened
    const struct {
        const char* name;
        std::optional<std::string> answer;  // none: no answer at all
        QStringList log;
    } cases[] = {
        {"tuned", std::string(">"), {QStringLiteral("Tuning completed.")}},
        {"another character", std::string("X"), {Failed}},
        {"no answer", std::nullopt, {Failed}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startFrom({});
        if (c.answer)
            sim.update([&](cusim::UnitModel& m) { m.txTuneResult = *c.answer; });
        else
            sim.setReply("R", "");
        const auto start = std::chrono::steady_clock::now();
        click(PanelKey::BTUNE);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(display.log, c.log);
        EXPECT_EQ(received(4), printable("R\x06\x06"
                                         "C"))
            << "the answer pulled, then the idle refresh";
        if (!c.answer) {
            EXPECT_GE(took, 400ms) << "the whole limit";
            EXPECT_LT(took, 2s);
        }
        EXPECT_TRUE(link().StatusOn) << "status polling may go on";
        EXPECT_FALSE(link().CmdBusy);
    }
}

// ---- TRANSMIT

// About 6.5 s: the repeat's own interval.
TEST_F(KeysTest, TransmitRepeatsEveryTwoSecondsUntilOff) {
    powerOnAndKeep();
    startFrom({});
    click(PanelKey::BTRANS);
    ASSERT_TRUE(trx().CurState.Transmitting);
    EXPECT_TRUE(ops().Keys().TX.isActive());
    spin(4300ms);
    click(PanelKey::BTRANS);
    EXPECT_FALSE(trx().CurState.Transmitting);
    EXPECT_FALSE(ops().Keys().TX.isActive());
    spin(2300ms);
    EXPECT_EQ(received(), printable("\"C\"\"#C")) << "on, two repeats, off; nothing after the off";
    const auto on = arrivals(sim, '"');
    ASSERT_EQ(on.size(), 3u);
    for (std::size_t i = 1; i < on.size(); ++i) {
        EXPECT_GT(on[i] - on[i - 1], 1800ms);
        EXPECT_LT(on[i] - on[i - 1], 2500ms);
    }
    EXPECT_TRUE(display.log.isEmpty());
}

// An exchange that meets a garbage answer logs it and processes events while its
// characters are on the wire: a TRANSMIT off pressed there goes out once it ended, the
// repeat's tick sends nothing there, and a TRANSMIT on does nothing.
TEST_F(KeysTest, TransmitOffDuringAnotherExchangeIsSentOnceTheLinkIsFree) {
    ASSERT_NO_FATAL_FAILURE(startTransmitting());

    sim.scriptAnswer(1, Answer::Byte('?'));
    bool pendingInside = false;
    ASSERT_TRUE(clickRunningInside(
        PanelKey::BSPKR, [this] { return onTheWire(); },
        [&] {
            click(PanelKey::BTRANS);  // off
            pendingInside = ops().Keys().TransmitOffPending();
            ops().Keys().TXTimer();  // a repeat tick inside the exchange
        }));
    EXPECT_TRUE(pendingInside) << "put off while the speaker command was on the wire";
    EXPECT_FALSE(trx().CurState.Transmitting) << "the panel shows receiving at once";
    EXPECT_FALSE(ops().Keys().TX.isActive());
    ASSERT_TRUE(waitUntil([this] { return !ops().Keys().TransmitOffPending(); }, 1s));
    // "l" answered with garbage, "l" again, then the off and its refresh.
    EXPECT_EQ(received(4), printable("ll#C"));
    EXPECT_EQ(display.log, QStringList{QStringLiteral("SendCommand received ?.")});

    // A TRANSMIT on inside another exchange does not key the transmitter later.
    startFrom({});
    sim.scriptAnswer(1, Answer::Byte('?'));
    ASSERT_TRUE(clickRunningInside(
        PanelKey::BRFAMP, [this] { return onTheWire(); }, [this] { click(PanelKey::BTRANS); }));
    spin(300ms);
    EXPECT_EQ(received(), "mm");
    EXPECT_FALSE(trx().CurState.Transmitting);
    EXPECT_FALSE(ops().Keys().TX.isActive());
}

// About 3.5 s: the reconnection's pause, during which TRANSMIT off is pressed.
TEST_F(KeysTest, TransmitOffDuringAReconnectionIsSentOnTheNewLink) {
    ASSERT_NO_FATAL_FAILURE(startTransmitting());
    sim.scriptAnswer(1, Answer::Dle());
    ASSERT_TRUE(clickRunningInside(
        PanelKey::BSQL, [this] { return link().Reconnecting(); }, [this] { click(PanelKey::BTRANS); }));
    ASSERT_TRUE(waitUntil([this] { return !ops().Keys().TransmitOffPending(); }, 1s));
    const std::string got = received();
    EXPECT_EQ(count(sim.received(), '#'), 1) << got;
    EXPECT_GT(sim.received().rfind('#'), sim.received().rfind('\x02'))
        << "after the new link's opening: " << got;
    EXPECT_FALSE(trx().CurState.Transmitting);
    EXPECT_FALSE(display.log.contains(Failed));
}

// About 2.5 s. Letting the radio go ends the repeat: a later power-on does not key the
// transmitter.
TEST_F(KeysTest, PowerOffStopsTheTransmitRepeat) {
    powerOnAndKeep();
    startFrom({});
    click(PanelKey::BTRANS);
    ASSERT_TRUE(ops().Keys().TX.isActive());
    click(PanelKey::BONOFF);
    ASSERT_FALSE(link().PortOpen());
    EXPECT_FALSE(ops().Keys().TX.isActive());
    settle();
    sim.clearRecord();
    ops().Keys().TXTimer();  // a tick that was already due: the radio is off
    EXPECT_FALSE(display.log.contains(Failed));
    click(PanelKey::BONOFF);
    ASSERT_TRUE(link().PortOpen());
    spin(2300ms);
    EXPECT_EQ(count(sim.received(), '"'), 0) << "the power-on keys nothing";
}

// The operator switched the transmitter off: nothing keys it, not TRANSMIT, not the PC
// keyboard's TRANSMIT key (whatever the key's enabling says), not a refresh in between,
// and not the repeat of a transmission the antenna-off item switched off.
TEST_F(KeysTest, ASwitchedOffTransmitterIsNeverKeyed) {
    powerOnAndKeep();
    startFrom({});
    click(PanelKey::BTXONOFF);
    ASSERT_EQ(received(1), printable("v"));
    ASSERT_FALSE(trx().CurState.TXOn);
    sim.clearRecord();

    click(PanelKey::BTRANS);
    EXPECT_TRUE(ops().Keyboard().FormKeyDown(Qt::Key_Space, Qt::NoModifier)) << "consumed";
    click(PanelKey::BMED);
    click(PanelKey::BTRANS);
    EXPECT_EQ(received(2), printable("UC")) << "MEDIUM POWER and its refresh only";
    EXPECT_FALSE(trx().CurState.Transmitting);
    EXPECT_FALSE(ops().Keys().TX.isActive()) << "no repeat started";
    EXPECT_TRUE(display.log.isEmpty());

    // Transmitting when the antenna and transmitter are switched off: the transmission
    // ends in the program's state too, so that TX ON/OFF (which never acts while
    // transmitting) brings the transmitter and the antenna back.
    startFrom({});
    click(PanelKey::BTRANS);
    ASSERT_TRUE(trx().CurState.Transmitting);
    ASSERT_TRUE(ops().Keys().TX.isActive());
    settle();
    sim.clearRecord();
    ops().Service().MSWANTOFFClick();
    EXPECT_EQ(received(4), printable("249\r"));
    ASSERT_FALSE(trx().CurState.TXOn);
    EXPECT_EQ(trx().KeyState, ksAntOff);
    EXPECT_FALSE(trx().CurState.Transmitting) << "the unit switched its transmitter off";
    EXPECT_FALSE(ops().Keys().TX.isActive()) << "the repeat rests";
    sim.clearRecord();
    ops().Keys().TXTimer();
    EXPECT_EQ(count(sim.received(), '"'), 0) << received();
    click(PanelKey::BTXONOFF);
    EXPECT_TRUE(trx().CurState.TXOn) << "TX ON/OFF acts again";
    EXPECT_EQ(trx().KeyState, ksNormal);
    const std::string resumed = sim.received();
    EXPECT_TRUE(resumed.starts_with("u")) << printable(resumed);
    EXPECT_EQ(count(resumed, '"'), 0) << "switching on keys nothing";
    EXPECT_FALSE(trx().CurState.Transmitting);
}

// About 3 s. Letting the radio go while it transmits unkeys it first ('#' before the
// DLE of the key and of the close-down; Reconnect to CU sends no DLE), and no state
// saved or loaded carries the transmission into the next power-on: it receives, and
// TRANSMIT's first press keys the unit.
TEST_F(KeysTest, LettingGoWhileTransmittingUnkeysFirstAndCarriesNothingOver) {
    const std::string dle(cu::chDLE);
    const QString lastState = program->files.LastStatePath();
    struct Case {
        const char* name;
        std::function<void()> letGo;
        std::string first;  // what the unit gets first
        bool onAfter;       // the radio is on again afterwards (else: pressed on)
        bool closes;        // the program ends: nothing after it
    };
    const Case cases[] = {
        {"SUPPLY ON/OFF", [this] { click(PanelKey::BONOFF); }, "#" + dle, false, false},
        {"Reconnect to CU", [this] { ops().Power().MRECCUClick(); }, "#", true, false},
        {"File > Exit", [this] { ops().Power().CloseProgram(); }, "#" + dle, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(startTransmitting());
        c.letGo();
        EXPECT_EQ(received(c.first.size()).substr(0, printable(c.first).size()), printable(c.first));
        if (c.onAfter) {
            EXPECT_EQ(count(sim.received(), cu::chDLE[0]), 0) << "no DLE: the link is kept";
        }
        EXPECT_FALSE(trx().CurState.Transmitting);
        EXPECT_FALSE(ops().Keys().TX.isActive());
        const std::optional<TRadioState> saved = readState(lastState);
        ASSERT_TRUE(saved.has_value());
        EXPECT_FALSE(saved->Transmitting) << "LastState.dat says receiving";
        if (c.closes) {
            EXPECT_EQ(display.ends, 1);
            continue;
        }
        if (!c.onAfter) {
            click(PanelKey::BONOFF);
            ASSERT_TRUE(link().PortOpen());
        }
        EXPECT_FALSE(trx().CurState.Transmitting) << "the power-on receives";
        settle();
        sim.clearRecord();
        click(PanelKey::BTRANS);
        EXPECT_TRUE(trx().CurState.Transmitting);
        EXPECT_EQ(received(1).substr(0, 1), printable("\"")) << "the first press keys the unit";
        click(PanelKey::BTRANS);
        click(PanelKey::BONOFF);
    }
}

// A last state saved by an older program with the transmission flag set: the power-on
// loads it receiving.
TEST_F(KeysTest, ALastStateSavedTransmittingLoadsReceiving) {
    trx().SetDefaultState();
    TRadioState s = trx().CurState;
    s.Transmitting = true;
    writeState(program->files.LastStatePath(), s);
    click(PanelKey::BONOFF);
    ASSERT_TRUE(link().PortOpen());
    EXPECT_FALSE(trx().CurState.Transmitting);
    EXPECT_FALSE(ops().Keys().TX.isActive());
}

// ---- The command repeat

// About 3.5 s: one tick of the timer itself.
TEST_F(KeysTest, CommandRepeatSendsHoldingCmdBusyAndSkipsWhenItCannot) {
    powerOnAndKeep();
    startFrom({});
    ops().Keys().StartCommandRepeat("a");
    EXPECT_EQ(ops().Keys().RepeatCmd, "a");
    ASSERT_TRUE(waitUntil([this] { return sim.receivedCount() > 0; }, 3500ms));
    EXPECT_EQ(received(1), "a") << "the 3 s tick";
    EXPECT_TRUE(link().CmdBusy) << "left set for the keys that refuse";
    EXPECT_TRUE(display.log.isEmpty());
    ops().Keys().CMDRPT.stop();  // the ticks below are called directly

    // The previous tick still sending: CmdBusy only.
    sim.clearRecord();
    link().CmdBusy = false;
    ops().Keys().CmdRptBusy = true;
    ops().Keys().CMDRPTTimer();
    EXPECT_TRUE(link().CmdBusy);
    ops().Keys().CmdRptBusy = false;
    EXPECT_EQ(received(), "");

    // Inside another exchange: nothing.
    link().CmdBusy = false;
    sim.scriptAnswer(1, Answer::Byte('?'));
    ASSERT_TRUE(clickRunningInside(
        PanelKey::BSPKR, [this] { return onTheWire(); }, [this] { ops().Keys().CMDRPTTimer(); }));
    EXPECT_EQ(received(2), "ll");

    // A failed repeat is reported.
    sim.clearRecord();
    display.log.clear();
    sim.scriptAnswer(1, Answer::Nak(), 5);
    ops().Keys().CMDRPTTimer();
    EXPECT_EQ(received(5), "aaaaa");
    EXPECT_EQ(display.log, QStringList{Failed});

    ops().Keys().StopCommandRepeat();
    EXPECT_FALSE(ops().Keys().CMDRPT.isActive());
    EXPECT_TRUE(ops().Keys().RepeatCmd.empty());
}

// A repeat still running when the line is lost must not keep CmdBusy set for ever: the
// panel could never be switched on again.
TEST_F(KeysTest, CommandRepeatStopsOnceTheRadioIsOff) {
    powerOnAndKeep();
    startFrom({});
    ops().Keys().StartCommandRepeat("c");
    link().CmdBusy = true;
    ops().Power().LineLost();
    ASSERT_FALSE(link().PortOpen());
    EXPECT_FALSE(link().CmdBusy);
    ops().Keys().CMDRPTTimer();
    EXPECT_FALSE(ops().Keys().CMDRPT.isActive());
    EXPECT_FALSE(link().CmdBusy);
    EXPECT_EQ(received(), "");
    click(PanelKey::BONOFF);
    EXPECT_TRUE(link().PortOpen()) << "SUPPLY ON/OFF takes the radio again";
}

// About 3.5 s: the reconnection's pause. A repeat that meets a DLE goes on on the
// rebuilt link, holding CmdBusy again.
TEST_F(KeysTest, CommandRepeatGoesOnAfterAReconnection) {
    powerOnAndKeep();
    startFrom({});
    ops().Keys().StartCommandRepeat("c");
    ops().Keys().CMDRPT.stop();  // ticks called directly
    sim.scriptAnswer(1, Answer::Dle());
    ops().Keys().CMDRPTTimer();
    EXPECT_TRUE(display.log.contains(QStringLiteral("DLE received, attempting CU reconnection.")));
    EXPECT_FALSE(display.log.contains(Failed));
    EXPECT_EQ(sim.linkOpenings(), 2);
    EXPECT_EQ(ops().Keys().RepeatCmd, "c") << "the power cycle of the reconnection keeps the repeat";
    EXPECT_TRUE(link().CmdBusy);
    sim.clearRecord();
    ops().Keys().CMDRPTTimer();
    EXPECT_EQ(received(1), "c");
}

// ---- DIMMER up waits

// The holder of CmdBusy is lower on the stack and processes events (as a wait does):
// the presses return at once, the holder goes on, and each press acts once it let go.
TEST_F(KeysTest, DimmerUpActsOnceCmdBusyClearsAndTheHolderResumes) {
    powerOnAndKeep();
    startFrom([](Transceiver& t, FrontPanel&) { t.CurState.Dimmer = 2; });
    {
        const CmdBusyScope holder(link());
        QTimer::singleShot(20ms, [this] { click(PanelKey::BDIMUP); });
        QTimer::singleShot(40ms, [this] { click(PanelKey::BDIMUP); });
        spin(300ms);  // the holder's own wait, which the presses must not block
        EXPECT_EQ(ops().Keys().DimmerUpWaiting(), 2);
        EXPECT_EQ(received(), "");
        // DIMMER down does not wait: ignored.
        click(PanelKey::BDIMDN);
    }
    ASSERT_TRUE(waitUntil([this] { return ops().Keys().DimmerUpWaiting() == 0; }, 1s));
    EXPECT_EQ(received(6), printable("z3\rz4\r"));
    EXPECT_EQ(trx().CurState.Dimmer, 4);
    EXPECT_EQ(display.log,
              (QStringList{QStringLiteral("Dimmer level = 3"), QStringLiteral("Dimmer level = 4")}));
}

// VOLUME does not hold CmdBusy, but its characters on the wire still keep the link: a
// DIMMER up pressed in the events of its send acts after it, not lost to a refusal.
TEST_F(KeysTest, DimmerUpWaitsForAnExchangeOnTheWire) {
    powerOnAndKeep();
    startFrom([](Transceiver& t, FrontPanel&) { t.CurState.Dimmer = 2; });
    sim.scriptAnswer(1, Answer::Byte('?'));
    ASSERT_TRUE(clickRunningInside(
        PanelKey::BVOLDN, [this] { return onTheWire(); }, [this] { click(PanelKey::BDIMUP); }));
    ASSERT_TRUE(waitUntil([this] { return ops().Keys().DimmerUpWaiting() == 0; }, 1s));
    EXPECT_EQ(received(10), printable("yy81\rCz3\r"));
    EXPECT_EQ(trx().CurState.Dimmer, 3);
}

TEST_F(KeysTest, AWaitingDimmerUpIsDroppedWhenTheRadioIsSwitchedOff) {
    powerOnAndKeep();
    startFrom([](Transceiver& t, FrontPanel&) { t.CurState.Dimmer = 2; });
    link().CmdBusy = true;
    click(PanelKey::BDIMUP);
    ASSERT_EQ(ops().Keys().DimmerUpWaiting(), 1);
    link().CmdBusy = false;
    ops().Power().PowerOff(true);
    click(PanelKey::BONOFF);
    ASSERT_TRUE(link().PortOpen());
    settle();
    sim.clearRecord();
    spin(300ms);
    EXPECT_EQ(ops().Keys().DimmerUpWaiting(), 0);
    EXPECT_EQ(received(), "") << "the press belonged to the radio that was let go";
}

}  // namespace

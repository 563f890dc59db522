// The keys that wait or repeat: TX TUNE's answer, TRANSMIT with its 2 s repeat and an
// off that meets a busy link, the command repeat, and DIMMER up waiting for CmdBusy to
// clear. Timers and retries run in the events the test processes, as they would in the
// window's event loop.

#include "CuCommands.h"
#include "KeysFixture.h"
#include "TimerNames.h"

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
            pendingInside = ops().Keys().TransmissionNow().offOwed;
            ops().Keys().TXTimer();  // a repeat tick inside the exchange
        }));
    EXPECT_TRUE(pendingInside) << "put off while the speaker command was on the wire";
    EXPECT_FALSE(trx().CurState.Transmitting) << "the panel shows receiving at once";
    EXPECT_FALSE(ops().Keys().TX.isActive());
    ASSERT_TRUE(waitUntil([this] { return !ops().Keys().TransmissionNow().offOwed; }, 1s));
    // "l" answered with garbage, "l" again, then the off alone: the press refreshed the
    // panel already, and the retry shows the outcome without the mode's filter.
    spin(200ms);
    EXPECT_EQ(received(), printable("ll#"));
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
    ASSERT_TRUE(waitUntil([this] { return !ops().Keys().TransmissionNow().offOwed; }, 1s));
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

// An off still owed when the radio is let go (TRANSMIT off pressed while another
// exchange was on the wire, its retry not come yet): the letting go sends it before its
// DLE, and the unit stops transmitting.
TEST_F(KeysTest, LettingGoWithAnOffOwedSendsItBeforeTheDle) {
    const struct {
        const char* name;
        std::function<void()> letGo;
    } cases[] = {
        {"SUPPLY ON/OFF", [this] { click(PanelKey::BONOFF); }},
        {"File > Exit", [this] { ops().Power().CloseProgram(); }},  // last: the program ends
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(startTransmittingWithAnOffOwed());
        sim.clearRecord();
        c.letGo();
        EXPECT_EQ(received(2), printable("#" + std::string(cu::chDLE)));
        EXPECT_FALSE(sim.model().transmitting);
        EXPECT_FALSE(ops().Keys().TransmissionNow().offOwed);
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

// ---- The transmitter's state written while transmitting

// The writes of TXOn that can come while the program transmits: each with the
// transmitter switched off (txOn false) or kept on (true); `keepsOn` says whether the
// row has a form that keeps it on. Each row leaves the unit with the transmitter as it
// wrote it.
class TransmitterWrites : public KeysTest {
  protected:
    struct Writer {
        const char* name;
        bool keepsOn;
        std::function<void(bool txOn)> write;
    };

    // The state a power-on left, with the transmitter as given.
    TRadioState stateWith(bool txOn) const {
        TRadioState s = baseline_;
        s.TXOn = txOn;
        return s;
    }
    std::vector<Writer> writers() {
        return {
            {"File > Load state", true,
             [this](bool txOn) {
                 const QString path = folders.StatesDir + QStringLiteral("Watch.dat");
                 writeState(path, stateWith(txOn));
                 dialogs.openFile = path;
                 ops().Files().MLSTATEClick();
                 dialogs.openFile.clear();
             }},
            {"a Channels item", true,
             [this](bool txOn) {
                 writeState(folders.ChannelsDir + QStringLiteral("Watch.dat"), stateWith(txOn));
                 ops().Files().LoadChannel(QStringLiteral("Watch.dat"));
             }},
            {"the 500 key with its own state file", true,
             [this](bool txOn) {
                 const QString path = folders.StatesDir + QStringLiteral("F500-Watch.dat");
                 writeState(path, stateWith(txOn));
                 ops().Files().CheckOwnF();
                 ASSERT_TRUE(ops().Files().Own500Found);
                 click(PanelKey::B500);
                 QFile::remove(path);
                 ops().Files().CheckOwnF();
             }},
            // The restore every one of these ends in, as Close window of the band scan
            // sends the panel's state.
            {"the restore of the panel's state", true,
             [this](bool txOn) {
                 trx().CurState.TXOn = txOn;
                 trx().RestoreState();
             }},
            {"Re-read configuration from CU (firmware 92.0)", true,
             [this](bool txOn) {
                 sim.update([txOn](cusim::UnitModel& m) {
                     m.txOn = txOn;
                     m.transmitting = m.transmitting && txOn;
                 });
                 program->config.radio.MCU920 = true;
                 trx().MREREADCONFClick();
                 program->config.radio.MCU920 = false;
             }},
            {"Switch antenna OFF", false, [this](bool) { ops().Service().MSWANTOFFClick(); }},
        };
    }
    // From the kept start state: TRANSMIT pressed, the record emptied.
    void transmitFromStart() {
        startFrom({});
        click(PanelKey::BTRANS);
        ASSERT_TRUE(trx().CurState.Transmitting);
        ASSERT_TRUE(ops().Keys().TX.isActive());
        settle();
        sim.clearRecord();
        display.log.clear();
    }
};

// A transmitter written off carries no transmission, whoever wrote it: the panel
// receives, the repeat rests, TX ON/OFF (which never acts while transmitting) switches
// the transmitter on again, and TRANSMIT then keys it.
TEST_F(TransmitterWrites, OffWhileTransmittingEndsTheTransmission) {
    powerOnAndKeep();
    for (const Writer& w : writers()) {
        SCOPED_TRACE(w.name);
        ASSERT_NO_FATAL_FAILURE(transmitFromStart());
        w.write(false);
        ASSERT_FALSE(trx().CurState.TXOn);
        EXPECT_FALSE(sim.model().txOn) << "the unit's transmitter is off";
        EXPECT_FALSE(sim.model().transmitting);
        EXPECT_FALSE(trx().CurState.Transmitting);
        EXPECT_FALSE(ops().Keys().TransmitKeyed());
        EXPECT_FALSE(ops().Keys().TransmissionNow().offOwed);
        EXPECT_FALSE(ops().Keys().TX.isActive());
        EXPECT_FALSE(link().CmdBusy);

        settle();
        sim.clearRecord();
        click(PanelKey::BTXONOFF);
        EXPECT_TRUE(trx().CurState.TXOn) << "TX ON/OFF acts";
        EXPECT_EQ(received(9).substr(0, printable("u;142000\r").size()), printable("u;142000\r"));
        EXPECT_TRUE(sim.model().txOn);

        settle();
        sim.clearRecord();
        click(PanelKey::BTRANS);
        EXPECT_TRUE(trx().CurState.Transmitting);
        EXPECT_EQ(received(1).substr(0, 1), printable("\"")) << "TRANSMIT keys, it does not unkey";
        EXPECT_TRUE(sim.model().transmitting);
        click(PanelKey::BTRANS);
    }
}

// A write that keeps the transmitter on keeps the transmission: still keyed, the repeat
// running, and TRANSMIT's next press unkeys.
TEST_F(TransmitterWrites, OnWhileTransmittingKeepsTheTransmission) {
    powerOnAndKeep();
    for (const Writer& w : writers()) {
        if (!w.keepsOn) continue;
        SCOPED_TRACE(w.name);
        ASSERT_NO_FATAL_FAILURE(transmitFromStart());
        w.write(true);
        ASSERT_TRUE(trx().CurState.TXOn);
        EXPECT_TRUE(trx().CurState.Transmitting);
        EXPECT_TRUE(ops().Keys().TransmitKeyed());
        EXPECT_TRUE(ops().Keys().TX.isActive()) << "the repeat goes on";
        EXPECT_TRUE(sim.model().transmitting);

        settle();
        sim.clearRecord();
        click(PanelKey::BTRANS);
        EXPECT_EQ(received(1).substr(0, 1), printable("#"));
        EXPECT_FALSE(trx().CurState.Transmitting);
        EXPECT_FALSE(sim.model().transmitting);
    }
}

// A restore whose TX off the unit did not get leaves the unit transmitting, and so the
// program: a channel state (only the recall goes out) and a TX off refused five times
// keep the transmitter on in the state, the repeat running and TRANSMIT offering the
// off; a close-down inside the restore, before its TX command, unkeys on its way out.
TEST_F(TransmitterWrites, ARestoreThatDoesNotSwitchTheTransmitterOffKeepsTheTransmission) {
    powerOnAndKeep();
    // Where the restore's TX off stands among the characters it sends.
    startFrom({});
    trx().CurState.TXOn = false;
    trx().RestoreState();
    received(40);
    const std::string restored = sim.received();
    const std::size_t txOff = restored.find('v');
    ASSERT_NE(txOff, std::string::npos) << cusim::printable(restored);
    // And where the first TUNE up of a state on the 10 Hz step, 30 Hz above its 100 Hz.
    const auto tenHzState = [&] {
        trx().CurState.TXOn = false;
        trx().CurState.TuneStep = 10;
        trx().CurState.RXFreq = 7050030;
    };
    startFrom({});
    tenHzState();
    trx().RestoreState();
    received(40);
    const std::size_t tuneUp = sim.received().find(cu::cmdTuneUp);
    ASSERT_NE(tuneUp, std::string::npos) << cusim::printable(sim.received());

    struct Row {
        const char* name;
        std::function<void()> write;
        bool closes;  // the row ends the program
    };
    const Row rows[] = {
        {"a channel state",
         [&] {
             TRadioState s = stateWith(false);
             s.RXFreq = s.TXFreq = -5;
             writeState(folders.ChannelsDir + QStringLiteral("Recall.dat"), s);
             ops().Files().LoadChannel(QStringLiteral("Recall.dat"));
             EXPECT_EQ(received(4), printable("<:5\r")) << "the recall alone";
         },
         false},
        {"a TX off refused five times",
         [&] {
             sim.scriptAnswer(static_cast<int>(txOff) + 1, Answer::Nak(), 5);
             trx().CurState.TXOn = false;
             trx().RestoreState();
             EXPECT_NE(received().find("vvvvv"), std::string::npos);
             EXPECT_TRUE(display.log.contains(Failed));
         },
         false},
        {"a restore ended by a refused 10 Hz step",
         [&] {
             sim.scriptAnswer(static_cast<int>(tuneUp) + 1, Answer::Nak(), 5);
             tenHzState();
             trx().RestoreState();
             EXPECT_EQ(sim.received().find('v'), std::string::npos) << "ended before its TX command";
         },
         false},
        // With the commands shown every send of the sequence processes events before its
        // characters go out: the close-down comes in those of the command just before the
        // TX command, once everything before that one went out.
        {"a close-down before the TX command",
         [&] {
             const std::size_t cut = txOff - 1;
             program->config.radio.MSHOWC = true;
             display.onRunGUI = [&] {
                 if (ops().Power().Closing() || sim.receivedCount() < cut) return;
                 ops().Power().CloseProgram();
             };
             trx().CurState.TXOn = false;
             trx().RestoreState();
             display.onRunGUI = nullptr;
             const std::string wire = sim.received();
             EXPECT_EQ(cusim::printable(wire.substr(0, cut)), cusim::printable(restored.substr(0, cut)))
                 << "the sequence went out up to the close-down";
             EXPECT_EQ(wire.find('v'), std::string::npos) << cusim::printable(wire);
             const std::size_t off = wire.find('#');
             ASSERT_NE(off, std::string::npos) << "unkeyed: " << cusim::printable(wire);
             EXPECT_LT(off, wire.find('\x10')) << "before the DLE: " << cusim::printable(wire);
             EXPECT_EQ(display.ends, 1);
         },
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(transmitFromStart());
        row.write();
        if (row.closes) {
            EXPECT_FALSE(sim.model().transmitting) << "the unit was unkeyed";
            continue;
        }
        EXPECT_TRUE(sim.model().transmitting);
        EXPECT_TRUE(trx().CurState.TXOn) << "the unit's transmitter is on";
        EXPECT_TRUE(trx().CurState.Transmitting);
        EXPECT_TRUE(ops().Keys().TX.isActive()) << "the repeat goes on";

        settle();
        sim.clearRecord();
        click(PanelKey::BTRANS);
        EXPECT_EQ(received(1).substr(0, 1), printable("#")) << "TRANSMIT ends it";
        EXPECT_FALSE(sim.model().transmitting);
    }
}

// TX ON/OFF whose on the unit did not take says nothing of the unit's transmitter: a
// TRANSMIT off still owed to the unit goes out all the same.
TEST_F(KeysTest, AFailedTXOnOffKeepsAnOwedTransmitOff) {
    ASSERT_NO_FATAL_FAILURE(startTransmittingWithAnOffOwed());
    // The transmitter shown off, as a restore whose TX off was not taken leaves it; then
    // TX ON/OFF, its "u" refused five times.
    trx().CurState.TXOn = false;
    settle();
    sim.clearRecord();
    sim.scriptAnswer(1, Answer::Nak(), 5);
    click(PanelKey::BTXONOFF);
    EXPECT_FALSE(trx().CurState.TXOn);
    EXPECT_TRUE(waitUntil([this] { return !ops().Keys().TransmissionNow().offOwed; }, 2s));
    const std::string wire = received();
    EXPECT_EQ(wire.substr(0, 6), printable("uuuuu#")) << wire;
    EXPECT_FALSE(sim.model().transmitting);
}

// TX ON/OFF pressed while DIMMER down's command is on the wire (answered with garbage
// once; DIMMER down neither holds CmdBusy nor refreshes the panel): its "u" or "v" is
// refused, and the transmitter is switched back as the unit kept it. The timers follow
// the switch back as well, at once and after DIMMER down: the clock rests only while
// the transmitter is on, and the deferred follow runs only with it.
TEST_F(KeysTest, ATXOnOffRefusedByAnExchangeOnTheWireLeavesTheTimersTheRuleSays) {
    program->config.radio.Transceiver = TransmitterFollow::DeferredUpdate;
    powerOnAndKeep();
    for (const bool txOn : {false, true}) {
        SCOPED_TRACE(txOn ? "its v refused" : "its u refused");
        startFrom([txOn](Transceiver& t, FrontPanel&) { t.CurState.TXOn = txOn; });
        ops().UpdateTimers();
        ASSERT_EQ(display.windowTimers.Clock, !txOn);
        ASSERT_EQ(ops().Follow().TXFUpTimer.isActive(), txOn);
        sim.scriptAnswer(1, Answer::Byte('?'));
        ASSERT_TRUE(clickRunningInside(
            PanelKey::BDIMDN, [this] { return onTheWire(); },
            [&] {
                click(PanelKey::BTXONOFF);
                EXPECT_EQ(trx().CurState.TXOn, txOn) << "switched back";
                EXPECT_EQ(NamesOf(runningTimers()), NamesOf(ruledTimers())) << "as the key left them";
            }));
        EXPECT_EQ(received(4), printable("zz4\r")) << "nothing of TX ON/OFF went out";
        EXPECT_EQ(trx().CurState.TXOn, txOn);
        EXPECT_EQ(NamesOf(runningTimers()), NamesOf(ruledTimers())) << "once DIMMER down is done";
        EXPECT_EQ(display.windowTimers.Clock, !txOn);
        EXPECT_EQ(ops().Follow().TXFUpTimer.isActive(), txOn);
        EXPECT_FALSE(link().CmdBusy);
    }
}

// What the link does to a transmission: a line that is gone takes no TRANSMIT off (it
// stays owed to the next power-on of the run), a link rebuilt after a DLE gets the off
// owed to the old one (a transmission believed included) first, a let-go asked inside
// a send waits for the line and unkeys the unit, and Reset RTX (the unit stops
// transmitting by itself) sends none. Each row starts transmitting, with an unused
// simulator of its own (a hang-up is not undone). About 3.5 s for the DLE (the
// reconnection's pause) and 7 s for the reset (its wait for the unit's restart).
struct LinkChangeCase {
    const char* name;
    std::function<void(KeysTest&)> run;
    int offs;        // TRANSMIT offs ('#') the unit receives from the start of the row
    bool radioOn;    // the radio is on again afterwards
    bool owedAfter;  // an off is still owed afterwards (the radio let go without it)
    std::function<void(KeysTest&, const std::string& wire)> check;
};

// The opening of the link: SOH STX CAN and three CR.
const std::string linkOpening = "\x01\x02\x18\r\r\r";

void PrintTo(const LinkChangeCase& c, std::ostream* os) {
    *os << c.name;
}

class TransmissionAcrossTheLink : public KeysTest, public ::testing::WithParamInterface<LinkChangeCase> {
  public:
    using KeysTest::click;
    using KeysTest::clickRunningInside;
    using KeysTest::onTheWire;
    using KeysTest::repeatRunningInside;
    using KeysTest::spin;
    using KeysTest::waitUntil;
};

// The first character after the last link opening on wire is the TRANSMIT off, and the
// only one.
void expectTheOffFirstOnTheNewLink(const std::string& wire) {
    const std::size_t opened = wire.rfind(linkOpening);
    ASSERT_NE(opened, std::string::npos) << cusim::printable(wire);
    EXPECT_EQ(wire.find('#'), opened + linkOpening.size())
        << "first on the new link: " << cusim::printable(wire);
}

// The radio let go with an off owed: the next power-on sends it right after the link's
// opening, and the unit takes it.
void expectTheNextPowerOnSendsTheOffFirst(KeysTest& t) {
    t.sim.clearRecord();
    t.ops().Power().BONOFFClick(true);
    ASSERT_TRUE(t.link().PortOpen());
    const std::string wire = t.sim.received();
    EXPECT_EQ(cusim::printable(wire.substr(0, linkOpening.size() + 1)), cusim::printable(linkOpening + "#"))
        << cusim::printable(wire);
    EXPECT_FALSE(t.ops().Keys().TransmissionNow().offOwed);
    EXPECT_FALSE(t.trx().CurState.Transmitting);
}

// letGo run in the events of the transmit repeat's '"' (its answer garbage, logged): a
// key's let-go is put off until the repeat has unwound; the close-down goes at once, its
// off between the repeat's tries (no character is on the wire in a log line's events).
void letGoInsideTheRepeatsSend(KeysTest& base, const std::function<void(KeysTest&)>& letGo,
                               bool putOff = true) {
    auto& t = static_cast<TransmissionAcrossTheLink&>(base);
    t.sim.scriptAnswer(1, Answer::Byte('?'));
    bool portOpenAfterIt = false;
    const unsigned generation = t.link().PowerGeneration();
    ASSERT_TRUE(t.repeatRunningInside([&] {
        letGo(t);
        portOpenAfterIt = t.link().PortOpen();
    }));
    EXPECT_EQ(portOpenAfterIt, putOff) << "put off until the repeat has unwound";
    ASSERT_TRUE(TransmissionAcrossTheLink::waitUntil(
        [&t, generation] { return t.link().PowerGeneration() != generation; }, 1s));
    TransmissionAcrossTheLink::spin(100ms);
}

const LinkChangeCase linkChangeCases[] = {
    // The repeat's tick finds the line gone: the radio is let go without a word to it
    // (every send shows in the log).
    {"LineLost",
     [](KeysTest& t) {
         t.program->config.radio.MSHOWC = true;
         t.sim.hangUp();
         t.ops().Keys().TXTimer();
         TransmissionAcrossTheLink::spin(300ms);  // the owed off's retry finds the radio let go
     },
     0, false, true,
     [](KeysTest& t, const std::string&) {
         EXPECT_FALSE(t.display.log.contains(QStringLiteral("Sent: #")))
             << t.display.log.join('|').toStdString();
         EXPECT_EQ(t.display.log.filter(QStringLiteral("The serial port was lost")).size(), 1);
         EXPECT_FALSE(t.display.log.contains(Failed));
         EXPECT_FALSE(t.link().PortOpen());
     }},
    // TRANSMIT off pressed while SPEAKER's command is on the wire (answered with
    // garbage), and the unit answers its second try with DLE: the off owed to the
    // old link goes out once on the new one.
    {"DLEWhileAnOffIsOwed",
     [](KeysTest& base) {
         auto& t = static_cast<TransmissionAcrossTheLink&>(base);
         t.sim.scriptAnswers(1, {Answer::Byte('?'), Answer::Dle()});
         bool owed = false;
         ASSERT_TRUE(t.clickRunningInside(
             PanelKey::BSPKR, [&t] { return t.onTheWire(); },
             [&] {
                 t.click(PanelKey::BTRANS);
                 owed = t.ops().Keys().TransmissionNow().offOwed;
             }));
         EXPECT_TRUE(owed);
         EXPECT_EQ(t.sim.linkOpenings(), 2) << "the link was rebuilt";
         ASSERT_TRUE(TransmissionAcrossTheLink::waitUntil(
             [&t] { return !t.ops().Keys().TransmissionNow().offOwed; }, 2s));
     },
     1, true, false,
     [](KeysTest& t, const std::string& wire) {
         expectTheOffFirstOnTheNewLink(wire);
         EXPECT_FALSE(t.display.log.contains(Failed));
     }},
    // The repeat's '"' answered with DLE while the unit transmits: the unit dropped the
    // old link, so the transmission believed becomes an owed off, which the new link's
    // power-on sends before anything else.
    {"DLEWhileTransmitting",
     [](KeysTest& t) {
         t.sim.scriptAnswer(1, Answer::Dle());
         t.ops().Keys().TXTimer();
         EXPECT_EQ(t.sim.linkOpenings(), 2) << "the link was rebuilt";
     },
     1, true, false,
     [](KeysTest& t, const std::string& wire) {
         expectTheOffFirstOnTheNewLink(wire);
         EXPECT_FALSE(t.sim.model().transmitting);
         EXPECT_FALSE(t.display.log.contains(Failed));
     }},
    // SUPPLY ON/OFF pressed while the repeat's '"' is on the wire (its answer garbage,
    // logged): the power-off waits until the line is free, then unkeys the unit before
    // its DLE.
    {"PowerOffInsideTheRepeatsSendWaitsForTheLine",
     [](KeysTest& t) {
         letGoInsideTheRepeatsSend(t, [](KeysTest& t) { t.ops().Power().BONOFFClick(true); });
     },
     1, false, false,
     [](KeysTest& t, const std::string& wire) {
         EXPECT_EQ(cusim::printable(wire), cusim::printable("\"\"#\x10"));
         EXPECT_FALSE(t.sim.model().transmitting);
         EXPECT_EQ(t.trx().KeyState, ksOff);
     }},
    // File > Exit answered Yes there: the close-down goes at once, its off and DLE
    // between the repeat's tries.
    {"ExitInsideTheRepeatsSendGoesBetweenItsTries",
     [](KeysTest& t) {
         letGoInsideTheRepeatsSend(
             t, [](KeysTest& t) { t.ops().Power().CloseProgram(); }, false);
     },
     1, false, false,
     [](KeysTest& t, const std::string& wire) {
         EXPECT_EQ(cusim::printable(wire), cusim::printable("\"#\x10"));
         EXPECT_FALSE(t.sim.model().transmitting);
         EXPECT_EQ(t.display.ends, 1);
     }},
    // File > Exit and then SUPPLY ON/OFF there: the press finds the close-down under way.
    {"ExitThenPowerOffInsideTheRepeatsSendStillExits",
     [](KeysTest& t) {
         letGoInsideTheRepeatsSend(
             t,
             [](KeysTest& t) {
                 t.ops().Power().CloseProgram();
                 t.ops().Power().BONOFFClick(true);
             },
             false);
     },
     1, false, false,
     [](KeysTest& t, const std::string& wire) {
         EXPECT_EQ(cusim::printable(wire), cusim::printable("\"#\x10"));
         EXPECT_EQ(t.display.ends, 1);
     }},
    // File > Exit there, and its off meets a DLE (every send logged, the new opening's
    // first character NAKed once): the last off carries it on its own new opening.
    {"ExitThereWhoseOffMeetsADleIsCarriedOnANewOpening",
     [](KeysTest& base) {
         auto& t = static_cast<TransmissionAcrossTheLink&>(base);
         t.program->config.radio.MSHOWC = true;
         t.sim.scriptAnswers(1, {Answer::Byte('?'), Answer::Dle(), Answer::Nak()});
         ASSERT_TRUE(t.repeatRunningInside([&t] { t.ops().Power().CloseProgram(); }));
         ASSERT_TRUE(TransmissionAcrossTheLink::waitUntil([&t] { return t.display.ends > 0; }, 10s));
     },
     2, false, false,
     [](KeysTest& t, const std::string& wire) {
         EXPECT_EQ(cusim::printable(wire), cusim::printable("\"#\x06\x01\x01\x02\x18\r\r\r#\x10"));
         EXPECT_FALSE(t.sim.model().transmitting);
         EXPECT_EQ(t.display.ends, 1);
     }},
    // Reconnect to CU chosen there: the same wait, the off, then the new opening.
    {"ReconnectInsideTheRepeatsSendWaitsForTheLine",
     [](KeysTest& t) { letGoInsideTheRepeatsSend(t, [](KeysTest& t) { t.ops().Power().MRECCUClick(); }); }, 1,
     true, false,
     [](KeysTest& t, const std::string& wire) {
         const std::string offThenOpening = "\"\"#" + linkOpening;
         EXPECT_EQ(cusim::printable(wire.substr(0, offThenOpening.size())), cusim::printable(offThenOpening));
         EXPECT_EQ(t.sim.linkOpenings(), 2);
     }},
    // The repeat's '"' answered with DLE; in the reconnection's pause TRANSMIT off is
    // pressed (owed) and then SUPPLY ON/OFF: the power-off waits for no rebuild. Its
    // last off opens the link itself, sends the off and the DLE; the rebuild stops, so
    // no restore goes out. It is the user's power-off, not the rebuild's: the session
    // goes with the radio (a readout's hold on the flash is dropped).
    {"PowerOffInTheReconnectionPauseCarriesTheLastOff",
     [](KeysTest& base) {
         auto& t = static_cast<TransmissionAcrossTheLink&>(base);
         t.ops().FlashHeld = true;
         t.sim.scriptAnswer(1, Answer::Dle());
         bool ran = false;
         bool owedAtThePowerOff = false;
         bool letGoAtOnce = false;
         t.display.onRunGUI = [&] {
             if (ran || !t.link().Reconnecting()) return;
             ran = true;
             t.click(PanelKey::BTRANS);
             owedAtThePowerOff = t.ops().Keys().TransmissionNow().offOwed;
             t.click(PanelKey::BONOFF);
             letGoAtOnce = !t.link().PortOpen();
         };
         t.ops().Keys().TXTimer();
         t.display.onRunGUI = nullptr;
         ASSERT_TRUE(ran);
         ASSERT_TRUE(owedAtThePowerOff);
         EXPECT_TRUE(letGoAtOnce) << "let go in the pause";
         EXPECT_EQ(t.sim.linkOpenings(), 2) << "the last off's own opening";
     },
     1, false, false,
     [](KeysTest& t, const std::string& wire) {
         EXPECT_EQ(t.trx().KeyState, ksOff);
         EXPECT_FALSE(t.sim.model().transmitting);
         EXPECT_FALSE(t.display.log.contains(Failed)) << t.display.log.join('|').toStdString();
         const std::size_t opened = wire.rfind(linkOpening);
         ASSERT_NE(opened, std::string::npos) << cusim::printable(wire);
         EXPECT_EQ(cusim::printable(wire.substr(opened + linkOpening.size())), cusim::printable("#\x10"))
             << "the off, then the power-off's DLE";
         EXPECT_FALSE(t.ops().FlashHeld) << "the session forgotten";
     }},
    // Reconnect to CU chosen in the reconnection's pause: the last off's opening and
    // off, then, once the rebuild has unwound, the new opening (no restore between).
    {"ReconnectInTheReconnectionPauseCarriesTheLastOffThenReconnects",
     [](KeysTest& base) {
         auto& t = static_cast<TransmissionAcrossTheLink&>(base);
         t.sim.scriptAnswer(1, Answer::Dle());
         bool ran = false;
         t.display.onRunGUI = [&] {
             if (ran || !t.link().Reconnecting()) return;
             ran = true;
             t.ops().Power().MRECCUClick();
         };
         t.ops().Keys().TXTimer();
         t.display.onRunGUI = nullptr;
         ASSERT_TRUE(ran);
         ASSERT_TRUE(TransmissionAcrossTheLink::waitUntil([&t] { return t.ops().Power().RadioUp(); }, 10s));
     },
     1, true, false,
     [](KeysTest& t, const std::string& wire) {
         EXPECT_EQ(t.sim.linkOpenings(), 3) << "the last off's opening, then reconnected";
         const std::string offThenOpening = linkOpening + "#" + linkOpening;
         EXPECT_EQ(cusim::printable(wire.substr(wire.find(linkOpening), offThenOpening.size())),
                   cusim::printable(offThenOpening));
         EXPECT_FALSE(t.sim.model().transmitting);
     }},
    // SUPPLY ON/OFF whose off meets a DLE: the unit drops the link, whose rebuilt power-on
    // sends the off first; the unit does not take it, so the panel shows transmitting
    // there. The power-off then lets the rebuilt radio go with that transmission owed,
    // nothing shown, the timers at rest, and the next power-on sends the off first.
    {"ADleInTheLetGosOffOwesItToTheNextPowerOn",
     [](KeysTest& t) {
         // The off's DLE; the link's opening (six characters); its off NAKed five times.
         t.sim.scriptAnswer(1, Answer::Dle());
         t.sim.scriptAnswer(8, Answer::Nak(), 5);
         t.ops().Power().BONOFFClick(true);
         EXPECT_EQ(t.sim.linkOpenings(), 2) << "the link was rebuilt";
     },
     6, false, true,
     [](KeysTest& t, const std::string& wire) {
         EXPECT_EQ(wire.back(), '\x10') << "let go: " << cusim::printable(wire);
         EXPECT_EQ(t.trx().KeyState, ksOff);
         EXPECT_FALSE(t.ops().Power().RadioUp());
         expectTheNextPowerOnSendsTheOffFirst(t);
     }},
    // SUPPLY ON/OFF put off in the repeat's send, whose next try meets a DLE: the
    // power-off waits for the rebuilt link, whose power-on sends the off first, and then
    // lets the radio go.
    {"APowerOffPutOffWaitsForTheRebuiltLinkAndItsOff",
     [](KeysTest& base) {
         auto& t = static_cast<TransmissionAcrossTheLink&>(base);
         t.sim.scriptAnswers(1, {Answer::Byte('?'), Answer::Dle()});
         ASSERT_TRUE(t.repeatRunningInside([&t] { t.click(PanelKey::BONOFF); }));
         TransmissionAcrossTheLink::spin(300ms);
     },
     1, false, false,
     [](KeysTest& t, const std::string& wire) {
         expectTheOffFirstOnTheNewLink(wire);
         EXPECT_EQ(t.sim.linkOpenings(), 2);
         EXPECT_EQ(wire.back(), '\x10') << "let go: " << cusim::printable(wire);
         EXPECT_EQ(t.trx().KeyState, ksOff);
     }},
    // Reconnect to CU put off in the repeat's send, and the line lost in that send: the
    // radio is let go, and with it the put-off; nothing tries to power it on again.
    {"AReconnectPutOffIsDroppedWithTheRadioLetGo",
     [](KeysTest& base) {
         auto& t = static_cast<TransmissionAcrossTheLink&>(base);
         t.sim.scriptAnswer(1, Answer::Byte('?'));
         ASSERT_TRUE(t.repeatRunningInside([&t] {
             t.ops().Power().MRECCUClick();
             t.sim.hangUp();
         }));
         TransmissionAcrossTheLink::spin(300ms);
     },
     0, false, true,
     [](KeysTest& t, const std::string&) {
         EXPECT_EQ(t.display.log.filter(QStringLiteral("The serial port was lost")).size(), 1);
         EXPECT_FALSE(t.display.log.contains(QStringLiteral("Trying to reconnect to the CU.")))
             << t.display.log.join('|').toStdString();
         EXPECT_TRUE(t.display.log.contains(QStringLiteral("Reconnect to CU not carried out.")))
             << "a press dropped is never silent";
     }},
    // The antenna-off item's command meets a DLE: the rebuilt link's power-on sends the
    // off first, which the unit does not take, so the panel shows transmitting; the
    // item then switches the transmitter off in the state, but the unit never took its
    // command: the transmission becomes an owed off, whose retry unkeys the unit.
    {"AnAntennaOffOnARebuiltLinkOwesTheOff",
     [](KeysTest& base) {
         auto& t = static_cast<TransmissionAcrossTheLink&>(base);
         t.sim.scriptAnswer(1, Answer::Dle());
         t.sim.scriptAnswer(8, Answer::Nak(), 5);
         t.ops().Service().MSWANTOFFClick();
         EXPECT_EQ(t.sim.linkOpenings(), 2) << "the link was rebuilt";
         ASSERT_TRUE(TransmissionAcrossTheLink::waitUntil(
             [&t] { return !t.ops().Keys().TransmissionNow().offOwed; }, 1s));
     },
     6, true, false,
     [](KeysTest& base, const std::string&) {
         auto& t = static_cast<TransmissionAcrossTheLink&>(base);
         EXPECT_FALSE(t.sim.model().transmitting);
         EXPECT_EQ(t.trx().KeyState, ksAntOff);
         t.click(PanelKey::BTXONOFF);  // back to the normal state, transmitter on
         EXPECT_EQ(t.trx().KeyState, ksNormal);
     }},
    // The reset ends the transmission at the unit; the program forgets it and opens
    // the link again after the unit's restart.
    {"ResetRTX", [](KeysTest& t) { t.ops().Power().MRESETClick(); }, 0, true, false,
     [](KeysTest&, const std::string& wire) {
         const std::string resetThenOpening = std::string(cu::cmdReset) + "\x01\x02\x18\r\r\r";
         EXPECT_EQ(cusim::printable(wire.substr(0, resetThenOpening.size())),
                   cusim::printable(resetThenOpening));
     }},
    // A reset the unit did not take leaves it as it was, keyed: the off goes out
    // before the port closes.
    {"ResetNotTaken",
     [](KeysTest& t) {
         t.sim.scriptAnswer(1, Answer::Nak(), 5);
         t.ops().Power().MRESETClick();
     },
     1, true, false,
     [](KeysTest& t, const std::string& wire) {
         const std::string refusedThenOff = std::string(5, '!') + "#";
         EXPECT_EQ(cusim::printable(wire.substr(0, refusedThenOff.size())), cusim::printable(refusedThenOff));
         EXPECT_FALSE(t.sim.model().transmitting);
     }},
};

TEST_P(TransmissionAcrossTheLink, EndsTheTransmissionWithTheOffsTheLineCanTake) {
    const LinkChangeCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startTransmitting());
    display.log.clear();
    ASSERT_NO_FATAL_FAILURE(c.run(*this));
    settle();
    const std::string wire = sim.received();
    EXPECT_EQ(count(wire, '#'), c.offs) << cusim::printable(wire);
    EXPECT_FALSE(trx().CurState.Transmitting);
    EXPECT_FALSE(ops().Keys().TransmitKeyed());
    EXPECT_EQ(ops().Keys().TransmissionNow().offOwed, c.owedAfter);
    EXPECT_FALSE(ops().Keys().TX.isActive());
    ASSERT_EQ(link().PortOpen(), c.radioOn);
    c.check(*this, wire);
    if (!c.radioOn) return;
    settle();
    sim.clearRecord();
    click(PanelKey::BTRANS);
    EXPECT_TRUE(trx().CurState.Transmitting);
    EXPECT_EQ(received(1).substr(0, 1), printable("\"")) << "the first press keys the unit";
    click(PanelKey::BTRANS);
}

INSTANTIATE_TEST_SUITE_P(LinkChanges, TransmissionAcrossTheLink, ::testing::ValuesIn(linkChangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A power-off put off in the repeat's send runs once no operation is on the stack: while
// another holds the link (CmdBusy) it waits, and nothing of that operation drops it.
TEST_F(KeysTest, APutOffPowerOffWaitsWhileCmdBusyIsHeld) {
    ASSERT_NO_FATAL_FAILURE(startTransmitting());
    sim.scriptAnswer(1, Answer::Byte('?'));
    ASSERT_TRUE(repeatRunningInside([this] { click(PanelKey::BONOFF); }));
    link().CmdBusy = true;
    spin(300ms);
    EXPECT_TRUE(link().PortOpen()) << "waits";
    EXPECT_EQ(printable(sim.received()), printable("\"\""));
    link().CmdBusy = false;
    ASSERT_TRUE(waitUntil([this] { return !link().PortOpen(); }, 2s)) << "then runs";
    EXPECT_FALSE(display.log.contains(QStringLiteral("SUPPLY ON/OFF not carried out.")));
    EXPECT_EQ(printable(sim.received()), printable("\"\"#\x10")) << "the last off and its DLE";
    EXPECT_FALSE(sim.model().transmitting);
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

// An owed TRANSMIT off whose "#" the unit refuses after the transmitter was written
// off (as a restore whose TX off the unit took leaves it): nothing shows transmitting
// with the transmitter off, and the off stays owed until the unit takes it, sent again
// at the transmit repeat's pace.
TEST_F(KeysTest, AnOwedTransmitOffNotTakenWithTheTransmitterOffStaysOwedAndGoesOutAgain) {
    ASSERT_NO_FATAL_FAILURE(startWithAnOffOwedAndTheTransmitterOff());
    sim.scriptAnswer(1, Answer::Nak(), 5);
    const auto offs = [this] {
        const std::string wire = sim.received();
        return std::count(wire.begin(), wire.end(), '#');
    };
    ASSERT_TRUE(waitUntil([this] { return display.log.contains(QStringLiteral("Command failed.")); }, 3s));
    EXPECT_EQ(received(5).substr(0, 5), printable("#####"));
    EXPECT_FALSE(trx().CurState.Transmitting) << "never transmitting with the transmitter off";
    EXPECT_FALSE(ops().Keys().TransmitKeyed());
    EXPECT_TRUE(ops().Keys().TransmissionNow().offOwed) << "still owed";
    EXPECT_TRUE(sim.model().transmitting);
    // Not at once: the next try comes at the transmit repeat's pace, and the unit takes it.
    spin(1000ms);
    EXPECT_EQ(offs(), 5) << received();
    ASSERT_TRUE(waitUntil([this] { return !ops().Keys().TransmissionNow().offOwed; }, 3s));
    EXPECT_EQ(offs(), 6) << received();
    EXPECT_FALSE(sim.model().transmitting);
    EXPECT_FALSE(trx().CurState.Transmitting);
}

// The same owed off against a unit that takes nothing: every retry sends the off alone
// (its five tries, no refresh's filter command after it), and "Command failed." is
// logged once for the owed off, not once per retry. Once the unit takes it, it is over.
TEST_F(KeysTest, TheOwedOffsRetrySendsTheOffAloneAndReportsItsFailureOnce) {
    ASSERT_NO_FATAL_FAILURE(startWithAnOffOwedAndTheTransmitterOff());
    sim.setDefaultAnswer(Answer::Nak());
    // The first try, then two retries at the transmit repeat's pace.
    ASSERT_TRUE(waitUntil([this] { return count(sim.received(), '#') >= 15; }, 8s)) << received();
    spin(300ms);
    EXPECT_EQ(sim.received(), std::string(static_cast<std::size_t>(count(sim.received(), '#')), '#'))
        << "nothing but the off: " << received();
    EXPECT_EQ(display.log.count(QStringLiteral("Command failed.")), 1) << display.log.join('|').toStdString();
    EXPECT_TRUE(ops().Keys().TransmissionNow().offOwed);
    EXPECT_FALSE(trx().CurState.Transmitting);

    sim.clearScript();
    ASSERT_TRUE(waitUntil([this] { return !ops().Keys().TransmissionNow().offOwed; }, 3s));
    spin(300ms);
    EXPECT_EQ(sim.received(), std::string(static_cast<std::size_t>(count(sim.received(), '#')), '#'))
        << received();
    EXPECT_FALSE(sim.model().transmitting);
    EXPECT_EQ(display.log.count(QStringLiteral("Command failed.")), 1);
}

// About 3 s: one retry at the transmit repeat's pace. The owed off's retry sends its
// "#" with the transmitter off, and the unit answers each of its five tries with
// garbage (logged, so events run in between); TX ON/OFF pressed while that "#" is on
// the wire (its "u" refused) arms the retry again for the busy link, so the retry
// still runs when the off turns into one the unit did not take. It goes on at the
// transmit repeat's pace then, not at the busy link's: nothing more within a second,
// the next try 2 s later, and the unit takes it.
TEST_F(KeysTest, AnOwedOffThatTurnsNotTakenWhileItsRetryRunsGoesOnAtTheTransmitRepeatsPace) {
    ASSERT_NO_FATAL_FAILURE(startWithAnOffOwedAndTheTransmitterOff());
    ASSERT_FALSE(ops().Keys().TransmissionNow().offNotTaken) << "owed for the link";
    sim.scriptAnswer(1, Answer::Byte('?'), 5);
    bool pressed = false;
    display.onRunGUI = [&] {
        if (pressed || !onTheWire()) return;
        pressed = true;
        click(PanelKey::BTXONOFF);
    };
    ASSERT_TRUE(waitUntil([this] { return display.log.contains(Failed); }, 3s));
    display.onRunGUI = nullptr;
    ASSERT_TRUE(pressed);
    EXPECT_FALSE(trx().CurState.TXOn) << "switched back";
    const Transmission notTaken = ops().Keys().TransmissionNow();
    EXPECT_TRUE(notTaken.offOwed);
    EXPECT_TRUE(notTaken.offNotTaken);
    spin(1000ms);
    EXPECT_EQ(count(sim.received(), '#'), 5) << received();
    ASSERT_TRUE(waitUntil([this] { return !ops().Keys().TransmissionNow().offOwed; }, 3s));
    EXPECT_EQ(received(), printable("######")) << "the off alone, nothing of TX ON/OFF";
    const auto offs = arrivals(sim, '#');
    ASSERT_EQ(offs.size(), 6u);
    EXPECT_GT(offs[5] - offs[4], 1800ms);
    EXPECT_LT(offs[5] - offs[4], 2500ms);
    EXPECT_FALSE(sim.model().transmitting);
    EXPECT_EQ(display.log.count(Failed), 1);
}

// TX ON/OFF switching the transmitter off while a TRANSMIT off is still owed: the "v"
// goes out, and the owed "#" after it (a "#" to a unit that no longer transmits does
// no harm; dropping it could leave one keyed).
TEST_F(KeysTest, TXOnOffKeepsAnOwedTransmitOff) {
    ASSERT_NO_FATAL_FAILURE(startTransmittingWithAnOffOwed());
    settle();
    sim.clearRecord();
    click(PanelKey::BTXONOFF);
    EXPECT_FALSE(trx().CurState.TXOn);
    ASSERT_TRUE(waitUntil([this] { return !ops().Keys().TransmissionNow().offOwed; }, 2s));
    const std::string wire = received();
    const std::size_t v = wire.find('v');
    ASSERT_NE(v, std::string::npos) << wire;
    EXPECT_NE(wire.find('#', v), std::string::npos) << "the owed off after TX ON/OFF: " << wire;
    EXPECT_FALSE(sim.model().transmitting);
    EXPECT_FALSE(trx().CurState.Transmitting);
}

// TRANSMIT pressed while an off is still owed (the unit may still transmit): the off
// gives way to the on, and the on the unit did not take owes it again.
TEST_F(KeysTest, ATransmitOnNotTakenOwesTheOffItGaveWayTo) {
    ASSERT_NO_FATAL_FAILURE(startTransmittingWithAnOffOwed());
    sim.clearRecord();
    display.log.clear();
    sim.scriptAnswer(1, Answer::Nak(), 5);
    click(PanelKey::BTRANS);
    EXPECT_EQ(display.log, QStringList{Failed});
    expectTheOffOwedAgainGoesOut();
}

// A SUPPLY ON/OFF taken in the restore's first pass of events (its "Restoring state."
// line shown) switches the radio off: the restore sends nothing more and logs no
// failure, and the panel stays off.
TEST_F(KeysTest, ARestoreWhoseFirstEventsSwitchTheRadioOffStopsThere) {
    powerOn();
    settle();
    sim.clearRecord();
    display.log.clear();
    bool pressed = false;
    display.onRunGUI = [&] {
        if (pressed) return;
        pressed = true;
        click(PanelKey::BONOFF);
    };
    trx().RestoreState();
    display.onRunGUI = nullptr;
    ASSERT_TRUE(pressed);
    spin(200ms);
    EXPECT_FALSE(link().PortOpen());
    EXPECT_EQ(trx().KeyState, ksOff);
    EXPECT_FALSE(display.log.contains(QStringLiteral("Command failed.")))
        << display.log.join('|').toStdString();
    EXPECT_FALSE(display.log.contains(QStringLiteral("Done.")));
    // The power-off's own DLE, and nothing of the restore.
    EXPECT_EQ(received(), printable("\x10"));
}

// The dormant state's command answered with a stray byte at its first try: SUPPLY
// ON/OFF taken in the events of that try's log line lets the radio go (the power-off's
// DLE is refused while the try is on the wire). The dormant state stops there: no failure
// logged, no "Dormant state started." and no wait, nothing more sent, the panel off.
TEST_F(KeysTest, ADormantStateWhoseSendSwitchesTheRadioOffStopsThere) {
    powerOn();
    sim.scriptAnswer(1, Answer::Byte('?'));
    bool pressed = false;
    display.onRunGUI = [&] {
        if (pressed || !onTheWire()) return;
        pressed = true;
        click(PanelKey::BONOFF);
    };
    ops().Power().MSTDORMSTClick();
    display.onRunGUI = nullptr;
    ASSERT_TRUE(pressed);
    EXPECT_FALSE(link().PortOpen());
    EXPECT_EQ(trx().KeyState, ksOff);
    EXPECT_FALSE(link().CmdBusy);
    EXPECT_EQ(display.log, QStringList()) << "the key cleared the log, nothing came after it";
    EXPECT_EQ(received(), printable("f")) << "the first try of the command, nothing after it";
}

// File > Load state with SUPPLY ON/OFF pressed while its file dialog is open, a state
// file then chosen: the radio let go gets nothing loaded, restored or sent, and the
// panel stays off with the state the power-off saved.
TEST_F(KeysTest, AStateFileChosenOnceTheRadioWasSwitchedOffInItsDialogIsNotLoaded) {
    powerOn();
    const TRadioState kept = trx().CurState;
    TRadioState other = kept;
    other.RXFreq = other.TXFreq = 7050000;
    const QString path = folders.StatesDir + QStringLiteral("Other.dat");
    writeState(path, other);
    dialogs.openFile = path;
    dialogs.onOpenFile = [this] { click(PanelKey::BONOFF); };
    ops().Files().MLSTATEClick();
    dialogs.onOpenFile = nullptr;
    EXPECT_FALSE(link().PortOpen());
    EXPECT_EQ(trx().KeyState, ksOff);
    EXPECT_EQ(trx().CurState, kept);
    EXPECT_EQ(readState(program->files.LastStatePath()), kept);
    EXPECT_FALSE(display.calls.contains(QStringLiteral("EnableAllControls")));
    EXPECT_EQ(display.log, QStringList()) << "the key cleared the log, nothing came after it";
    EXPECT_EQ(received(), printable("\x10")) << "the power-off's own DLE, nothing restored";
}

}  // namespace

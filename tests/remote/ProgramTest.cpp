// The remote-control server in the program: the program's owners (RadioProgram) with the
// remote-control server built on them (RemoteProgram), a recording display, the
// simulated unit. Power on listens and starts the housekeeping tick, power off drops
// every client; Hamlib's rigctl drives the panel's operations, and the tick carries out
// what its commands left for the panel.

#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <optional>

#include "KeysFixture.h"
#include "RemoteProgram.h"
#include "TestClient.h"

using namespace std::chrono_literals;

namespace {

// The key tests' fixture (its start states and checks) with the remote program on its panel.
class RemoteProgramTest : public KeysTest {
  protected:
    void SetUp() override {
        KeysTest::SetUp();
        program->config.TCPServerHost = QStringLiteral("127.0.0.1");
        program->config.TCPServerPort = 0;  // a free port of the system's choice
        remote = std::make_unique<RemoteProgram>(ops());
    }
    void TearDown() override {
        remote.reset();
        KeysTest::TearDown();
    }

    quint16 port() const { return remote->Server.ServerPort(); }
    bool called(const QString& call) const { return display.calls.contains(call); }
    // Powered on and transmitting (TRANSMIT), with a state file of the transmitter off
    // ready for Load state's dialog; the record emptied.
    void transmittingWithAStateFileOfTheTransmitterOffChosen() {
        powerOn();
        ops().Keys().Click(PanelKey::BTRANS);
        ASSERT_TRUE(trx().CurState.Transmitting);
        TRadioState file = trx().CurState;
        file.TXOn = false;
        file.Transmitting = false;
        const QString path = folders.StatesDir + QStringLiteral("TXOff.dat");
        writeState(path, file);
        dialogs.openFile = path;
        settle();
        sim.clearRecord();
        ASSERT_TRUE(sim.model().transmitting);
    }

    std::unique_ptr<RemoteProgram> remote;
};

}  // namespace

TEST_F(RemoteProgramTest, ServerHooksIntoPowerOnAndOff) {
    EXPECT_EQ(ops().Power().TRPServer, &remote->Server);
    EXPECT_EQ(ops().Power().Housekeeping, &remote->Housekeeping);
    EXPECT_FALSE(remote->Server.Listening());
    powerOn();
    ASSERT_TRUE(remote->Server.Listening());
    ASSERT_NE(port(), 0);

    TestClient client(port());
    client.Send("f\n");
    EXPECT_TRUE(client.WaitFor("14200000\n")) << client.received;
    EXPECT_EQ(ops().RemoteClients, 1);
    // The next tick lights the NET lamp.
    EXPECT_TRUE(PumpUntil([&] { return called(QStringLiteral("ShowNetLamp(1)")); }, 2s))
        << display.calls.join(' ').toStdString();

    ops().Keys().Click(PanelKey::BONOFF);
    EXPECT_FALSE(link().PortOpen());
    EXPECT_FALSE(remote->Server.Listening());
    EXPECT_TRUE(client.WaitForClose());
    EXPECT_TRUE(PumpUntil([&] { return ops().RemoteClients == 0; }));
    EXPECT_FALSE(ops().Power().FLSP_RCMD.isActive());
}

TEST_F(RemoteProgramTest, TickBlinksTheSpeakerAndRedisplaysAfterARemoteFrequency) {
    powerOn();
    trx().CurState.Speaker = true;
    ops().SpkrBlinkEnabled = true;
    TestClient client(port());
    client.Send("F 7050000\n");
    EXPECT_TRUE(client.WaitFor("RPRT 0\n")) << client.received;
    EXPECT_EQ(received(), printable(":;070500\r\x04"));
    display.calls.clear();
    EXPECT_TRUE(PumpUntil([&] { return called(QStringLiteral("DispRXf")); }, 2s));
    EXPECT_TRUE(called(QStringLiteral("DispTXf")));
    EXPECT_FALSE(remote->State.RemoteDispPending);
    EXPECT_TRUE(PumpUntil(
        [&] {
            return called(QStringLiteral("ShowSpeakerLight(0)")) &&
                   called(QStringLiteral("ShowSpeakerLight(1)"));
        },
        3s));
}

TEST_F(RemoteProgramTest, WarningForAClientWhileStatusReadingIsOn) {
    powerOn();
    program->config.radio.MStatus = true;
    TestClient client(port());
    EXPECT_TRUE(
        PumpUntil([&] { return display.log.contains(QStringLiteral("expect possible strange effects!")); }));
}

TEST_F(RemoteProgramTest, RigctlDrivesThePanel) {
    const QString rigctl = QStandardPaths::findExecutable(QStringLiteral("rigctl"));
    if (rigctl.isEmpty()) GTEST_SKIP() << "rigctl is not installed (Debian package libhamlib-utils): skipped";
    powerOn();
    ops().SMeterLevel = 9;
    QProcess process;
    process.start(rigctl, {QStringLiteral("-m"), QStringLiteral("2"), QStringLiteral("-r"),
                           QStringLiteral("127.0.0.1:%1").arg(port()), QStringLiteral("F"),
                           QStringLiteral("3650000"), QStringLiteral("l"), QStringLiteral("STRENGTH"),
                           QStringLiteral("U"), QStringLiteral("MUTE"), QStringLiteral("1")});
    ASSERT_TRUE(process.waitForStarted(5000));
    ASSERT_TRUE(PumpUntil([&] { return process.state() == QProcess::NotRunning; }, 30s));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(process.readAllStandardOutput().toStdString(), "-60\n");
    EXPECT_EQ(trx().CurState.RXFreq, 3650000);
    EXPECT_FALSE(trx().CurState.Speaker);
    const std::string got = received();
    EXPECT_NE(got.find(printable(":;036500\r\x04")), std::string::npos) << got;
    EXPECT_NE(got.find("l"), std::string::npos) << got;
    EXPECT_FALSE(link().CmdBusy);
}

// STRENGTH is the status poll's signal level: the simulated unit's S-meter read by the
// real poll, answered to a client.
TEST_F(RemoteProgramTest, StrengthFollowsTheStatusPoll) {
    program->config.radio.MStatus = true;
    sim.update([](cusim::UnitModel& m) { m.signalLevel = 9; });
    powerOn();
    ASSERT_TRUE(PumpUntil([&] { return ops().SMeterLevel == 9; }, 5s)) << ops().SMeterLevel;
    TestClient client(port());
    client.Send("l STRENGTH\n");
    EXPECT_TRUE(client.WaitFor("-60\n")) << client.received;
    sim.update([](cusim::UnitModel& m) { m.signalLevel = 20; });
    ASSERT_TRUE(PumpUntil([&] { return ops().SMeterLevel == 20; }, 5s));
    client.received.clear();
    client.Send("l STRENGTH\n");
    EXPECT_TRUE(client.WaitFor("50\n")) << client.received;
}

// The remote mode and PTT commands run the panel's own keys and TRANSMIT's repeat.
TEST_F(RemoteProgramTest, ModeAndPttThroughThePanelsKeys) {
    powerOn();
    TestClient client(port());
    client.Send("M CW 250\n");
    EXPECT_TRUE(client.WaitFor("RPRT 0\n")) << client.received;
    EXPECT_EQ(trx().CurState.RXMode, modeCW);
    EXPECT_EQ(trx().CurState.Filter, filterVeryNarrow);
    EXPECT_EQ(received(), printable("]E\x04"));
    sim.clearRecord();

    client.received.clear();
    client.Send("M USB 2700\n");
    EXPECT_TRUE(client.WaitFor("RPRT 0\n")) << client.received;
    // USB, then the INTERMEDIATE filter of the key's own refresh, then the release.
    EXPECT_EQ(received(), printable("XC\x04"));
    EXPECT_EQ(trx().CurState.Filter, filterInter);
    sim.clearRecord();

    client.received.clear();
    client.Send("T 1\n");
    EXPECT_TRUE(client.WaitFor("RPRT 0\n")) << client.received;
    EXPECT_TRUE(trx().CurState.Transmitting);
    EXPECT_TRUE(ops().Keys().TX.isActive());
    client.received.clear();
    client.Send("T 0\n");
    EXPECT_TRUE(client.WaitFor("RPRT 0\n")) << client.received;
    EXPECT_FALSE(trx().CurState.Transmitting);
    EXPECT_FALSE(ops().Keys().TX.isActive());
    EXPECT_EQ(received().substr(0, 2), printable("\"#"));
}

// set_ptt keys the panel's transmitter only while the operator has it switched on, and
// sends the transmit command alone: the tick that follows shows the panel's state (both
// halves of the refresh and the key rules, nothing between them) and sends nothing, so
// no filter command goes out after it.
TEST_F(RemoteProgramTest, PttKeysOnlyASwitchedOnTransmitterAndSendsNothingMore) {
    const auto shownAlone = [&] {
        return display.calls.join(' ').contains(
            QStringLiteral("ShowStateBeforeFilter ShowStateAfterFilter SetActiveButtons"));
    };
    powerOn();
    TestClient client(port());
    ops().Keys().Click(PanelKey::BTXONOFF);
    ASSERT_FALSE(trx().CurState.TXOn);
    settle();
    sim.clearRecord();

    client.Send("T 1\n");
    EXPECT_TRUE(client.WaitFor("RPRT -9\n")) << client.received;
    EXPECT_FALSE(trx().CurState.Transmitting);
    EXPECT_FALSE(ops().Keys().TX.isActive());
    client.received.clear();
    client.Send("T 0\n");
    EXPECT_TRUE(client.WaitFor("RPRT 0\n")) << client.received;
    remote->Housekeeping.FLSP_RCMDTimer();
    EXPECT_EQ(received(), printable("#")) << "receive always goes out";

    ops().Keys().Click(PanelKey::BTXONOFF);
    ASSERT_TRUE(trx().CurState.TXOn);
    settle();
    sim.clearRecord();
    client.received.clear();
    display.calls.clear();
    client.Send("T 1\n");
    EXPECT_TRUE(client.WaitFor("RPRT 0\n")) << client.received;
    remote->Housekeeping.FLSP_RCMDTimer();
    EXPECT_TRUE(shownAlone()) << display.calls.join(' ').toStdString();
    EXPECT_TRUE(trx().CurState.Transmitting);
    EXPECT_EQ(received(), printable("\""));
    client.received.clear();
    display.calls.clear();
    client.Send("T 0\n");
    EXPECT_TRUE(client.WaitFor("RPRT 0\n")) << client.received;
    remote->Housekeeping.FLSP_RCMDTimer();
    EXPECT_TRUE(shownAlone()) << display.calls.join(' ').toStdString();
    EXPECT_EQ(received(), printable("\"#"));
}

// A TRANSMIT off the unit did not take leaves the panel showing the transmitter on,
// with nothing repeating the on. A remote PTT that meets another exchange on the wire
// (VOLUME's, which holds no CmdBusy, its command answered with garbage once) answers
// busy and leaves that as it was: neither receive nor transmit arms the 2 s repeat,
// which would key the unit again.
TEST_F(RemoteProgramTest, ABusyPttDoesNotArmTheRepeatOfAnUnkeyedTransmission) {
    powerOn();
    TestClient client(port());
    for (const char* ptt : {"T 0\n", "T 1\n"}) {
        SCOPED_TRACE(ptt);
        ops().Keys().Click(PanelKey::BTRANS);
        ASSERT_TRUE(trx().CurState.Transmitting);
        sim.scriptAnswer(1, cusim::Answer::Nak(), 5);
        ops().Keys().Click(PanelKey::BTRANS);
        ASSERT_TRUE(display.log.contains(QStringLiteral("Command failed.")));
        ASSERT_TRUE(trx().CurState.Transmitting) << "the off was not taken: shown transmitting";
        ASSERT_FALSE(ops().Keys().TransmitKeyed());
        ASSERT_FALSE(ops().Keys().TX.isActive());
        settle();
        sim.clearRecord();

        sim.scriptAnswer(1, cusim::Answer::Byte('?'));
        client.received.clear();
        bool ran = false;
        bool answered = false;
        display.onRunGUI = [&] {
            if (ran || !link().ExchangeInFlight()) return;
            ran = true;
            client.Send(ptt);
            answered = client.WaitFor("RPRT -14\n", 5s);
        };
        ops().Keys().Click(PanelKey::BVOLDN);
        display.onRunGUI = nullptr;
        ASSERT_TRUE(ran);
        EXPECT_TRUE(answered) << client.received;
        EXPECT_TRUE(trx().CurState.Transmitting) << "as it was";
        EXPECT_FALSE(ops().Keys().TransmitKeyed());
        EXPECT_FALSE(ops().Keys().TX.isActive());
        PumpFor(2300ms);  // longer than the repeat's interval
        const std::string got = received();
        EXPECT_EQ(got.find('"'), std::string::npos) << got;

        // The operator's TRANSMIT ends it.
        ops().Keys().Click(PanelKey::BTRANS);
        ASSERT_FALSE(trx().CurState.Transmitting);
        settle();
        sim.clearRecord();
        display.log.clear();
    }
}

// A client sends receive whenever it likes. One the unit refuses (all five tries of
// "#") leaves the transmission as it was before it: transmitting stays transmitting
// (with nothing repeating the on), receiving stays receiving, and a transmitter that
// is off never shows transmitting. The keys then act as they would have: TX ON/OFF
// only while receiving, TRANSMIT only with the transmitter on, keying or unkeying by
// what the panel shows.
TEST_F(RemoteProgramTest, ARemoteReceiveNotTakenLeavesTheTransmissionAsItWas) {
    struct Case {
        const char* name;
        bool txOn;
        bool transmitting;
        const char* txOnOff;   // what TX ON/OFF sends afterwards
        const char* transmit;  // what TRANSMIT sends afterwards
    };
    const Case cases[] = {
        {"TransmitterOff", false, false, "u", ""},
        {"TransmitterOnReceiving", true, false, "v", "\""},
        {"TransmitterOnTransmitting", true, true, "", "#"},
    };
    powerOn();
    TestClient client(port());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (trx().CurState.TXOn != c.txOn) ops().Keys().Click(PanelKey::BTXONOFF);
        ASSERT_EQ(trx().CurState.TXOn, c.txOn);
        if (c.transmitting) ops().Keys().Click(PanelKey::BTRANS);
        ASSERT_EQ(trx().CurState.Transmitting, c.transmitting);
        settle();
        sim.clearRecord();

        sim.scriptAnswer(1, cusim::Answer::Nak(), 5);
        client.received.clear();
        client.Send("T 0\n");
        ASSERT_TRUE(client.WaitFor("RPRT -13\n", 5s)) << client.received;
        EXPECT_EQ(received(5), printable("#####"));
        EXPECT_EQ(trx().CurState.Transmitting, c.transmitting);
        EXPECT_FALSE(ops().Keys().TransmitKeyed());
        EXPECT_FALSE(ops().Keys().TX.isActive()) << "nothing repeats the on";
        EXPECT_FALSE(ops().Keys().TransmissionNow().offOwed);
        client.received.clear();
        client.Send("t\n");
        EXPECT_TRUE(client.WaitFor(c.transmitting ? "1\n" : "0\n")) << client.received;
        PumpFor(2300ms);  // longer than the repeat's interval
        EXPECT_EQ(received().find('"'), std::string::npos) << received();

        // What a key press sends first: sent (nothing at all when empty).
        const auto pressSends = [&](PanelKey key, const std::string& sent, const char* what) {
            settle();
            sim.clearRecord();
            ops().Keys().Click(key);
            const std::string wire = received();
            EXPECT_EQ(sent.empty() ? wire : wire.substr(0, sent.size()), printable(sent)) << what;
        };
        pressSends(PanelKey::BTXONOFF, c.txOnOff, "TX ON/OFF");
        // Back to the row's transmitter for TRANSMIT.
        if (trx().CurState.TXOn != c.txOn) ops().Keys().Click(PanelKey::BTXONOFF);
        pressSends(PanelKey::BTRANS, c.transmit, "TRANSMIT");
        // Receiving again for the next row.
        if (trx().CurState.Transmitting) ops().Keys().Click(PanelKey::BTRANS);
        ASSERT_FALSE(trx().CurState.Transmitting);
        settle();
    }
}

// Transmitting, then a state file with the transmitter off loaded: until the restore's
// TX command settles it the program believes it transmits with TXOn false. A client's
// receive that meets one of the restore's sends on the wire sends nothing and changes
// nothing; the unit then does not take the restore's "v" and transmits on. The panel
// says so as if the receive had never come: transmitting as keyed, the transmitter on,
// and TRANSMIT sends the off that unkeys it.
TEST_F(RemoteProgramTest, AReceiveThatSentNothingDuringARestoreLeavesTheTransmissionToTheRestore) {
    ASSERT_NO_FATAL_FAILURE(transmittingWithAStateFileOfTheTransmitterOffChosen());
    const Transmission keyed = ops().Keys().TransmissionNow();

    // A garbage answer makes the link log in mid-exchange; the "v" after it is refused
    // five times. The restore: ":;142000\r242\r100\rw2\rx+08\rXCLy80\rpnkrvWz5\r".
    sim.scriptAnswer(30, cusim::Answer::Byte('?'));
    sim.scriptAnswer(38, cusim::Answer::Nak(), 5);
    std::optional<RemoteReply> reply;
    bool believedInside = false;
    display.onRunGUI = [&] {
        if (reply || !link().ExchangeInFlight() || link().CmdBusy) return;
        believedInside = trx().CurState.Transmitting && !trx().CurState.TXOn;
        reply = remote->Interpreter.ParseRemoteCommand("T 0", 4532);
    };
    ops().Files().MLSTATEClick();
    display.onRunGUI = nullptr;
    ASSERT_TRUE(reply.has_value()) << received();
    EXPECT_TRUE(believedInside) << "the restore's moment: the file's TXOn, the transmission believed";
    EXPECT_EQ(reply->lines, std::vector<QByteArray>{QByteArrayLiteral("RPRT -14")});
    const std::string wire = received();
    EXPECT_EQ(std::count(wire.begin(), wire.end(), '#'), 0) << wire;
    EXPECT_NE(wire.find("vvvvv"), std::string::npos) << wire;

    EXPECT_TRUE(sim.model().transmitting);
    EXPECT_TRUE(trx().CurState.TXOn) << "the unit still transmits, so its transmitter is on";
    EXPECT_EQ(ops().Keys().TransmissionNow(), keyed) << "as if the receive had never come";
    sim.clearRecord();
    ops().Keys().Click(PanelKey::BTRANS);
    EXPECT_EQ(received(1).substr(0, 1), "#");
    EXPECT_FALSE(sim.model().transmitting);
    EXPECT_FALSE(trx().CurState.Transmitting);
}

// Transmitting, then a state file with the transmitter off loaded, and the unit answers
// the restore's first character with DLE and takes neither "v" that follows (the power
// cycle's restore, then the rest of the load's): the unit dropped the link while keyed.
// The transmission believed becomes an off owed to the new link, which goes out first on
// it; afterwards nothing is owed, nothing shows transmitting and the unit is unkeyed.
TEST_F(RemoteProgramTest, ADleInTheRestoresMomentSendsTheOffFirstOnTheNewLink) {
    ASSERT_NO_FATAL_FAILURE(transmittingWithAStateFileOfTheTransmitterOffChosen());

    // The restore: ":;142000\r242\r100\rw2\rx+08\rXCLy80\rpnkrvWz5\r" C. Its ':' meets
    // the DLE; after the new link's opening (six characters) the off, the power cycle's
    // restore (its "v" the 45th character) and the rest of the load's (its "v" the 82nd,
    // after the first's tries).
    sim.scriptAnswer(1, cusim::Answer::Dle());
    sim.scriptAnswer(45, cusim::Answer::Nak(), 5);
    sim.scriptAnswer(82, cusim::Answer::Nak(), 5);
    ops().Files().MLSTATEClick();
    settle();
    const std::string wire = received();
    ASSERT_EQ(sim.linkOpenings(), 2) << wire;
    const std::size_t firstTries = wire.find("vvvvv");
    ASSERT_NE(firstTries, std::string::npos) << wire;
    EXPECT_NE(wire.find("vvvvv", firstTries + 5), std::string::npos) << "neither v taken: " << wire;
    const std::size_t opened = wire.rfind(printable("\x01\x02\x18\r\r\r"));
    ASSERT_NE(opened, std::string::npos) << wire;
    EXPECT_EQ(wire.find('#'), opened + printable("\x01\x02\x18\r\r\r").size()) << wire;
    EXPECT_FALSE(sim.model().transmitting);
    EXPECT_FALSE(trx().CurState.Transmitting);
    EXPECT_FALSE(ops().Keys().TransmissionNow().MayBeKeyed());
}

// A remote PTT on while the panel already transmits, which the unit does not take (all
// five tries of '"'): the command changed nothing. The transmission stays keyed with its
// repeat, the PTT query says so, and TRANSMIT sends the off that unkeys the unit.
TEST_F(RemoteProgramTest, ARemotePttOnNotTakenWhileTransmittingLeavesItKeyed) {
    powerOn();
    TestClient client(port());
    ops().Keys().Click(PanelKey::BTRANS);
    ASSERT_TRUE(trx().CurState.Transmitting);
    const Transmission keyed = ops().Keys().TransmissionNow();
    settle();
    sim.clearRecord();

    sim.scriptAnswer(1, cusim::Answer::Nak(), 5);
    client.Send("T 1\n");
    ASSERT_TRUE(client.WaitFor("RPRT -14\n", 5s)) << client.received;
    EXPECT_EQ(received(5), printable(std::string(5, '"')));
    EXPECT_EQ(ops().Keys().TransmissionNow(), keyed) << "as it was";
    EXPECT_TRUE(ops().Keys().TX.isActive()) << "the repeat goes on";
    client.received.clear();
    client.Send("t\n");
    EXPECT_TRUE(client.WaitFor("1\n")) << client.received;
    sim.clearRecord();
    EXPECT_TRUE(PumpUntil([&] { return received().find('"') != std::string::npos; }, 2500ms))
        << "the repeat's next on";
    settle();
    sim.clearRecord();
    ops().Keys().Click(PanelKey::BTRANS);
    EXPECT_EQ(received(1).substr(0, 1), "#");
    EXPECT_FALSE(sim.model().transmitting);
    EXPECT_FALSE(trx().CurState.Transmitting);
}

// A remote PTT on while the panel transmits, which the unit does not take (garbage
// answers, logged), and the operator's RECEIVE in the events of its send: the off the
// press owes is the operator's, and the failed on does not put the keying back over
// it. The off goes out once the link is free, and nothing keys the unit again.
TEST_F(RemoteProgramTest, ARemotePttOnNotTakenLeavesAReceivePressedInItsSendToItsOff) {
    powerOn();
    ops().Keys().Click(PanelKey::BTRANS);
    ASSERT_TRUE(trx().CurState.Transmitting);
    settle();
    sim.clearRecord();

    sim.scriptAnswer(1, cusim::Answer::Byte('?'), 5);
    bool pressed = false;
    bool owedInside = false;
    display.onRunGUI = [&] {
        if (pressed || !link().ExchangeInFlight()) return;
        pressed = true;
        ops().Keys().Click(PanelKey::BTRANS);
        owedInside = ops().Keys().TransmissionNow().offOwed;
    };
    const RemoteReply reply = remote->Interpreter.ParseRemoteCommand("T 1", 4532);
    display.onRunGUI = nullptr;
    ASSERT_TRUE(pressed);
    EXPECT_TRUE(owedInside) << "RECEIVE met the line busy";
    EXPECT_EQ(reply.lines, std::vector<QByteArray>{QByteArrayLiteral("RPRT -14")});
    EXPECT_FALSE(trx().CurState.Transmitting);
    EXPECT_FALSE(ops().Keys().TransmitKeyed());
    ASSERT_TRUE(PumpUntil([&] { return !ops().Keys().TransmissionNow().offOwed; }, 1s)) << received();
    PumpFor(2300ms);  // longer than the repeat's interval
    const std::string wire = received();
    EXPECT_EQ(wire, printable(std::string(5, '"') + "#")) << "the off, and no on after it";
    EXPECT_FALSE(sim.model().transmitting);
}

// A remote PTT on while an off is still owed (the unit may still transmit): the off
// gives way to the on, and the on the unit did not take owes it again. The command runs
// at once, as the server runs a client's line: events processed before it would let the
// owed off's retry go first.
TEST_F(RemoteProgramTest, ARemotePttOnNotTakenOwesTheOffItGaveWayTo) {
    ASSERT_NO_FATAL_FAILURE(startTransmittingWithAnOffOwed());
    sim.clearRecord();
    sim.scriptAnswer(1, cusim::Answer::Nak(), 5);
    const RemoteReply reply = remote->Interpreter.ParseRemoteCommand("T 1", 4532);
    EXPECT_EQ(reply.lines, std::vector<QByteArray>{QByteArrayLiteral("RPRT -14")});
    expectTheOffOwedAgainGoesOut();
}

// A remote receive that meets a line gone away: the radio is let go in its send, and
// the transmission becomes an owed off (sent first by the next power-on of the run); the
// failed off does not bring it back, so that nothing (the state, the PTT query) shows
// the unit keyed.
TEST_F(RemoteProgramTest, APttOffThatFindsTheLineGoneLeavesNoTransmissionBehind) {
    powerOn();
    TestClient client(port());
    ops().Keys().Click(PanelKey::BTRANS);
    ASSERT_TRUE(trx().CurState.Transmitting);
    settle();
    sim.hangUp();
    client.Send("T 0\n");
    PumpFor(1500ms);
    EXPECT_FALSE(link().PortOpen()) << "the radio was let go";
    EXPECT_FALSE(trx().CurState.Transmitting);
    EXPECT_FALSE(ops().Keys().TransmitKeyed());
    EXPECT_FALSE(ops().Keys().TX.isActive());
    EXPECT_TRUE(ops().Keys().TransmissionNow().offOwed);
}

// "TUNE when remote changes frequency": the next tick presses TX TUNE and then releases
// the remote priority.
TEST_F(RemoteProgramTest, RemoteFrequencyTunesTheAntennaAtTheNextTick) {
    program->config.MTCHF = program->config.TuneOnRemoteFreq = true;
    powerOn();
    TestClient client(port());
    client.Send("F 7050000\n");
    EXPECT_TRUE(client.WaitFor("RPRT 0\n")) << client.received;
    EXPECT_TRUE(PumpUntil([&] { return display.log.contains(QStringLiteral("Tuning completed.")); }, 3s))
        << display.log.join('|').toStdString();
    const std::string got = received();
    EXPECT_NE(got.find(printable(":;070500\r\x04")), std::string::npos) << got;
    EXPECT_NE(got.find(printable("R")), std::string::npos) << got;
    EXPECT_TRUE(got.ends_with(printable("\x04"))) << got;
    EXPECT_FALSE(remote->State.RemoteTunePending);
}

#pragma once
// The key tests' fixture: the powered-on panel (headless) against the simulated unit,
// a start state put together from the state a power-on leaves and a row's changes, and
// a few helpers to run a click and look at what it did.

#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <functional>
#include <optional>

#include "OperationsFixture.h"

inline void PrintTo(PanelKey key, std::ostream* os) {
    *os << PanelKeyName(key);
}

class KeysTest : public OperationsTest {
  public:
    // Changes to the start state of a row.
    using Setup = std::function<void(Transceiver&, FrontPanel&)>;

  protected:
    // Powers on and keeps the state the power-on left as the start of every row.
    void powerOnAndKeep() {
        powerOn();
        baseline_ = trx().CurState;
        baselineLastAGC_ = ops().LastAGC;
    }
    // Back to the kept start state with setup applied; record, log and calls emptied.
    void startFrom(const Setup& setup) {
        ops().Keys().StopCommandRepeat();
        trx().CurState = baseline_;
        // A fresh start: whatever a row before believed of the unit is gone with it.
        ops().Keys().PutBackTransmission({}, ops().Keys().TransmissionNow());
        trx().KeyState = ksNormal;
        trx().RXModeCmd.clear();
        trx().TXModeCmd.clear();
        ops().LastAGC = baselineLastAGC_;
        ops().ManTestKeyFlag = false;
        link().CmdBusy = false;
        program->config.radio.MSHOWC = false;
        if (setup) setup(trx(), ops());
        // The unit is where the panel is.
        const TRadioState start = trx().CurState;
        const int32_t lastAGC = ops().LastAGC;
        const bool antennaOff = trx().KeyState == ksAntOff;
        sim.update([&](cusim::UnitModel& m) {
            putUnitInto(m, start, lastAGC, antennaOff);
            m.commandLog.clear();
            m.refusedCommands.clear();
        });
        settle();
        sim.clearRecord();
        sim.clearScript();
        display.log.clear();
        display.calls.clear();
        display.onRunGUI = nullptr;
    }
    void click(PanelKey key) { ops().Keys().Click(key); }
    // Runs operation; at the first event pass inside it in which when() holds (for
    // example: an exchange is on the wire), runs action once. True when it ran.
    bool runningInside(const std::function<void()>& operation, const std::function<bool()>& when,
                       const std::function<void()>& action) {
        bool ran = false;
        display.onRunGUI = [&] {
            if (ran || !when()) return;
            ran = true;
            action();
        };
        operation();
        display.onRunGUI = nullptr;
        return ran;
    }
    // The same inside a click on key.
    bool clickRunningInside(PanelKey key, const std::function<bool()>& when,
                            const std::function<void()>& action) {
        return runningInside([&] { click(key); }, when, action);
    }
    bool onTheWire() { return link().ExchangeInFlight(); }
    // The same inside the transmit repeat's send.
    bool repeatRunningInside(const std::function<void()>& action) {
        return runningInside([this] { ops().Keys().TXTimer(); }, [this] { return onTheWire(); }, action);
    }
    // Powered on and transmitting, the record emptied.
    void startTransmitting() {
        powerOnAndKeep();
        startFrom({});
        click(PanelKey::BTRANS);
        ASSERT_TRUE(trx().CurState.Transmitting);
        settle();
        sim.clearRecord();
    }
    // Transmitting, then TRANSMIT off pressed while VOLUME's command is on the wire
    // (answered with garbage once): the off is owed until the link is free.
    void startTransmittingWithAnOffOwed() {
        ASSERT_NO_FATAL_FAILURE(startTransmitting());
        sim.scriptAnswer(1, cusim::Answer::Byte('?'));
        ASSERT_TRUE(clickRunningInside(
            PanelKey::BVOLDN, [this] { return onTheWire(); }, [this] { click(PanelKey::BTRANS); }));
        ASSERT_TRUE(ops().Keys().TransmissionNow().offOwed);
    }
    // That owed off, with the transmitter then written off (as a restore whose TX off
    // the unit took leaves it): the off stays owed; the record and the log emptied.
    void startWithAnOffOwedAndTheTransmitterOff() {
        ASSERT_NO_FATAL_FAILURE(startTransmittingWithAnOffOwed());
        ops().Keys().WriteTXOn(false);
        ASSERT_TRUE(ops().Keys().TransmissionNow().offOwed) << "a transmitter written off keeps the owed off";
        settle();
        sim.clearRecord();
        display.log.clear();
    }
    // After an on the unit did not take (all five tries of '"') that an owed off gave way
    // to: nothing shows transmitting, the off is owed again, and its retry sends it after
    // the tries and unkeys the unit.
    void expectTheOffOwedAgainGoesOut() {
        EXPECT_FALSE(trx().CurState.Transmitting);
        EXPECT_FALSE(ops().Keys().TX.isActive());
        EXPECT_TRUE(ops().Keys().TransmissionNow().offOwed) << "owed again";
        ASSERT_TRUE(
            waitUntil([this] { return !ops().Keys().TransmissionNow().offOwed; }, std::chrono::seconds(1)));
        const std::string wire = sim.received();
        EXPECT_EQ(printable(wire.substr(0, 5)), printable(std::string(5, '"')));
        EXPECT_NE(wire.find('#', 5), std::string::npos) << printable(wire);
        EXPECT_FALSE(sim.model().transmitting);
    }
    // How many full refreshes ran since the calls were last emptied.
    int refreshes() const {
        return static_cast<int>(display.calls.count(QStringLiteral("ShowStateAfterFilter")));
    }
    // Processes events until done() or the time is up; done() at the end.
    static bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < limit.count()) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    // Processes events for a while.
    static void spin(std::chrono::milliseconds time) {
        waitUntil([] { return false; }, time);
    }
    // Occurrences of one byte in text.
    static int count(const std::string& text, char c) {
        return static_cast<int>(std::count(text.begin(), text.end(), c));
    }

    // The settings of the unit that the panel's state stands for.
    static void putUnitInto(cusim::UnitModel& m, const TRadioState& s, int32_t lastAGC, bool antennaOff) {
        using cusim::UnitAGC;
        using cusim::UnitFilter;
        using cusim::UnitMode;
        using cusim::UnitPower;
        const auto mode = [](int32_t code) {
            switch (code) {
                case modeLSB:
                    return UnitMode::LSB;
                case modeAM:
                case mode2182:
                    return UnitMode::AM;
                case modeR3E:
                    return UnitMode::R3E;
                case modeCW:
                    return UnitMode::CW;
                case modeMCW:
                case mode500:
                    return UnitMode::MCW;
                case modeTELEX:
                    return UnitMode::TELEX;
                default:
                    return UnitMode::USB;
            }
        };
        if (s.RXFreq > 0) {
            m.rxFreqHz = s.RXFreq;
            m.rxChannel = -1;
        } else {
            m.rxChannel = -s.RXFreq;
        }
        if (s.TXFreq > 0) {
            m.txFreqHz = s.TXFreq;
            m.txChannel = -1;
        } else {
            m.txChannel = -s.TXFreq;
        }
        m.rxMode = mode(s.RXMode);
        m.txMode = mode(s.TXMode);
        constexpr UnitFilter filters[] = {UnitFilter::None, UnitFilter::Wide, UnitFilter::Intermediate,
                                          UnitFilter::Narrow, UnitFilter::VeryNarrow};
        m.filter = s.Filter >= 0 && s.Filter <= 4 ? filters[s.Filter] : UnitFilter::None;
        m.agcSpeed = lastAGC == agcFast ? UnitAGC::Fast : UnitAGC::Slow;
        m.agc = s.AGC == agcOff    ? UnitAGC::Off
                : s.AGC == agcFast ? UnitAGC::Fast
                : s.AGC == agcSlow ? UnitAGC::Slow
                                   : m.agcSpeed;
        m.speaker = s.Speaker;
        m.rfAmp = s.RFAmp;
        m.antAtt = s.AntAtt;
        m.squelch = s.Squelch;
        m.sensitivity = std::clamp(s.Sensitivity, 0, 99);
        m.volumeAtt = std::clamp(s.VolumeAtt, 0, 99);
        m.dimmer = std::clamp(s.Dimmer, 0, 5);
        m.power = s.PowerLevel == powerLow      ? UnitPower::Low
                  : s.PowerLevel == powerMedium ? UnitPower::Medium
                                                : UnitPower::Full;
        m.txOn = s.TXOn;
        m.antTXOff = antennaOff;
        m.transmitting = s.Transmitting && s.TXOn && !antennaOff;
        m.duplex = s.Duplex;
    }
    // The unit has the settings the panel shows.
    void expectUnitAgrees() {
        cusim::UnitModel expected = sim.model();
        putUnitInto(expected, trx().CurState, ops().LastAGC, trx().KeyState == ksAntOff);
        const cusim::UnitModel unit = sim.model();
        EXPECT_EQ(unit.rxFreqHz, expected.rxFreqHz);
        EXPECT_EQ(unit.txFreqHz, expected.txFreqHz);
        EXPECT_EQ(unit.rxChannel, expected.rxChannel);
        EXPECT_EQ(unit.txChannel, expected.txChannel);
        EXPECT_EQ(unit.rxMode, expected.rxMode);
        EXPECT_EQ(unit.txMode, expected.txMode);
        EXPECT_EQ(unit.filter, expected.filter);
        EXPECT_EQ(unit.agc, expected.agc);
        EXPECT_EQ(unit.speaker, expected.speaker);
        EXPECT_EQ(unit.rfAmp, expected.rfAmp);
        EXPECT_EQ(unit.antAtt, expected.antAtt);
        EXPECT_EQ(unit.squelch, expected.squelch);
        EXPECT_EQ(unit.sensitivity, expected.sensitivity);
        EXPECT_EQ(unit.volumeAtt, expected.volumeAtt);
        EXPECT_EQ(unit.dimmer, expected.dimmer);
        EXPECT_EQ(unit.power, expected.power);
        EXPECT_EQ(unit.txOn, expected.txOn);
        EXPECT_EQ(unit.antTXOff, expected.antTXOff);
        EXPECT_EQ(unit.transmitting, expected.transmitting);
        EXPECT_EQ(unit.duplex, expected.duplex);
        EXPECT_TRUE(unit.refusedCommands.empty()) << unit.refusedCommands.front();
    }

    TRadioState baseline_{};
    int32_t baselineLastAGC_ = 0;
};

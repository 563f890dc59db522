#pragma once
// Shared pieces of the tuning, repeat and follow tests: the radio powered on against
// the simulated unit, then put on given frequencies and a given step, both in the
// panel's state and in the unit's model, so "set, then read back" holds from there.

#include <limits>

#include "OperationsFixture.h"

class TuningTest : public OperationsTest {
  protected:
    static constexpr int Disabled = 0;
    static constexpr int Deferred = 1;
    static constexpr int Immediate = 2;

    void SetUp() override {
        OperationsTest::SetUp();
        if (HasFatalFailure()) return;
        powerOn();
    }

    // Both sides on these frequencies (a value of 0 or less: a channel in the panel's
    // state only), the tune step, the follow mode; the record and the log empty.
    void tuneTo(int32_t rx, int32_t tx, int32_t step = 1000, int follow = Disabled) {
        TRadioState& s = trx().CurState;
        s.RXFreq = rx;
        s.TXFreq = tx;
        s.TuneStep = step;
        s.ProgStepOn = false;
        trx().Step10Display = step == 10;
        program->config.radio.Transceiver = follow;
        ops().UpdateTimers();  // as the item's click does: the deferred update runs
        sim.update([&](cusim::UnitModel& m) {
            if (InRXRange(rx)) m.rxFreqHz = rx;
            if (InTXRange(tx)) m.txFreqHz = tx;
            m.rate = step == 10     ? cusim::UnitRate::Hz10
                     : step == 100  ? cusim::UnitRate::Hz100
                     : step == 1000 ? cusim::UnitRate::Hz1000
                                    : cusim::UnitRate::Programmable;
        });
        ops().Follow().HoldOffUntil = {};
        ops().Follow().TXChangedLast = false;
        sim.clearRecord();
        display.log.clear();
        display.calls.clear();
    }

    // The bytes as the test writes them, in the form received() gives.
    static std::string P(const std::string& raw) { return printable(raw); }

    // True when a tuning action has just set the hold-off (about a second from now).
    bool heldOff() const {
        const auto left = program->panel.Follow().HoldOffUntil - std::chrono::steady_clock::now();
        return left > std::chrono::milliseconds(500) && left <= std::chrono::milliseconds(1000);
    }

    // Lets events run for the given time (timers fire in it).
    static void runFor(std::chrono::milliseconds time) {
        const auto end = std::chrono::steady_clock::now() + time;
        while (std::chrono::steady_clock::now() < end) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    static inline const QString TXCantTune = QStringLiteral("TX can't tune to that frequency.");
    static inline const QString RXCantTune = QStringLiteral("RX can't tune to that frequency.");
    static inline const QString CommandFailed = QStringLiteral("Command failed.");
};

// The tuning controls against the simulated unit: (control, start state) -> bytes on
// the wire -> frequencies, the unit's own frequencies, log lines and the hold-off.

#include "CuCommands.h"
#include "TuningTestSupport.h"

namespace {

using namespace std::chrono_literals;
using Action = std::function<void(KeyOperations&)>;

// Each control is wrapped as an Action, so that a Case row carries its control as data and run()
// can apply it to ops().Keys() after the start state is set.
Action press(PanelKey key) {
    return [key](KeyOperations& k) { k.Click(key); };
}
// weight is the digit's value in Hz, or one of the marker values Point and TenHz. The rows show
// the buttons' roles: the left button steps down, the right button steps up, and the middle button
// resends.
Action rxClick(int weight, Qt::MouseButton button) {
    return [=](KeyOperations& k) { k.RXfreqMouseUp(weight, button); };
}
Action txClick(int weight, Qt::MouseButton button) {
    return [=](KeyOperations& k) { k.TXfreqMouseUp(weight, button); };
}
// The wheel helpers also expect the wheel to be taken. The refusal test calls the wheels directly
// with EXPECT_FALSE instead, because there the event must be left to the window.
Action rxWheel(int weight, bool up) {
    return [=](KeyOperations& k) { EXPECT_TRUE(k.RXFreqMouseWheel(weight, up)) << "the wheel is taken"; };
}
Action txWheel(int weight, bool up) {
    return [=](KeyOperations& k) { EXPECT_TRUE(k.TXFreqMouseWheel(weight, up)) << "the wheel is taken"; };
}
Action formWheel(bool up) {
    return [=](KeyOperations& k) { EXPECT_TRUE(k.FormMouseWheel(up)) << "the wheel is taken"; };
}

// These are short names for the mouse buttons, kept short so that the case tables stay readable.
constexpr auto L = Qt::LeftButton;
constexpr auto R = Qt::RightButton;
constexpr auto M = Qt::MiddleButton;
// These weights stand for the decimal point and the 10 Hz digit. In the rows, the point resends
// the current frequency, and the 10 Hz digit acts only while the step is 10 Hz.
constexpr int Point = -1;
constexpr int TenHz = -10;
// Rows start at this value to show that a step from the limit neither wraps nor goes out as a
// frequency.
constexpr int32_t Max32 = std::numeric_limits<int32_t>::max();

// A Case is one table row: the start state (RX, TX, step, follow mode and whether the transmitter
// is on), the action, the bytes expected on the wire, the frequencies expected afterwards and the
// log lines expected.
struct Case {
    const char* name;
    int32_t rx, tx, step;
    int follow;
    bool txOn;
    Action act;
    std::string sent;
    int32_t rxAfter, txAfter;
    QStringList log;
    bool txSide;  // the action tunes the TX side (TXChangedLast)
};

class TuningKeys : public TuningTest {
  protected:
    // Every case gets a fresh start from tuneTo, so rows do not depend on each other. The order of
    // checks is wire, then panel state, then log, then hold-off and busy flag, then the unit.
    void run(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            tuneTo(c.rx, c.tx, c.step, c.follow);
            trx().CurState.TXOn = c.txOn;
            c.act(ops().Keys());
            EXPECT_EQ(received(c.sent.size()), P(c.sent));
            EXPECT_EQ(trx().CurState.RXFreq, c.rxAfter);
            EXPECT_EQ(trx().CurState.TXFreq, c.txAfter);
            EXPECT_EQ(display.log, c.log);
            // This holds even for refused or no-op rows such as "down refused at the bottom",
            // where nothing is sent. The refusal test instead checks that HoldOffUntil stays at
            // its default.
            EXPECT_TRUE(heldOff()) << "every tuning action holds the deferred update off";
            EXPECT_EQ(ops().Follow().TXChangedLast, c.txSide);
            EXPECT_FALSE(link().CmdBusy);
            // The unit tuned where the panel says (to the 100 Hz it is told in).
            const cusim::UnitModel m = sim.model();
            // The unit is compared in 100 Hz units because the commands carry 100 Hz digits. For
            // example, a panel RX of 7050010 and a unit RX of 7050000 both give 70500. Frequencies
            // outside a side's range are skipped because they are never sent.
            if (InRXRange(c.rxAfter)) {
                EXPECT_EQ(m.rxFreqHz / 100, c.rxAfter / 100) << "the unit's RX";
            }
            if (InTXRange(c.txAfter)) {
                EXPECT_EQ(m.txFreqHz / 100, c.txAfter / 100) << "the unit's TX";
            }
        }
    }
};

// Each row starts from tuneTo and checks both the panel and the unit. The top edge is probed from
// two sides: 29998990 + 1000 = 29999990 is sent as ">", while 29999000 + 1000 = 30000000 is
// refused with nothing sent. The follow rows show that 1607000 - 1000 = 1606000 goes out as
// ";016060\r", but 1606500 - 1000 = 1605500 stays unsent and logs TXCantTune.
TEST_F(TuningKeys, TuneKeys) {
    const QStringList none;
    const QStringList tx{TXCantTune};
    run({
        {"down refused at the bottom", 10500, 7000000, 1000, Disabled, true, press(PanelKey::BTUNEDN), "",
         10500, 7000000, none, false},
        {"up refused at the top", 29999000, 7000000, 1000, Disabled, true, press(PanelKey::BTUNEUP), "",
         29999000, 7000000, none, false},
        {"up to the top", 29998990, 7000000, 1000, Disabled, true, press(PanelKey::BTUNEUP), ">", 29999990,
         7000000, none, false},
        {"down", 7050000, 7000000, 100, Disabled, true, press(PanelKey::BTUNEDN), "=", 7049900, 7000000, none,
         false},
        {"down, TX follows", 1607000, 7000000, 1000, Immediate, true, press(PanelKey::BTUNEDN), "=;016060\r",
         1606000, 1606000, none, false},
        {"down, TX stays: one more step leaves its range", 1606500, 7000000, 1000, Immediate, true,
         press(PanelKey::BTUNEDN), "=", 1605500, 7000000, tx, false},
        {"up, TX follows unrounded", 7050000, 7000000, 10, Immediate, true, press(PanelKey::BTUNEUP),
         ">;070500\r", 7050010, 7050010, none, false},
        {"down at the top of RX: TX stays in its range", 29999990, 7000000, 10, Immediate, true,
         press(PanelKey::BTUNEDN), "=", 29999980, 7000000, tx, false},
        {"up from channel 0", 0, 7000000, 1000, Disabled, true, press(PanelKey::BTUNEUP), "", 0, 7000000,
         none, false},
        {"up with a step the program does not know", 7050000, 7000000, -1, Disabled, true,
         press(PanelKey::BTUNEUP), "", 7050000, 7000000, none, false},
        {"up at the 32-bit limit", Max32, 7000000, Max32, Immediate, true, press(PanelKey::BTUNEUP), "",
         Max32, 7000000, none, false},
    });
}

// ":" carries RX and ";" carries TX as six digits of 100 Hz. In "TX follows rounded", 7050040 +
// 100 = 7050140 goes out as ":070501\r", and TX becomes 7050100.
TEST_F(TuningKeys, DigitClicks) {
    const QStringList none;
    const QStringList tx{TXCantTune};
    run({
        {"RX 1 MHz down below the range sends RX again", 800000, 7000000, 1000, Disabled, true,
         rxClick(1000000, L), ":008000\r", 800000, 7000000, none, false},
        {"RX 1 MHz down: TX below its range stays", 2500000, 7000000, 1000, Immediate, true,
         rxClick(1000000, L), ":015000\r", 1500000, 7000000, tx, false},
        {"RX 100 Hz up, TX follows rounded", 7050040, 7000000, 1000, Immediate, true, rxClick(100, R),
         ":070501\r;070501\r", 7050140, 7050100, none, false},
        {"RX 100 Hz up, TX off: no follow", 7050040, 7000000, 1000, Immediate, false, rxClick(100, R),
         ":070501\r", 7050140, 7000000, none, false},
        {"RX 10 MHz up beyond the range sends RX again", 25000000, 7000000, 1000, Disabled, true,
         rxClick(10000000, R), ":250000\r", 25000000, 7000000, none, false},
        {"RX 10 Hz up at the 10 Hz step", 7050000, 7000000, 10, Disabled, true, rxClick(TenHz, R), ">",
         7050010, 7000000, none, false},
        {"RX 10 Hz down at the 10 Hz step", 7050000, 7000000, 10, Disabled, true, rxClick(TenHz, L), "=",
         7049990, 7000000, none, false},
        {"RX 10 Hz at the 1 kHz step does nothing", 7050000, 7000000, 1000, Disabled, true, rxClick(TenHz, R),
         "", 7050000, 7000000, none, false},
        {"RX 10 Hz below the range does nothing", 10000, 7000000, 10, Disabled, true, rxClick(TenHz, L), "",
         10000, 7000000, none, false},
        {"RX point sends RX again", 7050000, 7000000, 1000, Disabled, true, rxClick(Point, L), ":070500\r",
         7050000, 7000000, none, false},
        {"RX point with the middle button sends nothing", 7050000, 7000000, 1000, Disabled, true,
         rxClick(Point, M), "", 7050000, 7000000, none, false},
        {"RX digit with the middle button sends RX again", 7050000, 7000000, 1000, Disabled, true,
         rxClick(1000, M), ":070500\r", 7050000, 7000000, none, false},
        {"TX digit with the transmitter off", 7050000, 7000000, 1000, Immediate, false, txClick(1000, L), "",
         7050000, 7000000, none, true},
        {"TX 1 kHz up", 7050000, 7000000, 1000, Disabled, true, txClick(1000, R), ";070010\r", 7050000,
         7001000, none, true},
        {"TX 1 MHz down below its range sends TX again", 7050000, 2000000, 1000, Disabled, true,
         txClick(1000000, L), ";020000\r", 7050000, 2000000, none, true},
        {"TX 100 Hz up, RX follows", 7050000, 7000000, 1000, Immediate, true, txClick(100, R),
         ";070001\r:070001\r", 7000100, 7000100, none, true},
        {"TX point sends TX again", 7050000, 7000000, 1000, Disabled, true, txClick(Point, R), ";070000\r",
         7050000, 7000000, none, true},
    });
}

// A wheel over a digit behaves like that digit's click, but a step that would leave the RX range
// logs RXCantTune and sends nothing. The window wheel uses the TUNE bytes ">" and "="; at Max32 it
// still sends ">" while RX stays and RXCantTune is logged.
TEST_F(TuningKeys, Wheels) {
    const QStringList none;
    const QStringList rx{RXCantTune};
    const QStringList tx{TXCantTune};
    run({
        {"down over the RX point, TX follows rounded", 7050049, 7000000, 1000, Immediate, true,
         rxWheel(Point, false), ":070500\r;070500\r", 7050049, 7050000, none, false},
        {"up over RX 1 kHz", 7050000, 7000000, 1000, Disabled, true, rxWheel(1000, true), ":070510\r",
         7051000, 7000000, none, false},
        {"up over RX 1 kHz beyond the top", 29999500, 7000000, 1000, Disabled, true, rxWheel(1000, true), "",
         29999500, 7000000, rx, false},
        {"down over RX 10 kHz below the bottom", 15000, 7000000, 1000, Disabled, true, rxWheel(10000, false),
         "", 15000, 7000000, rx, false},
        {"over RX 10 Hz at the 100 Hz step: only the follow", 7050000, 7000000, 100, Immediate, true,
         rxWheel(TenHz, true), ";070500\r", 7050000, 7050000, none, false},
        {"up over RX 10 Hz at the 10 Hz step", 7050000, 7000000, 10, Disabled, true, rxWheel(TenHz, true),
         ">", 7050010, 7000000, none, false},
        {"down over RX 10 Hz at the 10 Hz step", 7050000, 7000000, 10, Disabled, true, rxWheel(TenHz, false),
         "=", 7049990, 7000000, none, false},
        {"over the RX point at the top: TX stays in its range", 29999990, 7000000, 1000, Immediate, true,
         rxWheel(Point, true), ":299999\r", 29999990, 7000000, tx, false},
        {"over the RX point below the TX range", 1000000, 7000000, 1000, Immediate, false,
         rxWheel(Point, true), ":010000\r", 1000000, 7000000, tx, false},
        {"up over TX 10 MHz beyond the top", 7050000, 25000000, 1000, Disabled, true, txWheel(10000000, true),
         "", 7050000, 25000000, tx, true},
        {"down over TX 1 kHz", 7050000, 7000000, 1000, Disabled, true, txWheel(1000, false), ";069990\r",
         7050000, 6999000, none, true},
        {"over the TX point, RX follows", 7050000, 7000000, 1000, Immediate, true, txWheel(Point, true),
         ":070000\r", 7000000, 7000000, none, true},
        {"window up at the top: the step goes out, RX stays", 29999990, 7000000, 1000, Disabled, true,
         formWheel(true), ">", 29999990, 7000000, rx, false},
        {"window down", 7050000, 7000000, 1000, Disabled, true, formWheel(false), "=", 7049000, 7000000, none,
         false},
        {"window down below the TX range", 1000000, 7000000, 1000, Immediate, true, formWheel(false), "=",
         999000, 7000000, tx, false},
        {"window up, TX follows rounded", 7050040, 7000000, 10, Immediate, true, formWheel(true),
         ">;070501\r", 7050050, 7050100, none, false},
        {"window with a step the program does not know", 7050000, 7000000, -1, Disabled, true,
         formWheel(true), "", 7050000, 7000000, none, false},
        {"window at the 32-bit limit", Max32, 7000000, 1000, Disabled, true, formWheel(true), ">", Max32,
         7000000, rx, false},
    });
}

// A send the unit does not take: "Command failed.", and the frequency as the failure
// rule leaves it (a TUNE step taken only after an accepted command, a digit's step
// before its send).
TEST_F(TuningKeys, FailedSends) {
    // The unit answers NAK five times, so the program tries five times, seen as ">>>>>". RX stays
    // at 7050000 because a TUNE step is applied only after an accepted command.
    tuneTo(7050000, 7000000);
    sim.scriptAnswer(1, cusim::Answer::Nak(), 5);
    ops().Keys().BTUNEUPClick();
    EXPECT_EQ(received(5), ">>>>>");
    EXPECT_EQ(trx().CurState.RXFreq, 7050000);
    EXPECT_EQ(display.log, QStringList{CommandFailed});

    // Same NAK script for a digit click: the 1 kHz step is applied before the send, so 7051000
    // remains after the failure.
    tuneTo(7050000, 7000000);
    sim.scriptAnswer(1, cusim::Answer::Nak(), 5);
    ops().Keys().RXfreqMouseUp(1000, Qt::RightButton);
    EXPECT_EQ(trx().CurState.RXFreq, 7051000) << "the digit's step is kept";
    EXPECT_EQ(display.log, QStringList{CommandFailed});
    EXPECT_FALSE(link().CmdBusy);
}

// Outside ksNormal, or with the link held, every control refuses: nothing is sent,
// nothing changes, the hold-off stays, and the wheels leave the event to the window.
TEST_F(TuningKeys, RefuseOutsideTheNormalStateAndWhileBusy) {
    // This list covers every tuning control, including the three step lamps and BFO keys. The
    // wheels are checked for returning false, so that the window can handle the event.
    const std::vector<std::pair<const char*, Action>> actions = {
        {"TUNE down", press(PanelKey::BTUNEDN)},
        {"TUNE up", press(PanelKey::BTUNEUP)},
        {"TUNE RATE", press(PanelKey::BRATE)},
        {"BFO down", press(PanelKey::BBFODN)},
        {"BFO up", press(PanelKey::BBFOUP)},
        {"1 kHz lamp", [](KeyOperations& k) { k.STEP1KMouseUp(Qt::LeftButton); }},
        {"100 Hz lamp", [](KeyOperations& k) { k.STEP100HMouseUp(Qt::LeftButton); }},
        {"10 Hz lamp", [](KeyOperations& k) { k.STEP10HMouseUp(Qt::LeftButton); }},
        {"RX digit", rxClick(1000, L)},
        {"TX digit", txClick(1000, L)},
        {"RX wheel", [](KeyOperations& k) { EXPECT_FALSE(k.RXFreqMouseWheel(1000, true)); }},
        {"TX wheel", [](KeyOperations& k) { EXPECT_FALSE(k.TXFreqMouseWheel(1000, true)); }},
        {"window wheel", [](KeyOperations& k) { EXPECT_FALSE(k.FormMouseWheel(true)); }},
    };
    // Each control runs twice: once with CmdBusy held, and once with the panel in the RX entry
    // state instead of ksNormal.
    for (const bool busy : {true, false}) {
        for (const auto& [name, act] : actions) {
            SCOPED_TRACE(std::string(name) + (busy ? " while CmdBusy" : " in an entry"));
            tuneTo(7050000, 7000000, 1000, Immediate);
            // The whole radio state is snapshotted so that any field changed by a refused control
            // fails the comparison.
            const TRadioState before = trx().CurState;
            if (busy)
                link().CmdBusy = true;
            else
                trx().KeyState = ksRXFreq;
            act(ops().Keys());
            EXPECT_EQ(received(), "");
            EXPECT_EQ(trx().CurState, before);
            // A default time_point means no hold-off was set; run() shows that an accepted action
            // always sets one.
            EXPECT_EQ(ops().Follow().HoldOffUntil, TransmitterFollow::Clock::time_point{});
            // A refusal must leave CmdBusy as it found it; the next two lines restore both
            // conditions before the next control.
            EXPECT_EQ(link().CmdBusy, busy);
            link().CmdBusy = false;
            trx().KeyState = ksNormal;
        }
    }
    // The step lamps take the left button only.
    tuneTo(7050000, 7000000);
    // A right click on a step lamp sends nothing, unlike the left click in StepLamps.
    ops().Keys().STEP1KMouseUp(Qt::RightButton);
    EXPECT_EQ(received(), "");
}

// Powered off in the events of the RX display: the action stops there, TX is not sent.
TEST_F(TuningKeys, StopsWhenThePowerGoesMeanwhile) {
    // Immediate follow is chosen so that TX would normally be sent after RX; the hook shows it is
    // not.
    tuneTo(7050000, 7000000, 1000, Immediate);
    bool once = true;
    // The hook powers off on the first GUI pump inside BTUNEUPClick, after ">" has gone out. The
    // once flag keeps later pumps from calling PowerOff again.
    display.onRunGUI = [&] {
        if (!once) return;
        once = false;
        ops().Power().PowerOff(false);
    };
    ops().Keys().BTUNEUPClick();
    display.onRunGUI = nullptr;
    EXPECT_FALSE(link().PortOpen());
    EXPECT_EQ(received(1), ">");
    EXPECT_EQ(trx().CurState.TXFreq, 7000000);
    EXPECT_FALSE(link().CmdBusy);
}

// The step cycles 10 Hz -> 100 Hz -> 1 kHz -> 10 Hz. With MPROGSTEP set, the programmable step is
// inserted after 1 kHz. Entering it rounds RX 7012345 down to 7012300 and resends it as
// ":070123\r", followed by the mode's filter "C".
TEST_F(TuningKeys, TuneRateThroughEveryStep) {
    const struct {
        const char* name;
        int32_t step;
        bool progOn;
        bool progItem;
        int32_t rx;
        std::string sent;
        int32_t stepAfter;
        bool progOnAfter;
        bool step10After;
        int32_t rxAfter;
        cusim::UnitRate unitRate;
    } cases[] = {
        {"10 Hz -> 100 Hz", 10, false, false, 7050010, "w1\r", 100, false, true, 7050010,
         cusim::UnitRate::Hz100},
        {"100 Hz -> 1 kHz", 100, false, false, 7050010, "w2\r", 1000, false, true, 7050010,
         cusim::UnitRate::Hz1000},
        {"1 kHz -> 10 Hz", 1000, false, false, 7050010, "w0\r", 10, false, true, 7050010,
         cusim::UnitRate::Hz10},
        // The frequency send clears CmdBusy, so the refresh sends the mode's filter.
        {"1 kHz -> the programmable step", 1000, false, true, 7012345, "w3\r:070123\rC", 10000, true, false,
         7012300, cusim::UnitRate::Programmable},
        {"the programmable step -> 10 Hz", 10000, true, true, 7012300, "w0\r", 10, false, true, 7012300,
         cusim::UnitRate::Hz10},
        {"an unknown step: nothing", -1, false, true, 7012300, "", -1, false, false, 7012300,
         cusim::UnitRate::Hz1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tuneTo(c.rx, 7000000, 1000);
        trx().CurState.TuneStep = c.step;
        trx().CurState.ProgStepOn = c.progOn;
        trx().CurState.ProgStep = 10000;
        // Step10Display is preset as it would stand for the current step, so that step10After can
        // show which transitions change it.
        trx().Step10Display = c.step == 10 || c.step == 100;
        program->config.radio.MPROGSTEP = c.progItem;
        ops().Keys().Click(PanelKey::BRATE);
        EXPECT_EQ(received(c.sent.size()), P(c.sent));
        EXPECT_EQ(trx().CurState.TuneStep, c.stepAfter);
        EXPECT_EQ(trx().CurState.ProgStepOn, c.progOnAfter);
        EXPECT_EQ(trx().Step10Display, c.step10After)
            << "100 Hz and 1 kHz leave the two decimals as they were";
        EXPECT_EQ(trx().CurState.RXFreq, c.rxAfter);
        // Besides the panel's own state, the simulated unit must have switched to the matching
        // rate.
        EXPECT_EQ(sim.model().rate, c.unitRate);
        EXPECT_TRUE(display.calls.contains(QStringLiteral("ShowStateBeforeFilter")))
            << "the lamps are refreshed";
        // The RX display is redrawn last, after the lamps are refreshed.
        EXPECT_EQ(display.calls.last(), QStringLiteral("DispRXf"));
        // A rate change is not a tuning action: it sets no hold-off for the deferred follow.
        EXPECT_EQ(ops().Follow().HoldOffUntil, TransmitterFollow::Clock::time_point{});
        EXPECT_FALSE(link().CmdBusy);
    }
}

// Each lamp starts from the 100 Hz step with the programmable step on, and each turns the
// programmable step off. 1 kHz rounds 7012340 to 7012000 and 100 Hz rounds it to 7012300, each
// resent. 10 Hz keeps RX and sends only "w0\r" and the filter.
TEST_F(TuningKeys, StepLamps) {
    const struct {
        const char* name;
        std::function<void(KeyOperations&)> act;
        std::string sent;
        int32_t step;
        int32_t rxAfter;
        bool step10;
    } cases[] = {
        // Idle refreshes afterwards send the filter of USB.
        {"1 kHz", [](KeyOperations& k) { k.STEP1KMouseUp(Qt::LeftButton); }, "w2\r:070120\rC", 1000, 7012000,
         false},
        {"100 Hz", [](KeyOperations& k) { k.STEP100HMouseUp(Qt::LeftButton); }, "w1\r:070123\rC", 100,
         7012300, false},
        {"10 Hz", [](KeyOperations& k) { k.STEP10HMouseUp(Qt::LeftButton); }, "w0\rC", 10, 7012340, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The start step of 100 Hz means the 100 Hz lamp still resends RX; selecting the current
        // step is not skipped.
        tuneTo(7012340, 7000000, 100);
        trx().CurState.ProgStepOn = true;
        c.act(ops().Keys());
        EXPECT_EQ(received(c.sent.size()), P(c.sent));
        EXPECT_EQ(trx().CurState.TuneStep, c.step);
        EXPECT_EQ(trx().CurState.RXFreq, c.rxAfter);
        EXPECT_EQ(trx().Step10Display, c.step10);
        EXPECT_FALSE(trx().CurState.ProgStepOn);
        EXPECT_TRUE(display.calls.contains(QStringLiteral("ShowStateBeforeFilter")));
        // The unit's own step must agree with the panel's step after the lamp.
        EXPECT_EQ(sim.model().tuneStepHz(), c.step);
    }
}

// With the unit's BFO at 4, BFO up yields "BFO = +0.5 kHz" and BFOFreq 500. The following BFO down
// yields 400, so the unit's BFO carries over between the two tuneTo calls.
TEST_F(TuningKeys, BFOKeysShowTheAnswer) {
    tuneTo(7050000, 7000000);
    trx().CurState.RXMode = modeCW;
    sim.update([](cusim::UnitModel& m) { m.bfo = 4; });
    // What the RX display shows while the answer is up.
    QStringList shown;
    // Each GUI pump records the RX display text, skipping repeats, so that shown lists the
    // distinct texts in order.
    display.onRunGUI = [&] {
        if (shown.isEmpty() || shown.last() != display.rxText) shown << display.rxText;
    };
    // The click is timed because the answer must stay on the RX display before the frequency
    // returns.
    const auto start = std::chrono::steady_clock::now();
    ops().Keys().Click(PanelKey::BBFOUP);
    const auto took = std::chrono::steady_clock::now() - start;
    display.onRunGUI = nullptr;
    // "A", then three pulls and the closing ACK.
    EXPECT_EQ(received(5), P("A\x06\x06\x06\x06"));
    EXPECT_EQ(display.log, QStringList{QStringLiteral("BFO = +0.5 kHz")});
    EXPECT_EQ(trx().CurState.BFOFreq, 500);
    EXPECT_EQ(shown, QStringList{QStringLiteral("+0.5")});
    EXPECT_EQ(display.rxText, QStringLiteral("<RX>")) << "the frequency comes back after the answer";
    // The bound is 290 ms rather than 300 ms, leaving slack for timer granularity.
    EXPECT_GE(took, 290ms) << "the answer stays for 300 ms";
    EXPECT_FALSE(link().CmdBusy);

    tuneTo(7050000, 7000000);
    ops().Keys().Click(PanelKey::BBFODN);
    EXPECT_EQ(display.log, QStringList{QStringLiteral("BFO = +0.4 kHz")});
    EXPECT_EQ(trx().CurState.BFOFreq, 400);
}

// Only a sign and two digits is a BFO: any other answer changes nothing and says
// nothing.
TEST_F(TuningKeys, BFOKeysIgnoreOtherAnswers) {
    // Each case alters the unit's first reply to BFO up into a form that is not a sign followed by
    // two digits.
    const struct {
        const char* name;
        cusim::ReplyEdit edit;
    } cases[] = {
        {"a point for a digit", cusim::edit::Replace("+0.")},
        {"no sign", cusim::edit::Replace("005")},
        {"a letter", cusim::edit::Replace("-A5")},
        {"short", cusim::edit::Truncate(2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tuneTo(7050000, 7000000);
        // BFOFreq is preset to 800 and rxText is cleared, so that any parse of the altered reply
        // would show as a changed value or a shown text.
        trx().CurState.BFOFreq = 800;
        display.rxText.clear();
        sim.editReply(1, c.edit);
        ops().Keys().Click(PanelKey::BBFOUP);
        // The log is joined into the failure message so that an unexpected line is visible in the
        // test output.
        EXPECT_TRUE(display.log.isEmpty()) << display.log.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(trx().CurState.BFOFreq, 800);
        EXPECT_TRUE(display.rxText.isEmpty()) << "the RX display shows no answer";
        EXPECT_FALSE(link().CmdBusy);
    }
}

}  // namespace

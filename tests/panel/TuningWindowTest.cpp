// The window's bindings of tuning, auto-repeat and the status poll, end to end against
// the simulated unit: mouse clicks and wheel turns on the digits, the wheel over the
// window, a held repeat key, the step lamps, the BFO answer in the RX display, the
// meters and events of the status poll, and the menu items.

#include <QTest>
#include <QWheelEvent>

#include "AutoRepeat.h"
#include "PanelLinkFixture.h"

using namespace std::chrono_literals;

namespace {

class TuningWindow : public PanelLink {
  protected:
    void SetUp() override {
        PanelLink::SetUp();
        if (HasFatalFailure()) return;
        w->show();
        connect();
        if (HasFatalFailure()) return;
        w->DispRXf(false);
        w->DispTXf(false);
        clear();
    }
    void TearDown() override {
        if (w && w->trx().link().PortOpen()) w->trx().link().ClosePort();
    }
    void clear() {
        std::this_thread::sleep_for(20ms);
        sim.clearRecord();
        w->MSGDblClick();
    }
    std::string received(std::size_t expected = 0) const {
        sim.waitForReceived(expected, 1s);
        std::this_thread::sleep_for(30ms);
        return cusim::printable(sim.received());
    }
    static std::string P(const std::string& raw) { return cusim::printable(raw); }
    // A turn of the wheel (one notch, up or down) over widget; true when the widget
    // took it (a turn it leaves goes on to its parents, up to the window).
    static bool turnWheel(QWidget* widget, bool up) {
        const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
        QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, up ? 120 : -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &event);
        return event.isAccepted();
    }
    static void waitFor(std::chrono::milliseconds time) { QTest::qWait(static_cast<int>(time.count())); }
    bool lampLit(const TShape* lamp) const { return lamp->BrushColor() == w->LedLitColor; }
};

TEST_F(TuningWindow, ClicksOnTheDigits) {
    TRadioState& s = w->trx().CurState;
    QTest::mouseClick(w->RXDigits[4], Qt::LeftButton);  // the 1 kHz place
    EXPECT_EQ(received(8), P(":141990\r"));
    EXPECT_EQ(s.RXFreq, 14199000);
    EXPECT_EQ(w->GetRXString(), QStringLiteral("14199.0"));

    clear();
    QTest::mouseClick(w->RXDigits[6], Qt::RightButton);  // the 100 Hz place
    EXPECT_EQ(received(8), P(":141991\r"));
    EXPECT_EQ(s.RXFreq, 14199100);

    clear();
    QTest::mouseClick(w->TXDigits[0], Qt::RightButton);  // the 10 MHz place
    EXPECT_EQ(received(8), P(";242000\r"));
    EXPECT_EQ(s.TXFreq, 24200000);
    clear();
    QTest::mouseClick(w->TXDigits[0], Qt::RightButton);  // beyond the top: sent again
    EXPECT_EQ(received(8), P(";242000\r"));
    EXPECT_EQ(s.TXFreq, 24200000);
    QTest::mouseClick(w->TXDigits[2], Qt::LeftButton);  // 100 kHz
    EXPECT_EQ(s.TXFreq, 24100000);
    EXPECT_EQ(w->GetTXString(), QStringLiteral("24100.0"));
}

TEST_F(TuningWindow, WheelOverTheDigitsAndTheWindow) {
    TRadioState& s = w->trx().CurState;
    EXPECT_TRUE(turnWheel(w->RXDigits[3], true));  // 10 kHz
    EXPECT_EQ(received(8), P(":142100\r"));
    EXPECT_EQ(s.RXFreq, 14210000);

    clear();
    turnWheel(w->TXDigits[4], false);  // 1 kHz
    EXPECT_EQ(received(8), P(";141990\r"));
    EXPECT_EQ(s.TXFreq, 14199000);

    // The window's own wheel (where no digit took the turn): one TUNE step.
    clear();
    EXPECT_TRUE(turnWheel(w.get(), true));
    EXPECT_EQ(received(1), ">");
    EXPECT_EQ(s.RXFreq, 14211000);
    EXPECT_EQ(sim.model().rxFreqHz, 14211000);

    // A digit that does not take the turn (the link held) leaves it to the window,
    // which does not act either.
    clear();
    w->trx().link().CmdBusy = true;
    EXPECT_FALSE(turnWheel(w->RXDigits[3], true));
    turnWheel(w.get(), true);
    w->trx().link().CmdBusy = false;
    EXPECT_EQ(received(), "");
    EXPECT_EQ(s.RXFreq, 14211000);
}

// A press held on the caption of TUNE up repeats; the release raises the key again and
// its click acts once more.
TEST_F(TuningWindow, HeldRepeatKey) {
    using Clock = std::chrono::steady_clock;
    constexpr std::chrono::milliseconds interval{AutoRepeat::RepeatInterval};
    const TRadioState& s = w->trx().CurState;
    // Each press is held until its repeats have acted, timed on the program's thread
    // from before the press, and let go then, well before the next repeat is due.
    QWidget* caption = w->BTUNEUP->LCaption();
    auto pressed = Clock::now();
    QTest::mousePress(caption, Qt::LeftButton);
    EXPECT_TRUE(w->BTUNEUP->BevelLowered());
    const bool repeatedTwice = QTest::qWaitFor([&] { return s.RXFreq == 14202000; }, 2000);
    auto held = Clock::now() - pressed;
    QTest::mouseRelease(caption, Qt::LeftButton);
    ASSERT_TRUE(repeatedTwice) << s.RXFreq;
    EXPECT_GE(held, 2 * interval);
    EXPECT_LT(held, 3 * interval);
    EXPECT_FALSE(w->BTUNEUP->BevelLowered());
    const std::string sent = received(3);
    EXPECT_EQ(sent, ">>>") << "two repeats and the click";
    EXPECT_EQ(s.RXFreq, 14203000);

    // The right button repeats as well; it clicks nothing on release.
    clear();
    pressed = Clock::now();
    QTest::mousePress(w->BTUNEDN, Qt::RightButton);
    const bool repeated = QTest::qWaitFor([&] { return s.RXFreq == 14202000; }, 2000);
    held = Clock::now() - pressed;
    QTest::mouseRelease(w->BTUNEDN, Qt::RightButton);
    ASSERT_TRUE(repeated) << s.RXFreq;
    EXPECT_GE(held, interval);
    EXPECT_LT(held, 2 * interval);
    EXPECT_EQ(received(1), "=");
}

TEST_F(TuningWindow, StepLampsAndTheRateKey) {
    QTest::mouseClick(w->STEP100H, Qt::LeftButton);
    EXPECT_EQ(received(11), P("w1\r:142000\rC"));
    EXPECT_TRUE(lampLit(w->STEP100H));
    EXPECT_FALSE(lampLit(w->STEP1K));
    QTest::mouseClick(w->BRATE, Qt::LeftButton);
    EXPECT_EQ(w->trx().CurState.TuneStep, 1000);
    EXPECT_TRUE(lampLit(w->STEP1K));
    QTest::mouseClick(w->STEP10H, Qt::LeftButton);
    EXPECT_TRUE(lampLit(w->STEP10H));
    EXPECT_EQ(w->GetRXString(), QStringLiteral("14200.00")) << "the 10 Hz place shows";
    QTest::mouseClick(w->TSHConnected, Qt::LeftButton);
    EXPECT_EQ(w->trx().CurState.TuneStep, 1000) << "the connection lamp chooses 1 kHz";
    EXPECT_EQ(sim.model().tuneStepHz(), 1000);
}

TEST_F(TuningWindow, BFOAnswerInTheRXDisplay) {
    w->trx().CurState.RXMode = modeCW;
    w->UpdatePanel();
    sim.update([](cusim::UnitModel& m) { m.bfo = 4; });
    clear();
    QString during;
    QTimer::singleShot(150ms, w.get(), [&] { during = w->GetRXString(); });
    QTest::mouseClick(w->BBFOUP, Qt::LeftButton);
    EXPECT_EQ(during, QStringLiteral("+0.5"));
    EXPECT_EQ(w->GetRXString(), QStringLiteral("14200.0"));
    EXPECT_EQ(w->LogLines(), QStringList{QStringLiteral("BFO = +0.5 kHz")});
}

// The status poll moves the meters at the meter tick and reports the events there.
TEST_F(TuningWindow, MetersFollowTheUnit) {
    w->MenuItem(QStringLiteral("MStatus"))->trigger();
    ASSERT_TRUE(w->Config().radio.MStatus);
    EXPECT_TRUE(w->Ops().Status().TStatus.isActive());
    EXPECT_TRUE(w->SM->isActive());
    EXPECT_FALSE(w->SMGroupBox->isHidden());
    sim.update([](cusim::UnitModel& m) {
        m.signalLevel = 13;
        m.powerLevel = 3;
        m.events = "x";
    });
    waitFor(1100ms);  // polls and meter ticks
    EXPECT_EQ(w->SMLabel->text(), QStringLiteral("13 of 20 (S7)"));
    EXPECT_EQ(w->PMLabel->text(), QStringLiteral("3 of 20 (15%)"));
    EXPECT_FALSE(w->SMShapes[13]->isHidden());
    EXPECT_TRUE(w->SMShapes[14]->isHidden());
    EXPECT_FALSE(w->PMShapes[3]->isHidden());
    EXPECT_TRUE(w->LogLines().contains(QStringLiteral("SWR > 4.")));
    EXPECT_FALSE(lampLit(w->SPLOW)) << "high SWR dims the SWR lamp";

    w->MenuItem(QStringLiteral("MStatus"))->trigger();
    EXPECT_FALSE(w->Ops().Status().TStatus.isActive());
    EXPECT_FALSE(w->SM->isActive());
}

TEST_F(TuningWindow, StatusReadingRefusedAt300Baud) {
    w->Config().radio.SerSpeed = 300;
    w->MenuItem(QStringLiteral("MStatus"))->trigger();
    EXPECT_FALSE(w->MenuItem(QStringLiteral("MStatus"))->isChecked());
    EXPECT_FALSE(w->Config().radio.MStatus);
    EXPECT_TRUE(w->LogLines().contains(QStringLiteral("Serial speed too slow, status reading disabled.")));
    EXPECT_FALSE(w->Ops().Status().TStatus.isActive());
}

TEST_F(TuningWindow, TransceiverMenuItems) {
    TRadioState& s = w->trx().CurState;
    s.RXFreq = 7050049;
    w->MenuItem(QStringLiteral("MDEFU"))->trigger();
    EXPECT_EQ(w->Config().radio.Transceiver, 1);
    EXPECT_EQ(received(8), P(";070500\r"));
    EXPECT_EQ(s.TXFreq, 7050049);
    EXPECT_EQ(w->GetTXString(), QStringLiteral("7050.0"));
    const int before = saves;
    w->MenuItem(QStringLiteral("MIMMU"))->trigger();
    EXPECT_EQ(w->Config().radio.Transceiver, 2);
    EXPECT_EQ(saves, before + 1) << "saved once";
    w->MenuItem(QStringLiteral("MDISU"))->trigger();
    EXPECT_EQ(w->Config().radio.Transceiver, 0);
}

}  // namespace

// A few entries through the real window against the simulated unit: the keys bound to
// the entry machine, the items of "Other functions", the PC keyboard previewed by the
// main window, and the looks of the entry (the displays, the +/- key beside a narrowed
// ENTER, the key rules). Keys typed into another window never reach the radio.

#include <QDialog>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include "CuSimulator.h"
#include "PanelFixture.h"

namespace {

class EntryWindow : public PanelTest {
  protected:
    void SetUp() override {
        QLocale::setDefault(QLocale::c());
        ASSERT_TRUE(sim.start()) << sim.error();
        TConfig s = DefaultSettings();
        s.radio.SerialPortName = QString::fromStdString(sim.slavePath());
        Make(s);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        click("BONOFF");
        ASSERT_TRUE(w->trx().link().PortOpen());
        ASSERT_EQ(w->trx().KeyState, ksNormal);
        QTest::qWait(30);
        sim.clearRecord();
    }
    void click(const char* name) {
        TJButton* k = key(name);
        ASSERT_NE(k, nullptr) << name;
        QTest::mouseClick(k, Qt::LeftButton, Qt::NoModifier, k->rect().center());
    }
    void clickAll(const QString& names) {
        for (const QString& n : names.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            click(n.toLatin1().constData());
    }
    // A key typed at the window's focused control (the message log).
    void type(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(w->MSG, static_cast<Qt::Key>(k), modifiers);
    }
    std::string received(std::size_t expected) {
        sim.waitForReceived(expected, std::chrono::seconds(1));
        QTest::qWait(30);
        return cusim::printable(sim.received());
    }
    cusim::CuSimulator sim;
};

TEST_F(EntryWindow, RxFrequencyFromTheKeys) {
    click("BRX");
    EXPECT_EQ(w->GetRXString(), QStringLiteral("_"));
    EXPECT_TRUE(w->BDigits[7]->isEnabled()) << "the digit keys work in the entry";
    EXPECT_FALSE(w->BSTO->isEnabled());
    clickAll(QStringLiteral("B7 B0 B5 B0 B0"));
    EXPECT_EQ(w->GetRXString(), QStringLiteral("7050.0"));
    click("BENTER");
    EXPECT_EQ(received(9), cusim::printable(":070500\rC"));
    EXPECT_EQ(w->trx().KeyState, ksNormal);
    EXPECT_EQ(w->GetRXString(), QStringLiteral("7050.0"));
    EXPECT_FALSE(w->BDigits[7]->isEnabled()) << "digits rest in the normal state";
}

TEST_F(EntryWindow, RxFrequencyFromTheKeyboard) {
    type(Qt::Key_R);
    for (const int k : {Qt::Key_7, Qt::Key_0, Qt::Key_5, Qt::Key_0, Qt::Key_0}) type(k);
    type(Qt::Key_5, Qt::KeypadModifier);
    type(Qt::Key_Backspace);
    EXPECT_EQ(w->GetRXString(), QStringLiteral("_"));
    for (const int k : {Qt::Key_7, Qt::Key_0, Qt::Key_5, Qt::Key_0, Qt::Key_0}) type(k);
    type(Qt::Key_Return);
    EXPECT_EQ(received(9), cusim::printable(":070500\rC"));
    EXPECT_EQ(w->trx().CurState.RXFreq, 7050000);
}

TEST_F(EntryWindow, BfoEntryShowsTheMinusKeyBesideANarrowEnter) {
    const int wide = w->BENTER->width();
    w->MenuItem(QStringLiteral("MSETBFO"))->trigger();
    EXPECT_TRUE(w->BMINUS->isVisible());
    EXPECT_LT(w->BENTER->width(), wide);
    EXPECT_EQ(w->LogLines().last(), QStringLiteral("Enter BFO frequency in kHz."));
    clickAll(QStringLiteral("BMINUS BMINUS BMINUS"));
    EXPECT_EQ(w->GetRXString(), QStringLiteral("-"));
    click("B1");
    EXPECT_FALSE(w->BMINUS->isVisible()) << "the sign is given";
    EXPECT_EQ(w->BENTER->width(), wide);
    click("B5");
    EXPECT_EQ(w->GetRXString(), QStringLiteral("-1.5"));
    click("BENTER");
    EXPECT_EQ(received(5), cusim::printable("x-15\rC"));
    EXPECT_EQ(w->trx().CurState.BFOFreq, -1500);
}

TEST_F(EntryWindow, ChannelModeAndItsExitFromTheMenu) {
    clickAll(QStringLiteral("BRCL B5 BENTER"));
    EXPECT_EQ(received(3), cusim::printable("<5\r"));
    EXPECT_EQ(w->trx().KeyState, ksChanMode);
    EXPECT_EQ(w->GetRXString(), QStringLiteral("CHN.5"));
    sim.clearRecord();
    w->MenuItem(QStringLiteral("MEXITCHAN"))->trigger();
    EXPECT_EQ(w->trx().KeyState, ksNormal);
    EXPECT_EQ(w->LogLines().last(), QStringLiteral("Normal mode."));
    EXPECT_EQ(w->trx().CurState.RXFreq, 14200000);
    EXPECT_NE(received(8).find(":;142000"), std::string::npos) << "the state before sent again";
}

TEST_F(EntryWindow, RegisterEntryTakesOnlyZeroAndOne) {
    w->MenuItem(QStringLiteral("MSETOR"))->trigger();
    EXPECT_TRUE(w->BDigits[1]->isEnabled());
    EXPECT_FALSE(w->BDigits[2]->isEnabled());
    clickAll(QStringLiteral("B1 B0 B1"));
    EXPECT_EQ(w->GetRXString(), QStringLiteral("101"));
    click("BENTER");
    EXPECT_EQ(received(4), cusim::printable("{5\rC"));
    EXPECT_EQ(w->LogLines().last(), QStringLiteral("Option register set to 00000101b (5d)."));
}

// Typing into another window (a dialog with a text field, as the port-name dialog
// has) changes nothing on the radio; the text goes to the field.
TEST_F(EntryWindow, KeysTypedInAnotherWindowDoNotReachTheRadio) {
    QDialog dialog(w.get());
    auto* field = new QLineEdit(&dialog);
    dialog.show();
    for (const int k : {Qt::Key_R, Qt::Key_7, Qt::Key_Up, Qt::Key_Space, Qt::Key_Return})
        QTest::keyClick(field, static_cast<Qt::Key>(k));
    EXPECT_EQ(w->trx().KeyState, ksNormal);
    EXPECT_EQ(field->text(), QStringLiteral("r7 "));
    QTest::qWait(30);
    EXPECT_EQ(cusim::printable(sim.received()), "");
    // The main window's own keys still do.
    type(Qt::Key_R);
    EXPECT_EQ(w->trx().KeyState, ksRXFreq);
}

// A key the panel leaves alone in the normal state reaches the focused control.
TEST_F(EntryWindow, UnusedKeysGoOnToTheFocusedControl) {
    auto* field = new QLineEdit(w.get());
    field->show();
    QTest::keyClick(field, Qt::Key_5);
    QTest::keyClick(field, Qt::Key_Q);
    EXPECT_EQ(field->text(), QStringLiteral("5q"));
    QTest::keyClick(field, Qt::Key_R);
    EXPECT_EQ(field->text(), QStringLiteral("5q")) << "R is the panel's";
    EXPECT_EQ(w->trx().KeyState, ksRXFreq);
}

}  // namespace

// Function and mode keys clicked in the real main window (mouse events on the keys)
// against the simulated CU 8000: one key of each kind, with what the unit receives and
// what the window shows afterwards.

#include <QFile>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <thread>

#include "CuSimulator.h"
#include "PanelFixture.h"

using namespace std::chrono_literals;

namespace {

class KeysWindow : public PanelTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(sim.start()) << sim.error();
        TConfig s = DefaultSettings();
        s.radio.SerialPortName = QString::fromStdString(sim.slavePath());
        Make(s);
        w->show();
        w->BONOFF->Click();
        ASSERT_TRUE(w->trx().link().PortOpen());
        ASSERT_EQ(w->LogLines().last(), QStringLiteral("Ready!"));
        std::this_thread::sleep_for(30ms);
        sim.clearRecord();
        w->MSGDblClick();
    }
    void TearDown() override {
        if (w && w->trx().link().PortOpen()) w->trx().link().ClosePort();
    }
    // A mouse click on the key's face.
    static void press(TJButton* key) {
        ASSERT_TRUE(key->isEnabled());
        QTest::mouseClick(key->LCaption(), Qt::LeftButton);
    }
    std::string received(std::size_t expected) const {
        sim.waitForReceived(expected, 1s);
        std::this_thread::sleep_for(30ms);
        return cusim::printable(sim.received());
    }
    bool shows(const TJButton* k, const QPixmap& picture) const {
        return k->Image()->Picture().cacheKey() == picture.cacheKey();
    }

    cusim::CuSimulator sim;
};

TEST_F(KeysWindow, SpeakerSwitchesAndItsLightFollows) {
    ASSERT_TRUE(lit(w->BSPKR));
    press(w->BSPKR);
    EXPECT_EQ(received(1), "l");
    EXPECT_FALSE(lit(w->BSPKR));
    EXPECT_FALSE(sim.model().speaker);
    press(w->BSPKR);
    EXPECT_EQ(received(2), "lk");
    EXPECT_TRUE(lit(w->BSPKR));
    EXPECT_TRUE(sim.model().speaker);
}

TEST_F(KeysWindow, AMLightsItsKeyAndTheWideFilter) {
    press(w->BAM);
    EXPECT_EQ(received(2), "ZB") << "the mode, then the filter of the mode";
    EXPECT_TRUE(lit(w->BAM));
    EXPECT_FALSE(lit(w->BUSB));
    EXPECT_TRUE(lit(w->BWIDE));
    EXPECT_FALSE(lit(w->BINTER));
    EXPECT_TRUE(lit(w->BAGCFAST));
    EXPECT_EQ(sim.model().rxMode, cusim::UnitMode::AM);
    EXPECT_EQ(sim.model().filter, cusim::UnitFilter::Wide);
}

TEST_F(KeysWindow, TransmitShowsReceiveUntilPressedAgain) {
    press(w->BTRANS);
    EXPECT_EQ(received(2), "\"C");
    EXPECT_EQ(w->BTRANS->Caption(), QStringLiteral("RECEIVE"));
    EXPECT_TRUE(sim.model().transmitting);
    press(w->BTRANS);
    EXPECT_EQ(received(4), "\"C#C");
    EXPECT_EQ(w->BTRANS->Caption(), QStringLiteral("TRANSMIT"));
    EXPECT_FALSE(sim.model().transmitting);
}

TEST_F(KeysWindow, VolumeArrowLightsAtTheEndOfItsTravel) {
    w->trx().CurState.VolumeAtt = 98;
    press(w->BVOLDN);
    EXPECT_EQ(received(4), "y99<0d>C");
    EXPECT_TRUE(shows(w->BVOLDN, w->Pictures.ArrowDownOnPic));
    EXPECT_EQ(w->LogLines().last(), QStringLiteral("Volume attenuation: 99"));
    press(w->BVOLDN);
    EXPECT_EQ(w->LogLines().last(), QStringLiteral("Volume attenuation at maximum (99)."));
    EXPECT_EQ(sim.model().volumeAtt, 99);
}

TEST_F(KeysWindow, TXOnOffChangesItsCaptionAndTheTXDisplay) {
    press(w->BTXONOFF);
    EXPECT_EQ(received(1), "v");
    EXPECT_EQ(w->BTXONOFF->Caption(), QStringLiteral("TX\nON/OFF (OFF)"));
    EXPECT_TRUE(w->Clock->isActive()) << "the TX display shows the time";
    EXPECT_FALSE(sim.model().txOn);
    press(w->BTXONOFF);
    EXPECT_EQ(received(11), "vu;142000<0d>C");
    EXPECT_EQ(w->BTXONOFF->Caption(), QStringLiteral("TX\nON/OFF (ON)"));
    EXPECT_FALSE(w->Clock->isActive());
    EXPECT_TRUE(sim.model().txOn);
}

// With the transmitter switched off TRANSMIT stays disabled: after TX ON/OFF and after
// every later refresh (here MEDIUM POWER's); the PC keyboard's TRANSMIT key keys
// nothing. Switching the transmitter on enables it again.
TEST_F(KeysWindow, TransmitIsDisabledWhileTheTransmitterIsOff) {
    press(w->BTXONOFF);
    EXPECT_EQ(received(1), "v");
    EXPECT_FALSE(w->BTRANS->isEnabled());
    press(w->BMED);
    EXPECT_EQ(received(3), "vUC");
    EXPECT_FALSE(w->BTRANS->isEnabled()) << "after a later refresh";
    QTest::keyClick(w->MSG, Qt::Key_Space);
    EXPECT_EQ(received(3), "vUC") << "the PC keyboard keys nothing";
    EXPECT_FALSE(w->trx().CurState.Transmitting);
    EXPECT_FALSE(sim.model().transmitting);
    press(w->BTXONOFF);
    EXPECT_EQ(received(13), "vUCu;142000<0d>C");
    EXPECT_TRUE(w->BTRANS->isEnabled());
}

// Switch antenna OFF from the menu while transmitting: the transmission ends on the
// panel too, TX ON/OFF stays the key that resumes, and after it TRANSMIT keys anew.
TEST_F(KeysWindow, AntennaOffWhileTransmittingLeavesTXOnOffToResume) {
    press(w->BTRANS);
    EXPECT_EQ(received(2), "\"C");
    w->MenuItem(QStringLiteral("MSWANTOFF"))->trigger();
    EXPECT_EQ(received(6), "\"C249<0d>");
    EXPECT_FALSE(w->trx().CurState.Transmitting);
    EXPECT_FALSE(w->Ops().Keys().TX.isActive());
    EXPECT_FALSE(w->BTRANS->isEnabled());
    EXPECT_EQ(w->BTRANS->Caption(), QStringLiteral("TRANSMIT"));
    ASSERT_TRUE(w->BTXONOFF->isEnabled()) << "the one key that leaves the antenna-off state";
    press(w->BTXONOFF);
    EXPECT_TRUE(w->trx().CurState.TXOn);
    EXPECT_EQ(w->trx().KeyState, ksNormal);
    EXPECT_TRUE(w->BTRANS->isEnabled());
    sim.clearRecord();
    press(w->BTRANS);
    EXPECT_EQ(received(1).substr(0, 1), "\"") << "TRANSMIT keys, it does not unkey";
    press(w->BTRANS);
}

// A channel whose transmitter is off, chosen from the Channels menu while transmitting:
// the transmission ends on the panel too (TRANSMIT disabled and reading TRANSMIT, not
// RECEIVE), TX ON/OFF switches the transmitter on again and TRANSMIT then keys anew.
TEST_F(KeysWindow, AChannelWithTheTransmitterOffEndsATransmission) {
    TRadioState channel = w->trx().CurState;  // as the power-on left it
    channel.TXOn = false;
    const RadioStateImage image = encodeRadioState(channel);
    QFile file(folders.ChannelsDir + QStringLiteral("Listen.dat"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(reinterpret_cast<const char*>(image.data()), static_cast<qint64>(image.size()));
    file.close();
    w->MenuItem(QStringLiteral("MRELCH"))->trigger();  // File > Reload channels directory
    const QList<QAction*> items = w->MenuItem(QStringLiteral("MChannels"))->menu()->actions();
    ASSERT_EQ(items.size(), 1);
    ASSERT_EQ(items[0]->text(), QStringLiteral("Listen"));

    press(w->BTRANS);
    EXPECT_EQ(received(2), "\"C");
    ASSERT_EQ(w->BTRANS->Caption(), QStringLiteral("RECEIVE"));
    ASSERT_TRUE(w->MenuItem(QStringLiteral("MChannels"))->isEnabled());
    items[0]->trigger();
    EXPECT_FALSE(sim.model().txOn) << "the channel's restore switched the transmitter off";
    EXPECT_FALSE(sim.model().transmitting);
    EXPECT_FALSE(w->trx().CurState.Transmitting);
    EXPECT_FALSE(w->Ops().Keys().TX.isActive());
    EXPECT_FALSE(w->BTRANS->isEnabled());
    EXPECT_EQ(w->BTRANS->Caption(), QStringLiteral("TRANSMIT"));

    std::this_thread::sleep_for(30ms);
    sim.clearRecord();
    press(w->BTXONOFF);
    EXPECT_EQ(received(11), "u;142000<0d>C");
    EXPECT_EQ(w->BTXONOFF->Caption(), QStringLiteral("TX\nON/OFF (ON)"));
    EXPECT_TRUE(w->BTRANS->isEnabled());
    sim.clearRecord();
    press(w->BTRANS);
    EXPECT_EQ(received(1).substr(0, 1), "\"") << "TRANSMIT keys, it does not unkey";
    EXPECT_TRUE(sim.model().transmitting);
    press(w->BTRANS);
}

TEST_F(KeysWindow, DimmerUpSetsTheUnitsDimmer) {
    w->trx().CurState.Dimmer = 3;
    press(w->BDIMUP);
    EXPECT_EQ(received(3), "z4<0d>");
    EXPECT_EQ(w->LogLines().last(), QStringLiteral("Dimmer level = 4"));
    EXPECT_EQ(sim.model().dimmer, 4);
}

TEST_F(KeysWindow, ASplitModeFlashesTheOtherSidesKey) {
    // Split choices come from the PC keyboard during an entry (the key rules disable
    // the mode keys there); the operation is the same.
    w->trx().KeyState = ksRXFreq;
    w->Ops().Keys().Click(PanelKey::BLSB);
    EXPECT_EQ(received(4), ":Y<0d>C");
    EXPECT_EQ(w->trx().KeyState, ksNormal);
    EXPECT_TRUE(lit(w->BLSB)) << "the receiving side's key";
    EXPECT_TRUE(w->FLASH->isActive());
    EXPECT_EQ(w->FlashButton, w->BUSB) << "the transmitting side's key flashes";
    EXPECT_EQ(sim.model().rxMode, cusim::UnitMode::LSB);
    EXPECT_EQ(sim.model().txMode, cusim::UnitMode::USB);
}

}  // namespace

// The window's side of the self tests and the service items: the items of "Other
// functions" and "Enable prog tune step" reach their operations, and the window shows
// what those ask for (the keys of the manual test and of an alarm, "SCAN_TU").

#include <QAction>
#include <QTest>
#include <QTimer>
#include <thread>

#include "PanelLinkFixture.h"

using namespace std::chrono_literals;

namespace {

class PanelService : public PanelLink {
  protected:
    void SetUp() override {
        PanelLink::SetUp();
        connect();
        w->MSGDblClick();
    }
    void trigger(const char* item) { w->MenuItem(QString::fromLatin1(item))->trigger(); }
    std::string received() {
        std::this_thread::sleep_for(30ms);
        return cusim::printable(sim.received());
    }
    QStringList enabledKeys() const {
        QStringList names;
        for (const TJButton* k : w->Keys)
            if (k->isEnabled()) names << k->objectName();
        names.sort();
        return names;
    }
};

TEST_F(PanelService, MenuItemsReachTheirOperations) {
    const struct {
        const char* item;
        std::string wireStart;
        QString line;
    } cases[] = {
        {"MRCU", "246\r", QStringLiteral("CU8000 version: CU8000-92.0")},
        {"MRTU", "247\r", QStringLiteral("TU8000 version: TU8000-11.0")},
        {"MRCONF", "(", QStringLiteral("TU8000 configuration: 00000000")},
        {"MRBFO", "244\r", QStringLiteral("BFO = +0.8 kHz")},
        {"MSTOBFO", "244\rd\r", QStringLiteral("BFO frequency stored: +0.8 kHz")},
        {"MRELPRIO", "\x04", QStringLiteral("Remote priority released.")},
        {"MRSTSCBP", "%\r", QString()},
        {"MADVSCPTR", "%", QStringLiteral("ScanBuf mode, frequency unknown.")},
    };
    for (const auto& c : cases) {
        w->trx().KeyState = ksNormal;
        w->MSGDblClick();
        sim.clearRecord();
        trigger(c.item);
        EXPECT_TRUE(received().starts_with(cusim::printable(c.wireStart))) << c.item << ": " << received();
        if (!c.line.isEmpty()) {
            EXPECT_TRUE(w->LogLines().contains(c.line)) << c.item;
        }
    }
    EXPECT_EQ(w->GetRXString().trimmed(), QStringLiteral("SCAN_TU"));
    EXPECT_EQ(w->GetTXString().trimmed(), QStringLiteral("SCAN_TU"));
}

// The option stores its tick first, then the unit gets the option register or the
// 1 kHz step.
TEST_F(PanelService, ProgTuneStepOption) {
    QAction* item = w->MenuItem(QStringLiteral("MPROGSTEP"));
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_TRUE(w->Config().radio.MPROGSTEP);
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(received(), cusim::printable("{16\r"));
    sim.clearRecord();
    item->trigger();
    EXPECT_FALSE(w->Config().radio.MPROGSTEP);
    EXPECT_TRUE(received().starts_with(cusim::printable("w2\r")));
    EXPECT_TRUE(w->LogLines().contains(QStringLiteral("Programmable tune step disabled.")));
}

// While an alarm repeats only SUPPLY ON/OFF is enabled (and refuses); Stop alarm gives
// the keys back.
TEST_F(PanelService, AlarmKeepsTheKeysDisabledUntilStopped) {
    w->Ops().Keys().CMDRPT.setInterval(200);
    trigger("MTSTALRM");
    EXPECT_EQ(enabledKeys(), QStringList({QStringLiteral("BONOFF")}));
    QTest::qWait(300);
    trigger("MSTPALRM");
    EXPECT_TRUE(received().ends_with("b"));
    EXPECT_TRUE(w->LogLines().contains(QStringLiteral("Alarm stopped.")));
    EXPECT_GT(enabledKeys().size(), 10);
}

// In the manual test's wait for a key, ENTER and the DIMMER keys can be pressed (and
// SUPPLY ON/OFF), nothing else.
TEST_F(PanelService, ManualTestOffersEnterAndTheDimmerKeys) {
    SelfTests& tests = w->Ops().SelfTest();
    tests.CharTimeout = 400ms;
    tests.PowerOffWaitSecs = 0.2;
    tests.RestartWaitSecs = 0.2;
    sim.update([](cusim::UnitModel& m) { m.selfTests.manual = {"*0100"}; });
    QStringList keysInWait;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!keysInWait.isEmpty() || w->trx().KeyState != ksManTest || w->LogLines().isEmpty()) return;
        keysInWait = enabledKeys();
        w->BENTER->Click();
    });
    poll.start(50);
    trigger("MTESTMAN");
    poll.stop();
    EXPECT_EQ(keysInWait, QStringList({QStringLiteral("BDIMDN"), QStringLiteral("BDIMUP"),
                                       QStringLiteral("BENTER"), QStringLiteral("BONOFF")}));
    EXPECT_TRUE(w->LogLines().contains(QStringLiteral("Test #01:   Result: 00")));
    EXPECT_TRUE(w->trx().link().PortOpen()) << "powered on again after the test";
}

}  // namespace

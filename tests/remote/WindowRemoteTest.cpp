// The remote-control server in the real main window (offscreen) with the simulated
// unit: SUPPLY ON/OFF makes it listen, a client's frequency shows on the panel's RX
// display at the next housekeeping tick, the NET lamp follows the connection, and
// SUPPLY ON/OFF again drops the client. A client's transmitter keying shows on TRANSMIT
// at the next tick.

#include <QTimer>
#include <thread>

#include "CuSimulator.h"
#include "PanelFixture.h"
#include "RemoteProgram.h"
#include "Shape.h"
#include "TestClient.h"

using namespace std::chrono_literals;

namespace {

class WindowRemote : public PanelTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(sim.start()) << sim.error();
        TConfig settings = DefaultSettings();
        settings.radio.SerialPortName = QString::fromStdString(sim.slavePath());
        settings.TCPServerHost = QStringLiteral("127.0.0.1");
        settings.TCPServerPort = 0;  // a free port of the system's choice
        Make(settings);
        remote = std::make_unique<RemoteProgram>(program->panel);
        w->show();
    }
    void TearDown() override {
        if (w && w->trx().link().PortOpen()) w->BONOFF->Click();
        remote.reset();
    }

    std::unique_ptr<RemoteProgram> remote;
    cusim::CuSimulator sim;
};

}  // namespace

TEST_F(WindowRemote, ClientTunesThePanel) {
    w->BONOFF->Click();
    ASSERT_TRUE(w->trx().link().PortOpen());
    ASSERT_TRUE(remote->Server.Listening());
    EXPECT_EQ(w->TSHConnected->BrushColor(), w->LedDimColor);

    TestClient client(remote->Server.ServerPort());
    client.Send("F 7050000\n");
    EXPECT_TRUE(client.WaitFor("RPRT 0\n")) << client.received;
    // The tick redisplays the frequency and lights the NET lamp.
    EXPECT_TRUE(PumpUntil([&] { return w->GetRXString().contains(QStringLiteral("7050")); }, 2s))
        << w->GetRXString().toStdString();
    EXPECT_TRUE(w->GetTXString().contains(QStringLiteral("7050"))) << w->GetTXString().toStdString();
    EXPECT_EQ(w->TSHConnected->BrushColor(), w->LedLitColor);

    client.Close();
    EXPECT_TRUE(PumpUntil([&] { return w->TSHConnected->BrushColor() == w->LedDimColor; }, 2s));

    TestClient second(remote->Server.ServerPort());
    ASSERT_TRUE(PumpUntil([&] { return remote->State.RemoteClients == 1; }));
    w->BONOFF->Click();
    EXPECT_FALSE(w->trx().link().PortOpen());
    EXPECT_FALSE(remote->Server.Listening());
    EXPECT_TRUE(second.WaitForClose());
}

// A client keys and unkeys the transmitter: the next tick shows it on TRANSMIT (it reads
// RECEIVE while transmitting), and nothing but the transmit commands goes to the unit.
TEST_F(WindowRemote, ClientKeyingShowsOnTransmitAtTheNextTick) {
    w->BONOFF->Click();
    ASSERT_TRUE(remote->Server.Listening());
    std::this_thread::sleep_for(30ms);  // the last ACK of the power-on
    sim.clearRecord();
    TestClient client(remote->Server.ServerPort());
    ASSERT_EQ(w->BTRANS->Caption(), QStringLiteral("TRANSMIT"));

    client.Send("T 1\n");
    EXPECT_TRUE(client.WaitFor("RPRT 0\n")) << client.received;
    remote->Housekeeping.FLSP_RCMDTimer();
    EXPECT_EQ(w->BTRANS->Caption(), QStringLiteral("RECEIVE"));
    EXPECT_TRUE(w->BTRANS->isEnabled());
    client.received.clear();
    client.Send("T 0\n");
    EXPECT_TRUE(client.WaitFor("RPRT 0\n")) << client.received;
    remote->Housekeeping.FLSP_RCMDTimer();
    EXPECT_EQ(w->BTRANS->Caption(), QStringLiteral("TRANSMIT"));
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(cusim::printable(sim.received()), "\"#");
    EXPECT_FALSE(sim.model().transmitting);
}

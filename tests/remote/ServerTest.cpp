// The TCP server shell with real sockets, the interpreter on a Transceiver on the
// simulated unit: framing over the stream (split, joined, overlong, a remainder without
// LF), hostile clients (binary junk, abrupt resets in the middle of a command, a client
// that never reads, 50 at once), quit, the client count behind the NET lamp, the
// warnings in the log, and a power-off that drops the server while a command runs.

#include <QTcpServer>
#include <memory>
#include <random>

#include "RemoteCommands.h"
#include "RemoteTcpServer.h"
#include "RemoteTestSupport.h"
#include "TestClient.h"

using namespace std::chrono_literals;

namespace {

const std::string DumpStateText = [] {
    std::string text;
    for (const std::string_view line : remote::DumpStateReply()) text.append(line).append("\n");
    return text;
}();

class ServerTest : public RemoteTest {
  protected:
    void SetUp() override {
        RemoteTest::SetUp();
        // The program's RunGUI: window (and socket) events run inside exchanges.
        host.onRunGUI = [] { QCoreApplication::processEvents(); };
        ASSERT_TRUE(tcp.Listen(QStringLiteral("127.0.0.1"), 0));
        port = tcp.ServerPort();
        ASSERT_NE(port, 0);
        host.log.clear();
    }

    std::unique_ptr<TestClient> connectClient() {
        auto client = std::make_unique<TestClient>(port);
        EXPECT_TRUE(client->connected());
        return client;
    }
    // Runs events until the server counts `count` clients.
    bool clientsBecome(int count) {
        return PumpUntil([&] { return tcp.RemoteClients() == count && server.RemoteClients == count; });
    }

    RemoteTcpServer tcp{interpreter, radio, server};
    quint16 port = 0;
};

}  // namespace

TEST_F(ServerTest, JoinedLinesAreAllAnsweredInOrder) {
    auto c = connectClient();
    c->Send("f\nm\nv\n\\get_lock_mode\n");
    EXPECT_TRUE(c->WaitFor("14200000\nUSB\n2700\nVFOA\n0\nRPRT 0\n")) << c->received;
}

TEST_F(ServerTest, SplitCommandIsJoined) {
    auto c = connectClient();
    c->Send("F 705");
    PumpFor(50ms);
    c->Send("0000\n");
    EXPECT_TRUE(c->WaitFor("RPRT 0\n")) << c->received;
    EXPECT_EQ(tr.CurState.RXFreq, 7050000);
    EXPECT_EQ(unitGot(), ":;070500\r\x04");
}

TEST_F(ServerTest, CrLfLines) {
    auto c = connectClient();
    c->Send("f\r\nt\r\n");
    EXPECT_TRUE(c->WaitFor("14200000\n0\n")) << c->received;
}

TEST_F(ServerTest, RemainderWithoutLfRunsAfterAPause) {
    auto c = connectClient();
    c->Send("f");
    PumpFor(RemoteTcpServer::IdlePause / 2);
    c->Poll();
    EXPECT_EQ(c->received, "");  // not yet: more of the line may come
    EXPECT_TRUE(c->WaitFor("14200000\n", 2s)) << c->received;
}

TEST_F(ServerTest, PiecesWithinThePauseAreOneCommand) {
    auto c = connectClient();
    for (const char* piece : {"F", " ", "705", "0000"}) {
        c->Send(piece);
        PumpFor(RemoteTcpServer::IdlePause / 4);
    }
    EXPECT_TRUE(c->WaitFor("RPRT 0\n", 2s)) << c->received;
    EXPECT_EQ(tr.CurState.RXFreq, 7050000);
}

TEST_F(ServerTest, OverlongLineIsRefusedAndNeverRun) {
    auto c = connectClient();
    c->Send("F 7050000" + std::string(400, ' ') + "x\nf\n");
    EXPECT_TRUE(c->WaitFor("RPRT -1\n14200000\n")) << c->received;
    EXPECT_EQ(unitGot(), "");
}

TEST_F(ServerTest, QuitClosesAfterItsAnswer) {
    auto c = connectClient();
    ASSERT_TRUE(clientsBecome(1));
    c->Send("q\nf\n");
    EXPECT_TRUE(c->WaitForClose());
    EXPECT_EQ(c->received, "RPRT 0\n");
    EXPECT_TRUE(clientsBecome(0));
    EXPECT_TRUE(server.RemotePanelPending);
    // The next command comes on a new connection.
    auto again = connectClient();
    again->Send("f\n");
    EXPECT_TRUE(again->WaitFor("14200000\n"));
}

TEST_F(ServerTest, BinaryJunkIsAnsweredAndServingGoesOn) {
    std::mt19937 random(1234);
    auto c = connectClient();
    std::string junk;
    for (int i = 0; i < 20000; ++i) junk.push_back(static_cast<char>(random() % 256));
    // Nothing that keys the transmitter or retunes, whatever the junk spells.
    std::erase_if(junk, [](char ch) {
        return std::string_view("TFISLUMXq\\").find(ch) != std::string_view::npos;  // nor quits
    });
    c->Send(junk);
    c->Send("\nf\n");
    EXPECT_TRUE(PumpUntil([&] {
        c->Poll();
        return c->received.ends_with("\n14200000\n");
    })) << c->received.size();
    EXPECT_FALSE(c->closedByServer);
    EXPECT_GT(std::count(c->received.begin(), c->received.end(), '\n'), 50);
    EXPECT_FALSE(tr.CurState.Transmitting);
    // Every line of the answers is short and well formed.
    std::size_t start = 0;
    while (start < c->received.size()) {
        const std::size_t lf = c->received.find('\n', start);
        ASSERT_NE(lf, std::string::npos);
        EXPECT_LE(lf - start, 255u);
        start = lf + 1;
    }
}

TEST_F(ServerTest, ResetInTheMiddleOfACommand) {
    options.MSHOWC = true;  // the long exchange processes events after every send
    auto c = connectClient();
    ASSERT_TRUE(clientsBecome(1));
    bool reset = false;
    host.onRunGUI = [&] {
        if (!reset && tr.link().CmdBusy) {
            reset = true;
            c->Reset();
        }
        QCoreApplication::processEvents();
    };
    c->Send("L RF 0.5\nf\n");
    EXPECT_TRUE(clientsBecome(0));
    EXPECT_TRUE(reset);
    // The command ran to its end on the unit; the answer went nowhere.
    EXPECT_TRUE(PumpUntil([&] { return tr.CurState.Sensitivity == 30 && !tr.link().CmdBusy; }));
    auto next = connectClient();
    next->Send("l RF\n");
    EXPECT_TRUE(next->WaitFor("0.5\n")) << next->received;
}

TEST_F(ServerTest, CommandsOfOthersRunInsideALongOneAndLinesKeepTheirOrder) {
    options.MSHOWC = true;
    auto slow = connectClient();
    auto other = connectClient();
    ASSERT_TRUE(clientsBecome(2));
    bool asked = false;
    host.onRunGUI = [&] {
        if (!asked && tr.link().CmdBusy) {
            asked = true;
            other->Send("f\nF 3500000\n");
            // The same client's next line waits for the one running.
            slow->Send("t\n");
        }
        QCoreApplication::processEvents();
    };
    slow->Send("L RF 0.5\n");
    EXPECT_TRUE(other->WaitFor("14200000\nRPRT -14\n")) << other->received;
    EXPECT_TRUE(slow->WaitFor("RPRT 0\n0\n")) << slow->received;
    EXPECT_EQ(tr.CurState.RXFreq, 14200000);
}

TEST_F(ServerTest, FiftyClientsAtOnce) {
    std::vector<std::unique_ptr<TestClient>> clients;
    for (int i = 0; i < 50; ++i) clients.push_back(connectClient());
    ASSERT_TRUE(clientsBecome(50));
    for (auto& c : clients) c->Send("f\n\\dump_state\nt\n");
    const std::string expected = "14200000\n" + DumpStateText + "0\n";
    for (auto& c : clients) EXPECT_TRUE(c->WaitFor(expected)) << c->received;
    // Half leave in order, a quarter reset, the rest quit.
    for (int i = 0; i < 25; ++i) clients[i]->Close();
    for (int i = 25; i < 37; ++i) clients[i]->Reset();
    for (int i = 37; i < 50; ++i) clients[i]->Send("q\n");
    EXPECT_TRUE(clientsBecome(0)) << tcp.RemoteClients();
}

TEST_F(ServerTest, ClientThatNeverReadsDoesNotStopOthers) {
    auto greedy = connectClient();
    auto polite = connectClient();
    ASSERT_TRUE(clientsBecome(2));
    const int asked = 3000;
    std::string flood;
    for (int i = 0; i < asked; ++i) flood += "\\dump_state\n";
    greedy->Send(flood);
    // Served at once while the greedy one's answers pile up unread.
    for (int i = 0; i < 5; ++i) {
        polite->received.clear();
        polite->Send("f\n");
        EXPECT_TRUE(polite->WaitFor("14200000\n", 1s)) << polite->received;
    }
    // Once it reads, it gets every answer, whole and in order.
    EXPECT_TRUE(greedy->WaitForBytes(DumpStateText.size() * asked, 30s)) << greedy->received.size();
    EXPECT_EQ(greedy->received.size(), DumpStateText.size() * asked);
    EXPECT_EQ(greedy->received.substr(0, DumpStateText.size()), DumpStateText);
    EXPECT_TRUE(greedy->received.ends_with(DumpStateText));
}

TEST_F(ServerTest, ClientCountFollowsTheLiveConnections) {
    EXPECT_EQ(server.RemoteClients, 0);
    std::vector<int> changes;
    QObject::connect(&tcp, &RemoteTcpServer::RemoteClientsChanged, [&](int n) { changes.push_back(n); });
    auto a = connectClient();
    auto b = connectClient();
    ASSERT_TRUE(clientsBecome(2));
    a->Close();
    ASSERT_TRUE(clientsBecome(1));
    b->Reset();
    ASSERT_TRUE(clientsBecome(0));
    EXPECT_EQ(changes, (std::vector<int>{1, 2, 1, 0}));
    // The log has no network error for an orderly or an abrupt close.
    EXPECT_TRUE(host.log.isEmpty()) << host.log.join(QLatin1Char('|')).toStdString();
}

TEST_F(ServerTest, PowerOffDuringACommandDropsEverything) {
    options.MSHOWC = true;
    auto c = connectClient();
    auto idle = connectClient();
    ASSERT_TRUE(clientsBecome(2));
    bool dropped = false;
    host.onRunGUI = [&] {
        if (!dropped && tr.link().CmdBusy) {
            dropped = true;
            tcp.Disconnect();  // power-off from the events of the exchange
        }
        QCoreApplication::processEvents();
    };
    c->Send("L RF 0.2\nf\n");
    EXPECT_TRUE(c->WaitForClose());
    EXPECT_TRUE(idle->WaitForClose());
    EXPECT_TRUE(dropped);
    EXPECT_EQ(c->received, "");
    EXPECT_FALSE(tcp.Listening());
    EXPECT_EQ(tcp.RemoteClients(), 0);
    EXPECT_EQ(server.RemoteClients, 0);
    // Listening again serves new clients.
    ASSERT_TRUE(tcp.Listen(QStringLiteral("127.0.0.1"), 0));
    port = tcp.ServerPort();
    auto fresh = connectClient();
    fresh->Send("t\n");
    EXPECT_TRUE(fresh->WaitFor("0\n"));
}

TEST_F(ServerTest, WarningWhenAClientConnectsWhileFollowOrStatusIsOn) {
    radio.followOrStatus = true;
    auto c = connectClient();
    ASSERT_TRUE(clientsBecome(1));
    EXPECT_EQ(host.log,
              (QStringList{QStringLiteral("WARNING!"), QStringLiteral("Remote connected with Transceiver"),
                           QStringLiteral("and/or Status reading enabled,"),
                           QStringLiteral("expect possible strange effects!")}));
    c->Send("f\n");
    EXPECT_TRUE(c->WaitFor("14200000\n"));
}

TEST_F(ServerTest, ListeningBeyondLoopbackIsSaidOnce) {
    tcp.Disconnect();
    ASSERT_TRUE(tcp.Listen(QStringLiteral("0.0.0.0"), 0));
    ASSERT_EQ(host.log.size(), 1);
    EXPECT_TRUE(
        host.log[0].contains(QStringLiteral("anyone who can reach that port can tune the radio and key its "
                                            "transmitter")))
        << host.log[0].toStdString();
    EXPECT_TRUE(host.log[0].contains(QStringLiteral("0.0.0.0:")));
    // Clients connecting afterwards add nothing.
    port = tcp.ServerPort();
    auto c = connectClient();
    ASSERT_TRUE(clientsBecome(1));
    EXPECT_EQ(host.log.size(), 1);
    // An empty host is every address: said as well; the loopback says nothing.
    tcp.Disconnect();
    ASSERT_TRUE(tcp.Listen(QString(), 0));
    EXPECT_EQ(host.log.size(), 2);
    tcp.Disconnect();
    ASSERT_TRUE(tcp.Listen(QStringLiteral("localhost"), 0));
    {
        // A client given 127.0.0.1 reaches a server told "localhost".
        port = tcp.ServerPort();
        auto local = connectClient();
        local->Send("t\n");
        EXPECT_TRUE(local->WaitFor("0\n"));
    }
    ASSERT_TRUE(tcp.Listen(QStringLiteral("127.0.0.1"), 0));
    EXPECT_EQ(host.log.size(), 2);
}

TEST_F(ServerTest, ListenFailsOnATakenPortOrAForeignAddress) {
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::LocalHost, 0));
    tcp.Disconnect();
    EXPECT_FALSE(tcp.Listen(QStringLiteral("127.0.0.1"), other.serverPort()));
    EXPECT_FALSE(tcp.Listening());
    const QString taken = QStringLiteral("127.0.0.1:%1").arg(other.serverPort());
    EXPECT_EQ(tcp.ListenFailure(),
              taken + QStringLiteral(
                          ": address already in use (change it in Options, TCP Server address:port...)"));
    EXPECT_EQ(tcp.ListenFailedLines(),
              (QStringList{QStringLiteral("TRPserver socket: listen() failed"), tcp.ListenFailure()}));
    EXPECT_FALSE(tcp.Listen(QStringLiteral("192.0.2.1"), 0));  // not an address of this machine
    EXPECT_EQ(tcp.ListenFailure(),
              QStringLiteral("192.0.2.1:0: address not available on this computer (change it in Options, "
                             "TCP Server address:port...)"));
    EXPECT_TRUE(host.log.isEmpty());
    // Listening again clears the reason.
    ASSERT_TRUE(tcp.Listen(QStringLiteral("127.0.0.1"), 0));
    EXPECT_TRUE(tcp.ListenFailure().isEmpty());
}

// The address dialog in the real main window (offscreen): the menu item opens it with
// the server's address, a valid address makes the server listen there at once and is
// saved, anything else shows the syntax message, empties the field and changes
// nothing. Also the window's two lights of the housekeeping tick.

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>

#include "AddressDialog.h"
#include "PanelFixture.h"
#include "RemoteProgram.h"
#include "Shape.h"

namespace {

// Records what the window asks of the server.
struct RecordingServer : RemoteServer {
    // Each call is recorded in order as "Listen host:port" or "Disconnect", so tests compare the
    // whole sequence at once.
    std::vector<std::string> calls;
    // A test clears this to make Listen fail, so the window's failure log line can be checked.
    bool listenSucceeds = true;
    bool Listen(const QString& host, uint16_t port) override {
        calls.push_back("Listen " + host.toStdString() + ":" + std::to_string(port));
        return listenSucceeds;
    }
    bool Listening() const override { return false; }
    void Disconnect() override { calls.push_back("Disconnect"); }
};

// SetUp puts the recording server into the window's power object before showing the window.
// TearDown clears that pointer so the window is left holding no pointer to the fixture's server.
class AddressDialog : public PanelTest {
  protected:
    void SetUp() override {
        PanelTest::SetUp();
        w->Power().TRPServer = &server;
        w->show();
    }
    void TearDown() override { w->Power().TRPServer = nullptr; }

    // Opens the dialog through the window's menu item, found by its object name, as a user would.
    // The ASSERT inside only leaves this helper, so callers go on even if the dialog is not
    // visible.
    void open() {
        w->MenuItem(QStringLiteral("MTCPSERVER"))->trigger();
        ASSERT_TRUE(w->FTCP->isVisible());
    }
    // Types the text and clicks OK, which runs the same validation path a user triggers.
    void ok(const QString& text) {
        w->FTCP->EDADDPORT->setText(text);
        w->FTCP->BOK->click();
    }
    // The edit's text colour shows the error state: red while the syntax message is up, black
    // again afterwards.
    QColor editColour() const { return w->FTCP->EDADDPORT->palette().color(QPalette::Text); }

    RecordingServer server;
};

}  // namespace

TEST_F(AddressDialog, IsBuiltByTheFirstOpeningAndKeptAfter) {
    // The dialog is built lazily, so the pointer is null until the first opening.
    EXPECT_EQ(w->FTCP, nullptr);
    open();
    const TFTCP* const first = w->FTCP.get();
    w->FTCP->close();
    open();
    EXPECT_EQ(w->FTCP.get(), first);
}

TEST_F(AddressDialog, MenuOpensItWithTheServersAddress) {
    open();
    EXPECT_EQ(w->FTCP->EDADDPORT->text(), QStringLiteral("127.0.0.1:4538"));
    EXPECT_EQ(w->FTCP->windowTitle(), QStringLiteral("Enter address:port"));
    EXPECT_EQ(w->FTCP->size(), QSize(TFTCP::ClientW, TFTCP::ClientH));
    EXPECT_EQ(w->FTCP->BOK->text(), QStringLiteral("OK"));
    EXPECT_EQ(w->FTCP->EDADDPORT->font().pixelSize(), 16);
    EXPECT_EQ(w->FTCP->BOK->height(), TFTCP::ButtonH);
    // Not modal: the main window stays usable.
    EXPECT_FALSE(w->FTCP->isModal());
}

TEST_F(AddressDialog, ValidAddressListensAtOnceAndIsSaved) {
    open();
    const int before = saves;
    ok(QStringLiteral("127.0.0.1:4600"));
    // The old listener is dropped before the new address is tried, so both calls arrive in this
    // order.
    EXPECT_EQ(server.calls, (std::vector<std::string>{"Disconnect", "Listen 127.0.0.1:4600"}));
    EXPECT_FALSE(w->FTCP->isVisible());
    EXPECT_EQ(w->Config().TCPServerHost, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(w->Config().TCPServerPort, 4600);
    // saves counts configuration writes, and exactly one is expected per accepted address.
    EXPECT_EQ(saves, before + 1);
    QFile file(folders.ConfigDir + QLatin1String(ConfigFile::ConfigFileName));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("<TCPServerPort>4600</TCPServerPort>"));
    EXPECT_TRUE(dialogs.messages.empty());
    // Reopened, it shows the new address.
    open();
    EXPECT_EQ(w->FTCP->EDADDPORT->text(), QStringLiteral("127.0.0.1:4600"));
}

TEST_F(AddressDialog, EmptyHostIsEveryAddress) {
    open();
    // An empty host before the colon is accepted. It reaches the server as an empty host and is
    // stored as a null QString.
    ok(QStringLiteral(":4538"));
    EXPECT_EQ(server.calls, (std::vector<std::string>{"Disconnect", "Listen :4538"}));
    EXPECT_EQ(w->Config().TCPServerHost, QString());
}

TEST_F(AddressDialog, InvalidTextsShowTheSyntaxMessageAndChangeNothing) {
    // The cases are: no colon, empty port, non-numeric port, zero, above 65535, negative, and
    // empty text.
    for (const char* text :
         {"localhost", "127.0.0.1:", "127.0.0.1:abc", "127.0.0.1:0", "127.0.0.1:70074", "127.0.0.1:-1", ""}) {
        open();
        dialogs.messages.clear();
        server.calls.clear();
        const int before = saves;
        QColor during;
        // The hook runs while the message is shown, capturing the colour at that moment rather
        // than after the dialog resets it.
        dialogs.onMessage = [&] { during = editColour(); };
        ok(QString::fromLatin1(text));
        ASSERT_EQ(dialogs.messages.size(), 1u) << text;
        EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Invalid syntax, use address:port")) << text;
        EXPECT_EQ(during, QColor(Qt::red)) << text;
        EXPECT_EQ(editColour(), QColor(Qt::black)) << text;
        EXPECT_TRUE(w->FTCP->EDADDPORT->text().isEmpty()) << text;
        EXPECT_TRUE(w->FTCP->isVisible()) << text;
        EXPECT_TRUE(server.calls.empty()) << text;
        EXPECT_EQ(saves, before) << text;
        EXPECT_EQ(w->Config().TCPServerPort, 4538) << text;
    }
}

TEST_F(AddressDialog, FailedListenIsLogged) {
    server.listenSucceeds = false;
    open();
    ok(QStringLiteral("127.0.0.1:4600"));
    EXPECT_TRUE(w->LogLines().contains(QStringLiteral("TRPserver socket: listen() failed")));
    // The address is kept for the next power-on.
    EXPECT_EQ(w->Config().TCPServerPort, 4600);
}

// With the program's own server: the address dialog listens whatever the power state,
// and a port that is taken is reported.
TEST_F(AddressDialog, ProgramServerListensWhileTheRadioIsOff) {
    // Uses the program's real server, with the radio's link still closed, to show that listening
    // does not depend on power.
    RemoteProgram remote(program->panel);
    ASSERT_FALSE(w->trx().link().PortOpen());
    // Binding to port 0 lets the system pick a port. Closing the probe frees that port so the
    // dialog can take it.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 freePort = probe.serverPort();
    probe.close();
    open();
    ok(QStringLiteral("127.0.0.1:%1").arg(freePort));
    EXPECT_TRUE(remote.Server.Listening());
    EXPECT_EQ(remote.Server.ServerPort(), freePort);

    // taken keeps its port bound, so the dialog's listen on the same port fails with "address in
    // use".
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
    open();
    ok(QStringLiteral("127.0.0.1:%1").arg(taken.serverPort()));
    EXPECT_FALSE(remote.Server.Listening());
    EXPECT_TRUE(w->LogLines().contains(QStringLiteral("TRPserver socket: listen() failed")));
    // Followed by where and why.
    const QStringList log = w->LogLines();
    // The failure line must be second to last, followed by the line giving the address and the
    // reason.
    ASSERT_GE(log.size(), 2);
    EXPECT_EQ(log[log.size() - 2], QStringLiteral("TRPserver socket: listen() failed"));
    EXPECT_EQ(log.last(), QStringLiteral("127.0.0.1:%1: address already in use (change it in Options, TCP "
                                         "Server address:port...)")
                              .arg(taken.serverPort()));
}

TEST_F(AddressDialog, TheTicksLightsOnThePanel) {
    w->ShowSpeakerLight(true);
    EXPECT_TRUE(lit(w->BSPKR));
    w->ShowSpeakerLight(false);
    EXPECT_FALSE(lit(w->BSPKR));
    w->ShowNetLamp(true);
    EXPECT_EQ(w->TSHConnected->BrushColor(), w->LedLitColor);
    w->ShowNetLamp(false);
    EXPECT_EQ(w->TSHConnected->BrushColor(), w->LedDimColor);
}

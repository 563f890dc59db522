// The window's part in remote control: the menu item "TCP Server address:port..." with
// its dialog, and listening anew on the address chosen there.

#include <QAction>

#include "AddressDialog.h"
#include "MainWindow.h"

void TTRP::ConnectRemote() {
    connect(MenuItem(QStringLiteral("MTCPSERVER")), &QAction::triggered, this, &TTRP::MTCPSERVERClick);
}

void TTRP::MTCPSERVERClick() {
    // Built the first time it is asked for, then only shown and hidden.
    if (!FTCP) {
        FTCP = std::make_unique<TFTCP>(dialogs_, this);
        FTCP->Accepted = [this](const ServerAddress& address) { ListenAt(address); };
    }
    FTCP->ShowFor(config_.TCPServerHost, config_.TCPServerPort);
}

void TTRP::ListenAt(const ServerAddress& address) {
    // At once, whatever the power state: the clients are dropped with the old socket.
    if (RemoteServer* server = Power().TRPServer) {
        server->Disconnect();
        if (!server->Listen(address.host, address.port)) {
            for (const QString& line : server->ListenFailedLines()) AddMessage(line);
        }
    }
    config_.TCPServerHost = address.host;
    config_.TCPServerPort = address.port;
    SaveConfig();
}

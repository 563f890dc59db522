#pragma once
// The remote-control server: a TCP server (TRPServer) on which rigctld clients connect,
// any number at once. Each client has its own line buffer; every line it sends is one
// command for the interpreter, answered on that client's connection in the order the
// lines came. Power-on has it listen, power-off drops it with every client (the
// RemoteServer seam); the address dialog has it listen anew.
//
// Everything runs on the GUI thread. A command may process events while it talks to the
// unit, so another client's command (or a key) can run inside it; one client's own lines
// never overtake each other, and a client that disconnects meanwhile is let go only
// when nothing of it is on the stack any more.
//
// Hostile clients: a line is at most 255 bytes (a longer one is answered RPRT -1 and
// dropped up to its LF), a client's buffers are capped at a few kB (it is read no faster
// than its commands run), a client that does not read its answers is not served until
// it has read most of them, and bytes 0..255 are all just bytes.

#include <QAbstractSocket>
#include <QObject>
#include <QTcpServer>
#include <chrono>
#include <memory>
#include <vector>

#include "RemoteServer.h"

class QTcpSocket;
class RemoteInterpreter;
class RemoteRadio;
struct RemoteReply;
struct RemoteServerState;

class RemoteTcpServer : public QObject, public RemoteServer {
    Q_OBJECT
  public:
    // A remainder without LF runs after this much silence from its client.
    static constexpr std::chrono::milliseconds IdlePause{200};
    // A client with more than this many answer bytes unread is not served meanwhile.
    static constexpr qint64 WriteBacklogLimit = 64 * 1024;

    RemoteTcpServer(RemoteInterpreter& interpreter, RemoteRadio& radio, RemoteServerState& state,
                    QObject* parent = nullptr);
    ~RemoteTcpServer() override;

    // ---- RemoteServer
    // Listens on host:port with address reuse: an IP address, a local host name, or empty
    // for every local address. When that is not the loopback, the log says once that
    // anyone who can reach the port can control the radio. False when listening failed
    // (logs nothing then: the callers say so, with ListenFailure()).
    bool Listen(const QString& host, uint16_t port) override;
    bool Listening() const override;
    // "address:port: reason" for the last failed Listen() (the host as given, "*" for
    // every address): address already in use, not available on this computer, host
    // name not found, ... with where to change it. Empty after a successful Listen().
    QString ListenFailure() const override;
    // Closes the listening socket and every client connection at once (forced).
    void Disconnect() override;

    // The port listened on (the chosen one for port 0); 0 while not listening.
    quint16 ServerPort() const;
    // Open client connections (also in RemoteServerState::RemoteClients).
    int RemoteClients() const;

  signals:
    // RemoteClients changed; count is the new value.
    void RemoteClientsChanged(int count);
    // A command ran or a network error was logged: it may have left a panel request for
    // the housekeeping tick.
    void PanelWorkLeft();

  private:
    struct Client;
    void TRPServerAccept();
    void TRPServerDisconnect(Client* client);
    void TRPServerError(Client* client, QAbstractSocket::SocketError error);
    void TRPServerReceive(Client* client);
    void IdleTimeout(Client* client);
    // Runs the client's complete lines in order, reading more as room allows.
    void Serve(Client* client);
    void RunLine(Client* client, const QByteArray& text, bool overlong);
    void Send(Client* client, const RemoteReply& reply);
    // Marks the client as gone; it is deleted once no call of it is on the stack.
    void Drop(Client* client);
    void Purge();
    void CountClients();
    void LogNetError(const QString& text);
    // Notes why listening on host:port failed (reason: a text of its own).
    void ListenFailed(const QString& host, uint16_t port, const QString& reason);

    RemoteInterpreter& interpreter_;
    RemoteRadio& radio_;
    RemoteServerState& state_;
    QTcpServer server_;
    std::vector<std::unique_ptr<Client>> clients_;
    bool purgeQueued_ = false;
    QString listenFailure_;
};

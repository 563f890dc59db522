#include "RemoteTcpServer.h"

#include <QHostInfo>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>

#include "RemoteInterpreter.h"
#include "RemoteInterpreterCall.h"
#include "RemoteLineBuffer.h"
#include "RemoteRadio.h"
#include "RemoteServerState.h"

namespace {

// host:port as the log shows it; "*" stands for every local address.
QString ShownAddress(const QString& host, quint16 port) {
    return (host.isEmpty() ? QStringLiteral("*") : host) + QLatin1Char(':') + QString::number(port);
}

}  // namespace

struct RemoteTcpServer::Client {
    QTcpSocket* socket = nullptr;  // a child of the QTcpServer; deleted later by Purge
    quint16 port = 0;              // the client's own port, shown in the trace
    RemoteLineBuffer buffer;
    QTimer idle;           // the pause that ends a remainder without LF
    int serving = 0;       // calls of Serve / RunLine for this client on the stack
    bool gone = false;     // disconnected or dropped: nothing more is read or sent
    bool closing = false;  // quit: the connection closes once its answer is out
};

RemoteTcpServer::RemoteTcpServer(RemoteInterpreter& interpreter, RemoteRadio& radio, RemoteServerState& state,
                                 QObject* parent)
    : QObject(parent), interpreter_(interpreter), radio_(radio), state_(state) {
    connect(&server_, &QTcpServer::newConnection, this, &RemoteTcpServer::TRPServerAccept);
    connect(&server_, &QTcpServer::acceptError, this,
            [this](QAbstractSocket::SocketError) { LogNetError(server_.errorString()); });
}

RemoteTcpServer::~RemoteTcpServer() {
    // The sockets are children of server_ and go with it.
    for (const auto& client : clients_) QObject::disconnect(client->socket, nullptr, this, nullptr);
    clients_.clear();
}

bool RemoteTcpServer::Listen(const QString& host, uint16_t port) {
    server_.close();
    listenFailure_.clear();
    QHostAddress address(QHostAddress::Any);
    if (!host.isEmpty() && !address.setAddress(host)) {
        // A name (localhost, the machine's own name): the first IPv4 address it stands
        // for, which is what clients given the same name reach first; else its first.
        const QList<QHostAddress> found = QHostInfo::fromName(host).addresses();
        if (found.isEmpty()) {
            //% "host name not found"
            ListenFailed(host, port, qtTrId("utcp.hostnotfound"));
            return false;
        }
        const auto v4 = std::find_if(found.begin(), found.end(), [](const QHostAddress& a) {
            return a.protocol() == QAbstractSocket::IPv4Protocol;
        });
        address = v4 != found.end() ? *v4 : found.front();
    }
    if (!server_.listen(address, port)) {
        switch (server_.serverError()) {
            case QAbstractSocket::AddressInUseError:
                //% "address already in use"
                ListenFailed(host, port, qtTrId("utcp.addressinuse"));
                break;
            case QAbstractSocket::SocketAddressNotAvailableError:
                //% "address not available on this computer"
                ListenFailed(host, port, qtTrId("utcp.addressnotavail"));
                break;
            case QAbstractSocket::SocketAccessError:
                //% "permission denied (ports below 1024 are for the system)"
                ListenFailed(host, port, qtTrId("utcp.listenaccess"));
                break;
            default:
                ListenFailed(host, port, server_.errorString());
        }
        return false;
    }
    if (!address.isLoopback()) {
        const QString where = ShownAddress(host, server_.serverPort());
        // clang-format off
        //% "Remote control listens on %s beyond this computer: anyone who can reach that port can tune the radio and key its transmitter."
        radio_.AddMessage(remote::Formatted(qtTrId("utcp.openbeyondloopback"), {where}));
        // clang-format on
    }
    return true;
}

void RemoteTcpServer::ListenFailed(const QString& host, uint16_t port, const QString& reason) {
    //% "%s: %s (change it in Options, TCP Server address:port...)"
    listenFailure_ = remote::Formatted(qtTrId("utcp.listenfailedat"), {ShownAddress(host, port), reason});
}

QString RemoteTcpServer::ListenFailure() const {
    return listenFailure_;
}

bool RemoteTcpServer::Listening() const {
    return server_.isListening();
}

void RemoteTcpServer::Disconnect() {
    server_.close();
    for (const auto& client : clients_) {
        if (client->gone) continue;
        Drop(client.get());
        client->socket->abort();
    }
    CountClients();
}

quint16 RemoteTcpServer::ServerPort() const {
    return server_.isListening() ? server_.serverPort() : 0;
}

int RemoteTcpServer::RemoteClients() const {
    return static_cast<int>(
        std::count_if(clients_.begin(), clients_.end(), [](const auto& c) { return !c->gone; }));
}

void RemoteTcpServer::TRPServerAccept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        auto client = std::make_unique<Client>();
        Client* c = client.get();
        c->socket = socket;
        c->port = socket->peerPort();
        // Qt reads no more from the system than this ahead of us: a client that sends
        // faster than its commands run is held back by TCP's flow control.
        socket->setReadBufferSize(RemoteLineBuffer::Capacity);
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        c->idle.setSingleShot(true);
        c->idle.setInterval(IdlePause);
        connect(&c->idle, &QTimer::timeout, this, [this, c] { IdleTimeout(c); });
        connect(socket, &QTcpSocket::readyRead, this, [this, c] { TRPServerReceive(c); });
        connect(socket, &QTcpSocket::bytesWritten, this, [this, c] { TRPServerReceive(c); });
        connect(socket, &QTcpSocket::disconnected, this, [this, c] { TRPServerDisconnect(c); });
        connect(socket, &QTcpSocket::errorOccurred, this,
                [this, c](QAbstractSocket::SocketError error) { TRPServerError(c, error); });
        clients_.push_back(std::move(client));
        CountClients();
        if (radio_.FollowOrStatusReading()) {
            // clang-format off
            //% "WARNING!\nRemote connected with Transceiver\nand/or Status reading enabled,\nexpect possible strange effects!"
            radio_.AddMessage(qtTrId("skanti.transstatusena"));
            // clang-format on
        }
        // Bytes may have come with the connection.
        if (!c->gone && socket->bytesAvailable() > 0) TRPServerReceive(c);
    }
}

void RemoteTcpServer::TRPServerDisconnect(Client* client) {
    Drop(client);
    CountClients();
}

void RemoteTcpServer::TRPServerError(Client* client, QAbstractSocket::SocketError error) {
    // A client's close, orderly or abrupt, comes as RemoteHostClosedError: not a fault.
    if (error == QAbstractSocket::RemoteHostClosedError || client->gone) return;
    LogNetError(client->socket->errorString());
}

void RemoteTcpServer::LogNetError(const QString& text) {
    //% "Net error occurred: %s"
    radio_.AddMessage(remote::Formatted(qtTrId("skanti.errornet"), {text}));
    state_.RemotePanelPending = true;
    emit PanelWorkLeft();
}

void RemoteTcpServer::TRPServerReceive(Client* client) {
    Serve(client);
}

void RemoteTcpServer::IdleTimeout(Client* client) {
    if (client->gone || client->serving > 0) return;  // Serve restarts the pause when it ends
    // Complete lines first (there are none unless the client was held back), then the
    // remainder the pause ended.
    Serve(client);
    // Bytes still waiting in the socket continue the line: no pause has ended it.
    if (client->gone || client->serving > 0 || client->closing || client->socket->bytesAvailable() > 0)
        return;
    if (std::optional<RemoteLineBuffer::Line> rest = client->buffer.TakeRemainder()) {
        ++client->serving;
        RunLine(client, rest->text, rest->overlong);
        --client->serving;
        if (client->gone) Drop(client);
    }
    Serve(client);
}

void RemoteTcpServer::Serve(Client* client) {
    // Re-entered (a command of this client is processing events): the call on the stack
    // goes on with whatever has come meanwhile.
    if (client->serving > 0 || client->gone) return;
    ++client->serving;
    QTcpSocket* socket = client->socket;
    bool received = false;
    while (!client->gone && !client->closing) {
        if (socket->bytesToWrite() > WriteBacklogLimit) break;  // resumed by bytesWritten
        if (std::optional<RemoteLineBuffer::Line> line = client->buffer.Next()) {
            RunLine(client, line->text, line->overlong);
            continue;
        }
        if (socket->bytesAvailable() <= 0 || client->buffer.Room() <= 0) break;
        const QByteArray data = socket->read(client->buffer.Room());
        if (data.isEmpty()) break;
        client->buffer.Append(data);
        received = true;
    }
    --client->serving;
    if (client->gone) {
        Drop(client);
        return;
    }
    if (!client->buffer.HasRemainder() || client->closing)
        client->idle.stop();
    else if (received || !client->idle.isActive())
        client->idle.start();
}

void RemoteTcpServer::RunLine(Client* client, const QByteArray& text, bool overlong) {
    const RemoteReply reply =
        overlong ? RemoteInterpreter::OverlongReply() : interpreter_.ParseRemoteCommand(text, client->port);
    emit PanelWorkLeft();
    // The client may have left (or been dropped by a power-off) while the command ran.
    if (client->gone) return;
    Send(client, reply);
}

void RemoteTcpServer::Send(Client* client, const RemoteReply& reply) {
    QByteArray bytes;
    for (const QByteArray& line : reply.lines) bytes.append(line).append('\n');
    // A socket the client has just closed is not written (its disconnect is on its way);
    // a failed write is not noticed.
    if (!bytes.isEmpty() && client->socket->state() == QAbstractSocket::ConnectedState)
        client->socket->write(bytes);
    if (reply.closeConnection) {
        client->closing = true;
        client->buffer.Clear();
        client->idle.stop();
        // After what is written has gone out; may report the disconnect at once.
        client->socket->disconnectFromHost();
    }
}

void RemoteTcpServer::Drop(Client* client) {
    if (!client->gone) {
        client->gone = true;
        client->idle.stop();
        client->buffer.Clear();
    }
    if (!purgeQueued_) {
        purgeQueued_ = true;
        QMetaObject::invokeMethod(this, &RemoteTcpServer::Purge, Qt::QueuedConnection);
    }
}

void RemoteTcpServer::Purge() {
    purgeQueued_ = false;
    std::erase_if(clients_, [this](const std::unique_ptr<Client>& c) {
        // A client with a call on the stack is dropped again when that call ends.
        if (!c->gone || c->serving > 0) return false;
        QObject::disconnect(c->socket, nullptr, this, nullptr);
        c->socket->abort();
        c->socket->deleteLater();
        return true;
    });
    CountClients();
}

void RemoteTcpServer::CountClients() {
    const int count = RemoteClients();
    if (count == state_.RemoteClients) return;
    state_.RemoteClients = count;
    emit RemoteClientsChanged(count);
}

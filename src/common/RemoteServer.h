#pragma once
// The remote-control server as the power operations see it: power-on has it listen on
// its configured address, power-off drops it with every client. The main window holds
// a pointer to one; without one, power on and off leave networking alone. A failed
// Listen() is logged by its caller, with the reason the server gives.

#include <QString>
#include <QStringList>
#include <cstdint>

class RemoteServer {
  public:
    virtual ~RemoteServer() = default;

    // Starts listening on host:port (an empty host: every local address). False when
    // listening could not be started (the address is taken, the host is not local).
    virtual bool Listen(const QString& host, uint16_t port) = 0;
    // True while the server listens.
    virtual bool Listening() const = 0;
    // Closes the listening socket and every client connection at once.
    virtual void Disconnect() = 0;
    // Why the last Listen() failed, as one line for the log: the address:port and the
    // reason. Empty when it did not fail, or when the server cannot tell.
    virtual QString ListenFailure() const { return {}; }

    // The log lines of a failed Listen(): "TRPserver socket: listen() failed", then the
    // reason when there is one.
    QStringList ListenFailedLines() const {
        QStringList lines{QStringLiteral("TRPserver socket: listen() failed")};
        if (const QString why = ListenFailure(); !why.isEmpty()) lines.append(why);
        return lines;
    }
};

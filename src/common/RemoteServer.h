#pragma once
// The remote-control server as the power operations see it: power-on has it listen on
// its configured address, power-off drops it with every client. The main window holds
// a pointer to one; without one, power on and off leave networking alone.

#include <QString>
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
};

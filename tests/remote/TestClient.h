#pragma once
// A TCP client for the server tests, on plain non-blocking POSIX sockets, so that it
// runs on the test's own thread beside the server's event processing (PumpUntil) and
// can misbehave at will: send bytes in any pieces, never read, reset the connection.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>

#include <QCoreApplication>

#include "Pump.h"

class TestClient {
  public:
    explicit TestClient(quint16 port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The kernel completes the connection from the listen queue: no events needed.
        connected_ = fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        if (connected_) ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
    }
    ~TestClient() { Close(); }
    TestClient(const TestClient&) = delete;
    TestClient& operator=(const TestClient&) = delete;

    bool connected() const { return connected_; }

    // Sends all of bytes, running events while the connection is full.
    bool Send(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n > 0) {
                bytes.remove_prefix(static_cast<std::size_t>(n));
            } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                QCoreApplication::processEvents();
            } else {
                return false;
            }
        }
        return true;
    }

    // Takes what has arrived; true when something did.
    bool Poll() {
        bool got = false;
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n > 0) {
                received.append(buffer, static_cast<std::size_t>(n));
                got = true;
            } else {
                // An orderly close, or a reset (a forced close with bytes unread).
                if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) closedByServer = true;
                return got;
            }
        }
    }

    // Runs events until at least `bytes` bytes arrived (or the connection closed).
    bool WaitForBytes(std::size_t bytes, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        return PumpUntil(
            [&] {
                Poll();
                return received.size() >= bytes || closedByServer;
            },
            timeout);
    }
    // Runs events until the text arrived in full; false on time-out or a different text.
    bool WaitFor(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        return WaitForBytes(text.size(), timeout) && received == text;
    }
    // Runs events until the server closed the connection.
    bool WaitForClose(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        return PumpUntil(
            [&] {
                Poll();
                return closedByServer;
            },
            timeout);
    }

    // Resets the connection at once (RST), as a crashed client's system does.
    void Reset() {
        if (fd_ < 0) return;
        const linger hard{1, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        Close();
    }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    std::string received;
    bool closedByServer = false;

  private:
    int fd_ = -1;
    bool connected_ = false;
};

#pragma once
// The text of the address dialog: "address:port". Widget-free so that the rule is
// tested on its own.

#include <QString>
#include <cstdint>
#include <optional>

struct ServerAddress {
    QString host;  // may be empty: every local address
    uint16_t port = 0;

    bool operator==(const ServerAddress&) const = default;
};

// The text (cut to 255 characters) split at its first ':': the host before it (may be
// empty), the port after it, a decimal number of 1 to 65535 with nothing else. Empty
// when there is no ':' or the port is not such a number ("localhost", "127.0.0.1:",
// "127.0.0.1:abc", ":0", ":65536").
std::optional<ServerAddress> ParseServerAddress(const QString& text);

// "host:port" as the dialog shows it.
QString ServerAddressText(const QString& host, uint16_t port);

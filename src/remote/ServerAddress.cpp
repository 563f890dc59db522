/*
 * Splits the address dialog's "address:port" text into a host and a port, checking the port digit
 * by digit, and builds the same text back from a host and a port.
 */
#include "ServerAddress.h"

#include <algorithm>

std::optional<ServerAddress> ParseServerAddress(const QString& text) {
    const QString cut = text.left(255);
    const qsizetype colon = cut.indexOf(QLatin1Char(':'));
    if (colon < 0) return std::nullopt;
    const QString portText = cut.mid(colon + 1);
    if (portText.isEmpty()) return std::nullopt;
    int port = 0;
    for (const QChar c : portText) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        // The clamp keeps any longer number at 65536, so "99999" ends at 65536 and is rejected
        // below.
        port = std::min(port * 10 + (c.unicode() - '0'), 65536);  // no overflow on long texts
    }
    // A port outside 1..65535 is a mistake, not a port modulo 65536.
    if (port < 1 || port > 65535) return std::nullopt;
    // The host is taken as typed, so ":80" gives an empty host.
    return ServerAddress{cut.left(colon), static_cast<uint16_t>(port)};
}

QString ServerAddressText(const QString& host, uint16_t port) {
    return host + QLatin1Char(':') + QString::number(port);
}

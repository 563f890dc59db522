#pragma once
// What the last off's tests look for: the bytes around it on the wire and its log line
// when it could not carry the off.

#include <QString>
#include <string>

namespace lastoff {

inline const std::string DLE = "\x10";
// Our acknowledgement of the unit's DLE.
inline const std::string ACK = "\x06";
// The opening of the link: SOH STX CAN and three CR.
inline const std::string Opening = "\x01\x02\x18\r\r\r";
inline const QString NotTaken = QStringLiteral("TRANSMIT off not taken: the unit may still be transmitting.");

}  // namespace lastoff

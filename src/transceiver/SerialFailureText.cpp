#include "SerialFailureText.h"

#include <cstring>

namespace {

QString systemText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace

QString SerialFailureText(const SerialPort& port) {
    switch (port.failure()) {
        case SerialPort::Failure::None:
            return {};
        case SerialPort::Failure::NoSuchDevice:
            //% "No such device."
            return qtTrId("skanti.serportnodevice");
        case SerialPort::Failure::AccessDenied:
            // The group is the one thing the user needs to fix this; where it cannot
            // be read, the usual one is named.
            if (port.deviceGroup().empty()) {
                // clang-format off
                //% "Permission denied: the user must be in the group that owns the device (dialout on Debian; log in again after joining it)."
                return qtTrId("skanti.serportdenied");
                // clang-format on
            }
            // clang-format off
            //% "Permission denied: the user must be in the group %1, which owns the device (log in again after joining it)."
            return qtTrId("skanti.serportdeniedgroup").arg(QString::fromStdString(port.deviceGroup()));
            // clang-format on
        case SerialPort::Failure::InUse:
            //% "The device is in use by another program."
            return qtTrId("skanti.serportinuse");
        case SerialPort::Failure::NotSerialPort:
            //% "It is not a serial port."
            return qtTrId("skanti.serportnotserial");
        case SerialPort::Failure::LineSettings:
            //% "The device does not take the serial line settings (%1)."
            return qtTrId("skanti.serportsettings").arg(systemText(port.failureErrno()));
        case SerialPort::Failure::Other:
            break;
    }
    return systemText(port.failureErrno());
}

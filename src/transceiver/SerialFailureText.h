#pragma once
// The user's words for why a serial port could not be opened: one line, for the line
// after "Can't open serial port " and the name.

#include <QString>

#include "SerialPort.h"

// The reason of the port's last failed open() or configure(): no such device, access
// denied (with the group that owns the device, when it can be told), in use by another
// program, not a serial port, line settings refused, or the system's own text for any
// other error. Empty when the port has no failure to report.
QString SerialFailureText(const SerialPort& port);

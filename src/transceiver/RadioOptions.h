#pragma once
// The settings the radio code reads while it runs: the serial line and the check
// marks of the Options menu that steer the link and the radio operations. One
// instance lives in the program's settings object; the menu check marks mirror it.

#include <QString>

struct RadioOptions {
    QString SerialPortName = QStringLiteral("/dev/ttyS0");
    int SerSpeed = 2400;     // 300 or 2400 baud (M300b / M2400B)
    int InterCharDelay = 0;  // ms before each character: 0, 2, 5 or 10 (MICDNONE..MICD10)
    bool MSHOWC = false;     // "Show CU commands": trace the traffic in the log
    bool MStatus = false;    // "Status reading": the status poll may run
    bool MALWLP = false;     // "Always start in LP mode"
    bool MPROGSTEP = false;  // "Enable prog tune step"
    bool MCU920 = false;     // "CU8000 firmware 92.0"
    int Transceiver = 0;     // transmitter follow: 0 disabled, 1 deferred, 2 immediate

    bool operator==(const RadioOptions&) const = default;
};

#pragma once
// The older settings file "Config.dat": plain text, one value per line, 20 lines ending
// in LF, CR or CR LF. Lines after the 20th are ignored.
//
//   1 port name             8 use UTC              15 firmware 92.0
//   2 speed (2400)          9 light colour         16 inter-character delay 0/2/5/10
//   3 status reading       10 window width (731)   17 font magnification (if not empty)
//   4 transceiver 0/1/2    11 window height (628)  18 server host:port (if not empty)
//   5 enable all controls  12 window left (0)      19 TUNE on remote change (if not empty)
//   6 show CU commands     13 window top (0)       20 magnify all fonts (if not empty)
//   7 start in LP mode     14 programmable step
//
// Booleans are "TRUE", anything else false. A problem is counted for every number that
// is not a whole number (the default in brackets is taken), a colour that is not "red",
// "green" or "yellow" (yellow is taken), a non-empty line 17 that is not a number (100),
// a non-empty line 18 without ":" (host and port stay), a port after the ":" that is not
// a number from 0 to 65535 (the host is taken, the port stays), and for every line read
// after which the file is at its end (a line past the end reads as empty).

#include <QByteArray>
#include <QStringList>

#include "Config.h"

// The lines of the file's text, each without its ending. A last line without an ending
// counts; an ending at the very end does not start another line.
QStringList SplitOldConfigLines(const QByteArray& text);

// Applies the 20 lines to config and returns the problem count. unreadable: the file
// could not be read, so every line is empty and at the end.
int ApplyOldConfigLines(TConfig& config, const QStringList& lines, bool unreadable = false);

// The thresholds on the problem count: 2 to 5 resets the later settings (programmable
// step, firmware 92.0, delay, magnification 100, magnify all fonts off); 6 or more puts
// in the defaults (SetDefaultConfig) and returns true so that the caller says so.
bool ApplyOldConfigThresholds(TConfig& config, int problems);

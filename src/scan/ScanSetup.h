#pragma once
// A band scan's set-up as the scan window's fields hold it, and one plotted point.

#include <cstdint>

// The choices of the window's three lists, by index (-1: no selection).
enum ScanModeIndex : int { scanModeAM = 0, scanModeCW = 1, scanModeUSB = 2, scanModeLSB = 3 };
enum ScanBandwidthIndex : int { scanWide = 0, scanIntermediate = 1, scanNarrow = 2, scanVeryNarrow = 3 };
enum ScanSpeakerIndex : int { scanSpeakerOff = 0, scanSpeakerOn = 1 };
inline constexpr int ScanModeCount = 4;
inline constexpr int ScanBandwidthCount = 4;
inline constexpr int ScanSpeakerCount = 2;

// Frequency range of a scan, in Hz.
inline constexpr int32_t ScanFreqMin = 10000;
inline constexpr int32_t ScanFreqLowered = 100000;  // what a frequency below ScanFreqMin becomes
inline constexpr int32_t ScanFreqMax = 29999900;
// The unit takes a programmable step of 1 to 999 times 100 Hz. A step field holds five
// digits (every step up to 99 999 Hz gives at most 999); a file's step is taken up to
// the largest step the unit has.
inline constexpr int32_t ScanStepFieldMax = 99999;
inline constexpr int32_t ScanStepFileMax = 99900;

struct ScanSetup {
    int32_t Start = 10000;         // Hz (IEFSTART)
    int32_t Stop = 29999900;       // Hz (IEFSTOP)
    int32_t Step = 10000;          // Hz (IEFSTEP), 0 .. ScanStepFieldMax
    int Mode = scanModeAM;         // CBMODE
    int Bandwidth = scanWide;      // CBBANDW
    int Speaker = scanSpeakerOff;  // CBSPKR
    bool BandwidthEnabled = true;  // CBBANDW is enabled for AM and CW only

    bool operator==(const ScanSetup&) const = default;
};

// One point of the signal-level series: frequency in MHz, level (0..20 when measured;
// loaded files may hold any number).
struct ScanPoint {
    double MHz = 0;
    double Level = 0;

    bool operator==(const ScanPoint&) const = default;
};

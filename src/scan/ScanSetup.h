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
// The step of a scan, in Hz: one rule for the step field, a scan file's step and Start.
// The field takes up to ScanStepDigits digits and no sign, which is every step that is
// valid; a file's step loads when it is valid. Start sends 10, 100 and 1000 Hz as the
// unit's own rates and any other step as a programmable step of ScanProgStepUnits
// (the unit takes 1 to ScanProgStepUnitsMax units of 100 Hz).
inline constexpr int ScanStepDigits = 5;
inline constexpr int32_t ScanStepMax = 99999;  // ScanStepDigits nines
inline constexpr int32_t ScanProgStepUnitHz = 100;
inline constexpr int32_t ScanProgStepUnitsMax = 999;

constexpr bool ScanStepValid(int64_t hz) {
    return hz >= 0 && hz <= ScanStepMax;
}

// The programmable step Start sends for a valid step: whole units of 100 Hz rounded
// down, and 1 for a step below one unit (0 included).
constexpr int32_t ScanProgStepUnits(int32_t hz) {
    const int32_t units = hz / ScanProgStepUnitHz;
    return units == 0 ? 1 : units;
}
// No valid step gives a programmable step the unit does not take.
static_assert(ScanProgStepUnits(ScanStepMax) <= ScanProgStepUnitsMax);
static_assert(ScanProgStepUnits(0) >= 1);

struct ScanSetup {
    int32_t Start = 10000;         // Hz (IEFSTART)
    int32_t Stop = 29999900;       // Hz (IEFSTOP)
    int32_t Step = 10000;          // Hz (IEFSTEP), ScanStepValid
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

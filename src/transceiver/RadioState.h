#pragma once
// The transceiver state record: the program's picture of the radio, and byte for
// byte the content of every state, channel and last-state file.

#include <array>
#include <cstddef>
#include <cstdint>

// Receive and transmit modes (RXMode / TXMode codes).
enum : int32_t {
    modeUSB = 1,
    modeLSB = 2,
    modeAM = 3,
    modeR3E = 4,
    modeCW = 5,
    modeMCW = 6,
    modeTELEX = 7,
    mode500 = 8,   // the 500 kHz key mode
    mode2182 = 9,  // the 2182 kHz key mode
};

// Filter codes.
enum : int32_t { filterNone = 0, filterWide = 1, filterInter = 2, filterNarrow = 3, filterVeryNarrow = 4 };
// AGC codes.
enum : int32_t { agcOff = 0, agcOn = 1, agcFast = 2, agcSlow = 3 };
// Power levels.
enum : int32_t { powerLow = 1, powerMedium = 2, powerFull = 3 };

// Frequency limits in Hz.
inline constexpr int32_t RXFreqMin = 10000;
inline constexpr int32_t RXFreqMax = 29999990;
inline constexpr int32_t TXFreqMin = 1605000;
inline constexpr int32_t TXFreqMax = 29999900;

// One radio state. Booleans are held as bool; the file codec maps any non-zero byte
// to true, so a stored byte of 2 never reaches a bool object directly.
//
// RXFreq / TXFreq: Hz when positive; 0 or less is a channel, the channel number negated.
// TuneStep: 10, 100, 1000 or the programmable step; -1 = programmable step selected on
//           the CU but its size unknown.
struct TRadioState {
    int32_t RXFreq = 0;
    int32_t TXFreq = 0;
    int32_t TuneStep = 0;
    int32_t BFOFreq = 0;  // Hz, signed
    int32_t RXMode = 0;
    int32_t TXMode = 0;
    int32_t Filter = 0;
    int32_t AGC = 0;
    bool Speaker = false;
    bool RFAmp = false;
    bool AntAtt = false;
    bool Squelch = false;
    int32_t Sensitivity = 0;  // 0..99, counted by the program
    int32_t VolumeAtt = 0;    // 0..99, 0 is loudest
    int32_t PowerLevel = 0;   // 1 LOW, 2 MEDIUM, 3 FULL
    bool TXOn = false;
    bool Scanning = false;
    bool Duplex = false;
    bool Transmitting = false;
    int32_t Dimmer = 0;    // 0..5
    int32_t ProgStep = 0;  // Hz, multiple of 100 from 100 to 99900
    bool AntTXOff = false;
    bool ProgStepOn = false;
    std::array<uint8_t, 2> Reserved{};  // not interpreted, written back as held

    bool operator==(const TRadioState&) const = default;
};

inline constexpr std::size_t RadioStateSize = 64;
using RadioStateImage = std::array<uint8_t, RadioStateSize>;

// The 64-byte little-endian file image of a state.
RadioStateImage encodeRadioState(const TRadioState& state);
// Reads a 64-byte image; any non-zero boolean byte reads as true, the reserved bytes
// are kept as they stand.
TRadioState decodeRadioState(const RadioStateImage& image);

// Writes the default of every field (14.2 MHz both sides, 1 kHz step, BFO 800 Hz,
// USB, no filter, AGC SLOW, speaker on, volume attenuation 80, full power, TX on,
// dimmer 5, programmable step 10 kHz). The reserved bytes are left as they are.
void SetDefaultState(TRadioState& state);

/*
 * Converts a TRadioState to and from its fixed 64-byte file image, and fills in the default state.
 * Each integer takes four little-endian bytes at a fixed offset, each boolean one byte, and the
 * last two bytes are Reserved. Encode and decode use the same offsets, and booleans are written as
 * 0 or 1, so decoding an encoded record gives back an equal record.
 */
#include "RadioState.h"

#include <cstring>

namespace {

// Byte i holds bits 8i to 8i+7: 800 (0x320) is written as 20 03 00 00.
void putInt(RadioStateImage& image, std::size_t offset, int32_t value) {
    const auto u = static_cast<uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i) image[offset + i] = static_cast<uint8_t>(u >> (8 * i));
}

// The bytes are reassembled in the same order; a negative channel value survives the trip: FF FF
// FF FF reads back as -1.
int32_t getInt(const RadioStateImage& image, std::size_t offset) {
    uint32_t u = 0;
    for (std::size_t i = 0; i < 4; ++i) u |= static_cast<uint32_t>(image[offset + i]) << (8 * i);
    return static_cast<int32_t>(u);  // two's complement, well defined since C++20
}

void putBool(RadioStateImage& image, std::size_t offset, bool value) {
    image[offset] = value ? 1 : 0;
}
bool getBool(const RadioStateImage& image, std::size_t offset) {
    return image[offset] != 0;
}

}  // namespace

RadioStateImage encodeRadioState(const TRadioState& s) {
    // The offsets cover every byte: integers at 0–31, 36–47 and 52–59, booleans at 32–35, 48–51
    // and 60–61, and Reserved at 62–63.
    RadioStateImage image{};
    putInt(image, 0, s.RXFreq);
    putInt(image, 4, s.TXFreq);
    putInt(image, 8, s.TuneStep);
    putInt(image, 12, s.BFOFreq);
    putInt(image, 16, s.RXMode);
    putInt(image, 20, s.TXMode);
    putInt(image, 24, s.Filter);
    putInt(image, 28, s.AGC);
    putBool(image, 32, s.Speaker);
    putBool(image, 33, s.RFAmp);
    putBool(image, 34, s.AntAtt);
    putBool(image, 35, s.Squelch);
    putInt(image, 36, s.Sensitivity);
    putInt(image, 40, s.VolumeAtt);
    putInt(image, 44, s.PowerLevel);
    putBool(image, 48, s.TXOn);
    putBool(image, 49, s.Scanning);
    putBool(image, 50, s.Duplex);
    putBool(image, 51, s.Transmitting);
    putInt(image, 52, s.Dimmer);
    putInt(image, 56, s.ProgStep);
    putBool(image, 60, s.AntTXOff);
    putBool(image, 61, s.ProgStepOn);
    // The reserved bytes are copied raw, so whatever a file held there is written back unchanged.
    image[62] = s.Reserved[0];
    image[63] = s.Reserved[1];
    return image;
}

TRadioState decodeRadioState(const RadioStateImage& image) {
    // Every field is overwritten below, so the default values of the struct never reach the
    // result.
    TRadioState s;
    s.RXFreq = getInt(image, 0);
    s.TXFreq = getInt(image, 4);
    s.TuneStep = getInt(image, 8);
    s.BFOFreq = getInt(image, 12);
    s.RXMode = getInt(image, 16);
    s.TXMode = getInt(image, 20);
    s.Filter = getInt(image, 24);
    s.AGC = getInt(image, 28);
    s.Speaker = getBool(image, 32);
    s.RFAmp = getBool(image, 33);
    s.AntAtt = getBool(image, 34);
    s.Squelch = getBool(image, 35);
    s.Sensitivity = getInt(image, 36);
    s.VolumeAtt = getInt(image, 40);
    s.PowerLevel = getInt(image, 44);
    s.TXOn = getBool(image, 48);
    s.Scanning = getBool(image, 49);
    s.Duplex = getBool(image, 50);
    s.Transmitting = getBool(image, 51);
    s.Dimmer = getInt(image, 52);
    s.ProgStep = getInt(image, 56);
    s.AntTXOff = getBool(image, 60);
    s.ProgStepOn = getBool(image, 61);
    s.Reserved = {image[62], image[63]};
    return s;
}

void SetDefaultState(TRadioState& s) {
    // Assigning TRadioState{} zeroes Reserved too, so it is saved first and put back at the end.
    // Fields not set below, such as RFAmp, AntAtt, Squelch and Scanning, keep the struct's zero or
    // false.
    const auto reserved = s.Reserved;
    s = TRadioState{};
    s.RXFreq = 14200000;
    s.TXFreq = 14200000;
    s.TuneStep = 1000;
    s.BFOFreq = 800;
    s.RXMode = modeUSB;
    s.TXMode = modeUSB;
    s.Filter = filterNone;
    s.AGC = agcSlow;
    s.Speaker = true;
    s.Sensitivity = 0;
    s.VolumeAtt = 80;
    s.PowerLevel = powerFull;
    s.TXOn = true;
    s.Dimmer = 5;
    s.ProgStep = 10000;
    s.Reserved = reserved;
}

#pragma once
// The state reply of a CU 8000 with firmware 92.0 (its answer to ")"), built from the
// settings the simulated unit has, in the unit's own terms.
//
// 27 characters, offsets from 0:
//   0 "*"  1 "Y"  2-7 RX frequency, six digits of 100 Hz  8-13 TX frequency, likewise
//   14 mode code (below)  15-16 volume, two hexadecimal digits  17 tune rate 0..3
//   18 speaker bits (1 off, 2 on)  19 bit 0 TX on, bit 1 antenna and TX off, bit 2 lamp
//   SPLOW, bit 3 lamp SCUR  20 dimmer digit  21 filter 0..4  22 AGC 0..2  23 bit 0 RF
//   amplifier, bit 1 antenna attenuator  24 power 0..2  25 bit 0 duplex, bit 1 squelch
//   26 ">"
// Bit fields are sent as "0" plus the bits ("0".."?"), so every character stays below
// hexadecimal 60 and is never taken for an event byte.
//
// Mode codes: the same mode on both sides 0 USB, 1 R3E, 2 AM, 3 CW, 4 MCW, 5 TELEX,
// 6 LSB; split pairs (RX/TX) 8 AM/USB, 9 LSB/USB, A AM/R3E, B LSB/R3E, C USB/AM,
// D LSB/AM, E USB/LSB, F AM/LSB. Code D is the one voice-mode pair the unit's table
// leaves without a code of its own; any other pair is reported as 7.

#include <string>

namespace cusim {

enum class UnitMode { USB, LSB, AM, R3E, CW, MCW, TELEX };
enum class UnitRate { Hz10, Hz100, Hz1000, Programmable };               // codes 0..3
enum class UnitFilter { Intermediate, Wide, Narrow, VeryNarrow, None };  // codes 0..4
enum class UnitAGC { Slow, Fast, Off };                                  // codes 0..2
enum class UnitPower { Full, Medium, Low };                              // codes 0..2

struct UnitState {
    int rxFreq100Hz = 142000;  // 0..999999
    int txFreq100Hz = 142000;
    UnitMode rxMode = UnitMode::USB;
    UnitMode txMode = UnitMode::USB;
    int volume = 0x97;  // the unit's raw volume, 0..255
    UnitRate rate = UnitRate::Hz1000;
    bool speaker = true;
    bool txOn = true;
    bool antTXOff = false;
    bool lowPowerLamp = false;  // SPLOW
    bool currentLamp = false;   // SCUR
    int dimmer = 5;             // 0..9
    UnitFilter filter = UnitFilter::Intermediate;
    UnitAGC agc = UnitAGC::Slow;
    bool rfAmp = false;
    bool antAtt = false;
    UnitPower power = UnitPower::Full;
    bool duplex = false;
    bool squelch = false;
};

// The 27 characters for the state; numbers out of their range are clamped.
// UnitState{} gives UnitModel::defaultStateReply.
std::string stateReplyOf(const UnitState& state);

}  // namespace cusim

/*
 * Each constant here is a whole text that SendCommand sends character by character, appending any
 * argument, and each character must be acknowledged before the next is written. Multi-character
 * constants therefore cost one acknowledged exchange per character, not one per command. The reply
 * lengths at the end are the counts handed to GetReply, which pulls one character for every ACK it
 * writes.
 */
#pragma once
// The CU 8000 wire vocabulary: one constant per control-unit key or function.
// Every command is written out character by character here; nothing on the wire is
// ever computed from a character code. Numeric arguments follow as decimal digits
// closed by CR (cmdEnter); frequencies as six digits in units of 100 Hz.

#include <string_view>

namespace cu {

// Single control characters.
inline constexpr std::string_view chACK = "\x06";
inline constexpr std::string_view chNAK = "\x15";
inline constexpr std::string_view chDLE = "\x10";
inline constexpr std::string_view chLF = "\n";

// Link.
inline constexpr std::string_view cmdOpenRemote = "\x01\x02";   // SOH STX
// The same byte as chDLE, so when sendCharacter gets a DLE in answer to this character it counts
// it as taken (both sides closed). A DLE answering any other character marks the link dropped and
// starts a reconnection.
inline constexpr std::string_view cmdCloseRemote = "\x10";      // DLE
inline constexpr std::string_view cmdCancel = "\x18";           // CAN
// Ends a numeric argument and is also sent three times, each as its own send, to finish the link
// opening.
inline constexpr std::string_view cmdEnter = "\r";              // CR
inline constexpr std::string_view cmdReleasePriority = "\x04";  // EOT
inline constexpr std::string_view cmdStatus = "*";
inline constexpr std::string_view cmdReset = "!";

// Frequencies, tuning and channels.
inline constexpr std::string_view cmdRX = ":";
inline constexpr std::string_view cmdTX = ";";
inline constexpr std::string_view cmdRXTX = ":;";
// Carries its own closing CR, so it needs no argument and no separate cmdEnter send.
inline constexpr std::string_view cmdRXTXEnter = ":;\r";
inline constexpr std::string_view cmdRecall = "<";
inline constexpr std::string_view cmdStore = "d";
inline constexpr std::string_view cmdTuneDown = "=";
inline constexpr std::string_view cmdTuneUp = ">";
// The rate selectors carry their digit and CR, so each one goes out as a complete command.
inline constexpr std::string_view cmdRate10 = "w0\r";
inline constexpr std::string_view cmdRate100 = "w1\r";
inline constexpr std::string_view cmdRate1k = "w2\r";
inline constexpr std::string_view cmdRateProg = "w3\r";
inline constexpr std::string_view cmdProgStep = "242\r";
inline constexpr std::string_view cmdBFODown = "@";
inline constexpr std::string_view cmdBFOUp = "A";
inline constexpr std::string_view cmdSetBFO = "x";
inline constexpr std::string_view cmdReadBFO = "244\r";
// The same characters as cmdReadBFO followed by cmdStore and cmdEnter in one text. A failure on
// any of its six characters ends the send at that character.
inline constexpr std::string_view cmdStoreBFO = "244\rd\r";

// Modes. A letter alone sets both sides; after cmdRX / cmdTX and closed by CR, one side.
inline constexpr std::string_view cmdModeUSB = "X";
inline constexpr std::string_view cmdModeLSB = "Y";
inline constexpr std::string_view cmdModeAM = "Z";
inline constexpr std::string_view cmdModeTELEX = "[";
inline constexpr std::string_view cmdModeR3E = "\\";
inline constexpr std::string_view cmdModeCW = "]";
inline constexpr std::string_view cmdModeMCW = "^";
inline constexpr std::string_view cmdKey500 = "`";
inline constexpr std::string_view cmdKey2182 = "_";

// Receiver, transmitter and display.
inline constexpr std::string_view cmdFilterWide = "B";
inline constexpr std::string_view cmdFilterInter = "C";
inline constexpr std::string_view cmdFilterNarrow = "D";
inline constexpr std::string_view cmdFilterVeryNarrow = "E";
inline constexpr std::string_view cmdAGCOn = "J";
inline constexpr std::string_view cmdAGCFast = "K";
inline constexpr std::string_view cmdAGCSlow = "L";
inline constexpr std::string_view cmdAGCOff = "M";
inline constexpr std::string_view cmdSensDown = "N";
inline constexpr std::string_view cmdSensUp = "O";
inline constexpr std::string_view cmdSetVolume = "y";
inline constexpr std::string_view cmdSpeakerOn = "k";
inline constexpr std::string_view cmdSpeakerOff = "l";
inline constexpr std::string_view cmdRFAmpOn = "m";
inline constexpr std::string_view cmdRFAmpOff = "n";
inline constexpr std::string_view cmdAttOn = "o";
inline constexpr std::string_view cmdAttOff = "p";
inline constexpr std::string_view cmdSquelchOn = "q";
inline constexpr std::string_view cmdSquelchOff = "r";
inline constexpr std::string_view cmdTXTune = "R";
inline constexpr std::string_view cmdPowerLow = "S";
inline constexpr std::string_view cmdPowerMedium = "U";
inline constexpr std::string_view cmdPowerFull = "W";
inline constexpr std::string_view cmdTXOn = "u";
inline constexpr std::string_view cmdTXOff = "v";
inline constexpr std::string_view cmdTransmitOn = "\"";
inline constexpr std::string_view cmdTransmitOff = "#";
inline constexpr std::string_view cmdDuplex = "g";
inline constexpr std::string_view cmdAntennaOff = "249\r";
inline constexpr std::string_view cmdDimmerDown = "h";
inline constexpr std::string_view cmdDimmerUp = "i";
inline constexpr std::string_view cmdSetDimmer = "z";

// Scan, clock, registers, alarms and service codes.
inline constexpr std::string_view cmdScan = "e";
inline constexpr std::string_view cmdClock = "f";
// These three are cmdClock followed by the characters of cmdRX, cmdRecall or cmdEnter, so each
// costs two acknowledged characters.
inline constexpr std::string_view cmdSetWakeup = "f:";
inline constexpr std::string_view cmdShowWakeup = "f<";
inline constexpr std::string_view cmdDormant = "f\r";
inline constexpr std::string_view cmdOptionReg = "{";
inline constexpr std::string_view cmdPresetReg = "|";
inline constexpr std::string_view cmdGuardReg = "}";
inline constexpr std::string_view cmdReadOptionReg = "279\r";
inline constexpr std::string_view cmdReadState = ")";
inline constexpr std::string_view cmdReadTUConfig = "(";
inline constexpr std::string_view cmdCUVersion = "246\r";
inline constexpr std::string_view cmdTUVersion = "247\r";
inline constexpr std::string_view cmdReadHours = "241\r";
inline constexpr std::string_view cmdFillScanBuf = "$";
inline constexpr std::string_view cmdAdvScanPtr = "%";
// The characters of cmdAdvScanPtr followed by a closing CR.
inline constexpr std::string_view cmdResetScanPtr = "%\r";
inline constexpr std::string_view cmdAlarmTest = "a";
inline constexpr std::string_view cmdAlarmStop = "b";
inline constexpr std::string_view cmdAlarmSend = "c";
inline constexpr std::string_view cmdSelfTestAuto = "200\r";
inline constexpr std::string_view cmdSelfTestMan = "201\r";
inline constexpr std::string_view cmdSelfTestFromAuto = "202\r";
inline constexpr std::string_view cmdSelfTestFromMan = "203\r";

// Reply lengths (characters pulled by GetReply).
inline constexpr int replyLenBFO = 3;
// With count 27, GetReply writes up to 27 pulling ACKs plus one closing ACK, and each pull waits
// up to its own time-out (AckTimeout by default).
inline constexpr int replyLenState = 27;
inline constexpr int replyLenVersion = 13;
inline constexpr int replyLenOptionReg = 8;
inline constexpr int replyLenTUConfig = 10;
// A single pulled character: one pulling ACK and then the closing ACK, two in all while the line
// holds.
inline constexpr int replyLenTXTune = 1;

}  // namespace cu

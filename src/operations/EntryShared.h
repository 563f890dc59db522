#pragma once
// What the source files of the entry machine share: the two sides of an entry (RX and
// TX) as values, so that a rule that holds for both sides is written once for a side
// given; the building of the unit's arguments; and the messages that more than one of
// those files logs. Internal to the entry machine.

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

#include "CuCommands.h"
#include "EntryMachine.h"
#include "FrontPanel.h"
#include "Transceiver.h"

// One side of the panel's entries: its entry text, its range, its display, its setters
// and the states of its entries.
struct EntrySide {
    // The characters typed: RXEntry, TXEntry.
    QString EntryMachine::*entry;
    // The mode letter chosen for the side of a split: RXModeCmd, TXModeCmd.
    std::string Transceiver::*modeCmd;
    // CurState's RXFreq, TXFreq, and the range the side tunes (Hz).
    int32_t TRadioState::*freq;
    int32_t minHz;
    int32_t maxHz;
    // The setters: SetRXFreq / SetRXMode, SetTXFreq / SetTXMode.
    SendResult (Transceiver::*setFreq)();
    SendResult (Transceiver::*setMode)();
    // The display: PutRXString, PutTXString; and what shows CurState in it again,
    // DispRXf, DispTXf.
    void (PanelDisplay::*put)(const QString&);
    void (*disp)(FrontPanel&, bool);
    // "RX (TX) can't tune to that frequency."
    void (*cantTune)(FrontPanel&);
    // The unit's key of the side (cmdRX, cmdTX): a recall for that side alone.
    std::string_view unitKey;
    // The side's frequency entry (ksRXFreq, ksTXFreq); the state the side's key starts
    // in the other side's entry (ksTXRXFreq, ksRXTXFreq) and in a channel entry for
    // both sides (ksChanRX, ksChanTXKey).
    int freqState;
    int afterOtherState;
    int chanState;
    // The unit's scan control port after the side's key in the scan set-up: RX opens
    // it, TX closes it.
    bool opensScanPort;
    const EntrySide* other;

    QString& text(EntryMachine& machine) const { return machine.*entry; }
    bool inRange(int64_t hz) const { return hz >= minHz && hz <= maxHz; }
    void show(FrontPanel& panel, const QString& shown) const { (panel.Display().*put)(shown); }
    // The side's display shows CurState again: its frequency, channel or scan (a
    // redraw only; nothing is sent).
    void redraw(FrontPanel& panel) const { disp(panel, false); }
};

extern const EntrySide RXSide;
extern const EntrySide TXSide;

namespace entry {

// An entry text as the bytes of the unit's argument, in UTF-8. The digit rules let
// nothing but the digits 0-9 and the BFO entry's sign and point into an entry, so each
// character is one 7-bit byte.
inline std::string utf8(const QString& text) {
    return text.toStdString();
}

inline std::string withEnter(const std::string& text) {
    return text + std::string(cu::cmdEnter);
}

inline std::string withEnter(int64_t value) {
    return withEnter(std::to_string(value));
}

inline bool isChannelMode(int state) {
    return state == ksChanMode || state == ksChanModeRX || state == ksChanModeTX;
}

// The frequency of an entry text: its digits are 100 Hz units.
int64_t entryHz(const QString& digits);

// "_", the prompt of the side that waits for digits.
QString promptText();

void invalidChannel(FrontPanel& panel);

// The message after leaving a channel or scan mode whose frequencies are unknown.
QString previousState(const char* what);

}  // namespace entry

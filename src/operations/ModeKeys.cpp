// The mode keys: USB, LSB, AM, R3E, CW, MCW, TELEX and the 500 and 2182 keys. In the
// normal state a key sets the mode of both sides, with the filter and AGC that go with
// it; during an RX or TX frequency entry the four voice keys choose the mode of one side
// (split operation) and let ENTER finish the entry.

#include <QString>

#include "CuCommands.h"
#include "EntryMachine.h"
#include "FrontPanel.h"
#include "KeyOperations.h"
#include "Transceiver.h"

struct KeyOperations::ModeKey {
    std::string_view command;  // the mode letter
    int32_t mode;              // RXMode and TXMode afterwards
    int32_t filter;
    int32_t agc;
    bool voice;  // USB, LSB, AM, R3E: also acts in the frequency entries (split)
};

namespace {

constexpr int32_t Freq500 = 500000;
constexpr int32_t Freq2182 = 2182000;

bool inRange(int32_t mode, int32_t low, int32_t high) {
    return mode >= low && mode <= high;
}

}  // namespace

void KeyOperations::noteTransmitting() {
    if (!panel_.trx().CurState.Transmitting) return;
    //% "Note: you are transmitting."
    panel_.AddMessage(qtTrId("skanti.youareintx"));
}

void KeyOperations::modeKey(const ModeKey& key) {
    Transceiver& trx = panel_.trx();
    CuLink& link = trx.link();
    TRadioState& s = trx.CurState;
    const int state = trx.KeyState;
    if (link.CmdBusy) return;
    const bool entry = state == ksRXFreq || state == ksTXFreq || state == ksRXTXFreq;
    if (state != ksNormal && !(key.voice && entry)) return;
    noteTransmitting();
    if (entry) {
        splitChoice(key);
        return;
    }

    unsigned generation = link.PowerGeneration();
    bool taken = false;
    {
        const CmdBusyScope busy(link);
        const Outcome outcome = send(key.command);
        if (outcome == Outcome::LetGo) return;
        taken = outcome == Outcome::Taken;
        if (taken) {
            s.RXMode = s.TXMode = key.mode;
            s.Filter = key.filter;
            s.AGC = key.agc;
            trx.RXModeCmd.clear();
            trx.TXModeCmd.clear();
            switch (key.mode) {
                case modeCW:
                    for (const PanelKey filterKey :
                         {PanelKey::BWIDE, PanelKey::BINTER, PanelKey::BNAR, PanelKey::BVNAR})
                        panel_.Display().SetKeyEnabled(filterKey, true);
                    panel_.SetActiveButtons();
                    break;
                case modeMCW:
                    // Refreshed while CmdBusy is still held: MCW keeps INTERMEDIATE from
                    // the key, no filter command follows.
                    panel_.SetActiveButtons();
                    panel_.UpdatePanel();
                    break;
                case mode500:
                    s.RXFreq = Freq500;
                    s.Speaker = true;
                    s.RFAmp = s.AntAtt = s.Squelch = false;
                    break;
                case mode2182:
                    s.RXFreq = s.TXFreq = Freq2182;
                    WriteTXOn(true);
                    s.Speaker = true;
                    s.RFAmp = s.AntAtt = s.Squelch = false;
                    s.PowerLevel = powerFull;
                    break;
                default:
                    break;
            }
        }
    }
    // CmdBusy is clear: the refresh sends the filter of the mode (USB, LSB, R3E, AM).
    if (taken && key.mode != modeMCW && link.GoesOn(generation)) {
        panel_.UpdatePanel();
        if (link.GoesOn(generation) && (key.mode == mode500 || key.mode == mode2182)) {
            panel_.DispRXf(true);
            if (key.mode == mode2182 && link.GoesOn(generation)) panel_.DispTXf(true);
        }
    }
    if (key.voice) panel_.SetActiveButtons();
}

void KeyOperations::splitChoice(const ModeKey& key) {
    Transceiver& trx = panel_.trx();
    TRadioState& s = trx.CurState;
    const int state = trx.KeyState;
    const bool r3e = key.mode == modeR3E;
    if (state == ksRXTXFreq) {
        //% "Mode change not allowed here."
        panel_.AddMessage(qtTrId("skanti.notallowed"));
    } else if (state == ksRXFreq && !r3e && inRange(s.TXMode, modeUSB, modeR3E)) {
        trx.RXModeCmd = std::string(key.command);
        s.RXMode = key.mode;
        trx.KeyState = ksRXMode;
        panel_.Entry().BENTERClick();
    } else if (state == ksTXFreq &&
               (r3e ? s.RXMode == modeLSB || s.RXMode == modeAM : inRange(s.RXMode, modeUSB, modeAM))) {
        trx.TXModeCmd = std::string(key.command);
        s.TXMode = key.mode;
        trx.KeyState = ksTXMode;
        panel_.Entry().BENTERClick();
    } else {
        //% "Can't set that split mode."
        panel_.AddMessage(qtTrId("skanti.invalidsplit"));
    }
    panel_.SetActiveButtons();
}

void KeyOperations::ownKeyFile(bool key500) {
    Transceiver& trx = panel_.trx();
    if (key500) {
        //% "Own 500 frequency found."
        panel_.AddMessage(qtTrId("skanti.own500freq"));
    } else {
        //% "Own 2182 frequency found."
        panel_.AddMessage(qtTrId("skanti.own2182freq"));
    }
    // A file that could not be brought to the full record: nothing is sent.
    if (!panel_.Files().LoadFFile(key500 ? StateFiles::OwnKey::Key500 : StateFiles::OwnKey::Key2182)) return;
    unsigned generation = trx.link().PowerGeneration();
    // The restore holds CmdBusy for its own exchanges; its first event pass shows what
    // the loading logged.
    trx.RestoreState();
    if (!trx.link().GoesOn(generation)) return;
    panel_.UpdatePanel();
}

void KeyOperations::BUSBClick() {
    modeKey({cu::cmdModeUSB, modeUSB, filterNone, agcSlow, true});
}

void KeyOperations::BLSBClick() {
    modeKey({cu::cmdModeLSB, modeLSB, filterNone, agcSlow, true});
}

void KeyOperations::BAMClick() {
    modeKey({cu::cmdModeAM, modeAM, filterNone, agcFast, true});
}

void KeyOperations::BR3EClick() {
    modeKey({cu::cmdModeR3E, modeR3E, filterNone, agcSlow, true});
}

void KeyOperations::BCWClick() {
    modeKey({cu::cmdModeCW, modeCW, filterInter, agcFast, false});
}

void KeyOperations::BMCWClick() {
    modeKey({cu::cmdModeMCW, modeMCW, filterInter, agcSlow, false});
}

void KeyOperations::BTELEXClick() {
    modeKey({cu::cmdModeTELEX, modeTELEX, filterNone, agcFast, false});
}

void KeyOperations::B500Click() {
    Transceiver& trx = panel_.trx();
    if (panel_.Files().Own500Found && !trx.link().CmdBusy && trx.KeyState == ksNormal) {
        noteTransmitting();
        ownKeyFile(true);
        return;
    }
    modeKey({cu::cmdKey500, mode500, filterInter, agcSlow, false});
}

void KeyOperations::B2182Click() {
    Transceiver& trx = panel_.trx();
    if (panel_.Files().Own2182Found && !trx.link().CmdBusy && trx.KeyState == ksNormal) {
        noteTransmitting();
        ownKeyFile(false);
        return;
    }
    modeKey({cu::cmdKey2182, mode2182, filterNone, agcFast, false});
}

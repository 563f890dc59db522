// The items of "Other functions" that start an entry of their own (programmable step,
// BFO, the three registers) and "Exit Chan/Scan modes". The scan buffer and the self
// tests from a number have files of their own.

#include "EntryShared.h"

bool EntryMachine::scanningOrLinkBusy() const {
    const Transceiver& trx = panel_.trx();
    return trx.KeyState == ksScanning || panel_.trx().link().CmdBusy;
}

void EntryMachine::MSETSTEPClick() {
    if (scanningOrLinkBusy()) return;
    Transceiver& trx = panel_.trx();
    //% "Enter value (0.1...99.9 kHz)."
    panel_.AddMessage(qtTrId("skanti.enterstep"));
    const int32_t step = trx.CurState.ProgStep;
    //% "Default step is "
    panel_.AddMessage(qtTrId("skanti.defaultstep") + QString::number(step / 1000) + QLatin1Char('.') +
                      QString::number((step / 100) % 10) + QStringLiteral(" kHz"));
    //% "Press ENTER when done."
    panel_.AddMessage(qtTrId("skanti.pressenter"));
    RXEntry.clear();
    trx.KeyState = ksProgStep;
    prompt(true, false);
    unsigned generation = trx.link().PowerGeneration();
    trx.RestoreFilterAndAGC();
    if (!trx.link().GoesOn(generation)) return;
    panel_.SetActiveButtons();
}

void EntryMachine::MSETBFOClick() {
    if (scanningOrLinkBusy()) return;
    panel_.Display().ShowMinusKey(true);
    //% "Enter BFO frequency in kHz."
    startRXEntry(ksBFO, qtTrId("skanti.enterbfofreq"));
}

void EntryMachine::startRegisterEntry(int state) {
    if (scanningOrLinkBusy()) return;
    // The register entry has eight places: the prompt stands in the last one alone.
    panel_.Display().PutRXString(QString());
    //% "Enter register value in binary."
    startRXEntry(state, qtTrId("skanti.enterregvalue"));
}

void EntryMachine::MSETORClick() {
    startRegisterEntry(ksOptionReg);
}
void EntryMachine::MSETPRClick() {
    startRegisterEntry(ksPresetReg);
}
void EntryMachine::MSETGRClick() {
    startRegisterEntry(ksGuardReg);
}

void EntryMachine::MEXITCHANClick() {
    Transceiver& trx = panel_.trx();
    CuLink& link = trx.link();
    PanelDisplay& display = panel_.Display();
    unsigned generation = link.PowerGeneration();
    const int state = trx.KeyState;
    if (entry::isChannelMode(state)) {
        const TRadioState before = trx.PrevState;
        trx.BringBackState(before);
        trx.RestoreState();
        if (!link.GoesOn(generation)) return;
        panel_.UpdatePanel();
        if (!link.GoesOn(generation)) return;
        if (!panel_.Config().radio.MCU920 && (before.RXFreq < 0 || before.TXFreq < 0)) {
            panel_.AddMessage(entry::previousState("CHAN"));
            if (before.RXFreq < 0) {
                trx.CurState.RXFreq = 10000;
                display.PutRXString(QStringLiteral("--------"));
            }
            if (before.TXFreq < 0) {
                trx.CurState.TXFreq = 1600000;
                display.PutTXString(QStringLiteral("-------"));
            }
        }
        if (panel_.Config().radio.MCU920 && !reloadFromUnit(generation)) return;
        trx.KeyState = ksNormal;
        panel_.SetActiveButtons();
    } else if (state == ksScanning || state == ksScanBufMode) {
        trx.KeyState = ksNormal;
        if (state == ksScanning) stopScanRepeat();
        link.SendCommand(cu::cmdEnter);  // its result is not looked at
        if (!link.GoesOn(generation)) return;
        trx.BringBackState(trx.PrevState);
        trx.RestoreState();
        if (!link.GoesOn(generation)) return;
        panel_.UpdatePanel();
        if (!link.GoesOn(generation)) return;
        panel_.SetActiveButtons();
    } else {
        //% "Not in that state, ignored."
        panel_.AddMessage(qtTrId("skanti.notinthatstate"));
    }
    //% "Normal mode."
    panel_.AddMessage(qtTrId("skanti.normalmode"));
    panel_.EnableAllControls();
    panel_.SetActiveButtons();
    panel_.UpdatePanel();
}

#include "KeyOperations.h"

#include "CuCommands.h"
#include "FrontPanel.h"
#include "Transceiver.h"

KeyOperations::KeyOperations(FrontPanel& panel) : panel_(panel) {}

void KeyOperations::Click(PanelKey key) {
    switch (key) {
        case PanelKey::BONOFF:
            panel_.Power().BONOFFClick(true);
            break;
        case PanelKey::BWIDE:
            BWIDEClick();
            break;
        case PanelKey::BINTER:
            BINTERClick();
            break;
        // The entry keys, ENTER and the digits.
        case PanelKey::BRX:
            panel_.Entry().BRXClick();
            break;
        case PanelKey::BTX:
            panel_.Entry().BTXClick();
            break;
        case PanelKey::BRCL:
            panel_.Entry().BRCLClick();
            break;
        case PanelKey::BSTO:
            panel_.Entry().BSTOClick();
            break;
        case PanelKey::BSCAN:
            panel_.Entry().BSCANClick();
            break;
        case PanelKey::BSETT:
            panel_.Entry().BSETTClick();
            break;
        case PanelKey::BENTER:
            panel_.Entry().BENTERClick();
            break;
        case PanelKey::BMINUS:
            panel_.Entry().BMINUSClick();
            break;
        default:
            if (DigitOfKey(key) >= 0) panel_.Digits().BNUMClick(DigitOfKey(key));
            break;
    }
}

void KeyOperations::BWIDEClick() {
    Transceiver& trx = panel_.trx();
    CuLink& link = trx.link();
    const int mode = trx.CurState.RXMode;
    if (trx.KeyState != ksNormal || !(mode == modeAM || mode == modeCW || mode == modeMCW)) return;
    if (link.CmdBusy) return;
    const CmdBusyScope busy(link);
    // A failed WIDE reports nothing.
    if (link.SendCommand(cu::cmdFilterWide)) {
        trx.CurState.Filter = filterWide;
        panel_.UpdatePanel();
    }
}

void KeyOperations::BINTERClick() {
    Transceiver& trx = panel_.trx();
    CuLink& link = trx.link();
    const int mode = trx.CurState.RXMode;
    if (trx.KeyState != ksNormal ||
        !(mode == modeUSB || mode == modeLSB || mode == modeR3E || mode == modeCW || mode == modeMCW))
        return;
    if (link.CmdBusy) return;
    const CmdBusyScope busy(link);
    const SendResult sent = link.SendCommand(cu::cmdFilterInter);
    if (sent) {
        trx.CurState.Filter = filterInter;
        panel_.UpdatePanel();
    } else if (!link.Reconnected && !sent.refused()) {
        //% "Command failed."
        panel_.AddMessage(qtTrId("skanti.commandfailed"));
    }
}

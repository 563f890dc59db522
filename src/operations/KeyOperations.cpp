#include "KeyOperations.h"

#include "CuCommands.h"
#include "FrontPanel.h"
#include "Transceiver.h"

KeyOperations::KeyOperations(FrontPanel& panel)
    : panel_(panel),
      // A DIMMER up acts once no operation holds the link and nothing is on the wire;
      // its presses belong to the radio they were made on.
      dimmerWait_(
          {.lineFree =
               [this] { return !panel_.trx().link().CmdBusy && !panel_.trx().link().ExchangeInFlight(); },
           .dropped = [this] { return dimmerUpsDropped(); },
           .interval = BusyRetryInterval}),
      // The owed off goes out once no exchange is on the wire and no link is being
      // rebuilt (whose power-on sends it first); it rests while the radio is off (still
      // owed: the next power-on sends it first), and ends once nothing is owed.
      offRetry_(
          {.lineFree = [this] { return !lineBusy(); },
           .dropped = [this] { return !offOwed_; },
           .refusedNow = [this] { return !panel_.trx().link().PortOpen() || panel_.trx().KeyState == ksOff; },
           .interval = BusyRetryInterval}) {
    TX.setInterval(TransmitRepeatInterval);
    QObject::connect(&TX, &QTimer::timeout, [this] {
        // A TRANSMIT on that the unit did not take (or an off by another way) leaves
        // nothing to repeat: the rule stops the timer until the next on.
        if (panel_.UpdateTimers().TX) TXTimer();
    });
    CMDRPT.setInterval(CommandRepeatInterval);
    QObject::connect(&CMDRPT, &QTimer::timeout, [this] { CMDRPTTimer(); });
}

void KeyOperations::Click(PanelKey key) {
    if (ClickTuningKey(key)) return;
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
        // The function keys.
        case PanelKey::BNAR:
            BNARClick();
            break;
        case PanelKey::BVNAR:
            BVNARClick();
            break;
        case PanelKey::BSPKR:
            BSPKRClick();
            break;
        case PanelKey::BRFAMP:
            BRFAMPClick();
            break;
        case PanelKey::BRFATT:
            BRFATTClick();
            break;
        case PanelKey::BSQL:
            BSQLClick();
            break;
        case PanelKey::BAGCON:
            BAGCONClick();
            break;
        case PanelKey::BAGCFAST:
            BAGCFASTClick();
            break;
        case PanelKey::BAGCSLOW:
            BAGCSLOWClick();
            break;
        case PanelKey::BAGCOFF:
            BAGCOFFClick();
            break;
        case PanelKey::BSENSDN:
            BSENSDNClick();
            break;
        case PanelKey::BSENSUP:
            BSENSUPClick();
            break;
        case PanelKey::BVOLDN:
            BVOLDNClick();
            break;
        case PanelKey::BVOLUP:
            BVOLUPClick();
            break;
        case PanelKey::BDIMDN:
            BDIMDNClick();
            break;
        case PanelKey::BDIMUP:
            BDIMUPClick();
            break;
        case PanelKey::BTUNE:
            BTUNEClick();
            break;
        case PanelKey::BLOW:
            BLOWClick();
            break;
        case PanelKey::BMED:
            BMEDClick();
            break;
        case PanelKey::BFULL:
            BFULLClick();
            break;
        case PanelKey::BDUP:
            BDUPClick();
            break;
        case PanelKey::BTXONOFF:
            BTXONOFFClick();
            break;
        case PanelKey::BTRANS:
            BTRANSClick();
            break;
        case PanelKey::BTXEQRX:
            BTXEQRXClick();
            break;
        case PanelKey::BRXEQTX:
            BRXEQTXClick();
            break;
        // The mode keys.
        case PanelKey::BUSB:
            BUSBClick();
            break;
        case PanelKey::BLSB:
            BLSBClick();
            break;
        case PanelKey::BAM:
            BAMClick();
            break;
        case PanelKey::BR3E:
            BR3EClick();
            break;
        case PanelKey::BCW:
            BCWClick();
            break;
        case PanelKey::BMCW:
            BMCWClick();
            break;
        case PanelKey::BTELEX:
            BTELEXClick();
            break;
        case PanelKey::B500:
            B500Click();
            break;
        case PanelKey::B2182:
            B2182Click();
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

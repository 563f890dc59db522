// The unit's channel scan: SCAN and its set-up (start and stop channel, dwell, the
// scan control port), the start of the scan with its repeat, and ENTER's stop.

#include "DigitRules.h"
#include "EntryShared.h"

void EntryMachine::BSCANClick() {
    Transceiver& trx = panel_.trx();
    switch (trx.KeyState) {
        case ksNormal: {
            prompt(true, false);
            panel_.Display().PutTXString(QString());
            RXEntry.clear();
            // clang-format off
            //% "Enter scan start channel # (0..74)\nPress [SET TIME] to define dwell.\nPress [RX]/[TX] to open/close scan control port.\nPress [SCAN] to start scanning.\nPress [ENTER] to stop on current channel."
            panel_.AddMessage(qtTrId("skanti.enterscanstart"));
            //% "Current scan parameters:\nStart=%d, Stop=%d, Dwell=%d.%ds, OpenControlPort=%s"
            QString params = qtTrId("skanti.currentscanparams");
            // clang-format on
            for (const int value :
                 {panel_.ScanStart, panel_.ScanStop, panel_.ScanDwell / 10, panel_.ScanDwell % 10})
                params.replace(params.indexOf(QStringLiteral("%d")), 2, QString::number(value));
            params.replace(QStringLiteral("%s"),
                           ScanOpenPort ? QStringLiteral("True") : QStringLiteral("False"));
            panel_.AddMessage(params);
            trx.KeyState = ksScanStart;
            break;
        }
        case ksScanStart:
            startScan();
            break;
        case ksScanning:
            break;
        default:
            return;
    }
    panel_.SetActiveButtons();
}

void EntryMachine::setScanControlPort(bool open) {
    ScanOpenPort = open;
    if (open) {
        //% "Scan control port opened."
        panel_.AddMessage(qtTrId("skanti.opencontrolport"));
    } else {
        //% "Scan control port closed"
        panel_.AddMessage(qtTrId("skanti.closecontrolport"));
    }
}

void EntryMachine::startScan() {
    Transceiver& trx = panel_.trx();
    CuLink& link = trx.link();
    unsigned generation = link.PowerGeneration();
    // Each step is reported on its own, also after a rebuilt link, and the start goes
    // on: the unit keeps what it took.
    const auto step = [&](std::string_view command, const std::string& argument) {
        const SendResult sent = link.SendCommand(command, argument);
        if (!sent && !sent.refused()) commandFailed();
        return sent;
    };
    const std::string range = entry::withEnter(panel_.ScanStart) + entry::withEnter(panel_.ScanStop);
    if (step(cu::cmdScan, range).refused() || !link.GoesOn(generation)) return;
    const std::string dwellCommand = std::string(cu::cmdScan) + std::string(cu::cmdClock);
    if (step(dwellCommand, entry::withEnter(panel_.ScanDwell)).refused() || !link.GoesOn(generation)) return;
    const std::string start = std::string(cu::cmdScan) +
                              std::string(ScanOpenPort ? cu::cmdTransmitOff : cu::cmdTransmitOn) +
                              std::string(cu::cmdScan);
    const SendResult started = link.SendCommand(start);
    if (!link.GoesOn(generation)) return;
    if (!started && !link.Reconnected) {
        if (!started.refused()) commandFailed();
        return;  // still the set-up
    }
    // The state before the scan, for "Exit Chan/Scan modes".
    trx.PrevState = trx.CurState;
    trx.KeyState = ksScanning;
    panel_.SetActiveButtons();
    panel_.Display().PutRXString(QStringLiteral("SCAN"));
    panel_.Display().PutTXString(QStringLiteral("SCAN"));
    panel_.Display().FlashKey(PanelKey::BSCAN);
    startScanRepeat();
}

// The repeat of the scan, on the panel's command repeat: CmdBusy stays set for the
// whole scan, so the keys that refuse while it is set stay idle. It ends with the scan;
// a tick that finds the scan over (the radio let go, a restore after a reconnection)
// stops it without touching CmdBusy.
void EntryMachine::startScanRepeat() {
    panel_.trx().link().CmdBusy = true;
    panel_.Keys().StartCommandRepeat(cu::cmdScan, [this] { return panel_.trx().KeyState == ksScanning; });
}

void EntryMachine::stopScanRepeat() {
    panel_.Keys().StopCommandRepeat();
    panel_.trx().link().CmdBusy = false;
}

bool EntryMachine::ScanRepeatRunning() const {
    return panel_.Keys().Repeating(cu::cmdScan);
}

void EntryMachine::leaveScanSetUp() {
    panel_.trx().KeyState = ksNormal;
    panel_.EnableAllControls();
    panel_.SetActiveButtons();
    redrawDisplays();
}

void EntryMachine::enterScanStart() {
    Transceiver& trx = panel_.trx();
    if (RXEntry.isEmpty()) {
        leaveScanSetUp();
        return;
    }
    panel_.ScanStart = static_cast<int>(DigitRules::Value(RXEntry));
    if (panel_.ScanStart < 75) {
        prompt(true, false);
        //% "Enter scan stop channel # (%d..75)."
        panel_.AddMessage(qtTrId("skanti.enterscanstop")
                              .replace(QStringLiteral("%d"), QString::number(panel_.ScanStart + 1)));
        RXEntry.clear();
        trx.KeyState = ksScanStop;
    } else {
        prompt(true, false);
        RXEntry.clear();
        panel_.EnableAllControls();
        panel_.SetActiveButtons();
        entry::invalidChannel(panel_);
    }
}

void EntryMachine::enterScanStop() {
    if (RXEntry.isEmpty()) {
        leaveScanSetUp();
        return;
    }
    panel_.ScanStop = static_cast<int>(DigitRules::Value(RXEntry));
    if (panel_.ScanStop < 76 && panel_.ScanStop > panel_.ScanStart) {
        //% "Scan set from channel %d to channel %d."
        QString text = qtTrId("skanti.scanparams1");
        text.replace(text.indexOf(QStringLiteral("%d")), 2, QString::number(panel_.ScanStart));
        text.replace(text.indexOf(QStringLiteral("%d")), 2, QString::number(panel_.ScanStop));
        panel_.AddMessage(text);
    } else {
        //% "Stop channel must be greater than start channel"
        panel_.AddMessage(qtTrId("skanti.stopgreaterstart"));
    }
    leaveScanSetUp();
}

void EntryMachine::enterScanDwell() {
    if (RXEntry.isEmpty()) {
        leaveScanSetUp();
        return;
    }
    panel_.ScanDwell = static_cast<int>(DigitRules::Value(RXEntry));
    const QString seconds =
        AdjustDecimalSeparator(QStringLiteral("%1.%2").arg(panel_.ScanDwell / 10).arg(panel_.ScanDwell % 10));
    //% "Dwell time set to %1.1fs"
    panel_.AddMessage(qtTrId("skanti.dwelltimeset").replace(QStringLiteral("%1.1f"), seconds));
    panel_.EnableAllControls();
    panel_.SetActiveButtons();
    redrawDisplays();
}

void EntryMachine::stopScan() {
    Transceiver& trx = panel_.trx();
    CuLink& link = trx.link();
    unsigned generation = link.PowerGeneration();
    // ENTER is the one key that works during the scan; the hold on CmdBusy is the
    // scan's own, not an exchange's.
    const SendResult stopped = link.SendCommand(cu::cmdEnter);
    if (!link.GoesOn(generation)) return;
    if (!stopped) {
        reportFailure(stopped);
        return;  // the scan and its repeat go on
    }
    stopScanRepeat();
    trx.CurState.Scanning = false;
    if (!panel_.Config().radio.MCU920) {
        panel_.Display().PutRXString(QStringLiteral("STOPPED"));
        panel_.Display().PutTXString(QStringLiteral("STOPPED"));
        panel_.AddMessage(entry::previousState("SCAN"));
    } else if (!reloadFromUnit(generation)) {
        return;
    }
    trx.KeyState = ksNormal;
    panel_.EnableAllControls();
    panel_.SetActiveButtons();
}

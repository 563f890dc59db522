// The TU 8000 scan buffer: "Fill TU8000 scan buffer" starts the entry of frequency
// pairs, ENTER takes each frequency of a pair in turn, and ENTER on an empty RX side
// sends the pairs typed.

#include "DigitRules.h"
#include "EntryShared.h"

void EntryMachine::MFILLBUFClick() {
    if (scanningOrLinkBusy()) return;
    //% "Enter one or more frequency pairs."
    panel_.AddMessage(qtTrId("skanti.enterfpairs"));
    prompt(true, false);
    RXEntry.clear();
    panel_.Display().PutTXString(QString());
    TXEntry.clear();
    ScanPairCount = 1;
    ScanPairSide = 1;
    panel_.trx().KeyState = ksFillScanBuf;
    panel_.SetActiveButtons();
}

bool EntryMachine::enterScanPair() {
    PanelDisplay& display = panel_.Display();
    if (!RXEntry.isEmpty() || ScanPairSide == 2) {
        if (ScanPairCount > MaxScanPairs) {
            // A full buffer takes no more pairs; ENTER on the empty RX side sends them.
            RXEntry.clear();
            prompt(true, false);
            //% "Scan buffer full (100 pairs): press ENTER to send them."
            panel_.AddMessage(qtTrId("skanti.scanbuffull"));
            return false;
        }
        if (ScanPairSide == 1) {
            ScanPairs[ScanPairCount].rx = RXEntry;
            ScanPairSide = 2;
            TXEntry.clear();
            prompt(false, true);
        } else {
            ScanPairs[ScanPairCount].tx = TXEntry;
            display.PutTXString(QString());
            RXEntry.clear();
            TXEntry.clear();
            prompt(true, false);
            ScanPairSide = 1;
            ++ScanPairCount;
            if (ScanPairCount > MaxScanPairs) panel_.AddMessage(qtTrId("skanti.scanbuffull"));
        }
        return false;  // the next frequency
    }
    sendScanBuffer();
    return true;
}

void EntryMachine::sendScanBuffer() {
    CuLink& link = panel_.trx().link();
    unsigned generation = link.PowerGeneration();
    // Each frequency as exactly six digits in 100 Hz: the value of the typed digits,
    // whatever leading zeros were typed.
    const auto sixDigits = [](const QString& typed) {
        return QString::number(DigitRules::Value(typed)).rightJustified(6, QLatin1Char('0')).toStdString();
    };
    if (send(cu::cmdFillScanBuf).refused() || !link.GoesOn(generation)) return;
    for (int i = 1; i < ScanPairCount && i <= MaxScanPairs; ++i) {
        std::string command(cu::cmdRX);
        command += sixDigits(ScanPairs[i].rx);
        std::string argument(cu::cmdTX);
        argument += entry::withEnter(sixDigits(ScanPairs[i].tx));
        send(command, argument);
        if (!link.GoesOn(generation)) return;
    }
    send(cu::cmdEnter);
    if (!link.GoesOn(generation)) return;
    redrawDisplays();
}

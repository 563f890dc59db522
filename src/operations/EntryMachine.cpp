// The entry machine's own parts: the two sides of an entry, the sends and messages
// its operations share, and the display steps they end with. The operations themselves
// are in the files named for what they hold: the entry keys (EntryKeys.cpp), ENTER
// (EntryEnter.cpp), the unit's channel scan (EntryScan.cpp), the scan buffer
// (EntryScanBuffer.cpp), the self tests from a number (EntrySelfTests.cpp) and the
// other items of "Other functions" (EntryMenuItems.cpp).
//
// Sends and waits process events, so another key (also one of these) can run inside
// them: after each step that processed events an operation of several steps checks the
// link's power generation and stops without a word once the radio was powered off or
// cycled meanwhile.

#include "EntryMachine.h"

#include <QLocale>

#include "DigitRules.h"
#include "EntryShared.h"

namespace {

void rxCantTune(FrontPanel& panel) {
    //% "RX can't tune to that frequency."
    panel.AddMessage(qtTrId("skanti.rxcanttune"));
}

// The displays through the panel's view (a plain function: the view is a base of the
// panel, and a call through a pointer to a base's member is checked against the wrong
// type by the sanitizer).
void rxShow(FrontPanel& panel, bool showNow) {
    panel.DispRXf(showNow);
}

void txShow(FrontPanel& panel, bool showNow) {
    panel.DispTXf(showNow);
}

void txCantTune(FrontPanel& panel) {
    //% "TX can't tune to that frequency."
    panel.AddMessage(qtTrId("skanti.txcanttune"));
}

}  // namespace

// The two sides.
const EntrySide RXSide{
    .entry = &EntryMachine::RXEntry,
    .modeCmd = &Transceiver::RXModeCmd,
    .freq = &TRadioState::RXFreq,
    .minHz = RXFreqMin,
    .maxHz = RXFreqMax,
    .setFreq = &Transceiver::SetRXFreq,
    .setMode = &Transceiver::SetRXMode,
    .put = &PanelDisplay::PutRXString,
    .disp = rxShow,
    .cantTune = rxCantTune,
    .unitKey = cu::cmdRX,
    .freqState = ksRXFreq,
    .afterOtherState = ksTXRXFreq,
    .chanState = ksChanRX,
    .opensScanPort = true,
    .other = &TXSide,
};

const EntrySide TXSide{
    .entry = &EntryMachine::TXEntry,
    .modeCmd = &Transceiver::TXModeCmd,
    .freq = &TRadioState::TXFreq,
    .minHz = TXFreqMin,
    .maxHz = TXFreqMax,
    .setFreq = &Transceiver::SetTXFreq,
    .setMode = &Transceiver::SetTXMode,
    .put = &PanelDisplay::PutTXString,
    .disp = txShow,
    .cantTune = txCantTune,
    .unitKey = cu::cmdTX,
    .freqState = ksTXFreq,
    .afterOtherState = ksRXTXFreq,
    .chanState = ksChanTXKey,
    .opensScanPort = false,
    .other = &RXSide,
};

namespace entry {

int64_t entryHz(const QString& digits) {
    return DigitRules::Value(digits) * 100;
}

QString promptText() {
    //% "_"
    return qtTrId("skanti.prompt");
}

void invalidChannel(FrontPanel& panel) {
    //% "Invalid channel number."
    panel.AddMessage(qtTrId("skanti.invalidchannel"));
}

QString previousState(const char* what) {
    //% "Previous state was %s, frequency unknown.\nPlease set RX and/or TX frequencies."
    return qtTrId("skanti.previousstate").replace(QStringLiteral("%s"), QString::fromLatin1(what));
}

}  // namespace entry

EntryMachine::EntryMachine(FrontPanel& panel) : panel_(panel) {}

QString EntryMachine::AdjustDecimalSeparator(const QString& text) {
    QString copy = text;
    return copy.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

SendResult EntryMachine::send(std::string_view command, std::string_view argument) {
    const SendResult sent = panel_.trx().link().SendCommand(command, argument);
    reportFailure(sent);
    return sent;
}

void EntryMachine::reportFailure(const SendResult& sent) {
    if (!sent && !panel_.trx().link().Reconnected && !sent.refused()) commandFailed();
}

void EntryMachine::commandFailed() {
    //% "Command failed."
    panel_.AddMessage(qtTrId("skanti.commandfailed"));
}

void EntryMachine::prompt(bool rx, bool tx) {
    if (rx) RXSide.show(panel_, entry::promptText());
    if (tx) TXSide.show(panel_, entry::promptText());
}

void EntryMachine::startRXEntry(int state, const QString& message) {
    RXEntry.clear();
    // The register entries have eight places: the state comes before the prompt.
    panel_.trx().KeyState = state;
    prompt(true, false);
    panel_.AddMessage(message);
    panel_.SetActiveButtons();
}

void EntryMachine::redrawDisplays() {
    RXSide.redraw(panel_);
    TXSide.redraw(panel_);
}

bool EntryMachine::reloadFromUnit(unsigned& generation) {
    Transceiver& trx = panel_.trx();
    CuLink& link = trx.link();
    trx.LoadStateFromCU();
    if (!link.GoesOn(generation)) return false;
    panel_.UpdatePanel();
    if (!link.GoesOn(generation)) return false;
    redrawDisplays();
    return true;
}

// The entry keys, ENTER and the items that start an entry. Sends and waits process
// events, so another key (also one of these) can run inside them: after each step that
// processed events an operation of several steps checks the link's power generation
// and stops without a word once the radio was powered off or cycled meanwhile.

#include "EntryMachine.h"

#include <QLocale>

#include "CuCommands.h"
#include "DigitRules.h"
#include "FrontPanel.h"
#include "Transceiver.h"

namespace {

constexpr double WakeupShowSecs = 3;
constexpr double SelfTestRestartSecs = 7;

std::string latin1(const QString& text) {
    return text.toStdString();
}

std::string withEnter(const std::string& text) {
    return text + std::string(cu::cmdEnter);
}

std::string withEnter(int64_t value) {
    return withEnter(std::to_string(value));
}

bool inRXRange(int64_t hz) {
    return hz >= RXFreqMin && hz <= RXFreqMax;
}

bool inTXRange(int64_t hz) {
    return hz >= TXFreqMin && hz <= TXFreqMax;
}

// The frequency of an entry text: its digits are 100 Hz units.
int64_t entryHz(const QString& digits) {
    return DigitRules::Value(digits) * 100;
}

QString promptText() {
    //% "_"
    return qtTrId("skanti.prompt");
}

void rxCantTune(FrontPanel& panel) {
    //% "RX can't tune to that frequency."
    panel.AddMessage(qtTrId("skanti.rxcanttune"));
}

void txCantTune(FrontPanel& panel) {
    //% "TX can't tune to that frequency."
    panel.AddMessage(qtTrId("skanti.txcanttune"));
}

void enterChannelMessage(FrontPanel& panel) {
    //% "Enter channel number (0..75)."
    panel.AddMessage(qtTrId("skanti.enterchannel"));
}

void invalidChannel(FrontPanel& panel) {
    //% "Invalid channel number."
    panel.AddMessage(qtTrId("skanti.invalidchannel"));
}

void invalidTime(FrontPanel& panel) {
    //% "Invalid time."
    panel.AddMessage(qtTrId("skanti.invalidtime"));
}

void invalidTestNumber(FrontPanel& panel) {
    //% "Start test number invalid."
    panel.AddMessage(qtTrId("skanti.invalidtestnum"));
}

QString previousState(const char* what) {
    //% "Previous state was %s, frequency unknown.\nPlease set RX and/or TX frequencies."
    return qtTrId("skanti.previousstate").replace(QStringLiteral("%s"), QString::fromLatin1(what));
}

bool isChannelMode(int state) {
    return state == ksChanMode || state == ksChanModeRX || state == ksChanModeTX;
}

}  // namespace

EntryMachine::EntryMachine(FrontPanel& panel) : panel_(panel) {}

QString EntryMachine::AdjustDecimalSeparator(const QString& text) {
    QString copy = text;
    return copy.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

SendResult EntryMachine::send(std::string_view command, std::string_view argument) {
    CuLink& link = panel_.trx().link();
    const SendResult sent = link.SendCommand(command, argument);
    if (!sent && !link.Reconnected && !sent.refused()) commandFailed();
    return sent;
}

void EntryMachine::commandFailed() {
    //% "Command failed."
    panel_.AddMessage(qtTrId("skanti.commandfailed"));
}

void EntryMachine::prompt(bool rx, bool tx) {
    if (rx) panel_.Display().PutRXString(promptText());
    if (tx) panel_.Display().PutTXString(promptText());
}

// ---- The entry keys

void EntryMachine::BRXClick() {
    Transceiver& trx = panel_.trx();
    PanelDisplay& display = panel_.Display();
    switch (trx.KeyState) {
        case ksNormal:
        case ksChanMode:
        case ksChanModeRX:
        case ksChanModeTX:
        case ksRXFreq:
            prompt(true, false);
            RXEntry.clear();
            trx.RXModeCmd.clear();
            trx.KeyState = ksRXFreq;
            break;
        case ksTXFreq:
            // The TX digits stay on show; the RX side takes the TX frequency.
            prompt(true, false);
            RXEntry.clear();
            trx.RXModeCmd.clear();
            trx.KeyState = ksTXRXFreq;
            break;
        case ksRXTXFreq:
            prompt(true, true);
            RXEntry.clear();
            TXEntry.clear();
            break;
        case ksChan:
            panel_.DispTXf(false);
            trx.KeyState = ksChanRX;
            break;
        case ksSetTime:
            prompt(false, true);
            TXEntry.clear();
            trx.TXModeCmd.clear();
            //% "Enter wakeup time as HHMM and press ENTER when done."
            panel_.AddMessage(qtTrId("skanti.enterwakeup"));
            trx.KeyState = ksWakeup;
            break;
        case ksWakeup:
            display.PutTXString(QString());
            TXEntry.clear();
            trx.TXModeCmd.clear();
            break;
        case ksScanStart:
            ScanOpenPort = true;
            //% "Scan control port opened."
            panel_.AddMessage(qtTrId("skanti.opencontrolport"));
            break;
        default:
            break;
    }
    panel_.SetActiveButtons();
}

void EntryMachine::BTXClick() {
    Transceiver& trx = panel_.trx();
    if (!trx.CurState.TXOn) return;
    switch (trx.KeyState) {
        case ksNormal:
        case ksChanMode:
        case ksChanModeRX:
        case ksChanModeTX:
        case ksTXFreq:
            prompt(false, true);
            TXEntry.clear();
            trx.TXModeCmd.clear();
            trx.KeyState = ksTXFreq;
            break;
        case ksRXFreq:
            // The RX digits typed so far become the common frequency.
            prompt(false, true);
            TXEntry.clear();
            trx.TXModeCmd.clear();
            trx.KeyState = ksRXTXFreq;
            break;
        case ksRXTXFreq:
            prompt(true, true);
            RXEntry.clear();
            TXEntry.clear();
            break;
        case ksChan:
            panel_.DispRXf(false);
            trx.KeyState = ksChanTXKey;
            break;
        case ksChanTXKey:
            // The unit's own TX key; also a rebuilt link counts as a failure here.
            if (!trx.link().SendCommand(cu::cmdTX) && !trx.link().LastRefused()) commandFailed();
            break;
        case ksScanStart:
            ScanOpenPort = false;
            //% "Scan control port closed"
            panel_.AddMessage(qtTrId("skanti.closecontrolport"));
            break;
        default:
            break;
    }
    panel_.SetActiveButtons();
}

void EntryMachine::BRCLClick() {
    Transceiver& trx = panel_.trx();
    PanelDisplay& display = panel_.Display();
    CuLink& link = trx.link();
    switch (trx.KeyState) {
        case ksNormal:
        case ksChan:
        case ksChanMode:
        case ksChanModeRX:
        case ksChanModeTX:
            if (trx.KeyState == ksNormal) trx.PrevState = trx.CurState;
            display.ClearRX10Hz();
            prompt(true, false);
            display.PutTXString(QString());
            RXEntry.clear();
            enterChannelMessage(panel_);
            trx.KeyState = ksChan;
            break;
        case ksRXFreq:
            trx.KeyState = ksChanRX;
            break;
        case ksTXFreq:
            trx.KeyState = ksChanTX;
            break;
        case ksSetTime: {
            unsigned generation = link.PowerGeneration();
            const SendResult shown = send(cu::cmdShowWakeup);
            if (!link.GoesOn(generation)) return;
            if (shown || link.Reconnected) {
                //% "Required value is shown only in the CU"
                link.WaitTimeSecs(WakeupShowSecs, qtTrId("skanti.onlyinthecu"), true);
                if (!link.GoesOn(generation)) return;
                send(cu::cmdEnter);
                if (!link.GoesOn(generation)) return;
            }
            panel_.DispTXf(false);
            trx.KeyState = ksNormal;
            break;
        }
        default:
            break;
    }
    panel_.SetActiveButtons();
}

void EntryMachine::BSTOClick() {
    Transceiver& trx = panel_.trx();
    if (trx.KeyState == ksNormal || trx.KeyState == ksStoreChan) {
        prompt(true, false);
        RXEntry.clear();
        if (trx.KeyState == ksNormal) {
            enterChannelMessage(panel_);
            trx.KeyState = ksStoreChan;
        }
    }
    panel_.Display().ClearRX10Hz();
    panel_.SetActiveButtons();
}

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
    const std::string range = withEnter(panel_.ScanStart) + withEnter(panel_.ScanStop);
    if (step(cu::cmdScan, range).refused() || !link.GoesOn(generation)) return;
    const std::string dwellCommand = std::string(cu::cmdScan) + std::string(cu::cmdClock);
    if (step(dwellCommand, withEnter(panel_.ScanDwell)).refused() || !link.GoesOn(generation)) return;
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

void EntryMachine::BSETTClick() {
    Transceiver& trx = panel_.trx();
    PanelDisplay& display = panel_.Display();
    switch (trx.KeyState) {
        case ksNormal:
            display.SetClockEnabled(false);
            prompt(false, true);
            TXEntry.clear();
            // clang-format off
            //% "Enter time (4 digits).\nPress SET TIME again for PC time.\nPress RCL to display wakeup time\nPress RX to set wakeup time\nPress ENTER when done."
            panel_.AddMessage(qtTrId("skanti.entertime"));
            // clang-format on
            trx.KeyState = ksSetTime;
            break;
        case ksSetTime: {
            display.PutTXString(QString());
            QDateTime now = Now();
            if (panel_.Config().MUSEUTC) now = now.toUTC();
            TXEntry = now.time().toString(QStringLiteral("hhmm"));
            display.PutTXString(TXEntry);
            break;
        }
        case ksWakeup:
            display.PutTXString(QString());
            TXEntry.clear();
            break;
        case ksScanStart:
            // The dwell is typed afresh: the start digits typed so far are dropped.
            RXEntry.clear();
            prompt(true, false);
            //% "Enter scan dwell time (0.1..9.9)."
            panel_.AddMessage(qtTrId("skanti.enterdwell"));
            trx.KeyState = ksScanDwell;
            break;
        default:
            break;
    }
    panel_.SetActiveButtons();
}

void EntryMachine::BMINUSClick() {
    if (panel_.trx().KeyState != ksBFO) return;
    if (RXEntry.size() == 1)
        RXEntry = RXEntry == QStringLiteral("-") ? QStringLiteral("+") : QStringLiteral("-");
    else if (RXEntry.isEmpty())
        RXEntry = QStringLiteral("-");
    panel_.Display().PutRXString(RXEntry);
}

// ---- Menu items that start an entry

bool EntryMachine::unitScanning() const {
    const Transceiver& trx = panel_.trx();
    return trx.KeyState == ksScanning || panel_.trx().link().CmdBusy;
}

void EntryMachine::MSETSTEPClick() {
    if (unitScanning()) return;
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
    if (unitScanning()) return;
    panel_.Display().ShowMinusKey(true);
    prompt(true, false);
    RXEntry.clear();
    panel_.trx().KeyState = ksBFO;
    //% "Enter BFO frequency in kHz."
    panel_.AddMessage(qtTrId("skanti.enterbfofreq"));
    panel_.SetActiveButtons();
}

void EntryMachine::startRegisterEntry(int state) {
    if (unitScanning()) return;
    panel_.Display().PutRXString(QString());
    RXEntry.clear();
    // The register entry has eight places: the prompt stands in the last one alone.
    panel_.trx().KeyState = state;
    prompt(true, false);
    //% "Enter register value in binary."
    panel_.AddMessage(qtTrId("skanti.enterregvalue"));
    panel_.SetActiveButtons();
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

void EntryMachine::MFILLBUFClick() {
    if (unitScanning()) return;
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

void EntryMachine::startTestFromEntry(int state) {
    if (unitScanning()) return;
    panel_.Display().StopMeterTimers();
    if (state == ksManTestFromNum) panel_.Display().DisableAllButtons();
    prompt(true, false);
    RXEntry.clear();
    panel_.trx().KeyState = state;
    //% "Enter start test number."
    panel_.AddMessage(qtTrId("skanti.entertestnum"));
    panel_.SetActiveButtons();
}

void EntryMachine::MTESTFMAUTOClick() {
    startTestFromEntry(ksAutoTestFromNum);
}
void EntryMachine::MTESTFMMANClick() {
    startTestFromEntry(ksManTestFromNum);
}

void EntryMachine::MEXITCHANClick() {
    Transceiver& trx = panel_.trx();
    CuLink& link = trx.link();
    PanelDisplay& display = panel_.Display();
    unsigned generation = link.PowerGeneration();
    const int state = trx.KeyState;
    if (isChannelMode(state)) {
        const TRadioState before = trx.PrevState;
        trx.CurState = before;
        trx.RestoreState();
        if (!link.GoesOn(generation)) return;
        panel_.UpdatePanel();
        if (!link.GoesOn(generation)) return;
        if (!panel_.Config().radio.MCU920 && (before.RXFreq < 0 || before.TXFreq < 0)) {
            panel_.AddMessage(previousState("CHAN"));
            if (before.RXFreq < 0) {
                trx.CurState.RXFreq = 10000;
                display.PutRXString(QStringLiteral("--------"));
            }
            if (before.TXFreq < 0) {
                trx.CurState.TXFreq = 1600000;
                display.PutTXString(QStringLiteral("-------"));
            }
        }
        if (panel_.Config().radio.MCU920) {
            trx.LoadStateFromCU();
            if (!link.GoesOn(generation)) return;
            panel_.UpdatePanel();
            if (!link.GoesOn(generation)) return;
            panel_.DispRXf(false);
            panel_.DispTXf(false);
        }
        trx.KeyState = ksNormal;
        panel_.SetActiveButtons();
    } else if (state == ksScanning || state == ksScanBufMode) {
        trx.KeyState = ksNormal;
        if (state == ksScanning) stopScanRepeat();
        link.SendCommand(cu::cmdEnter);  // its result is not looked at
        if (!link.GoesOn(generation)) return;
        trx.CurState = trx.PrevState;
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

// ---- ENTER

void EntryMachine::commonEnd() {
    Transceiver& trx = panel_.trx();
    const int k = trx.KeyState;
    if (k != ksOff && !isChannelMode(k) && k != ksScanStop && k != ksScanning && k != ksScanBufMode)
        trx.KeyState = ksNormal;
    panel_.UpdatePanel();
    panel_.SetActiveButtons();
}

void EntryMachine::BENTERClick() {
    Transceiver& trx = panel_.trx();
    CuLink& link = trx.link();
    unsigned generation = link.PowerGeneration();
    bool goesOn = true;
    switch (trx.KeyState) {
        case ksNormal:
            // The unit's own ENTER key.
            send(cu::cmdEnter);
            if (!link.GoesOn(generation)) return;
            trx.KeyState = ksNormal;
            panel_.EnableAllControls();
            panel_.SetActiveButtons();
            panel_.DispRXf(false);
            panel_.DispTXf(false);
            break;
        case ksRXFreq:
            enterRXFreq();
            break;
        case ksRXMode:
            enterMode(true);
            break;
        case ksTXFreq:
            enterTXFreq();
            break;
        case ksTXMode:
            enterMode(false);
            break;
        case ksRXTXFreq:
        case ksTXRXFreq:
            enterCommonFreq();
            break;
        case ksChan:
        case ksChanRX:
        case ksChanTX:
            goesOn = enterChannel();
            break;
        case ksStoreChan:
            enterStoreChannel();
            break;
        case ksSetTime:
            enterSetTime();
            break;
        case ksBFO:
            enterBFO();
            break;
        case ksWakeup:
            enterWakeup();
            break;
        case ksOptionReg:
        case ksPresetReg:
        case ksGuardReg:
            enterRegister();
            break;
        case ksManTest:
        case ksManTestFrom:
            // The step ends the test; the self-test reader waits for the unit's next
            // character, so nothing else may go out now: no refresh (its filter command
            // would swallow that character) and no key rules until the test has ended.
            enterManTestStep();
            return;
        case ksAutoTestFromNum:
            enterAutoTestFrom();
            break;
        case ksManTestFromNum:
            enterManTestFrom();
            break;
        case ksFillScanBuf:
            goesOn = enterScanPair();
            break;
        case ksScanStart:
            enterScanStart();
            break;
        case ksScanStop:
            enterScanStop();
            break;
        case ksScanDwell:
            enterScanDwell();
            break;
        case ksScanning:
            stopScan();
            break;
        case ksProgStep:
            goesOn = enterProgStep();
            break;
        default:
            // ksOff, ksChanTXKey, the automatic tests, the channel modes, the scan-buffer
            // mode, antenna off: only the common end.
            break;
    }
    if (!goesOn || !link.GoesOn(generation)) return;
    commonEnd();
}

void EntryMachine::enterRXFreq() {
    Transceiver& trx = panel_.trx();
    CuLink& link = trx.link();
    unsigned generation = link.PowerGeneration();
    if (!RXEntry.isEmpty()) {
        const int64_t f = entryHz(RXEntry);
        if (!inRXRange(f)) {
            rxCantTune(panel_);
        } else {
            trx.CurState.RXFreq = static_cast<int32_t>(f);
            const SendResult sent = trx.SetRXFreq();
            if (!link.GoesOn(generation)) return;
            if (!sent && !link.Reconnected && !sent.refused()) commandFailed();
        }
        // Transmitter follows at once: TX takes the frequency when it can.
        if (panel_.Config().radio.Transceiver == 2 && inTXRange(f)) {
            trx.CurState.TXFreq = static_cast<int32_t>(f);
            trx.SetTXFreq();
            if (!link.GoesOn(generation)) return;
            panel_.DispTXf(false);
        }
    }
    RXEntry.clear();
    panel_.DispRXf(false);
}

void EntryMachine::enterTXFreq() {
    Transceiver& trx = panel_.trx();
    CuLink& link = trx.link();
    unsigned generation = link.PowerGeneration();
    if (!TXEntry.isEmpty()) {
        const int64_t f = entryHz(TXEntry);
        if (!inTXRange(f)) {
            txCantTune(panel_);
        } else {
            trx.CurState.TXFreq = static_cast<int32_t>(f);
            const SendResult sent = trx.SetTXFreq();
            if (!link.GoesOn(generation)) return;
            if (!sent && !link.Reconnected && !sent.refused()) commandFailed();
            if (panel_.Config().radio.Transceiver == 2) {
                trx.CurState.RXFreq = static_cast<int32_t>(f);
                trx.SetRXFreq();
                if (!link.GoesOn(generation)) return;
                panel_.DispRXf(false);
            }
        }
    }
    TXEntry.clear();
    panel_.DispTXf(false);
}

void EntryMachine::enterMode(bool rx) {
    Transceiver& trx = panel_.trx();
    CuLink& link = trx.link();
    unsigned generation = link.PowerGeneration();
    const SendResult sent = rx ? trx.SetRXMode() : trx.SetTXMode();
    if (!link.GoesOn(generation)) return;
    if (!sent && !link.Reconnected && !sent.refused()) commandFailed();
    if (rx)
        panel_.DispRXf(false);
    else
        panel_.DispTXf(false);
}

void EntryMachine::enterCommonFreq() {
    Transceiver& trx = panel_.trx();
    CuLink& link = trx.link();
    unsigned generation = link.PowerGeneration();
    // Nothing typed: one side's frequency for both, after the checks a typed one gets
    // (a channel is no frequency, and the 500 kHz of the RX side is none the
    // transmitter can take).
    int64_t f = 0;
    if (RXEntry.isEmpty())
        f = trx.KeyState == ksRXTXFreq ? trx.CurState.RXFreq : trx.CurState.TXFreq;
    else
        f = entryHz(RXEntry);
    if (!inRXRange(f)) {
        rxCantTune(panel_);
    } else if (!inTXRange(f)) {
        txCantTune(panel_);
    } else {
        trx.CurState.RXFreq = static_cast<int32_t>(f);
        trx.CurState.TXFreq = static_cast<int32_t>(f);
        const SendResult sent = trx.SetRXTXFreq();
        if (!link.GoesOn(generation)) return;
        if (!sent && !link.Reconnected && !sent.refused()) commandFailed();
    }
    trx.KeyState = ksNormal;
    RXEntry.clear();
    TXEntry.clear();
    panel_.DispRXf(false);
    panel_.DispTXf(false);
}

bool EntryMachine::enterChannel() {
    Transceiver& trx = panel_.trx();
    CuLink& link = trx.link();
    PanelDisplay& display = panel_.Display();
    const int state = trx.KeyState;
    const bool txOnly = state == ksChanTX;
    QString& text = txOnly ? TXEntry : RXEntry;
    if (text.isEmpty()) {
        // The channel entry is given up.
        panel_.DispRXf(false);
        panel_.DispTXf(false);
        return true;
    }
    // Only a number the channel rule could have produced (frequency digits carried
    // over by RCL are none), and none from 76 to 799: 0..75 and 800..899.
    const int64_t number = DigitRules::Value(text);
    if (!DigitRules::ChannelTextAllowed(text, false) || (number >= 76 && number <= 799)) {
        if (txOnly)
            display.PutTXString(promptText());
        else
            display.PutRXString(promptText());
        text.clear();
        invalidChannel(panel_);
        return false;  // the entry goes on
    }
    const int n = static_cast<int>(number);
    unsigned generation = link.PowerGeneration();
    std::string argument;
    if (state == ksChanRX) argument = std::string(cu::cmdRX);
    if (state == ksChanTX) argument = std::string(cu::cmdTX);
    argument += withEnter(latin1(text));
    const SendResult sent = send(cu::cmdRecall, argument);
    if (!link.GoesOn(generation)) return false;
    if (sent.refused()) return false;  // nothing happened: the entry goes on
    if (sent) {
        if (!panel_.Config().radio.MCU920) {
            if (state != ksChanTX) trx.CurState.RXFreq = -n;
            if (state != ksChanRX) trx.CurState.TXFreq = -n;
            trx.KeyState = state == ksChan ? ksChanMode : state == ksChanRX ? ksChanModeRX : ksChanModeTX;
            panel_.SetAllLEDsOff();
            panel_.SetActiveButtons();
            panel_.DispRXf(false);
            panel_.DispTXf(false);
            //% "Channel mode, state unknown."
            panel_.AddMessage(qtTrId("skanti.channelmode"));
        } else {
            trx.PrevState = trx.CurState;
            trx.LoadStateFromCU();
            if (!link.GoesOn(generation)) return false;
            if (trx.CurState.RXFreq == 0 && trx.CurState.TXFreq == 0) {
                //% "Channel %d not defined.\nRestoring previous state."
                panel_.AddMessage(
                    qtTrId("skanti.channotdef").replace(QStringLiteral("%d"), QString::number(n)));
                trx.CurState = trx.PrevState;
                trx.RestoreState();
                if (!link.GoesOn(generation)) return false;
            }
        }
    }
    RXEntry.clear();
    panel_.DispRXf(false);
    panel_.DispTXf(false);
    return true;
}

void EntryMachine::enterStoreChannel() {
    Transceiver& trx = panel_.trx();
    CuLink& link = trx.link();
    unsigned generation = link.PowerGeneration();
    if (!RXEntry.isEmpty()) {
        send(cu::cmdStore, withEnter(latin1(RXEntry)));
        if (!link.GoesOn(generation)) return;
    }
    RXEntry.clear();
    panel_.DispRXf(false);
    trx.RestoreFilterAndAGC();
}

void EntryMachine::enterSetTime() {
    Transceiver& trx = panel_.trx();
    CuLink& link = trx.link();
    unsigned generation = link.PowerGeneration();
    if (TXEntry.isEmpty()) {
        // The dormant state: the unit is told, and after the pause the radio is let go
        // (ksOff); a failed send leaves the radio on.
        panel_.Power().EnterDormantState();
        if (!link.GoesOn(generation)) return;
    } else if (TXEntry.size() == 4) {
        const int v = static_cast<int>(DigitRules::Value(TXEntry));
        if (v / 100 < 24 && v % 100 < 60) {
            send(cu::cmdClock, withEnter(latin1(TXEntry)));
            if (!link.GoesOn(generation)) return;
        }
        panel_.DispTXf(false);
    } else {
        invalidTime(panel_);
        panel_.DispTXf(false);
    }
    // SET TIME stopped the clock in the TX digits.
    if (!trx.CurState.TXOn) panel_.Display().SetClockEnabled(true);
}

void EntryMachine::enterBFO() {
    Transceiver& trx = panel_.trx();
    CuLink& link = trx.link();
    unsigned generation = link.PowerGeneration();
    if (!RXEntry.isEmpty()) {
        QString digits = RXEntry;
        const qsizetype point = digits.indexOf(QLatin1Char('.'));
        if (point >= 0) digits.remove(point, 1);
        if (digits.size() == 2) digits += QLatin1Char('0');
        if (digits.size() == 3) {
            const SendResult sent = send(cu::cmdSetBFO, withEnter(latin1(digits)));
            if (!link.GoesOn(generation)) return;
            if (sent || link.Reconnected) {
                const int tenths = digits.mid(1).toInt();
                trx.CurState.BFOFreq = (digits.at(0) == QLatin1Char('-') ? -tenths : tenths) * 100;
            }
        }
    }
    panel_.DispRXf(false);
    panel_.Display().ShowMinusKey(false);
}

void EntryMachine::enterWakeup() {
    CuLink& link = panel_.trx().link();
    unsigned generation = link.PowerGeneration();
    if (TXEntry.size() == 4) {
        const SendResult sent = send(cu::cmdSetWakeup, withEnter(latin1(TXEntry)));
        if (!link.GoesOn(generation)) return;
        if (sent || link.Reconnected) {
            //% "Wakeup time set to: "
            panel_.AddMessage(qtTrId("skanti.wakeupset") + TXEntry);
        }
    } else if (!TXEntry.isEmpty()) {
        invalidTime(panel_);
    }
    panel_.DispTXf(false);
}

void EntryMachine::enterRegister() {
    Transceiver& trx = panel_.trx();
    CuLink& link = trx.link();
    unsigned generation = link.PowerGeneration();
    if (!RXEntry.isEmpty()) {
        int value = 0;
        for (const QChar c : RXEntry) value = value * 2 + (c == QLatin1Char('1') ? 1 : 0);
        std::string_view command = cu::cmdOptionReg;
        QString name = QStringLiteral("Option");
        if (trx.KeyState == ksPresetReg) {
            command = cu::cmdPresetReg;
            name = QStringLiteral("Preset");
        } else if (trx.KeyState == ksGuardReg) {
            command = cu::cmdGuardReg;
            name = QStringLiteral("Guard");
        }
        const SendResult sent = send(command, withEnter(value));
        if (!link.GoesOn(generation)) return;
        if (sent || link.Reconnected) {
            //% "%s register set to %sb (%dd)."
            QString text = qtTrId("skanti.registerset");
            text.replace(text.indexOf(QStringLiteral("%s")), 2, name);
            text.replace(text.indexOf(QStringLiteral("%s")), 2, RXEntry.rightJustified(8, QLatin1Char('0')));
            text.replace(QStringLiteral("%d"), QString::number(value));
            panel_.AddMessage(text);
        }
    }
    trx.KeyState = ksNormal;
    panel_.DispRXf(false);
    panel_.EnableAllControls();
    panel_.SetActiveButtons();
}

void EntryMachine::enterManTestStep() {
    Transceiver& trx = panel_.trx();
    CuLink& link = trx.link();
    const SendResult sent = link.SendCommand(cu::cmdEnter);
    if (sent)
        ManTestEnterFlag = true;
    else if (!link.Reconnected && !sent.refused())
        commandFailed();
    // The test ends at its next step; the reader ends the state with it.
    if (!sent.refused() && trx.KeyState != ksOff) trx.KeyState = ksNormal;
}

void EntryMachine::enterAutoTestFrom() {
    Transceiver& trx = panel_.trx();
    CuLink& link = trx.link();
    unsigned generation = link.PowerGeneration();
    const QString number = RXEntry;
    trx.KeyState = ksAutoTestFrom;
    panel_.SetActiveButtons();
    // An empty number is none: nothing goes to the unit.
    const SendResult sent = number.isEmpty()
                                ? SendResult(SendResult::Outcome::Failed)
                                : link.SendCommand(cu::cmdSelfTestFromAuto, withEnter(latin1(number)));
    if (!link.GoesOn(generation)) return;
    if (!sent) {
        invalidTestNumber(panel_);
    } else if (SelfTests.Auto) {
        const bool ended = SelfTests.Auto(static_cast<int>(DigitRules::Value(number)));
        if (panel_.Power().Closing()) return;
        // The run ended and the unit let the link go: the radio is taken again.
        if (ended && !link.PortOpen()) {
            panel_.Power().PowerOn();
            return;
        }
        if (!link.GoesOn(generation)) return;
    }
    panel_.DispRXf(false);
    trx.KeyState = ksNormal;
}

void EntryMachine::enterManTestFrom() {
    Transceiver& trx = panel_.trx();
    CuLink& link = trx.link();
    unsigned generation = link.PowerGeneration();
    const QString number = RXEntry;
    const SendResult sent = number.isEmpty()
                                ? SendResult(SendResult::Outcome::Failed)
                                : link.SendCommand(cu::cmdSelfTestFromMan, withEnter(latin1(number)));
    if (!link.GoesOn(generation)) return;
    if (!sent) {
        invalidTestNumber(panel_);
        panel_.DispRXf(false);
        return;
    }
    trx.KeyState = ksManTestFrom;
    panel_.SetActiveButtons();
    if (!SelfTests.Manual) {
        panel_.DispRXf(false);
        trx.KeyState = ksNormal;
        return;
    }
    const bool ended = SelfTests.Manual(static_cast<int>(DigitRules::Value(number)));
    if (panel_.Power().Closing()) return;
    if (!ended) {
        if (!link.GoesOn(generation)) {
            // The reader let the radio go (a time-out): the state follows.
            if (!link.PortOpen()) trx.KeyState = ksOff;
            return;
        }
        if (!link.Reconnected) commandFailed();
        panel_.DispRXf(false);
        trx.KeyState = ksNormal;
        return;
    }
    // The unit restarts after the test: the radio is let go and taken again.
    if (link.PortOpen()) panel_.Power().PowerOff(true);
    {
        const CmdBusyScope busy(link);
        link.WaitTimeSecs(SelfTestRestartSecs, QString(), true);
    }
    if (panel_.Power().Closing() || link.PortOpen()) return;
    panel_.Power().PowerOn();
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
        const std::string command = std::string(cu::cmdRX) + sixDigits(ScanPairs[i].rx);
        const std::string argument = std::string(cu::cmdTX) + withEnter(sixDigits(ScanPairs[i].tx));
        send(command, argument);
        if (!link.GoesOn(generation)) return;
    }
    send(cu::cmdEnter);
    if (!link.GoesOn(generation)) return;
    panel_.DispRXf(false);
    panel_.DispTXf(false);
}

void EntryMachine::leaveScanSetUp() {
    panel_.trx().KeyState = ksNormal;
    panel_.EnableAllControls();
    panel_.SetActiveButtons();
    panel_.DispRXf(false);
    panel_.DispTXf(false);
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
        invalidChannel(panel_);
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
    panel_.DispRXf(false);
    panel_.DispTXf(false);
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
        if (!link.Reconnected && !stopped.refused()) commandFailed();
        return;  // the scan and its repeat go on
    }
    stopScanRepeat();
    trx.CurState.Scanning = false;
    if (!panel_.Config().radio.MCU920) {
        panel_.Display().PutRXString(QStringLiteral("STOPPED"));
        panel_.Display().PutTXString(QStringLiteral("STOPPED"));
        panel_.AddMessage(previousState("SCAN"));
    } else {
        trx.LoadStateFromCU();
        if (!link.GoesOn(generation)) return;
        panel_.UpdatePanel();
        if (!link.GoesOn(generation)) return;
        panel_.DispRXf(false);
        panel_.DispTXf(false);
    }
    trx.KeyState = ksNormal;
    panel_.EnableAllControls();
    panel_.SetActiveButtons();
}

bool EntryMachine::enterProgStep() {
    Transceiver& trx = panel_.trx();
    CuLink& link = trx.link();
    unsigned generation = link.PowerGeneration();
    const int64_t n = RXEntry.isEmpty() ? trx.CurState.ProgStep / 100 : DigitRules::Value(RXEntry);
    if (n < 1 || n > 999) {
        //% "Programmable step must be 0.1 kHz...99.9 kHz."
        panel_.AddMessage(qtTrId("skanti.invalidstep"));
        return false;  // the entry goes on
    }
    const SendResult sent = send(cu::cmdProgStep, withEnter(n));
    if (!link.GoesOn(generation)) return false;
    if (sent || link.Reconnected) trx.CurState.ProgStep = static_cast<int32_t>(n * 100);
    panel_.DispRXf(false);
    RXEntry.clear();
    trx.KeyState = ksNormal;
    trx.RestoreState();
    if (!link.GoesOn(generation)) return false;
    panel_.EnableAllControls();
    panel_.SetActiveButtons();
    return true;
}

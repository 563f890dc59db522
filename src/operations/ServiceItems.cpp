// The service items. Each sends one service code of the unit (a few read a short reply)
// and reports in the log; see ServiceItems.h for each item's busy rule and failure form.

#include "ServiceItems.h"

#include <QString>
#include <optional>
#include <thread>

#include "CuCommands.h"
#include "FrontPanel.h"
#include "Transceiver.h"
#include "UserDialogs.h"

using namespace std::chrono_literals;

namespace {

constexpr auto FramedReplyPause = 100ms;
constexpr auto ReadBFOPause = 300ms;
constexpr auto StoreBFOPause = 150ms;
constexpr double OnlyInCUSecs = 3;

// A BFO reply of at least three characters (sign and two digits in 100 Hz) as shown:
// "+08" gives "+0.8 kHz". Shorter replies are never formatted (see the callers).
QString bfoText(const std::string& reply) {
    return QString::fromLatin1(reply.substr(0, 2)) + QLatin1Char('.') + QLatin1Char(reply[2]) +
           QStringLiteral(" kHz");
}

QString invalidReply() {
    //% "Invalid Reply received."
    return qtTrId("skanti.invalidreply");
}

// The states whose PrevState is the state to come back to.
bool keepsPrevState(int keyState) {
    return keyState == ksChanMode || keyState == ksChanModeRX || keyState == ksChanModeTX ||
           keyState == ksScanning || keyState == ksScanBufMode;
}

}  // namespace

ServiceItems::ServiceItems(FrontPanel& panel) : panel_(panel) {
    stopRetry_.setSingleShot(true);
    stopRetry_.setInterval(StopRetryInterval);
    QObject::connect(&stopRetry_, &QTimer::timeout, [this] { retryStop(); });
}

bool ServiceItems::blocked() const {
    return panel_.SelfTestRunning || panel_.Power().Closing();
}

void ServiceItems::commandFailed() {
    //% "Command failed."
    panel_.AddMessage(qtTrId("skanti.commandfailed"));
}

ServiceItems::Sent ServiceItems::send(std::string_view command, std::string_view argument) {
    CuLink& link = panel_.trx().link();
    unsigned generation = link.PowerGeneration();
    const SendResult sent = link.SendCommand(command, argument);
    if (sent.refused()) return Sent::Refused;
    if (!link.GoesOn(generation)) return Sent::PoweredOff;
    if (sent) return Sent::Taken;
    return link.Reconnected ? Sent::Excused : Sent::Failed;
}

bool ServiceItems::closeServiceCode() {
    const Sent closed = send(cu::cmdEnter);
    if (closed == Sent::Failed) commandFailed();
    return closed != Sent::PoweredOff && closed != Sent::Refused;
}

std::string ServiceItems::reply(int length, bool& gone) {
    CuLink& link = panel_.trx().link();
    const unsigned generation = link.PowerGeneration();
    std::string text;
    link.GetReply(text, length);
    // A line lost during the pulls has let the radio go.
    gone = link.LastRefused() || link.PowerGeneration() != generation || link.ShutDown();
    return gone ? std::string() : text;
}

// ---- Versions and configuration

void ServiceItems::readFramed(std::string_view command, int length, const QString& prefix,
                              bool restoreFilterAndAGC) {
    Transceiver& trx = panel_.trx();
    CuLink& link = trx.link();
    if (blocked() || link.CmdBusy) return;
    {
        const CmdBusyScope busy(link);
        const Sent sent = send(command);
        if (sent == Sent::Failed) commandFailed();
        if (sent != Sent::Taken) return;
        bool gone = false;
        const std::string text = reply(length, gone);
        if (gone) return;
        link.CmdBusy = true;  // the pulls cleared it
        const auto size = static_cast<std::size_t>(length);
        if (text.size() == size && text.front() == '*' && text.back() == '>')
            panel_.AddMessage(prefix + QString::fromLatin1(text.substr(1, size - 2)));
        else
            panel_.AddMessage(invalidReply());
        std::this_thread::sleep_for(FramedReplyPause);
        if (!closeServiceCode()) return;
        if (restoreFilterAndAGC) trx.RestoreFilterAndAGC();
    }
    panel_.UpdatePanel();
}

void ServiceItems::MRCONFClick() {
    //% "TU8000 configuration: "
    readFramed(cu::cmdReadTUConfig, cu::replyLenTUConfig, qtTrId("skanti.tuc"), false);
}

void ServiceItems::MRCUClick() {
    //% "CU8000 version: "
    readFramed(cu::cmdCUVersion, cu::replyLenVersion, qtTrId("skanti.cuv"), true);
}

void ServiceItems::MRTUClick() {
    //% "TU8000 version: "
    readFramed(cu::cmdTUVersion, cu::replyLenVersion, qtTrId("skanti.tuv"), true);
}

// ---- Values shown on the unit's own display

void ServiceItems::showOnlyInCU(std::string_view command, bool hold) {
    Transceiver& trx = panel_.trx();
    CuLink& link = trx.link();
    if (blocked() || link.CmdBusy) return;
    std::optional<CmdBusyScope> busy;
    if (hold) busy.emplace(link);
    const Sent sent = send(command);
    if (sent == Sent::Taken) {
        const unsigned generation = link.PowerGeneration();
        //% "Required value is shown only in the CU"
        link.WaitTimeSecs(OnlyInCUSecs, qtTrId("skanti.onlyinthecu"), true);
        if (link.PowerGeneration() != generation || link.ShutDown()) return;
        if (!closeServiceCode()) return;
    } else if (sent == Sent::Failed || sent == Sent::Excused) {
        // The first send's failure is reported even after a rebuilt link.
        commandFailed();
    } else {
        return;
    }
    if (!hold && trx.KeyState != ksNormal) {
        trx.KeyState = ksNormal;
        panel_.SetActiveButtons();
    }
    trx.RestoreFilterAndAGC();
}

void ServiceItems::MReadHoursClick() {
    showOnlyInCU(cu::cmdReadHours, false);
}

void ServiceItems::MSHOWPROGSTEPClick() {
    showOnlyInCU(cu::cmdProgStep, true);
}

// ---- Antenna off

void ServiceItems::MSWANTOFFClick() {
    Transceiver& trx = panel_.trx();
    CuLink& link = trx.link();
    if (blocked() || link.CmdBusy) return;
    const CmdBusyScope busy(link);
    if (trx.KeyState != ksNormal) return;
    const Sent sent = send(cu::cmdAntennaOff);
    if (sent == Sent::Failed) commandFailed();
    if (sent != Sent::Taken && sent != Sent::Excused) return;
    // A link rebuilt meanwhile: the unit never took the command, so a transmission
    // still believed becomes an owed off rather than ending.
    if (sent == Sent::Excused) panel_.Keys().WriteTransmission({});
    // The unit has switched its transmitter off, and with it any transmission: the
    // program's state says so too (TX ON/OFF acts again, the transmit repeat rests).
    panel_.Keys().WriteTXOn(false);
    trx.KeyState = ksAntOff;
    panel_.SetActiveButtons();
    //% "Antenna & TX OFF, press TX ON/OFF to resume."
    panel_.AddMessage(qtTrId("skanti.anttxoff"));
    panel_.UpdatePanel();
}

// ---- BFO

std::optional<std::string> ServiceItems::bfoReply(std::string_view command, bool formB) {
    CuLink& link = panel_.trx().link();
    const bool heldBefore = link.CmdBusy;
    const Sent sent = send(command);
    if (sent == Sent::Failed) commandFailed();
    if (sent != Sent::Taken && !(formB && sent == Sent::Excused)) return std::nullopt;
    bool gone = false;
    std::string text = reply(cu::replyLenBFO, gone);
    if (gone) return std::nullopt;
    link.CmdBusy = heldBefore;  // the pulls' clear must not end another operation's hold
    return text;
}

void ServiceItems::MRBFOClick() {
    if (blocked()) return;
    const auto text = bfoReply(cu::cmdReadBFO, false);
    if (!text) return;
    //% "BFO = "
    panel_.AddMessage(text->size() >= 3 ? qtTrId("skanti.bfo") + bfoText(*text) : invalidReply());
    std::this_thread::sleep_for(ReadBFOPause);
    if (!closeServiceCode()) return;
    panel_.trx().RestoreFilterAndAGC();
    panel_.UpdatePanel();
}

void ServiceItems::MSTOBFOClick() {
    if (blocked()) return;
    const auto text = bfoReply(cu::cmdStoreBFO, true);
    if (!text) return;
    std::this_thread::sleep_for(StoreBFOPause);
    // The closing CR is not looked at, but a radio let go in its events ends the item.
    if (const Sent closed = send(cu::cmdEnter); closed == Sent::PoweredOff || closed == Sent::Refused) return;
    if (text->size() >= 3) {
        //% "BFO frequency stored: "
        panel_.AddMessage(qtTrId("skanti.bfostored") + bfoText(*text));
    } else {
        panel_.AddMessage(invalidReply());
    }
    panel_.trx().RestoreFilterAndAGC();
}

// ---- Alarms

void ServiceItems::startAlarm(std::string_view command, const QString& message) {
    CuLink& link = panel_.trx().link();
    const Sent sent = send(command);
    if (sent == Sent::Failed) commandFailed();
    if (sent != Sent::Taken && sent != Sent::Excused) return;
    panel_.AddMessage(message);
    panel_.Keys().StartCommandRepeat(command);
    link.CmdBusy = true;
    panel_.Display().DisableAllButtons();
}

void ServiceItems::MTSTALRMClick() {
    if (blocked() || stopPending_) return;
    //% "Test alarm started."
    startAlarm(cu::cmdAlarmTest, qtTrId("skanti.testalsta"));
}

void ServiceItems::MSNDALRMClick() {
    if (blocked() || stopPending_) return;
    CuLink& link = panel_.trx().link();
    const unsigned generation = link.PowerGeneration();
    //% "REALLY SEND ALARM?"
    const QString caption = qtTrId("skanti.sendalarm");
    //% "       Are you sure?       "
    const QString question = qtTrId("skanti.areusure");
    if (panel_.Dialogs().AskYesNo(caption, question, UserDialogs::Icon::Warning) != UserDialogs::Answer::Yes)
        return;
    // The question let events run: the radio went off, or a stop or a test began.
    if (blocked() || stopPending_ || link.PowerGeneration() != generation) return;
    //% "SENDING ALARM!"
    startAlarm(cu::cmdAlarmSend, qtTrId("skanti.sendingalarm"));
}

void ServiceItems::MSTPALRMClick() {
    if (blocked()) return;
    CuLink& link = panel_.trx().link();
    // Nothing repeats from here on, whatever the stop's own send does.
    panel_.Keys().StopCommandRepeat();
    if (stopPending_) return;
    if (panel_.Keys().CmdRptBusy || link.ExchangeInFlight()) {
        // A repeat (or another exchange) is on the wire, lower on this stack: the stop
        // goes out after it, and nothing that honours CmdBusy comes in between.
        stopPending_ = true;
        link.CmdBusy = true;
        stopRetry_.start();
        return;
    }
    link.CmdBusy = false;
    sendStop();
}

void ServiceItems::retryStop() {
    if (!stopPending_) return;
    CuLink& link = panel_.trx().link();
    if (panel_.Keys().CmdRptBusy || link.ExchangeInFlight()) {
        stopRetry_.start();
        return;
    }
    stopPending_ = false;
    link.CmdBusy = false;
    if (link.ShutDown() || panel_.Power().Closing()) return;
    // The radio was let go before the stop could leave: the unit may still be alarming.
    if (!link.PortOpen()) {
        commandFailed();
        return;
    }
    sendStop();
}

void ServiceItems::sendStop() {
    const Sent sent = send(cu::cmdAlarmStop);
    if (sent == Sent::Failed) commandFailed();
    if (sent != Sent::Taken && sent != Sent::Excused) return;
    //% "Alarm stopped."
    panel_.AddMessage(qtTrId("skanti.stopalarm"));
    panel_.EnableAllControls();
    panel_.SetActiveButtons();
}

// ---- TU 8000 scan buffer

void ServiceItems::MADVSCPTRClick() {
    if (blocked()) return;
    Transceiver& trx = panel_.trx();
    // A channel or scan mode already holds the state that "Exit Chan/Scan modes" brings
    // back; the scan-buffer mode then comes back to that same state.
    if (!keepsPrevState(trx.KeyState)) trx.PrevState = trx.CurState;
    const Sent sent = send(cu::cmdAdvScanPtr);
    if (sent == Sent::Failed) commandFailed();
    if (sent != Sent::Taken) return;
    //% "SCAN_TU"
    const QString scanTU = qtTrId("skanti.scantu");
    panel_.Display().PutRXString(scanTU);
    panel_.Display().PutTXString(scanTU);
    trx.KeyState = ksScanBufMode;
    //% "ScanBuf mode, frequency unknown."
    panel_.AddMessage(qtTrId("skanti.scanbufmode"));
    panel_.SetActiveButtons();
}

void ServiceItems::MRSTSCBPClick() {
    if (blocked()) return;
    if (send(cu::cmdResetScanPtr) == Sent::Failed) commandFailed();
}

// ---- Priority and the programmable step

void ServiceItems::MRELPRIOClick() {
    if (blocked()) return;
    if (panel_.Config().radio.MStatus) {
        //% "Priority cannot be released with Status reading enabled."
        panel_.AddMessage(qtTrId("skanti.cantrelease"));
        return;
    }
    const Sent sent = send(cu::cmdReleasePriority);
    if (sent == Sent::Taken) {
        //% "Remote priority released."
        panel_.AddMessage(qtTrId("skanti.released"));
    } else if (sent == Sent::Failed) {
        commandFailed();
    }
}

void ServiceItems::MPROGSTEPClick() {
    RadioOptions& options = panel_.Config().radio;
    if (blocked()) {
        options.MPROGSTEP = !options.MPROGSTEP;
        return;
    }
    Transceiver& trx = panel_.trx();
    if (!trx.link().PortOpen()) return;  // the setting alone; the next restore uses it
    if (options.MPROGSTEP) {
        trx.EnableProgTuneStep();
        return;
    }
    const Sent sent = send(cu::cmdRate1k);
    if (sent == Sent::Failed) commandFailed();
    if (sent != Sent::Taken) return;
    if (trx.CurState.ProgStepOn) {
        trx.CurState.TuneStep = 1000;
        trx.CurState.ProgStepOn = false;
    }
    //% "Programmable tune step disabled."
    panel_.AddMessage(qtTrId("skanti.progtunestepdi"));
    panel_.UpdatePanel();
}

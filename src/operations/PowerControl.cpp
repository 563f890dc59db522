// Power on and off are re-entered: the link's reconnection after a DLE runs a whole
// power cycle from inside the send that met the DLE, which may itself be part of a
// power-on; and SUPPLY ON/OFF may be pressed in the events a power-on processes. A
// power-on therefore notes the link's power generation: once the radio was powered off
// or on again inside one of its own steps, what ran there has brought the radio up, let
// it go or ended the program, and the outer power-on stops where it is.

#include "PowerControl.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "ConfigFile.h"
#include "CuCommands.h"
#include "FrontPanel.h"
#include "HousekeepingTick.h"
#include "LastOff.h"
#include "RemoteServer.h"
#include "SerialFailureText.h"
#include "Transceiver.h"
#include "UserDialogs.h"

namespace {

constexpr unsigned OnColour = 0x00FF00;   // green
constexpr unsigned OffColour = 0x7E7EFF;  // light red
constexpr double ResetWaitSecs = 7;
constexpr double DormantWaitSecs = 5;
constexpr auto ReconnectPause = std::chrono::milliseconds(500);
constexpr int HousekeepingInterval = 500;  // ms
// The presses a wait may drop, as the log names them.
constexpr QLatin1String SupplyKey("SUPPLY ON/OFF");
constexpr QLatin1String ReconnectItem("Reconnect to CU");

}  // namespace

PowerControl::PowerControl(FrontPanel& panel)
    : panel_(panel),
      letGoWait_({.lineFree = [this] { return !insideAnOperation(); },
                  .dropped = [this] { return closing_; },
                  .interval = LineRetryInterval,
                  .onDropped = [this] { pressDropped(letGoKey_); }}),
      powerOnWait_({.lineFree = [this] { return !insideAnOperation(); },
                    .dropped = [this] { return closing_ || panel_.trx().link().PortOpen(); },
                    .interval = LineRetryInterval,
                    .onDropped = [this] { pressDropped(powerOnKey_); }}),
      closeDownWait_({.lineFree = [this] { return !lineHeld(); },
                      .dropped = [this] { return closing_; },
                      .interval = LineRetryInterval}) {
    FLSP_RCMD.setInterval(HousekeepingInterval);
    QObject::connect(&FLSP_RCMD, &QTimer::timeout, [this] { FLSP_RCMDTimer(); });
}

void PowerControl::BONOFFClick(bool closeLink) {
    CuLink& link = panel_.trx().link();
    if (link.CmdBusy || closing_) return;
    if (!link.PortOpen()) {
        powerOnOnItsOwnStack(SupplyKey, [this] { PowerOn(); });
        return;
    }
    if (letGoWaits()) {
        letGoKey_ = SupplyKey;
        letGoWait_.Start([this, closeLink] {
            if (panel_.trx().link().PortOpen()) PowerOff(closeLink);
        });
        return;
    }
    PowerOff(closeLink);
}

bool PowerControl::lineUp() {
    CuLink& link = panel_.trx().link();
    return link.PortOpen() && !link.ShutDown() && !link.port().lineLost();
}

bool PowerControl::lineHeld() {
    const CuLink& link = panel_.trx().link();
    // The last off is bounded by its own Bound; a character by its answer's time-out.
    // Nothing else holds a way out: not a rebuild, not a box, not a log line's events.
    return link.LastOffRunning() || (lineUp() && link.CharacterOnTheWire());
}

bool PowerControl::insideAnOperation() {
    const CuLink& link = panel_.trx().link();
    return panel_.InsideAnEventPass() || link.ExchangeInFlight() || link.Reconnecting() || lettingGo_ ||
           link.CmdBusy;
}

bool PowerControl::letGoWaits() {
    // Not keyed, a let-go goes at once, as ever; keyed, it is not run inside the
    // operation whose exchange is under way (which would go on against a closed port).
    const CuLink& link = panel_.trx().link();
    return panel_.Keys().TransmissionNow().MayBeKeyed() && (lineHeld() || link.ExchangeUnderWay());
}

void PowerControl::powerOnOnItsOwnStack(const QString& key, std::function<void()> powerOn) {
    // Never a power-on inside an exchange, a rebuild (its boxes included) or a let-go:
    // it would meet their state.
    if (!insideAnOperation()) {
        powerOn();
        return;
    }
    powerOnKey_ = key;
    powerOnWait_.Start(std::move(powerOn));
}

void PowerControl::pressDropped(const QString& key) {
    //% "%1 not carried out."
    panel_.AddMessage(qtTrId("skanti.pressdropped").arg(key));
}

bool PowerControl::takenOver(unsigned generation) const {
    // Powered off or on again inside the last step (by a reconnection, or by SUPPLY
    // ON/OFF from the events processed there), or closing: the rest is not this
    // power-on's business any more.
    return closing_ || panel_.trx().link().PowerGeneration() != generation;
}

void PowerControl::PowerOn() {
    unsigned generation = panel_.trx().link().PowerGeneration();
    if (!openTheLink(generation) || !sendTheOwedOffFirst(generation) || !bringTheRadioToItsState(generation))
        return;
    comeUp(generation);
}

bool PowerControl::openTheLink(unsigned& generation) {
    CuLink& link = panel_.trx().link();
    PanelDisplay& display = panel_.Display();
    for (;;) {
        display.EnableLog();
        //% "Initializing Ravolent..."
        panel_.AddMessage(qtTrId("skanti.initprogram"));
        panel_.RunGUI();
        if (takenOver(generation)) return false;
        display.SetMenuItemEnabled(QStringLiteral("MCU920"), true);
        display.SetKeyCaption(PanelKey::BONOFF, QStringLiteral("SUPPLY\nON/OFF (ON)"));
        link.CmdBusy = false;
        panel_.KeyReleased = true;
        display.SetMetersColor();

        // A device that cannot be opened, or that is no serial line at all (its line
        // settings cannot be applied), gets the same box, with nothing written to it.
        const bool opened = link.OpenPort();
        generation = link.PowerGeneration();
        if (!opened || !link.SetLine()) {
            if (opened) {
                link.ClosePort();
                generation = link.PowerGeneration();
            }
            if (takenOver(generation)) return false;
            //% "Error"
            const QString title = qtTrId("skanti.error");
            //% "Can't open serial port "
            QString cantOpen = qtTrId("skanti.cantopenserial") + panel_.Config().radio.SerialPortName;
            // The system's reason on a line of its own, so the user knows what to mend.
            const QString why = SerialFailureText(link.port());
            if (!why.isEmpty()) cantOpen += QLatin1Char('\n') + why;
            panel_.Dialogs().ShowMessage(title, cantOpen, UserDialogs::Icon::Error);
            return false;  // the port stays closed: the next click tries again
        }
        display.SetKeyColor(PanelKey::BONOFF, OnColour);

        if (link.OpenRemote()) return !takenOver(generation);
        // A DLE during the opening rebuilt the link by a power cycle of its own, or the
        // user switched off meanwhile.
        if (takenOver(generation)) return false;
        link.ClosePort();
        // Noted before the box: a power-on or off that runs in its events is seen.
        generation = link.PowerGeneration();
        if (takenOver(generation)) return false;
        //% "Failed to initialize communications.\nRetry?"
        const QString failed = qtTrId("skanti.failedtoinit");
        if (panel_.Dialogs().AskYesNo(qtTrId("skanti.error"), failed, UserDialogs::Icon::Error) ==
            UserDialogs::Answer::No) {
            CloseProgram();
            return false;
        }
        if (takenOver(generation)) return false;
    }
}

bool PowerControl::sendTheOwedOffFirst(unsigned generation) {
    // An off the radio was let go with (its line lost, the link dropped by the unit,
    // the off not taken) goes out before anything else: the unit may still transmit.
    return panel_.Keys().SendOwedOff() && !takenOver(generation);
}

bool PowerControl::bringTheRadioToItsState(unsigned generation) {
    Transceiver& trx = panel_.trx();
    trx.KeyState = ksNormal;
    // The panel polls as status reading stands from here: a band scan's hold ends (a
    // rebuilt link's power-on inside the scan's loop ends it once the loop is over).
    panel_.EndScanHold(FrontPanel::ScanHoldEnd::WithTheLoop);
    panel_.EnableAllControls();
    panel_.Files().LoadLastState();
    // The lines of the loading are shown before the radio is talked to.
    panel_.RunGUI();
    if (takenOver(generation)) return false;
    panel_.Files().CheckOwnF();
    if (panel_.Config().radio.MCU920) {
        trx.LoadStateFromCU();
        if (takenOver(generation)) return false;
        panel_.DispRXf(false);
        panel_.DispTXf(false);
        trx.SetRXFreq();
        if (takenOver(generation)) return false;
        panel_.UpdatePanel();
        if (takenOver(generation)) return false;
        panel_.SetMREREADCONFEnabled(true);
    } else {
        trx.RestoreState();
        if (takenOver(generation)) return false;
        panel_.SetMREREADCONFEnabled(false);
    }
    return !takenOver(generation) && trx.link().PortOpen();
}

void PowerControl::comeUp(unsigned generation) {
    panel_.PowerReduced = false;
    panel_.HighSWR = false;
    // From here the panel's timers run by their rule.
    radioUp_ = true;
    panel_.UpdatePanel();
    if (takenOver(generation)) return;

    const TConfig& config = panel_.Config();
    if (TRPServer && !TRPServer->Listening() &&
        !TRPServer->Listen(config.TCPServerHost, config.TCPServerPort)) {
        for (const QString& line : TRPServer->ListenFailedLines()) panel_.AddMessage(line);
    }
    //% "Ready!"
    panel_.AddMessage(qtTrId("skanti.ready"));
}

void PowerControl::PowerOff(bool closeLink) {
    letGo(closeLink, false);
}

void PowerControl::PowerOffForTheRebuild(bool closeLink) {
    letGo(closeLink, true);
}

void PowerControl::letGo(bool closeLink, bool forTheRebuild) {
    Transceiver& trx = panel_.trx();
    CuLink& link = trx.link();
    PanelDisplay& display = panel_.Display();
    const bool outerLettingGo = lettingGo_;
    lettingGo_ = true;
    // Every timer of the panel rests from here (none ticks into the steps below).
    radioUp_ = false;
    if (!forTheRebuild) {
        forgetSession();
        // The user's let-go: a rebuild under way stops at its next step.
        link.AbandonRebuild();
    }
    panel_.UpdateTimers();
    showSupplyOff(QStringLiteral("SUPPLY\nON/OFF(OFF)"));
    if (panel_.Config().radio.MStatus) link.StatusOn = false;
    // The rebuild's own half leaves the off owed to its power-on, which sends it first.
    bool lastOffRan = false;
    if (forTheRebuild)
        panel_.Keys().WriteTransmission({});
    else
        lastOffRan = carryTheLastOff(closeLink);
    // The key ends the link and clears the log; a reconnection keeps both. The last off
    // ended the link itself where it ran.
    if (closeLink) {
        if (!lastOffRan) link.CloseRemote();
        display.ClearLog();
    }
    link.ClosePort();
    // A power-off that comes before any state was loaded in this run (a DLE in
    // answer to the very first link opening) keeps the last state file as it is: the
    // state in memory is not the radio's.
    panel_.ConfigStore().SaveConfig();
    if (panel_.Files().LastStateLoaded) panel_.Files().SaveLastState();
    // The entry texts go with the displays; the meters come to rest.
    trx.RXModeCmd.clear();
    trx.TXModeCmd.clear();
    panel_.SMeterLevel = 0;
    panel_.PMeterLevel = 0;
    if (TRPServer && TRPServer->Listening()) TRPServer->Disconnect();
    // An alarm or a scan repeats on a rebuilt link, not on a radio let go.
    if (!forTheRebuild) panel_.Keys().StopCommandRepeat();
    display.ShowPowerOff();
    trx.Step10Display = false;
    trx.KeyState = ksOff;
    panel_.UpdateTimers();
    link.CmdBusy = false;
    lettingGo_ = outerLettingGo;
}

bool PowerControl::carryTheLastOff(bool endLink) {
    KeyOperations& keys = panel_.Keys();
    // A transmission believed becomes an owed off (the writer's rule): no saved state
    // and no power-on after this one carries a transmission.
    keys.WriteTransmission({});
    if (!keys.TransmissionNow().offOwed) return false;
    CuLink& link = panel_.trx().link();
    if (link.ShutDown()) return false;
    if (LastOff(link).Carry(endLink))
        keys.EndTransmission(Transmission::End::OffTaken);
    else
        keys.WriteTransmission(Transmission::OffNotTaken(false));
    return true;
}

void PowerControl::showSupplyOff(const QString& caption) {
    PanelDisplay& display = panel_.Display();
    display.SetKeyCaption(PanelKey::BONOFF, caption);
    display.SetKeyColor(PanelKey::BONOFF, OffColour);
}

void PowerControl::forgetSession() {
    // Events the unit reported to this session are not the next one's: they would set
    // HighSWR or PowerReduced again after the power-on cleared them.
    panel_.StatusEvents.clear();
    // A readout cut short here releases its hold on its way out; the next power-on
    // flashes whatever the state says.
    panel_.FlashHeld = false;
    // The band scan's hold on the status timer ends with the radio: the next power-on
    // polls as status reading stands.
    panel_.ReleaseScanHold();
    // A let-go put off until the line is free was asked of the radio now let go.
    if (letGoWait_.Waiting()) {
        letGoWait_.Drop();
        pressDropped(letGoKey_);
    }
}

void PowerControl::LineLost() {
    // The exchange that found the line gone has ended; the port is closed without a
    // word to the unit, and what a power-off keeps is kept.
    if (!panel_.trx().link().PortOpen() || closing_) return;
    PowerOff(false);
}

void PowerControl::WaitHoldingBusy(double seconds, const QString& text) {
    CuLink& link = panel_.trx().link();
    const CmdBusyScope busy(link);
    link.WaitTimeSecs(seconds, text, true);
}

void PowerControl::MRECCUClick() {
    CuLink& link = panel_.trx().link();
    if (link.CmdBusy || closing_) return;
    if (link.PortOpen()) {
        // As SUPPLY ON/OFF: put off while the unit may be keyed and an exchange is under way.
        if (letGoWaits()) {
            letGoKey_ = ReconnectItem;
            letGoWait_.Start([this] {
                if (panel_.trx().link().PortOpen()) MRECCUClick();
            });
            return;
        }
        PowerOff(false);
    }
    //% "Trying to reconnect to the CU."
    panel_.AddMessage(qtTrId("skanti.trytorec"));
    powerOnOnItsOwnStack(ReconnectItem, [this] { reconnectNow(); });
}

void PowerControl::reconnectNow() {
    // The unit's side of the line settles; no events meanwhile.
    std::this_thread::sleep_for(ReconnectPause);
    if (closing_) return;
    PowerOn();
}

void PowerControl::MRESETClick() {
    Transceiver& trx = panel_.trx();
    CuLink& link = trx.link();
    PanelDisplay& display = panel_.Display();
    const unsigned generation = link.PowerGeneration();
    const SendResult sent = link.SendCommand(cu::cmdReset);
    if (sent) {
        //% "Reset done."
        panel_.AddMessage(qtTrId("skanti.resetdone"));
    } else if (!link.Reconnected && !sent.refused()) {
        //% "Command failed."
        panel_.AddMessage(qtTrId("skanti.commandfailed"));
    }
    if (closing_ || sent.refused()) return;
    // Powered off by the user in the events of the send: the radio stays off.
    if (link.PowerGeneration() != generation && !link.Reconnected) return;
    // A reset the unit took ended any transmission; the unit restarts with its port
    // closed. One it did not take (a rebuilt link's included) may leave it keyed: the
    // last off unkeys it before the port closes. This is no power-off: nothing is
    // saved, and the power-on below loads the state saved at the last one.
    if (sent)
        panel_.Keys().EndTransmission(Transmission::End::ResetTaken);
    else
        carryTheLastOff(false);
    radioUp_ = false;
    forgetSession();
    link.ClosePort();
    panel_.UpdateTimers();
    showSupplyOff(QStringLiteral("SUPPLY\nON/OFF (OFF)"));
    display.ClearKeyColor(PanelKey::BTXONOFF);
    display.BlankDisplays();
    panel_.DisableAllControls();
    panel_.RunGUI();
    // The unit restarts meanwhile. SUPPLY ON/OFF is held off, so the port is still
    // closed afterwards, and the power-on loads the state saved at the last power-off
    // (a reset saves nothing).
    WaitHoldingBusy(ResetWaitSecs, QString());
    if (closing_ || link.PortOpen()) return;
    PowerOn();
}

void PowerControl::MSTDORMSTClick() {
    startDormantState(false);
}

void PowerControl::EnterDormantState() {
    startDormantState(true);
}

void PowerControl::startDormantState(bool messageFirst) {
    CuLink& link = panel_.trx().link();
    // Noted before the send, whose tries process events: a radio let go in them hears
    // no more of this.
    unsigned generation = link.PowerGeneration();
    const SendResult sent = link.SendCommand(cu::cmdDormant);
    if (closing_ || !link.GoesOn(generation)) return;
    if (sent || link.Reconnected) {
        // clang-format off
        //% "Dormant state started.\nAfter this delay, press [SUPPLY ON/OFF]\non the CU. Leave the power supply on."
        const QString started = qtTrId("skanti.dormststa");
        // clang-format on
        if (messageFirst) panel_.AddMessage(started);
        WaitHoldingBusy(DormantWaitSecs, messageFirst ? QString() : started);
        if (closing_ || link.PowerGeneration() != generation) return;
        if (link.PortOpen()) PowerOff(true);
    } else if (!sent.refused()) {
        panel_.AddMessage(qtTrId("skanti.commandfailed"));
    }
}

void PowerControl::CloseProgram() {
    closeDownOrWait();
}

void PowerControl::CloseProgramUnattended() {
    if (closing_) {
        // Exit's own close-down: from now on nobody need answer a box; one open is closed.
        if (!unattended_) {
            unattended_ = true;
            if (closeDownBoxOpen_) panel_.Dialogs().CloseBoxes();
        }
        return;
    }
    unattended_ = true;
    closeDownOrWait();
}

void PowerControl::closeDownOrWait() {
    // One close-down: what its own events start (a stop signal, a late Yes to the Exit
    // question, No to the retry question) finds it under way.
    if (closing_) return;
    if (!lineHeld()) {
        closeDown();
        return;
    }
    // Asked twice, it keeps the first ask's wait.
    if (!closeDownWait_.Waiting()) closeDownWait_.Start([this] { closeDown(); });
}

void PowerControl::closeDown() {
    if (closing_) return;
    CuLink& link = panel_.trx().link();
    KeyOperations& keys = panel_.Keys();
    closing_ = true;
    lettingGo_ = true;
    closeDownWait_.Drop();
    powerOnWait_.Drop();
    radioUp_ = false;
    forgetSession();
    panel_.UpdateTimers();
    if (panel_.Config().radio.MStatus) link.StatusOn = false;
    // An off owed is carried whatever the port's state: the last off opens the port
    // itself (a rebuild between its halves, a let-go whose off was not taken, a lost
    // line, a refused opening). Inside an exchange's events, both go between its tries.
    if (link.PortOpen() || link.Reconnecting() || keys.TransmissionNow().MayBeKeyed()) {
        link.AbandonRebuild();
        if (!carryTheLastOff(true)) LastOff(link).EndLink();
    }
    const bool offStillOwed = keys.TransmissionNow().offOwed;
    // Code that this close-down returns into (a power-on asked from inside a
    // reconnection, say) finds the link shut and unwinds without sending.
    link.Shutdown();
    // The off's failure is in the log already.
    if (offStillOwed) reportUnattended(qtTrId("skanti.lastoffnottaken"), true);
    QStringList failures;
    QString failure;
    if (panel_.Config().ConfigLoaded && !panel_.ConfigStore().SaveConfig(&failure)) failures << failure;
    if (panel_.Files().LastStateLoaded && !panel_.Files().SaveLastState(&failure)) failures << failure;
    for (const QString& text : std::as_const(failures)) {
        if (!unattended_) {
            closeDownBoxOpen_ = true;
            panel_.Dialogs().ShowMessage(qtTrId("skanti.error"), text, UserDialogs::Icon::Error);
            closeDownBoxOpen_ = false;
            // Answered: shown. Closed by a stop signal: reported as its close-down reports.
            if (!unattended_) continue;
        }
        reportUnattended(text, false);
    }
    panel_.Display().EndProgram(0);
}

void PowerControl::reportUnattended(const QString& text, bool logged) {
    if (!logged) panel_.AddMessage(text);
    std::fprintf(stderr, "ravolent: %s\n", qPrintable(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '))));
}

void PowerControl::FLSP_RCMDTimer() {
    // The housekeeping tick, every 500 ms while the radio is on. The remote-control
    // server gives it its work: the blinking SPEAKER light, the NET lamp and the panel
    // requests that remote commands leave for it.
    if (!panel_.UpdateTimers().FLSP_RCMD) return;
    Housekeeping->FLSP_RCMDTimer();
    // Nothing left (no blink, no request, the lamp shown): the timer rests.
    panel_.UpdateTimers();
}

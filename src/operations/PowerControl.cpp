// Power on and off are re-entered: the link's reconnection after a DLE runs a whole
// power cycle from inside the send that met the DLE, which may itself be part of a
// power-on; and SUPPLY ON/OFF may be pressed in the events a power-on processes. A
// power-on therefore notes the link's power generation: once the radio was powered off
// or on again inside one of its own steps, what ran there has brought the radio up, let
// it go or ended the program, and the outer power-on stops where it is.

#include "PowerControl.h"

#include <chrono>
#include <thread>

#include "ConfigFile.h"
#include "CuCommands.h"
#include "FrontPanel.h"
#include "HousekeepingTick.h"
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

}  // namespace

PowerControl::PowerControl(FrontPanel& panel)
    : panel_(panel),
      letGoWait_({.lineFree = [this] { return !offWaitsForTheLine(); },
                  .dropped = [this] { return closing_; },
                  .refusedNow = [this] { return panel_.trx().link().CmdBusy; },
                  .interval = LineRetryInterval,
                  .bound = LineWaitBound,
                  .atBound = LineFreeWait::AtBound::Drop}),
      closeDownWait_({.lineFree = [this] { return !closeDownWaits(); },
                      .dropped = [this] { return closing_; },
                      .interval = LineRetryInterval,
                      .bound = LineWaitBound,
                      .atBound = LineFreeWait::AtBound::Run}) {
    FLSP_RCMD.setInterval(HousekeepingInterval);
    QObject::connect(&FLSP_RCMD, &QTimer::timeout, [this] { FLSP_RCMDTimer(); });
}

void PowerControl::BONOFFClick(bool closeLink) {
    CuLink& link = panel_.trx().link();
    if (link.CmdBusy || closing_) return;
    if (!link.PortOpen()) {
        PowerOn();
        return;
    }
    if (offWaitsForTheLine()) {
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

bool PowerControl::lineCanCarryTheOff() {
    const CuLink& link = panel_.trx().link();
    return lineUp() && !link.ExchangeInFlight() && !link.RebuildHoldsTheLine();
}

bool PowerControl::offWaitsForTheLine() {
    // The off can go out now, or not at all (a line gone, a link that could not be
    // opened, the close-down's shut link): the let-go goes on, keeping an off it could
    // not send for the next power-on. A link being rebuilt sends it first, also while
    // its port is closed between the power cycle's halves.
    const CuLink& link = panel_.trx().link();
    if (!panel_.Keys().TransmissionNow().MayBeKeyed() || link.ShutDown()) return false;
    return link.RebuildHoldsTheLine() || (lineUp() && link.ExchangeInFlight());
}

bool PowerControl::closeDownWaits() {
    return offWaitsForTheLine() || (lineUp() && panel_.trx().link().ExchangeInFlight());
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
            passTheRebuildsOff();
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
        passTheRebuildsOff();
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

void PowerControl::passTheRebuildsOff() {
    panel_.trx().link().PassRebuildsOff();
    closeDownWait_.TryNow();
    letGoWait_.TryNow();
}

bool PowerControl::sendTheOwedOffFirst(unsigned generation) {
    // An off the radio was let go with (its line lost, the link dropped by the unit,
    // the off not taken) goes out before anything else: the unit may still transmit.
    const bool goesOn = panel_.Keys().SendOwedOff(false);
    passTheRebuildsOff();
    return goesOn && !takenOver(generation);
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
    Transceiver& trx = panel_.trx();
    CuLink& link = trx.link();
    PanelDisplay& display = panel_.Display();
    // Every timer of the panel rests from here (none ticks into the steps below).
    radioUp_ = false;
    forgetSession();
    panel_.UpdateTimers();
    display.SetKeyCaption(PanelKey::BONOFF, QStringLiteral("SUPPLY\nON/OFF(OFF)"));
    display.SetKeyColor(PanelKey::BONOFF, OffColour);
    if (panel_.Config().radio.MStatus) link.StatusOn = false;
    unkeyBeforeLettingGo();
    // A link rebuilt in the events of the off's send brought the radio up again; it is
    // let go all the same.
    radioUp_ = false;
    // The key ends the link and clears the log; a reconnection keeps both.
    if (closeLink) {
        link.CloseRemote();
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
    if (!rebuildsPowerOff_) panel_.Keys().StopCommandRepeat();
    display.ShowPowerOff();
    trx.Step10Display = false;
    trx.KeyState = ksOff;
    panel_.UpdateTimers();
    link.CmdBusy = false;
}

void PowerControl::PowerOffForTheRebuild(bool closeLink) {
    rebuildsPowerOff_ = true;
    PowerOff(closeLink);
    rebuildsPowerOff_ = false;
}

void PowerControl::unkeyBeforeLettingGo() {
    KeyOperations& keys = panel_.Keys();
    // A transmission believed becomes an owed off (the writer's rule): no saved state
    // and no power-on after this one carries a transmission, and nothing keys the
    // transmitter again by itself.
    keys.WriteTransmission({});
    if (!keys.TransmissionNow().offOwed) return;
    // A link being rebuilt sends it first on the new link (the unit dropped the old
    // one); a line gone, a close-down under way or (at a let-go's bound) an exchange on
    // the wire leave it owed to the next power-on of the run.
    if (!lineCanCarryTheOff()) return;
    keys.SendOwedOff(true);
    // A DLE in answer to that off rebuilt the link by a power cycle of its own, whose
    // power-on sent the off again and may have left a transmission believed (its off
    // not taken, a TRANSMIT pressed in its events): that too becomes an owed off.
    keys.WriteTransmission({});
}

void PowerControl::forgetSession() {
    // A link rebuilt after a DLE goes on with the same session: what the unit reported
    // is reported, and a readout on the stack goes on holding the flash.
    if (rebuildsPowerOff_) return;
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
    letGoWait_.Drop();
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
        // As SUPPLY ON/OFF: put off while the unit may be keyed and the line cannot
        // carry the off yet.
        if (offWaitsForTheLine()) {
            letGoWait_.Start([this] {
                if (panel_.trx().link().PortOpen()) MRECCUClick();
            });
            return;
        }
        PowerOff(false);
    }
    //% "Trying to reconnect to the CU."
    panel_.AddMessage(qtTrId("skanti.trytorec"));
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
    // closed. One it did not take (a rebuilt link's included) may leave it keyed: a
    // transmitter the program believes keyed is unkeyed before the port closes. This
    // is no power-off: nothing is saved, and the power-on below loads the state saved
    // at the last one.
    if (sent)
        panel_.Keys().EndTransmission(Transmission::End::ResetTaken);
    else
        unkeyBeforeLettingGo();
    radioUp_ = false;
    forgetSession();
    link.ClosePort();
    panel_.UpdateTimers();
    display.SetKeyCaption(PanelKey::BONOFF, QStringLiteral("SUPPLY\nON/OFF (OFF)"));
    display.SetKeyColor(PanelKey::BONOFF, OffColour);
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
    closeDownOrWait(offWaitsForTheLine());
}

void PowerControl::CloseProgramWhenLineFree() {
    closeDownOrWait(closeDownWaits());
}

void PowerControl::closeDownOrWait(bool wait) {
    // One close-down: what its own events start (a stop signal, a late Yes to the Exit
    // question, No to the retry question) while it waits for its DLE or sits in a box
    // about a failed save finds it under way.
    if (closing_) return;
    if (!wait) {
        closeDown();
        return;
    }
    // Asked twice, it keeps the first ask's bound.
    if (!closeDownWait_.Waiting()) closeDownWait_.Start([this] { closeDown(); });
}

void PowerControl::LineFree() {
    closeDownWait_.TryNow();
}

void PowerControl::closeDown() {
    if (closing_) return;
    CuLink& link = panel_.trx().link();
    closing_ = true;
    closeDownWait_.Drop();
    radioUp_ = false;
    forgetSession();
    panel_.UpdateTimers();
    if (panel_.Config().radio.MStatus) link.StatusOn = false;
    if (link.PortOpen()) {
        unkeyBeforeLettingGo();
        link.CloseRemote();
        link.ClosePort();  // lets the DLE leave the port first
    }
    // Code that this close-down returns into (a power-on asked from inside a
    // reconnection, say) finds the link shut and unwinds without sending.
    link.Shutdown();
    if (panel_.Config().ConfigLoaded) panel_.ConfigStore().SaveConfig();
    if (panel_.Files().LastStateLoaded) panel_.Files().SaveLastState();
    panel_.Display().EndProgram(0);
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

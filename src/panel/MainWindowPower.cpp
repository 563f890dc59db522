// Power on and off: SUPPLY ON/OFF takes control of the transceiver (port, link, the last
// state sent to the radio or read from it, the remote-control server) and lets go of it
// again (link, port, settings and last state saved, panel blanked and disabled); and the
// three power items of "Other functions" built on it.
//
// Power on and off are re-entered: the link's reconnection after a DLE runs a whole
// power cycle from inside the send that met the DLE, which may itself be part of a
// power-on; and SUPPLY ON/OFF may be pressed in the events a power-on processes. A
// power-on therefore notes whether the radio was powered off or on inside one of its
// own steps; what ran there has brought the radio up, let it go or ended the program,
// and the outer power-on stops where it is.

#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTimer>
#include <chrono>
#include <thread>

#include "CuCommands.h"
#include "MainWindow.h"
#include "PanelLayout.h"

namespace {

constexpr unsigned OnColour = 0x00FF00;   // green
constexpr unsigned OffColour = 0x7E7EFF;  // light red
constexpr double ResetWaitSecs = 7;
constexpr double DormantWaitSecs = 5;
constexpr auto ReconnectPause = std::chrono::milliseconds(500);

}  // namespace

void TTRP::ConnectPowerHandlers() {
    // The key, its caption and its picture all power off with the link closed.
    BONOFF->ForwardPartClicks(true);
    connect(BONOFF, &TJButton::clicked, this, [this] { BONOFFClick(true); });
    connect(MenuItem(QStringLiteral("MRECCU")), &QAction::triggered, this, &TTRP::MRECCUClick);
    connect(MenuItem(QStringLiteral("MRESET")), &QAction::triggered, this, &TTRP::MRESETClick);
    connect(MenuItem(QStringLiteral("MSTDORMST")), &QAction::triggered, this, &TTRP::MSTDORMSTClick);
    connect(FLSP_RCMD, &QTimer::timeout, this, &TTRP::FLSP_RCMDTimer);
}

void TTRP::BONOFFClick(bool closeLink) {
    if (trx_.link().CmdBusy || closing_) return;
    if (!trx_.link().PortOpen())
        PowerOn();
    else
        PowerOff(closeLink);
}

void TTRP::PowerOn() {
    CuLink& link = trx_.link();
    const unsigned thisPowerOn = ++powerChanges_;
    // True when the radio was powered off or on again inside the last step (by a
    // reconnection, or by SUPPLY ON/OFF from the events processed there), or the
    // program is closing: the rest is not this power-on's business any more.
    const auto takenOver = [&] { return closing_ || powerChanges_ != thisPowerOn; };

    // A link that cannot be opened asks whether to try again; Yes runs the whole
    // power-on again (a loop, so that a unit that stays silent does not grow the stack).
    for (;;) {
        EnableLog();
        //% "Initializing Ravolent..."
        AddMessage(qtTrId("skanti.initprogram"));
        RunGUI();
        if (takenOver()) return;
        MenuItem(QStringLiteral("MCU920"))->setEnabled(true);
        BONOFF->SetCaption(QStringLiteral("SUPPLY\nON/OFF (ON)"));
        link.CmdBusy = false;
        KeyReleased = true;
        SetMetersColor();

        if (!link.OpenPort()) {
            //% "Error"
            const QString title = qtTrId("skanti.error");
            //% "Can't open serial port "
            const QString cantOpen = qtTrId("skanti.cantopenserial");
            dialogs_.ShowMessage(title, cantOpen + link.options().SerialPortName, UserDialogs::Icon::Error);
            return;  // the port stays closed: the next click tries again
        }
        BONOFF->SetColor(layout::FromBgr(OnColour));
        link.SetLine();

        if (link.OpenRemote()) break;
        // A DLE during the opening rebuilt the link by a power cycle of its own, or the
        // user switched off meanwhile.
        if (takenOver()) return;
        link.ClosePort();
        //% "Failed to initialize communications.\nRetry?"
        const QString failed = qtTrId("skanti.failedtoinit");
        if (dialogs_.AskYesNo(qtTrId("skanti.error"), failed, UserDialogs::Icon::Error) ==
            UserDialogs::Answer::No) {
            CloseProgram();
            return;
        }
        if (closing_) return;
    }

    trx_.KeyState = ksNormal;
    EnableAllControls();
    Files().LoadLastState();
    Files().CheckOwnF();
    if (MenuItem(QStringLiteral("MCU920"))->isChecked()) {
        trx_.LoadStateFromCU();
        if (takenOver()) return;
        DispRXf(false);
        DispTXf(false);
        trx_.SetRXFreq();
        if (takenOver()) return;
        UpdatePanel();
        SetMREREADCONFEnabled(true);
    } else {
        trx_.RestoreState();
        SetMREREADCONFEnabled(false);
    }
    if (takenOver() || !link.PortOpen()) return;

    PowerReduced = false;
    HighSWR = false;
    if (!FLSP_RCMD->isActive()) FLSP_RCMD->start();
    UpdatePanel();
    if (takenOver()) return;

    if (TRPServer && !TRPServer->Listening() &&
        !TRPServer->Listen(config_.TCPServerHost, config_.TCPServerPort))
        AddMessage(QStringLiteral("TRPserver socket: listen() failed"));
    //% "Ready!"
    AddMessage(qtTrId("skanti.ready"));
}

void TTRP::PowerOff(bool closeLink) {
    CuLink& link = trx_.link();
    ++powerChanges_;
    // 1. and 2.
    BONOFF->SetCaption(QStringLiteral("SUPPLY\nON/OFF(OFF)"));
    BONOFF->SetColor(layout::FromBgr(OffColour));
    if (MenuItem(QStringLiteral("MStatus"))->isChecked()) {
        TStatus->stop();
        link.StatusOn = false;
    }
    // 3. and 4. The key ends the link and clears the log; a reconnection keeps both.
    if (closeLink) {
        link.CloseRemote();
        MSGDblClick();
    }
    link.ClosePort();
    // 5. A power-off that comes before any state was loaded in this run (a DLE in
    // answer to the very first link opening) keeps the last state file as it is: the
    // state in memory is not the radio's.
    ConfigStore().SaveConfig();
    if (Files().LastStateLoaded) Files().SaveLastState();
    // 6. and 7.
    trx_.RXModeCmd.clear();
    PutRXString(QString());
    PutTXString(QString());
    RXFreq10H->clear();
    trx_.TXModeCmd.clear();
    SM->stop();
    TStatus->stop();
    SetSmeter(0);
    SetPmeter(0);
    // 8.
    if (TRPServer && TRPServer->Listening()) TRPServer->Disconnect();
    // 9. and 10.
    DisableAllControls();
    BTXONOFF->SetColor(QColor());
    trx_.Step10Display = false;
    MSG->setEnabled(false);
    MenuItem(QStringLiteral("MCU920"))->setEnabled(false);
    FLSP_RCMD->stop();
    BONOFF->setEnabled(true);
    trx_.KeyState = ksOff;
    link.CmdBusy = false;
}

void TTRP::WaitHoldingBusy(double seconds, const QString& text) {
    CuLink& link = trx_.link();
    link.CmdBusy = true;
    link.WaitTimeSecs(seconds, text, true);
    link.CmdBusy = false;
}

void TTRP::MRECCUClick() {
    BONOFFClick(false);
    //% "Trying to reconnect to the CU."
    AddMessage(qtTrId("skanti.trytorec"));
    // The unit's side of the line settles; no events meanwhile.
    std::this_thread::sleep_for(ReconnectPause);
    BONOFFClick(true);
}

void TTRP::MRESETClick() {
    CuLink& link = trx_.link();
    TStatus->stop();
    if (link.SendCommand(cu::cmdReset)) {
        //% "Reset done."
        AddMessage(qtTrId("skanti.resetdone"));
    } else if (!link.Reconnected) {
        //% "Command failed."
        AddMessage(qtTrId("skanti.commandfailed"));
    }
    if (closing_) return;
    link.ClosePort();
    BONOFF->SetCaption(QStringLiteral("SUPPLY\nON/OFF (OFF)"));
    BONOFF->SetColor(layout::FromBgr(OffColour));
    BTXONOFF->SetColor(QColor());
    PutRXString(QString());
    PutTXString(QString());
    DisableAllControls();
    RunGUI();
    // The unit restarts meanwhile. SUPPLY ON/OFF is held off, so the port is still
    // closed afterwards and the click below powers on (loading the state saved at the
    // last power-off: a reset saves nothing).
    WaitHoldingBusy(ResetWaitSecs, QString());
    BONOFFClick(false);
}

void TTRP::MSTDORMSTClick() {
    CuLink& link = trx_.link();
    if (link.SendCommand(cu::cmdDormant) || link.Reconnected) {
        if (closing_) return;
        // clang-format off
        //% "Dormant state started.\nAfter this delay, press [SUPPLY ON/OFF]\non the CU. Leave the power supply on."
        const QString started = qtTrId("skanti.dormststa");
        // clang-format on
        WaitHoldingBusy(DormantWaitSecs, started);
        BONOFFClick(true);
    } else {
        AddMessage(qtTrId("skanti.commandfailed"));
    }
}

void TTRP::FLSP_RCMDTimer() {
    // The housekeeping tick, every 500 ms while the radio is on. The remote-control
    // server gives it its work: the blinking SPEAKER light, the NET lamp and the panel
    // requests that remote commands leave for it. Until then a tick has nothing to do.
}

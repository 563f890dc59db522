// The command repeat of the alarms and of the unit's channel scan.

#include "CuCommands.h"
#include "FrontPanel.h"
#include "KeyOperations.h"
#include "Transceiver.h"

void KeyOperations::StartCommandRepeat(std::string_view command) {
    RepeatCmd = std::string(command);
    CMDRPT.start();
}

void KeyOperations::StopCommandRepeat() {
    CMDRPT.stop();
    RepeatCmd.clear();
}

void KeyOperations::CMDRPTTimer() {
    Transceiver& trx = panel_.trx();
    CuLink& link = trx.link();
    // The link is being rebuilt: its power cycle needs the link (and CmdBusy) for itself.
    if (link.Reconnecting()) return;
    // The radio was let go: nothing repeats any more, and a CmdBusy set here would keep
    // SUPPLY ON/OFF from ever taking the radio again.
    if (!link.PortOpen() || trx.KeyState == ksOff) {
        StopCommandRepeat();
        return;
    }
    link.CmdBusy = true;
    if (CmdRptBusy || link.ExchangeInFlight() || RepeatCmd.empty() || panel_.SelfTestRunning) return;
    CmdRptBusy = true;
    const SendResult sent = link.SendCommand(RepeatCmd);
    if (!sent && !sent.refused() && !link.Reconnected && link.PortOpen()) {
        //% "Command failed."
        panel_.AddMessage(qtTrId("skanti.commandfailed"));
    }
    CmdRptBusy = false;
}

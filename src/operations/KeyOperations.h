#pragma once
// The operations of the panel's keys, by their names (BWIDEClick, ...), reached by key
// identity through Click. Each acts only in the entry states and with the CmdBusy rule
// its key has; what it shows goes through the panel's display.

#include <QTimer>
#include <chrono>
#include <string>
#include <string_view>

#include "PanelKey.h"

class FrontPanel;

class KeyOperations {
  public:
    explicit KeyOperations(FrontPanel& panel);

    // A click on key: runs that key's operation (a key without one does nothing).
    // SUPPLY ON/OFF powers off with the link closed, as its caption and picture do.
    void Click(PanelKey key);

    // WIDE: in ksNormal, with CmdBusy clear and an RX mode of AM, CW or MCW, sends the
    // WIDE filter holding CmdBusy; on success Filter becomes WIDE and the panel is
    // refreshed. A refused send reports nothing.
    void BWIDEClick();
    // INTERMEDIATE: as WIDE for USB, LSB, R3E, CW and MCW; a failed send logs
    // "Command failed." unless the link was rebuilt or the send was refused.
    void BINTERClick();

    // The command repeat: every 3 s while running, CmdBusy set (and left set, so the keys
    // that refuse stay still) and RepeatCmd sent (failure rule), CmdRptBusy keeping the
    // ticks apart. A tick while another exchange is on the wire or the link is being
    // rebuilt does nothing; a tick that finds the radio off stops the repeat (CmdBusy
    // untouched); a tick while a self test runs sends nothing. Started and stopped by
    // the operations that set RepeatCmd (the alarms, the unit's channel scan); clearing
    // CmdBusy afterwards is theirs.
    QTimer CMDRPT;
    static constexpr std::chrono::milliseconds CommandRepeatInterval{3000};
    std::string RepeatCmd;
    bool CmdRptBusy = false;
    void CMDRPTTimer();
    // RepeatCmd := command, CMDRPT running. / CMDRPT stopped, RepeatCmd emptied.
    void StartCommandRepeat(std::string_view command);
    void StopCommandRepeat();

  private:
    FrontPanel& panel_;
};

#pragma once
// The operations of the panel's keys, by their names (BWIDEClick, ...), reached by key
// identity through Click. Each acts only in the entry states and with the CmdBusy rule
// its key has; what it shows goes through the panel's display.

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

  private:
    FrontPanel& panel_;
};

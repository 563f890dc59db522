#pragma once
// The remote-control server of the program, built by the composition root once the
// panel's operations exist: the state its parts share, the radio they reach, the
// interpreter, the TCP server and the housekeeping tick. Construction hooks the server
// into power on and off and the tick into the 500 ms timer; destruction unhooks both.

#include "PanelRemoteRadio.h"
#include "RemoteHousekeeping.h"
#include "RemoteInterpreter.h"
#include "RemoteServerState.h"
#include "RemoteTcpServer.h"

class FrontPanel;

class RemoteProgram {
  public:
    explicit RemoteProgram(FrontPanel& panel);
    ~RemoteProgram();
    RemoteProgram(const RemoteProgram&) = delete;
    RemoteProgram& operator=(const RemoteProgram&) = delete;

    // Declared in the order of construction.
    RemoteServerState State;
    PanelRemoteRadio Radio;
    RemoteInterpreter Interpreter;
    RemoteTcpServer Server;
    RemoteHousekeeping Housekeeping;

  private:
    FrontPanel& panel_;
};

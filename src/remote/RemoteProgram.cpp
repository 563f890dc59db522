#include "RemoteProgram.h"

#include "FrontPanel.h"

RemoteProgram::RemoteProgram(FrontPanel& panel)
    : Radio(panel),
      Interpreter(Radio, State),
      Server(Interpreter, Radio, State),
      Housekeeping(Radio, State, Radio),
      panel_(panel) {
    panel_.Power().TRPServer = &Server;
    panel_.Power().Housekeeping = &Housekeeping;
    // The panel's refresh lights the NET lamp from its own count; the housekeeping tick
    // brings the lamp and the requests of remote commands up to date.
    QObject::connect(&Server, &RemoteTcpServer::RemoteClientsChanged, [this](int count) {
        panel_.RemoteClients = count;
        panel_.UpdateTimers();
    });
    QObject::connect(&Server, &RemoteTcpServer::PanelWorkLeft, [this] { panel_.UpdateTimers(); });
}

RemoteProgram::~RemoteProgram() {
    if (panel_.Power().TRPServer == &Server) panel_.Power().TRPServer = nullptr;
    if (panel_.Power().Housekeeping == &Housekeeping) panel_.Power().Housekeeping = nullptr;
}

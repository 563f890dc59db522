#pragma once
// The rigctld command interpreter: one message (one line a client sent, its line feed
// removed) in, the reply lines out. Plain rigctld protocol: a command by its short name
// or by its long name after a backslash, up to two arguments separated by blanks, value
// lines, and a closing "RPRT n" line for the commands that report a result.
//
// No sockets and no widgets: the server shell hands it lines and sends what it
// returns. It reaches the radio only through RemoteRadio, and leaves the window's work
// (redisplay, TX TUNE, panel refresh) to the requests in RemoteServerState.
//
// Re-entrant: a handler that talks to the unit may process events, and the server may
// then run another client's command inside it. Every interpretation has its own result
// code and reply; the state below is shared by all clients and all of them see what a
// nested command changed. While CmdBusy is set, every command that would send to the
// unit answers RPRT -14 and changes nothing.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <string_view>
#include <vector>

#include "RadioState.h"

class RemoteRadio;
struct RemoteServerState;

namespace remote {
struct Command;
}

// What one message produced.
struct RemoteReply {
    // The texts to send, in order, each followed by one line feed. A text may itself hold
    // a line feed (get_mode answers "USB" LF "2700" as one text): the client reads two
    // lines.
    std::vector<QByteArray> lines;
    // quit: close this client's connection in the orderly way after sending.
    bool closeConnection = false;

    bool operator==(const RemoteReply&) const = default;
};

class RemoteInterpreter {
  public:
    // The longest message (and reply text) in bytes.
    static constexpr int MaxMessage = 255;

    RemoteInterpreter(RemoteRadio& radio, RemoteServerState& server);

    // Interprets one message from the client whose port number is clientPort (shown in
    // the trace). The message is bytes: no character decoding, bytes 0..255 alike; one
    // longer than MaxMessage is refused with RPRT -1 unread. Blanks and control bytes at
    // both ends are ignored; an empty message gets no answer.
    RemoteReply ParseRemoteCommand(QByteArrayView message, quint16 clientPort);

    // The refusal answered to a message too long to be read (RPRT -1).
    static RemoteReply OverlongReply();

    // ---- Command state shared by every client, kept for the whole run (not reset when
    // clients come and go, nor at power-off).
    // The VFO chosen by set_vfo: 0 none (a name not in the list), 1 VFOA, 2 VFOB, 3 VFOC,
    // 5 VFO, 6 MEM, 7 Main, 8 Sub, 9 TX, 10 RX. 1 and 10 mean the receive side, 2 and 9
    // the transmit side.
    int32_t CurVFO = 1;
    int32_t PrevVFO = 0;                   // CurVFO before the last set_vfo
    bool SplitOn = false;                  // split chosen by set_split_vfo
    int32_t LockMode = 0;                  // the digit set_lock_mode stored; no other effect
    static constexpr int32_t VFOMode = 0;  // the answer of chk_vfo
    // The last refusal text ("Remote command not recognized: xyz", ...). Also logged
    // while the trace is on.
    QString RemoteMessage;

  private:
    struct Call;
    void run(Call& call, const remote::Command& command);
    void refuse(Call& call, int32_t code, const QString& text);
    void SendReply(Call& call, QByteArray line);

    // Radio commands.
    void SetFreq(Call& call);
    void GetFreq(Call& call);
    void SetMode(Call& call);
    void GetMode(Call& call, bool txSide);
    void SetVfo(Call& call);
    void GetVfo(Call& call);
    void SetPtt(Call& call);
    void GetPtt(Call& call);
    void SetSplitVfo(Call& call);
    void GetSplitVfo(Call& call);
    void SetSplitFreq(Call& call);
    void SetClock(Call& call);
    void Quit(Call& call);
    void SetLockMode(Call& call);
    void GetLockMode(Call& call);
    // Levels, functions, conversions and capabilities.
    void SetLevel(Call& call);
    void GetLevel(Call& call);
    void SetFunc(Call& call);
    void GetFunc(Call& call);
    void Power2mW(Call& call);
    void MW2Power(Call& call);
    void DumpState(Call& call);

    // Level setters; each sends, updates CurState as the unit took it and returns the
    // result code (0 taken, 13 not taken, 14 refused while another exchange ran).
    // value "0" sends offCommand, anything else onCommand; field follows on success.
    int32_t setSwitch(std::string_view value, std::string_view onCommand, std::string_view offCommand,
                      bool TRadioState::*field);
    int32_t setAF(double value);
    int32_t setRF(double value);
    int32_t setRFPower(double value);
    int32_t setAGC(int64_t value);

    // Sends a command whose result alone matters: true when taken.
    bool sendTaken(std::string_view command, std::string_view argument = {});

    RemoteRadio& radio_;
    RemoteServerState& server_;
};

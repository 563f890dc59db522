#pragma once
// Inside the interpreter: one interpretation in progress, the CmdBusy scope of the
// handlers, and the log helpers. Not for use outside src/remote.

#include <QString>
#include <initializer_list>
#include <string_view>

#include "RemoteInterpreter.h"
#include "RemoteRadio.h"

// One message being interpreted: its words (views into the message, which outlives the
// call), the client's port and the result so far. A nested interpretation has its own.
struct RemoteInterpreter::Call {
    std::string_view first;
    std::string_view second;
    std::string_view third;
    quint16 port = 0;
    // The result code; 99 sends no closing line, any other n closes with "RPRT -n".
    int32_t ReplyCode = 99;
    RemoteReply reply;
};

namespace remote {

// The busy rule of every remote command that talks to the unit, and the CmdBusy such a
// command holds for its own exchanges. Built first in the handler: while another
// exchange holds CmdBusy the command answers Busy (replyCode) and does nothing else:
// the guard is false and holds nothing. Otherwise it holds CmdBusy until the handler
// returns, on every way out. The radio setters clear CmdBusy when they return; Hold
// takes it again for the steps that follow.
class BusyGuard {
  public:
    BusyGuard(RemoteRadio& radio, int32_t& replyCode) : radio_(radio), held_(!Refuses(radio, replyCode)) {
        if (held_) radio_.SetCmdBusy(true);
    }
    ~BusyGuard() {
        if (held_) radio_.SetCmdBusy(false);
    }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;
    explicit operator bool() const { return held_; }
    void Hold() const { radio_.SetCmdBusy(true); }

    // The rule alone, for a command whose key operations hold CmdBusy themselves: true,
    // and replyCode Busy, while another exchange holds it.
    static bool Refuses(const RemoteRadio& radio, int32_t& replyCode);

  private:
    RemoteRadio& radio_;
    const bool held_;
};

// Bytes as log text: control pictures for control codes, Latin-1 for bytes from 128 up,
// so that any byte sequence shows and stays one line.
QString LogText(std::string_view bytes);

// pattern with its "%s" / "%d" place holders replaced by args in order, as plain text.
QString Formatted(QString pattern, std::initializer_list<QString> args);

// result codes
inline constexpr int32_t Done = 0;
inline constexpr int32_t BadArgument = 1;
inline constexpr int32_t NotImplemented = 4;
inline constexpr int32_t Rejected = 9;
inline constexpr int32_t NotAvailable = 11;
inline constexpr int32_t UnitRefused = 13;
inline constexpr int32_t Busy = 14;
inline constexpr int32_t BadVFO = 16;
inline constexpr int32_t NoClosingLine = 99;

inline bool BusyGuard::Refuses(const RemoteRadio& radio, int32_t& replyCode) {
    if (!radio.CmdBusy()) return false;
    replyCode = Busy;
    return true;
}

}  // namespace remote

#pragma once
// The acknowledged link with the CU 8000 control unit.
//
// Every character sent is answered by the unit within 1.6 s: ACK (taken), NAK (try
// again after 100 ms), DLE (the unit left remote control: the link is rebuilt by a
// power cycle) or anything else (logged, tried again). A character has five tries.
// A lost line (the device gone, the adapter unplugged) ends the exchange at once: it
// is logged and the host lets the radio go (LinkHost::SerialLineLost).
// Replies are pulled one character per ACK written by us.
//
// The waits for single characters poll the port and process no window events; the
// log lines written on errors (and with the trace on) do process them, so handlers
// may run in the middle of a send. CmdBusy is the program's guard against that; in
// addition the link itself never lets a second exchange start while the characters
// of one are in flight (the second reports failure), so bytes of two commands never
// interleave on the wire.

#include <QString>
#include <chrono>
#include <string>
#include <string_view>

#include "RadioOptions.h"
#include "SerialPort.h"

class LinkHost;

// The outcome of one exchange with the unit. Converts to true only when every
// character was taken.
class SendResult {
  public:
    enum class Outcome {
        Taken,    // every character acknowledged
        Failed,   // a character was not taken, the port is closed or the link was rebuilt
        Refused,  // another exchange was on the wire: nothing was sent, nothing changed
    };
    constexpr SendResult(Outcome outcome) : outcome_(outcome) {}            // NOLINT: implicit by design
    constexpr operator bool() const { return outcome_ == Outcome::Taken; }  // NOLINT
    constexpr Outcome outcome() const { return outcome_; }
    constexpr bool refused() const { return outcome_ == Outcome::Refused; }

  private:
    Outcome outcome_;
};

class CuLink;

// Holds CmdBusy for its own lifetime: set on construction, cleared on every way out of
// the scope. CmdBusy is a flag, not a count (the program's convention): the scope
// clears it whatever an inner exchange did meanwhile.
class CmdBusyScope {
  public:
    explicit CmdBusyScope(CuLink& link);
    ~CmdBusyScope();
    CmdBusyScope(const CmdBusyScope&) = delete;
    CmdBusyScope& operator=(const CmdBusyScope&) = delete;

  private:
    CuLink& link_;
};

class CuLink {
  public:
    static constexpr std::chrono::milliseconds AckTimeout{1600};
    static constexpr int MaxTries = 5;
    static constexpr std::chrono::milliseconds NakPause{100};
    static constexpr std::chrono::milliseconds ReconnectPause{3000};

    CuLink(LinkHost& host, const RadioOptions& options);

    SerialPort& port() { return port_; }
    const RadioOptions& options() const { return options_; }

    // Opens SerialPortName (the power-on's port opening). False when it cannot be opened.
    bool OpenPort();
    // Sets the line at the speed of the options, raises DTR and RTS, discards pending data.
    // False when the device does not take the settings (the caller closes the port).
    bool SetLine();
    // Lets pending output leave for at most about a second, discards the rest, closes
    // the port.
    void ClosePort();
    bool PortOpen() const { return port_.isOpen(); }

    // SOH STX, CAN and three CR, each its own send; true only when all five succeeded.
    bool OpenRemote();
    // Sends DLE. A DLE in answer to it means the unit closed the link as well: it is
    // acknowledged, no reconnection starts and the result is true.
    bool CloseRemote();

    // Sends command then argument, one acknowledged character at a time. Taken when
    // every character was taken. Failed at once for a closed port or an empty text, and
    // for a character refused five times, a lost line, or a DLE (after the link was
    // rebuilt; Reconnected is then true). Refused while another exchange is in flight:
    // nothing is sent and neither StatusOn nor Reconnected changes.
    SendResult SendCommand(std::string_view command, std::string_view argument = {});

    // Pulls count reply characters, each within timeout: an ACK before each, bytes
    // from hexadecimal 60 up passed over, one more ACK after the last. A character
    // that does not come (or is zero) is missing, so the reply may be shorter. Sets
    // CmdBusy on entry and clears it on exit. Returns the reply (also through reply).
    // Refused while another exchange is in flight: empty reply, CmdBusy untouched, and
    // LastRefused() true.
    std::string GetReply(std::string& reply, int count, std::chrono::milliseconds timeout = AckTimeout);

    // True when the last SendCommand or GetReply was refused because another exchange
    // was in flight. Callers report no failure for a refusal.
    bool LastRefused() const { return lastRefused_; }

    // The power generation: it changes whenever the port is opened or closed, and at
    // the close-down. A multi-step operation notes it when it starts and, after each
    // step that processed events, stops without sending or logging once it changed
    // (the radio was powered off or cycled meanwhile). GoesOn is that test, with the one
    // exception the link itself makes: a step whose send met a DLE rebuilt the link by
    // a power cycle of its own and reports no failure; the operation goes on on the new
    // link (generation is updated).
    unsigned PowerGeneration() const { return generation_; }
    bool GoesOn(unsigned& generation) const;

    // Text with bytes 1..31 replaced by their Unicode control pictures (U+2400 + code).
    // Bytes from 128 up are shown as Latin-1 characters so the text stays valid.
    static QString ShowControlChars(std::string_view text);

    // Waits while processing events; with showText, logs text (or "Please wait") and
    // adds a dot to that line each second.
    void WaitTimeSecs(double seconds, const QString& text, bool showText);
    void RunGUI();

    // Shared flags of the link (see the program's conventions).
    bool CmdBusy = false;
    bool StatusOn = false;
    bool Reconnected = false;

    // True while characters of a send or pulls of a reply are on the wire (also in the
    // reconnection's pause of the send that met a DLE, and while the last off runs).
    bool ExchangeInFlight() const { return inFlight_; }
    // A character of an exchange is on the wire, or may still be answered: an exchange
    // in flight but for the reconnection's pause, in which nothing is.
    bool CharacterOnTheWire() const { return inFlight_ && !inReconnectionPause_; }
    // True while a DLE reconnection runs (its pause and its power cycle).
    bool Reconnecting() const { return reconnecting_; }
    // The user let the radio go in a reconnection: it stops at its next step, and the
    // send that met the DLE fails as one whose radio was powered off.
    void AbandonRebuild() {
        if (reconnecting_) rebuildAbandoned_ = true;
    }
    // True while the last off runs (LastOff.h): it holds the line and CmdBusy.
    bool LastOffRunning() const { return lastOffRunning_; }

    // The program's close-down: from now on every send fails at once, without a trace
    // line and with Reconnected set, so no caller reports it; no reply is pulled. Code
    // that the close-down interrupted (a power-on or a restore it ran inside) unwinds
    // without touching the line or the log.
    void Shutdown() {
        shutDown_ = true;
        ++generation_;
    }
    bool ShutDown() const { return shutDown_; }

    // ---- Raw exchanges outside the acknowledgement scheme (the status poll): a
    // RawExchange scope holds the line as an exchange in flight (RawExchange.h).
    friend class RawExchange;
    // The last off sends with the link's own tries, but meets a DLE itself (LastOff.h).
    friend class LastOff;

  private:
    using Clock = std::chrono::steady_clock;
    enum class Answer { Ack, Nak, Dle, Other, Timeout, Lost };
    // Dropped: the unit answered DLE (acknowledged): it left remote control.
    enum class Sent { Taken, Failed, Dropped, Lost };
    // One character with its tries, NAK pauses and log lines; no try starts after
    // giveUpAt. A DLE in answer to our own DLE is taken (the link closed on both sides).
    Sent sendCharacter(uint8_t c, Clock::time_point giveUpAt = Clock::time_point::max());
    // The characters of text on the wire, as SendCommand (a DLE rebuilds the link).
    SendResult sendOnTheWire(const std::string& text);
    // "Sent: " and text in the log, with the trace on.
    void traceSent(const std::string& text);
    // The answer to the character just written, within AckTimeout.
    Answer waitAnswer(int& byte);
    // The next reply character below hexadecimal 60 before deadline, or -1.
    int waitReplyChar(Clock::time_point deadline);
    // Sleeps on the port for at most one polling step; false once deadline has passed.
    bool waitForByte(Clock::time_point deadline);
    bool writeWithin(uint8_t byte, Clock::time_point deadline);
    void reconnect();
    // The line went away (the adapter unplugged): logged, and the host takes the panel
    // to its power-off look.
    void lineLost();
    void logLineLost();

    LinkHost& host_;
    const RadioOptions& options_;
    SerialPort port_;
    bool inFlight_ = false;
    bool reconnecting_ = false;
    bool inReconnectionPause_ = false;
    bool rebuildAbandoned_ = false;
    bool lastOffRunning_ = false;
    // The unit left remote control (a DLE) and no opening has been taken since; when.
    bool linkDropped_ = false;
    Clock::time_point droppedAt_{};
    bool shutDown_ = false;
    bool lastRefused_ = false;
    unsigned generation_ = 0;
    // The generation a finished reconnection left, while the send that met the DLE is
    // the last exchange (0: none).
    unsigned reconnectedGeneration_ = 0;
};

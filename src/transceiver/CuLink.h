#pragma once
// The acknowledged link with the CU 8000 control unit: each character gets, within 1.6 s, ACK, NAK (again
// after 100 ms), DLE (the unit left remote control: rebuilt by a power cycle) or else (logged, again);
// five tries. A lost line lets the radio go (LinkHost::SerialLineLost). Log lines process events, so
// handlers may run mid-send: a second exchange is refused while one is in flight.

#include <QString>
#include <array>
#include <chrono>
#include <string>
#include <string_view>

#include "RadioOptions.h"
#include "SerialPort.h"

class LinkHost;

// One exchange's outcome; true only when every character was taken.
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

// Holds CmdBusy for its lifetime, clearing it on every way out (a flag, not a count).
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

    // Opens SerialPortName (a new power generation); false when it cannot be opened.
    bool OpenPort();
    // The options' speed, DTR and RTS raised, input discarded; false when refused (the caller closes it).
    bool SetLine();
    // Lets pending output leave (about 1 s at most), discards the rest, closes (a new generation).
    void ClosePort();
    bool PortOpen() const { return port_.isOpen(); }

    // The opening of the link: SOH STX, CAN and three CR, each its own send.
    static const std::array<std::string_view, 5> OpeningParts;
    // The opening, each part through SendCommand; true only when all five were taken.
    bool OpenRemote();
    // Sends DLE; the unit's DLE in answer is taken (both closed), no reconnection.
    bool CloseRemote();

    // Sends command then argument, acknowledged per character. Failed: closed port, empty text, five tries
    // used, lost line, or a DLE (Reconnected if rebuilt). Refused while in flight: nothing sent or changed.
    SendResult SendCommand(std::string_view command, std::string_view argument = {});

    // Pulls count characters, each within timeout (bytes from 0x60 up skipped, missing ones left out),
    // holding CmdBusy. Refused while in flight: empty, CmdBusy untouched, LastRefused() true.
    std::string GetReply(std::string& reply, int count, std::chrono::milliseconds timeout = AckTimeout);

    // The last send or pull was refused (an exchange in flight); callers report no failure.
    bool LastRefused() const { return lastRefused_; }

    // Changes when the port opens or closes and at the close-down. GoesOn: false once it changed (stop
    // without sending or logging), but passes a DLE's rebuild inside a step (generation updated).
    unsigned PowerGeneration() const { return generation_; }
    bool GoesOn(unsigned& generation) const;

    // text with bytes 1..31 as control pictures (U+2400 + code), bytes from 128 up as Latin-1.
    static QString ShowControlChars(std::string_view text);

    // Waits processing events (up to the close-down); showText logs text (or "Please wait"), a dot a second.
    void WaitTimeSecs(double seconds, const QString& text, bool showText);
    void RunGUI();

    // Shared flags of the link (see the program's conventions).
    bool CmdBusy = false;
    bool StatusOn = false;
    bool Reconnected = false;

    // A send or reply on the wire (also a DLE reconnection's pause and the last off).
    bool ExchangeInFlight() const { return inFlight_; }
    // In flight outside the reconnection's pause: the exchange's operation has not heard its result.
    bool ExchangeUnderWay() const { return inFlight_ && !inReconnectionPause_; }
    // From a character's write to its answer or its time-out; no event is processed in that span,
    // so a handler (a log line's events) never finds it true.
    bool CharacterOnTheWire() const { return characterOnTheWire_; }
    // True while a DLE reconnection runs (its pause and its power cycle).
    bool Reconnecting() const { return reconnecting_; }
    // The user let the radio go: a reconnection stops at its next step, its send failing as if powered off.
    void AbandonRebuild() {
        if (reconnecting_) rebuildAbandoned_ = true;
    }
    // True while the last off runs (LastOff.h): it holds the line and CmdBusy; events are processed
    // without the user's input.
    bool LastOffRunning() const { return lastOffRunning_; }
    // The last off or the close-down's own DLE holds the line (LastOff.h): events are
    // processed without the user's input, so that no box opens inside either.
    bool InputHeld() const { return inputHeld_; }

    // The close-down: later sends fail at once, untraced, Reconnected set (unreported); no pulls; code it
    // interrupted unwinds without touching the line or the log.
    void Shutdown() {
        shutDown_ = true;
        ++generation_;
    }
    bool ShutDown() const { return shutDown_; }

    // ---- Raw exchanges (the status poll) hold the line as in flight (RawExchange.h).
    friend class RawExchange;
    // The last off's way to the line, and no more of the link's insides.
    friend class LastOffLine;

  private:
    using Clock = std::chrono::steady_clock;
    enum class Answer { Ack, Nak, Dle, Other, Timeout, Lost };
    // Dropped: the unit answered DLE (acknowledged).
    enum class Sent { Taken, Failed, Dropped, Lost };
    // One character with its tries and log lines, none after giveUpAt; a DLE answering our DLE is taken.
    Sent sendCharacter(uint8_t c, Clock::time_point giveUpAt);
    // text's characters, each with its tries, until one is not taken; none after giveUpAt.
    Sent sendCharacters(const std::string& text, Clock::time_point giveUpAt = Clock::time_point::max());
    // text's characters on the wire, as SendCommand.
    SendResult sendOnTheWire(const std::string& text);
    // Logs "Sent: " and text, with the trace on.
    void traceSent(const std::string& text);
    // The answer to the character just written, within AckTimeout.
    Answer waitAnswer(int& byte);
    // The next reply character below 0x60 before deadline, or -1.
    int waitReplyChar(Clock::time_point deadline);
    // Waits one polling step at most; false once deadline has passed.
    bool waitForByte(Clock::time_point deadline);
    bool writeWithin(uint8_t byte, Clock::time_point deadline);
    void reconnect();
    // The line went away: logged, and the host lets the radio go.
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
    bool inputHeld_ = false;
    bool characterOnTheWire_ = false;
    // The unit left remote control (a DLE) and no opening has been taken since; when.
    bool linkDropped_ = false;
    Clock::time_point droppedAt_{};
    bool shutDown_ = false;
    bool lastRefused_ = false;
    unsigned generation_ = 0;
    // The generation a finished reconnection left while its DLE's send is the last exchange (0: none).
    unsigned reconnectedGeneration_ = 0;
};

// What the last off (LastOff.h) alone may do on the link beyond its public face: hold the
// line, send with the link's tries, and take the link as opened again.
class LastOffLine {
    friend class LastOff;
    using Clock = std::chrono::steady_clock;
    enum class Sent { Taken, Failed, Dropped, Lost };

    // Holds the line (in flight) and CmdBusy while it lives and hands both back as they
    // were (it may run in the pause of a send that met a DLE), and holds the user's input
    // (InputHeld). For the off, also the last off's own state (LastOffRunning), which the
    // host hears of.
    class Hold {
      public:
        Hold(CuLink& link, bool forTheOff);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

      private:
        CuLink& link_;
        bool forTheOff_;
        bool wasInputHeld_;
        bool wasInFlight_;
        bool wasBusy_;
    };
    // text traced and sent with the link's tries, none after giveUpAt. Dropped: the unit
    // answered DLE (acknowledged and logged); Lost: the line went away (logged).
    static Sent Send(CuLink& link, const std::string& text, Clock::time_point giveUpAt);
    // The unit left remote control and no opening was taken since; the end of its pause.
    static bool LinkDropped(const CuLink& link) { return link.linkDropped_; }
    static Clock::time_point PauseEnds(const CuLink& link) { return link.droppedAt_ + CuLink::ReconnectPause; }
    static void Opened(CuLink& link) { link.linkDropped_ = false; }
    static void Log(CuLink& link, const QString& text);
};

#pragma once
// The CU 8000 simulator: our own test peer that plays the control unit's side of the
// serial line, written from what the program relies on from the unit.
//
// It runs on the master side of a pseudo-terminal, on its own thread; the program
// opens slavePath() like a serial device. The simulator keeps its own descriptor of
// the slave open, so the program may close and reopen the slave (a power cycle)
// without hanging the line up. The slave is raw; the program's 7O1 settings are
// accepted by the pty but not kept (a pty carries 8 bits and no parity).
//
// What it does with each byte it receives:
//  - ACK pulls the next character of the reply being read; the ACK after the last
//    character ends the reply. The first ACK after a command chooses the reply by the
//    command text received since the last reply (see UnitModel.h). An ACK that pulls
//    nothing is never answered.
//  - "*" starts a status exchange: lead byte and first status byte at once, every
//    further status byte released by an ACK, CAN ends it with one more byte (or as
//    the model's statusScript says, for a unit that stops answering or sends odd bytes).
//  - Every other byte is a command character: answered with ACK unless an answer is
//    scripted for it (NAK, DLE, silence, echo, a garbage byte, a late or doubled ACK).
//    SOH STX CAN CR CR CR opens the link; a DLE from either side closes it.
//  - A command character the unit acknowledged (an answer that begins with ACK; not
//    the opening, not DLE) goes to the unit's model, whose settings the complete
//    commands change (UnitModel.h); opening or closing the link drops a half-keyed
//    command. The state reply and the status levels report those settings unless a
//    test set them explicitly.
//  - A self-test command the unit carried out ("200" CR ... "203" CR n CR) starts the
//    unit's test program (SelfTestStream.h): the results of UnitModel::selfTests go
//    out on their own, each next character released by the program's ACK; during a
//    manual run "h", "i" and CR are the test's keys.
//
// Command characters are counted from 1 as they arrive (a character the program
// sends again is counted again); scripted answers and reply edits are placed on
// "the n-th character / reply from now" (n = 1: the next one).
//
// Every byte is recorded with the steady-clock time at which the simulator read it
// from, or wrote it to, the master side, so tests can assert exact byte strings and
// the gaps between them.
//
// Optional line-speed emulation (setBaud): every byte takes 10 bit times on the line
// in each direction; a received byte counts as arrived one character time after it
// was read, and an answer is written when its last bit would have arrived.
//
// Thread safety: every public member may be called from any thread; they all take
// the simulator's lock. Handlers given to the simulator (reply handlers, model
// updates) run under that lock and must not call back into the simulator.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "UnitModel.h"

namespace cusim {

using Clock = std::chrono::steady_clock;

// Control characters of the line.
inline constexpr uint8_t SOH = 0x01;
inline constexpr uint8_t STX = 0x02;
inline constexpr uint8_t ACK = 0x06;
inline constexpr uint8_t CR = 0x0d;
inline constexpr uint8_t DLE = 0x10;
inline constexpr uint8_t NAK = 0x15;
inline constexpr uint8_t CAN = 0x18;

// One byte on the wire as the simulator saw it.
struct WireByte {
    enum class Dir { FromProgram, ToProgram };
    Dir dir;
    uint8_t byte;
    Clock::time_point at;
};

// The unit's answer to one command character.
struct Answer {
    std::string bytes;                   // written together, after `delay`
    std::chrono::milliseconds delay{0};  // from the character's arrival
    bool echo = false;                   // answer with the received character itself
    bool leavesRemote = false;           // the unit drops the link after answering (DLE)

    static Answer Ack() { return {std::string(1, char(ACK))}; }
    static Answer Silence() { return {}; }
    static Answer Nak() { return {std::string(1, char(NAK))}; }
    static Answer Dle() { return {std::string(1, char(DLE)), {}, false, true}; }
    static Answer Byte(uint8_t b) { return {std::string(1, char(b))}; }  // garbage, or 0
    static Answer Echo() { return {{}, {}, true}; }
    static Answer LateAck(std::chrono::milliseconds delay) { return {std::string(1, char(ACK)), delay}; }
    static Answer DoubledAck() { return {std::string(2, char(ACK))}; }
};

// A reply as the pulls release it: entry i is written in answer to the i-th ACK
// (empty: that ACK is not answered). Normally one character per pull.
using Pulls = std::vector<std::string>;
Pulls pullsOf(std::string_view text);

// Changes one reply before it is pulled (short, malformed, interleaved bytes).
using ReplyEdit = std::function<void(Pulls&)>;
namespace edit {
ReplyEdit Truncate(std::size_t keep);                       // only the first `keep` pulls are answered
ReplyEdit Replace(std::string text);                        // a different reply text
ReplyEdit Interleave(std::size_t pull, std::string bytes);  // `bytes` written before pull's character
ReplyEdit SilentPull(std::size_t pull);                     // that pull is not answered
}  // namespace edit

class CuSimulator {
  public:
    struct Options {
        int baud = 0;                  // 0: no line-speed emulation; else 300 or 2400
        bool requireOpenLink = false;  // true: characters outside the opening are not
                                       // answered while the link is closed
    };

    CuSimulator();
    explicit CuSimulator(Options options);
    ~CuSimulator();  // stops the thread, closes the pty
    CuSimulator(const CuSimulator&) = delete;
    CuSimulator& operator=(const CuSimulator&) = delete;

    // Opens the pty and starts the thread. False (error() says why) on failure.
    bool start();
    // The line goes away, as an unplugged adapter: the thread stops and the pty's
    // master and our own slave descriptor are closed, so the program's side reads a
    // hang-up. Not undone; the record up to here stays readable. Call it from a thread
    // other than the simulator's (any of the test's).
    void hangUp();
    std::string error() const;
    // The device the program opens, e.g. "/dev/pts/7".
    std::string slavePath() const;

    // Answers to command characters.
    void setDefaultAnswer(Answer answer);  // for every character without a script
    // The n-th command character from now (1 = next) gets answers[0], the one after it
    // answers[1], and so on.
    void scriptAnswers(int n, std::vector<Answer> answers);
    void scriptAnswer(int n, Answer answer, int times = 1);
    // The next command character equal to byte gets answer (a numbered script first).
    void scriptAnswerTo(uint8_t byte, Answer answer);
    void clearScript();  // scripted answers and reply edits; the default back to ACK

    // Replies.
    void setReply(const std::string& command, std::string text);
    void setReplyHandler(const std::string& command, ReplyHandler handler);
    void editReply(int n, ReplyEdit edit);  // the n-th reply begun from now (1 = next)

    // The unit's model (settings, replies, status exchange): `change` runs under the
    // lock; model() is a copy taken under it.
    void update(const std::function<void(UnitModel&)>& change);
    UnitModel model() const;

    void setBaud(int baud);          // 0 switches the emulation off
    void inject(std::string bytes);  // bytes sent unasked (e.g. a DLE out of the blue)

    bool linkOpen() const;
    int linkOpenings() const;       // completed openings SOH STX CAN CR CR CR
    int commandCharacters() const;  // command characters received so far

    // The record.
    std::vector<WireByte> wire() const;
    std::vector<WireByte> wireSince(std::size_t index) const;
    std::string received() const;  // every byte from the program, in order
    std::string sent() const;      // every byte to the program, in order
    std::size_t receivedCount() const;
    // Waits until at least `count` bytes came from the program; false on time-out.
    bool waitForReceived(std::size_t count, std::chrono::milliseconds timeout) const;
    void clearRecord();

  private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// Bytes as readable text for test messages: printable ASCII as is, others as <xx>.
std::string printable(std::string_view bytes);

}  // namespace cusim

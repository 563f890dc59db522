#include "CuLink.h"

#include <QCoreApplication>
#include <algorithm>
#include <thread>

#include "CuCommands.h"
#include "LinkHost.h"

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

constexpr uint8_t ACK = 0x06;
constexpr uint8_t NAK = 0x15;
constexpr uint8_t DLE = 0x10;
constexpr std::chrono::microseconds PollStep = 1ms;

// A received byte as readable text for the log: control pictures for control codes,
// "$XX" for bytes from 128 up, so the log stays valid UTF-8.
QString byteText(int byte) {
    if (byte == 0) {
        //% "nothing"
        return qtTrId("skanti.nothing");
    }
    if (byte < 32) return QString(QChar(0x2400 + byte));
    if (byte == 127) return QString(QChar(0x2421));
    if (byte >= 128) return QStringLiteral("$%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
    return QString(QChar(byte));
}

// "SendCommand received %s." with the byte text put in place of %s as plain text.
QString receivedMessage(const QString& what) {
    //% "SendCommand received %s."
    QString message = qtTrId("skanti.sendcrecvd");
    const auto at = message.indexOf(QLatin1String("%s"));
    if (at >= 0) message.replace(at, 2, what);
    return message;
}

// Marks a span (an exchange, a character) as being on the wire for as long as it runs.
class InFlight {
  public:
    explicit InFlight(bool& flag) : flag_(flag) { flag_ = true; }
    ~InFlight() { flag_ = false; }
    InFlight(const InFlight&) = delete;
    InFlight& operator=(const InFlight&) = delete;

  private:
    bool& flag_;
};

}  // namespace

CmdBusyScope::CmdBusyScope(CuLink& link) : link_(link) {
    link_.CmdBusy = true;
}

CmdBusyScope::~CmdBusyScope() {
    link_.CmdBusy = false;
}

CuLink::CuLink(LinkHost& host, const RadioOptions& options) : host_(host), options_(options) {}

bool CuLink::OpenPort() {
    ++generation_;
    return port_.open(options_.SerialPortName.toStdString());
}

bool CuLink::SetLine() {
    return port_.configure(options_.SerSpeed);
}

void CuLink::ClosePort() {
    ++generation_;
    port_.close();
}

bool CuLink::GoesOn(unsigned& generation) const {
    if (generation == generation_) return true;
    if (Reconnected && reconnectedGeneration_ == generation_) {
        generation = generation_;
        return true;
    }
    return false;
}

const std::array<std::string_view, 5> CuLink::OpeningParts{cu::cmdOpenRemote, cu::cmdCancel, cu::cmdEnter,
                                                           cu::cmdEnter, cu::cmdEnter};

bool CuLink::OpenRemote() {
    for (const std::string_view part : OpeningParts)
        if (!SendCommand(part)) return false;
    linkDropped_ = false;
    return true;
}

bool CuLink::CloseRemote() {
    return SendCommand(cu::cmdCloseRemote);
}

CuLink::Answer CuLink::waitAnswer(int& byte) {
    const auto deadline = Clock::now() + AckTimeout;
    for (;;) {
        byte = port_.readByte();
        if (byte >= 0) break;
        if (port_.lineLost()) return Answer::Lost;
        if (!waitForByte(deadline)) return port_.lineLost() ? Answer::Lost : Answer::Timeout;
    }
    if (byte == ACK) return Answer::Ack;
    if (byte == NAK) return Answer::Nak;
    if (byte == DLE) return Answer::Dle;
    return Answer::Other;
}

SendResult CuLink::SendCommand(std::string_view command, std::string_view argument) {
    // One exchange at a time on the wire: a send started from an event handler that
    // runs inside another exchange's log output must not put its bytes in between.
    lastRefused_ = inFlight_;
    if (inFlight_) return SendResult::Outcome::Refused;

    reconnectedGeneration_ = 0;
    StatusOn = false;
    Reconnected = false;
    if (shutDown_) {
        Reconnected = true;
        return SendResult::Outcome::Failed;
    }
    std::string text;
    text.reserve(command.size() + argument.size());
    text.append(command).append(argument);

    traceSent(text);

    if (!port_.isOpen() || text.empty()) {
        if (options_.MStatus) StatusOn = true;
        return SendResult::Outcome::Failed;
    }
    return sendOnTheWire(text);
}

void CuLink::traceSent(const std::string& text) {
    if (!options_.MSHOWC) return;
    //% "Sent: "
    host_.AddMessage(qtTrId("skanti.sent") + ShowControlChars(text));
    RunGUI();
}

SendResult CuLink::sendOnTheWire(const std::string& text) {
    {
        const InFlight guard(inFlight_);
        // A character that was not taken ends the send at once; StatusOn stays false.
        const Sent sent = sendCharacters(text);
        if (sent == Sent::Lost) {
            // The exchange ends here; the panel lets the radio go (the port is
            // closed, what a power-off keeps is saved) once the guard is off.
            inFlight_ = false;
            lineLost();
            return SendResult::Outcome::Failed;
        }
        if (sent == Sent::Dropped) reconnect();
        if (sent != Sent::Taken) return SendResult::Outcome::Failed;
    }
    if (options_.MStatus) StatusOn = true;
    return SendResult::Outcome::Taken;
}

CuLink::Sent CuLink::sendCharacters(const std::string& text, Clock::time_point giveUpAt) {
    for (const char c : text) {
        // Once per character, not again for a resend.
        if (options_.InterCharDelay > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(options_.InterCharDelay));
        const Sent sent = sendCharacter(static_cast<uint8_t>(c), giveUpAt);
        if (sent != Sent::Taken) return sent;
    }
    return Sent::Taken;
}

CuLink::Sent CuLink::sendCharacter(uint8_t c, Clock::time_point giveUpAt) {
    for (int used = 0;;) {
        // A handler run from our log output may have powered the radio off.
        if (!port_.isOpen() || Clock::now() >= giveUpAt) return Sent::Failed;
        // Whatever is still pending belongs to an earlier character (a late or
        // doubled answer); it must not be taken for this one.
        while (port_.readByte() >= 0) {
        }
        int byte = -1;
        Answer answer = Answer::Lost;
        {
            // From the write to the answer or the time-out; no event is processed here.
            const InFlight onTheWire(characterOnTheWire_);
            if (port_.lineLost() || (!port_.writeByte(c) && port_.lineLost())) return Sent::Lost;
            answer = waitAnswer(byte);
        }
        switch (answer) {
            case Answer::Lost:
                return Sent::Lost;
            case Answer::Ack:
                return Sent::Taken;
            case Answer::Nak:
                if (++used >= MaxTries) return Sent::Failed;
                std::this_thread::sleep_for(NakPause);
                break;
            case Answer::Dle:
                port_.writeByte(ACK);
                // The unit answers our closing DLE with its own: the link is closed on
                // both sides, nothing to rebuild.
                if (c == DLE) return Sent::Taken;
                linkDropped_ = true;
                droppedAt_ = Clock::now();
                return Sent::Dropped;
            case Answer::Other:
                host_.AddMessage(receivedMessage(byteText(byte)));
                RunGUI();
                if (++used >= MaxTries) return Sent::Failed;
                break;
            case Answer::Timeout:
                host_.AddMessage(receivedMessage(byteText(0)));
                RunGUI();
                //% "Timeout expired (CMD)."
                host_.AddMessage(qtTrId("skanti.timexpcmd"));
                ++used;
                //% "Retry #"
                host_.AddMessage(qtTrId("skanti.retryno") + QString::number(used));
                RunGUI();
                if (used >= MaxTries) return Sent::Failed;
                break;
        }
    }
}

void CuLink::lineLost() {
    logLineLost();
    host_.SerialLineLost();
}

void CuLink::logLineLost() {
    //% "The serial port was lost: %1"
    host_.AddMessage(qtTrId("skanti.serportlost").arg(QString::fromStdString(port_.errorText())));
}

void CuLink::reconnect() {
    if (reconnecting_) {
        // A DLE while the link is being rebuilt: acknowledged, but no second
        // reconnection; the send fails, so the link opening in progress fails.
        //% "DLE received during CU reconnection."
        host_.AddMessage(qtTrId("skanti.dlerecnested"));
        return;
    }
    //% "DLE received, attempting CU reconnection."
    host_.AddMessage(qtTrId("skanti.dlerec"));
    const unsigned before = generation_;
    reconnecting_ = true;
    rebuildAbandoned_ = false;
    inReconnectionPause_ = true;
    WaitTimeSecs(ReconnectPause.count() / 1000.0, QString(), true);
    inReconnectionPause_ = false;
    CmdBusy = false;
    // The power cycle's own sends must go out (the send that met the DLE ends when
    // this returns).
    inFlight_ = false;
    // Powered off (or on again) by the user meanwhile, or closing: the user's choice
    // stands, nothing is rebuilt.
    if (generation_ != before || shutDown_ || rebuildAbandoned_) {
        reconnecting_ = false;
        return;
    }
    host_.PowerOff(false);
    if (!rebuildAbandoned_ && !shutDown_) host_.PowerOn();
    reconnecting_ = false;
    // A let-go inside the power cycle: the radio is off, not rebuilt.
    if (rebuildAbandoned_) return;
    Reconnected = true;
    reconnectedGeneration_ = generation_;
}

std::string CuLink::GetReply(std::string& reply, int count, std::chrono::milliseconds timeout) {
    reply.clear();
    // Pulls in the middle of another exchange would mix with its bytes: refused, and
    // CmdBusy is left to the exchange that holds the line.
    lastRefused_ = inFlight_;
    if (inFlight_) return reply;
    if (shutDown_) {
        CmdBusy = false;
        return reply;
    }

    CmdBusy = true;
    const bool pulled = port_.isOpen();
    if (pulled) {
        const InFlight guard(inFlight_);
        for (int i = 0; i < count && port_.isOpen(); ++i) {
            // Anything pending came before this pull (a doubled acknowledgement, a
            // character that came too late): it is not the answer.
            while (port_.readByte() >= 0) {
            }
            const auto deadline = Clock::now() + timeout;
            const InFlight onTheWire(characterOnTheWire_);
            if (!writeWithin(ACK, deadline)) {
                if (port_.lineLost()) break;
                continue;  // a character that cannot be pulled is missing
            }
            const int got = waitReplyChar(deadline);
            if (got > 0) reply.push_back(static_cast<char>(got));
            if (port_.lineLost()) break;
        }
        if (!port_.lineLost()) port_.writeByte(ACK);  // the end of the reply
    }
    if (port_.isOpen() && port_.lineLost()) {
        // Nothing more can come: the reply is what arrived; the panel lets go.
        CmdBusy = false;
        lineLost();
        return reply;
    }
    if (options_.MSHOWC) {
        //% "Recv: "
        host_.AddMessage(qtTrId("skanti.recv") + ShowControlChars(reply));
    }
    CmdBusy = false;
    return reply;
}

bool CuLink::writeWithin(uint8_t byte, Clock::time_point deadline) {
    for (;;) {
        if (port_.writeByte(byte)) return true;
        if (!port_.isOpen() || port_.lineLost() || Clock::now() >= deadline) return false;
        port_.waitWritable(PollStep);
    }
}

int CuLink::waitReplyChar(Clock::time_point deadline) {
    for (;;) {
        const int byte = port_.readByte();
        if (byte >= 0 && byte < 0x60) return byte;
        if (byte >= 0) continue;  // an event or level byte between reply characters
        if (port_.lineLost() || !waitForByte(deadline)) return -1;
    }
}

bool CuLink::waitForByte(Clock::time_point deadline) {
    const auto now = Clock::now();
    if (now >= deadline || !port_.isOpen() || port_.lineLost()) return false;
    port_.waitReadable(std::min<std::chrono::microseconds>(
        PollStep, std::chrono::duration_cast<std::chrono::microseconds>(deadline - now) + 1us));
    return true;
}

QString CuLink::ShowControlChars(std::string_view text) {
    QString shown;
    shown.reserve(static_cast<qsizetype>(text.size()));
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 1 && byte <= 31)
            shown.append(QChar(0x2400 + byte));
        else
            shown.append(QChar(byte));  // Latin-1: bytes 128 and up stay readable
    }
    return shown;
}

void CuLink::WaitTimeSecs(double seconds, const QString& text, bool showText) {
    if (!(seconds > 0)) seconds = 0;  // also NaN
    host_.EnableLog();
    const auto start = Clock::now();
    const auto end =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds + 0.01));
    int line = 0;
    if (showText) {
        //% "Please wait"
        line = host_.AppendLogLines(text.isEmpty() ? qtTrId("skanti.psewait") : text);
    }
    auto lastDot = start;
    for (;;) {
        const auto now = Clock::now();
        if (showText && now - lastDot > 1s) {
            host_.AppendToLogLine(line, QStringLiteral("."));
            // One dot per second of the wait; after a long event pass, one dot and
            // a fresh second.
            lastDot = now - lastDot > 2s ? now : lastDot + 1s;
        }
        RunGUI();
        // The program closed down in these events: nothing is left to wait for.
        if (shutDown_) break;
        const auto after = Clock::now();
        if (after >= end) break;
        // Sleep a little between event passes so a long wait does not spin a core.
        std::this_thread::sleep_for(std::min<Clock::duration>(5ms, end - after));
    }
}

void CuLink::RunGUI() {
    host_.RunGUI();
}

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

}  // namespace

CuLink::CuLink(LinkHost& host, const RadioOptions& options) : host_(host), options_(options) {}

bool CuLink::OpenPort() { return port_.open(options_.SerialPortName.toStdString()); }

bool CuLink::SetLine() { return port_.configure(options_.SerSpeed); }

void CuLink::ClosePort() { port_.close(); }

bool CuLink::OpenRemote() {
    return SendCommand(cu::cmdOpenRemote) && SendCommand(cu::cmdCancel) && SendCommand(cu::cmdEnter) &&
           SendCommand(cu::cmdEnter) && SendCommand(cu::cmdEnter);
}

bool CuLink::CloseRemote() {
    closing_ = true;
    const bool result = SendCommand(cu::cmdCloseRemote);
    closing_ = false;
    return result;
}

CuLink::Answer CuLink::waitAnswer(int& byte) {
    const auto deadline = Clock::now() + AckTimeout;
    for (;;) {
        byte = port_.readByte();
        if (byte >= 0) break;
        const auto now = Clock::now();
        if (now >= deadline) return Answer::Timeout;
        port_.waitReadable(std::min<std::chrono::microseconds>(
            PollStep, std::chrono::duration_cast<std::chrono::microseconds>(deadline - now) + 1us));
    }
    if (byte == ACK) return Answer::Ack;
    if (byte == NAK) return Answer::Nak;
    if (byte == DLE) return Answer::Dle;
    return Answer::Other;
}

bool CuLink::SendCommand(std::string_view command, std::string_view argument) {
    // One exchange at a time on the wire: a send started from an event handler that
    // runs inside another exchange's log output must not put its bytes in between.
    if (inFlight_) return false;

    StatusOn = false;
    Reconnected = false;
    std::string text;
    text.reserve(command.size() + argument.size());
    text.append(command).append(argument);

    if (options_.MSHOWC) {
        //% "Sent: "
        host_.AddMessage(qtTrId("skanti.sent") + ShowControlChars(text));
        RunGUI();
    }

    bool result = false;
    if (port_.isOpen() && !text.empty() && !inFlight_) {
        inFlight_ = true;
        for (const char c : text) {
            if (options_.InterCharDelay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(options_.InterCharDelay));
            int used = 0;
            bool taken = false;
            while (!taken) {
                // Whatever is still pending belongs to an earlier character (a late or
                // doubled answer); it must not be taken for this one.
                while (port_.readByte() >= 0) {
                }
                port_.writeByte(static_cast<uint8_t>(c));
                int byte = -1;
                switch (waitAnswer(byte)) {
                    case Answer::Ack:
                        taken = true;
                        break;
                    case Answer::Nak:
                        ++used;
                        if (used >= MaxTries) {
                            inFlight_ = false;
                            return false;
                        }
                        std::this_thread::sleep_for(NakPause);
                        break;
                    case Answer::Dle:
                        if (closing_) {
                            // The unit answers our closing DLE with its own: the link is
                            // closed on both sides.
                            port_.writeByte(ACK);
                            taken = true;
                            break;
                        }
                        reconnect();
                        return false;
                    case Answer::Other:
                        host_.AddMessage(receivedMessage(byteText(byte)));
                        RunGUI();
                        ++used;
                        if (used >= MaxTries) {
                            inFlight_ = false;
                            return false;
                        }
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
                        if (used >= MaxTries) {
                            inFlight_ = false;
                            return false;
                        }
                        break;
                }
            }
        }
        inFlight_ = false;
        result = true;
    }

    if (options_.MStatus) StatusOn = true;
    return result;
}

void CuLink::reconnect() {
    port_.writeByte(ACK);
    if (reconnecting_) {
        // A DLE while the link is being rebuilt: acknowledged, but no second
        // reconnection; the send fails, so the link opening in progress fails.
        //% "DLE received during CU reconnection."
        host_.AddMessage(qtTrId("skanti.dlerecnested"));
        inFlight_ = false;
        return;
    }
    //% "DLE received, attempting CU reconnection."
    host_.AddMessage(qtTrId("skanti.dlerec"));
    WaitTimeSecs(ReconnectPause.count() / 1000.0, QString(), true);
    CmdBusy = false;
    // The power cycle's own sends must go out.
    inFlight_ = false;
    reconnecting_ = true;
    host_.BONOFFClick(false);
    host_.BONOFFClick(true);
    reconnecting_ = false;
    Reconnected = true;
}

std::string CuLink::GetReply(std::string& reply, int count, std::chrono::milliseconds timeout) {
    CmdBusy = true;
    reply.clear();
    if (port_.isOpen() && !inFlight_) {
        inFlight_ = true;
        for (int i = 0; i < count; ++i) {
            const auto deadline = Clock::now() + timeout;
            bool written = port_.writeByte(ACK);
            while (!written && Clock::now() < deadline) {
                std::this_thread::sleep_for(PollStep);
                written = port_.writeByte(ACK);
            }
            if (!written) continue;
            int got = -1;
            for (;;) {
                const int byte = port_.readByte();
                if (byte >= 0 && byte < 0x60) {
                    got = byte;
                    break;
                }
                if (byte >= 0) continue;  // an event byte between reply characters
                const auto now = Clock::now();
                if (now >= deadline) break;
                port_.waitReadable(std::min<std::chrono::microseconds>(
                    PollStep, std::chrono::duration_cast<std::chrono::microseconds>(deadline - now) + 1us));
            }
            if (got > 0) reply.push_back(static_cast<char>(got));
        }
        port_.writeByte(ACK);
        inFlight_ = false;
    }
    if (options_.MSHOWC) {
        //% "Recv: "
        host_.AddMessage(qtTrId("skanti.recv") + ShowControlChars(reply));
    }
    CmdBusy = false;
    return reply;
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
    host_.EnableLog();
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds + 0.01));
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
            lastDot = now;
        }
        RunGUI();
        const auto after = Clock::now();
        if (after >= end) break;
        // Sleep a little between event passes so a long wait does not spin a core.
        std::this_thread::sleep_for(std::min<Clock::duration>(5ms, end - after));
    }
}

void CuLink::RunGUI() { host_.RunGUI(); }

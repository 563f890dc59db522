// The interpreter's framing of one message (trimming, words, lookup, refusals, the
// closing line and the trace). The handlers are in RemoteRadioCommands.cpp and
// RemoteLevelCommands.cpp.
#include "RemoteInterpreter.h"

#include "CuLink.h"
#include "RemoteCommands.h"
#include "RemoteInterpreterCall.h"
#include "RemoteRadio.h"
#include "RemoteServerState.h"

namespace {

bool isTrimmed(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isTrimmed(text.front())) text.remove_prefix(1);
    while (!text.empty() && isTrimmed(text.back())) text.remove_suffix(1);
    return text;
}

// The first three words: cut at every blank and line feed (two in a row give an empty
// word), each then trimmed. Missing words are empty.
std::array<std::string_view, 3> wordsOf(std::string_view message) {
    std::array<std::string_view, 3> words;
    std::size_t start = 0;
    for (std::size_t i = 0; i < words.size() && start <= message.size(); ++i) {
        std::size_t end = start;
        while (end < message.size() && message[end] != ' ' && message[end] != '\n') ++end;
        words[i] = trimmed(message.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

}  // namespace

namespace remote {

QString LogText(std::string_view bytes) {
    return CuLink::ShowControlChars(bytes);
}

QString Formatted(QString pattern, std::initializer_list<QString> args) {
    // The texts carry "%s" and "%d" place holders; each takes the next argument as
    // plain text (an argument holding '%' is never read as a place holder).
    qsizetype from = 0;
    for (const QString& arg : args) {
        qsizetype at = from;
        for (;;) {
            at = pattern.indexOf(QLatin1Char('%'), at);
            if (at < 0 || at + 1 >= pattern.size()) break;
            const QChar kind = pattern.at(at + 1);
            if (kind == QLatin1Char('s') || kind == QLatin1Char('d')) break;
            ++at;
        }
        if (at < 0 || at + 1 >= pattern.size()) break;
        pattern.replace(at, 2, arg);
        from = at + arg.size();
    }
    return pattern;
}

}  // namespace remote

RemoteInterpreter::RemoteInterpreter(RemoteRadio& radio, RemoteServerState& server)
    : radio_(radio), server_(server) {}

RemoteReply RemoteInterpreter::OverlongReply() {
    RemoteReply reply;
    reply.lines.push_back(QByteArrayLiteral("RPRT -1"));
    return reply;
}

RemoteReply RemoteInterpreter::ParseRemoteCommand(QByteArrayView message, quint16 clientPort) {
    if (message.size() > MaxMessage) return OverlongReply();
    // 1. and 2.
    if (message.isEmpty()) return {};
    Call call;
    call.port = clientPort;
    // 3. and 4. The words are views into this copy, which lives as long as the call.
    const std::string text(message.data(), static_cast<std::size_t>(message.size()));
    const std::array<std::string_view, 3> words = wordsOf(trimmed(text));
    call.first = words[0];
    call.second = words[1];
    call.third = words[2];
    // 5.
    if (call.first.empty()) return {};
    // 6. The prefixes of the extended response protocol.
    const char lead = call.first.front();
    if (lead == '+' || lead == ',' || lead == ';' || lead == '|') {
        //% "Extended response protocol is not supported"
        radio_.AddMessage(qtTrId("uparse.extprotnotsupp"));
        SendReply(call, QByteArrayLiteral("RPRT -4"));
        return std::move(call.reply);
    }
    // 7.
    const remote::Command* command = remote::FindCommand(call.first);
    std::string_view shownName = call.first;
    if (command)
        shownName = command->LongName;
    else if (lead == '\\')
        shownName.remove_prefix(1);
    // 8.
    if (radio_.ShowHamlibCmds()) {
        //% "Recv: %s %s %s from port %d"
        radio_.AddMessage(remote::Formatted(qtTrId("uparse.recvhamlibcmds"),
                                            {remote::LogText(shownName), remote::LogText(call.second),
                                             remote::LogText(call.third), QString::number(clientPort)}));
    }
    // 9.
    if (!command) {
        //% "Remote command not recognized: %s"
        refuse(call, 1, qtTrId("uparse.remcmdnotrec"));
    } else {
        run(call, *command);
    }
    // 10.
    if (call.ReplyCode != 99)
        SendReply(call, "RPRT " + QByteArray::number(-static_cast<int64_t>(call.ReplyCode)));
    return std::move(call.reply);
}

void RemoteInterpreter::refuse(Call& call, int32_t code, const QString& text) {
    call.ReplyCode = code;
    // The first word as the lookup saw it: a long name without its backslash.
    std::string_view word = call.first;
    if (!word.empty() && word.front() == '\\') word.remove_prefix(1);
    RemoteMessage = remote::Formatted(text, {remote::LogText(word)});
    if (radio_.ShowHamlibCmds()) radio_.AddMessage(RemoteMessage);
}

void RemoteInterpreter::SendReply(Call& call, QByteArray line) {
    line.truncate(MaxMessage - 1);  // room for the line feed
    if (radio_.ShowHamlibCmds()) {
        // The line feed shows as its control picture at the end of the text.
        const std::string sent = line.toStdString() + '\n';
        //% "Sent: %s to port %d"
        const QString logged = remote::Formatted(qtTrId("uparse.senthamlibcmds"),
                                                 {remote::LogText(sent), QString::number(call.port)});
        radio_.AddMessage(logged.left(MaxMessage));
    }
    call.reply.lines.push_back(std::move(line));
}

void RemoteInterpreter::run(Call& call, const remote::Command& command) {
    using remote::Code;
    switch (command.group) {
        case remote::Group::NotAvailable:
            //% "Remote command not available: %s"
            refuse(call, 11, qtTrId("uparse.remcmdnotava"));
            return;
        case remote::Group::NotImplemented:
            //% "Remote command not implemented: %s"
            refuse(call, 4, qtTrId("uparse.remcmdnotimp"));
            return;
        case remote::Group::Unrecognised:
            refuse(call, 1, qtTrId("uparse.remcmdnotrec"));
            return;
        case remote::Group::Radio:
        case remote::Group::Levels:
            break;
    }
    switch (command.code) {
        case Code::SetFreq:
            return SetFreq(call);
        case Code::GetFreq:
            return GetFreq(call);
        case Code::SetMode:
        case Code::SetSplitMode:
            return SetMode(call);
        case Code::GetMode:
            return GetMode(call, false);
        case Code::GetSplitMode:
            return GetMode(call, true);
        case Code::SetVfo:
            return SetVfo(call);
        case Code::GetVfo:
            return GetVfo(call);
        case Code::SetPtt:
            return SetPtt(call);
        case Code::GetPtt:
            return GetPtt(call);
        case Code::SetSplitVfo:
            return SetSplitVfo(call);
        case Code::GetSplitVfo:
            return GetSplitVfo(call);
        case Code::SetSplitFreq:
            return SetSplitFreq(call);
        case Code::GetTs:
            return SendReply(call, QByteArray::number(radio_.CurState().TuneStep));
        case Code::GetPowerstat:
            return SendReply(call, QByteArrayLiteral("1"));
        case Code::ChkVfo:
            return SendReply(call, QByteArray::number(VFOMode));
        case Code::SetClock:
            return SetClock(call);
        case Code::Quit:
            return Quit(call);
        case Code::SetLockMode:
            return SetLockMode(call);
        case Code::GetLockMode:
            return GetLockMode(call);
        case Code::SetLevel:
            return SetLevel(call);
        case Code::GetLevel:
            return GetLevel(call);
        case Code::SetFunc:
            return SetFunc(call);
        case Code::GetFunc:
            return GetFunc(call);
        case Code::Power2mW:
            return Power2mW(call);
        case Code::MW2Power:
            return MW2Power(call);
        case Code::DumpState:
            return DumpState(call);
        default:
            // Every other entry belongs to a refusal group.
            refuse(call, 1, qtTrId("uparse.remcmdnotrec"));
            return;
    }
}

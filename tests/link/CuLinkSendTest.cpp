// SendCommand against the simulated unit over a real pty: tries, NAK pause, unexpected
// bytes, time-outs and the trace in the log.

#include <QStringList>

#include "CuCommands.h"
#include "LinkTestSupport.h"

using cusim::Answer;
using namespace std::chrono_literals;

namespace {

struct Script {
    int n;  // command character number from the start of the send (1 = first)
    std::vector<Answer> answers;
};

struct SendCase {
    const char* name;
    std::string command;
    std::vector<Script> script;
    Answer defaultAnswer;
    bool result;
    std::string received;  // exactly what the unit got
    QStringList log;
};

QString received(const char* what) {
    return QStringLiteral("SendCommand received %1.").arg(QString::fromUtf8(what));
}

const QStringList timeoutLines(int retry) {
    return {received("nothing"), QStringLiteral("Timeout expired (CMD)."),
            QStringLiteral("Retry #%1").arg(retry)};
}

const Answer nak = Answer::Nak();

const SendCase sendCases[] = {
    {"AllTaken", "ABC", {}, Answer::Ack(), true, "ABC", {}},
    {"NakNakAck", "AB", {{1, {nak, nak}}}, Answer::Ack(), true, "AAAB", {}},
    // The second character again has five tries: four NAKs and its fifth try is taken.
    {"TriesResetPerCharacter",
     "AB",
     {{1, {nak, nak}}, {4, {nak, nak, nak, nak}}},
     Answer::Ack(),
     true,
     "AAABBBBB",
     {}},
    {"FiveNaks", "AB", {{1, {nak, nak, nak, nak, nak}}}, Answer::Ack(), false, "AAAAA", {}},
    // One try for the NAK and one for the time-out: the retry line counts 2.
    {"NakThenSilence", "AB", {{1, {nak, Answer::Silence()}}}, Answer::Ack(), true, "AAAB", timeoutLines(2)},
    {"EchoingUnit",
     "AB",
     {},
     Answer::Echo(),
     false,
     "AAAAA",
     {received("A"), received("A"), received("A"), received("A"), received("A")}},
    {"ZeroByte", "AB", {{1, {Answer::Byte(0)}}}, Answer::Ack(), true, "AAB", {received("nothing")}},
    {"ControlByte", "AB", {{1, {Answer::Byte(0x18)}}}, Answer::Ack(), true, "AAB", {received("\u2418")}},
    {"ByteFrom128Up", "AB", {{1, {Answer::Byte(0xe9)}}}, Answer::Ack(), true, "AAB", {received("$E9")}},
    {"PercentSignIsText",
     "AB",
     {{1, {Answer::Byte('%'), Answer::Byte('s')}}},
     Answer::Ack(),
     true,
     "AAAB",
     {received("%"), received("s")}},
    // The second ACK of the first character must not be taken for the second's answer.
    {"DoubledAckNotTakenForNext",
     "ABC",
     {{1, {Answer::DoubledAck()}}, {2, {nak}}},
     Answer::Ack(),
     true,
     "ABBC",
     {}},
    {"LateAckWithinTimeout", "AB", {{1, {Answer::LateAck(300ms)}}}, Answer::Ack(), true, "AB", {}},
};

void PrintTo(const SendCase& c, std::ostream* os) {
    *os << c.name;
}

class SendCaseTest : public LinkTest, public ::testing::WithParamInterface<SendCase> {};

}  // namespace

TEST_P(SendCaseTest, AnswersDecideTriesAndLog) {
    const SendCase& c = GetParam();
    options.MStatus = true;
    sim.setDefaultAnswer(c.defaultAnswer);
    for (const auto& s : c.script) sim.scriptAnswers(s.n, s.answers);

    EXPECT_EQ(link.SendCommand(c.command), c.result);
    EXPECT_EQ(received(c.received), cusim::printable(c.received));
    EXPECT_EQ(host.log, c.log);
    // StatusOn comes back only after a send that ended normally.
    EXPECT_EQ(link.StatusOn, c.result);
    EXPECT_FALSE(link.Reconnected);
    EXPECT_FALSE(link.ExchangeInFlight());
}

INSTANTIATE_TEST_SUITE_P(Link, SendCaseTest, ::testing::ValuesIn(sendCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LinkTest, NakPausesBeforeTheResend) {
    sim.scriptAnswers(1, {Answer::Nak()});
    // Taken before the first try is written: the resend cannot be read earlier than
    // the pause after it, whatever the simulator thread's scheduling.
    const auto started = cusim::Clock::now();
    ASSERT_TRUE(link.SendCommand("A"));
    const auto wire = sim.wire();
    ASSERT_EQ(cusim::printable(sim.received()), "AA");
    std::vector<cusim::Clock::time_point> sends;
    for (const auto& w : wire)
        if (w.dir == cusim::WireByte::Dir::FromProgram) sends.push_back(w.at);
    EXPECT_GE(sends[1] - started, CuLink::NakPause);
    EXPECT_LT(sends[1] - sends[0], 400ms);
}

// The costly case: five time-outs of 1.6 s on the first character.
TEST_F(LinkTest, SilentUnitUsesFiveTriesAndSendsNothingAfter) {
    options.MStatus = true;
    link.StatusOn = true;
    sim.setDefaultAnswer(Answer::Silence());
    // On the program's thread: the call's start, then the end of each try's time-out
    // (the event pass after its "Retry #" line). Each try is written after the mark
    // before it.
    std::vector<cusim::Clock::time_point> tryMarks{cusim::Clock::now()};
    host.onRunGUI = [&] {
        if (host.log.last().startsWith(QStringLiteral("Retry #"))) tryMarks.push_back(cusim::Clock::now());
    };

    EXPECT_FALSE(link.SendCommand("AB"));

    EXPECT_EQ(received(5), "AAAAA");
    QStringList expected;
    for (int retry = 1; retry <= 5; ++retry) expected += timeoutLines(retry);
    EXPECT_EQ(host.log, expected);
    EXPECT_FALSE(link.StatusOn);
    // Each resend follows a full acknowledgement time-out: the unit reads it no
    // earlier than a time-out after the mark before the previous try.
    std::vector<cusim::Clock::time_point> sends;
    for (const auto& w : sim.wire()) sends.push_back(w.at);
    ASSERT_EQ(sends.size(), 5u);
    ASSERT_EQ(tryMarks.size(), 6u);
    for (std::size_t i = 1; i < sends.size(); ++i) {
        EXPECT_GE(sends[i] - tryMarks[i - 1], CuLink::AckTimeout);
        EXPECT_LT(sends[i] - sends[i - 1], CuLink::AckTimeout + 500ms);
    }
}

TEST_F(LinkTest, EmptyCommandSendsNothingAndFails) {
    options.MStatus = true;
    EXPECT_FALSE(link.SendCommand(""));
    EXPECT_TRUE(link.StatusOn);  // set again as after every send that did not fail a character
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(sim.receivedCount(), 0u);
}

TEST_F(LinkTest, ClosedPortSendsNothing) {
    link.ClosePort();
    EXPECT_FALSE(link.SendCommand("AB"));
    std::string reply;
    EXPECT_EQ(link.GetReply(reply, 3), "");
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(sim.receivedCount(), 0u);
}

TEST_F(LinkTest, OpenRemoteSendsTheOpeningAndStopsAtTheFirstFailure) {
    ASSERT_TRUE(link.OpenRemote());
    EXPECT_EQ(received(6), "<01><02><18><0d><0d><0d>");
    EXPECT_TRUE(sim.linkOpen());

    sim.clearRecord();
    sim.scriptAnswer(3, Answer::Echo(), 5);  // CAN echoed five times
    EXPECT_FALSE(link.OpenRemote());
    EXPECT_EQ(received(7), "<01><02><18><18><18><18><18>");
}

TEST_F(LinkTest, TraceShowsControlPictures) {
    options.MSHOWC = true;
    ASSERT_TRUE(link.SendCommand(cu::cmdProgStep, "15\r"));
    std::string reply;
    link.GetReply(reply, cu::replyLenBFO);  // "242" CR has no reply: nothing comes
    EXPECT_EQ(host.log, QStringList({QStringLiteral("Sent: 242\u240d15\u240d"), QStringLiteral("Recv: ")}));
}

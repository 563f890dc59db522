// GetReply against the simulated unit: one ACK per character and one after, event
// bytes passed over, missing and zero characters; and the replies the unit gives.

#include "CuCommands.h"
#include "LinkTestSupport.h"

using namespace std::chrono_literals;

namespace {

struct ReplyCase {
    const char* name;
    cusim::ReplyEdit edit;  // applied to the BFO reply "+15"
    std::string reply;      // what GetReply returns
};

void PrintTo(const ReplyCase& c, std::ostream* os) {
    *os << c.name;
}

const ReplyCase replyCases[] = {
    {"Plain", nullptr, "+15"},
    // An event byte between the sign and the digits is passed over.
    {"EventByteInTheMiddle", cusim::edit::Interleave(1, "x"), "+15"},
    {"LevelBytesBeforeEveryCharacter",
     [](cusim::Pulls& p) {
         for (auto& pull : p) pull.insert(0, "\x60\x74\x7f");
     },
     "+15"},
    // A zero character ends its wait but is not part of the reply.
    {"ZeroCharacter",
     cusim::edit::Replace(std::string("+\0"
                                      "5",
                                      3)),
     "+5"},
    // A character that does not come is missing; the next pull goes on (one time-out).
    {"SilentPull", cusim::edit::SilentPull(1), "+5"},
};

class ReplyCaseTest : public LinkTest, public ::testing::WithParamInterface<ReplyCase> {};

}  // namespace

TEST_P(ReplyCaseTest, PullsEachCharacterWithOneAck) {
    const ReplyCase& c = GetParam();
    sim.update([](cusim::UnitModel& m) { m.bfo = 15; });
    if (c.edit) sim.editReply(1, c.edit);
    ASSERT_TRUE(link.SendCommand(cu::cmdReadBFO));

    link.CmdBusy = false;
    std::string reply;
    EXPECT_EQ(link.GetReply(reply, cu::replyLenBFO), c.reply);
    EXPECT_EQ(reply, c.reply);
    EXPECT_FALSE(link.CmdBusy);
    // Three pulls and the closing ACK.
    const std::string expected = std::string(cu::cmdReadBFO) + "\x06\x06\x06\x06";
    EXPECT_EQ(received(expected), cusim::printable(expected));
}

INSTANTIATE_TEST_SUITE_P(Link, ReplyCaseTest, ::testing::ValuesIn(replyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LinkTest, ADoubledAckIsNotTakenForTheFirstReplyCharacter) {
    sim.scriptAnswer(4, cusim::Answer::DoubledAck());  // the CR of "244" CR
    ASSERT_TRUE(link.SendCommand(cu::cmdReadBFO));
    std::string reply;
    EXPECT_EQ(link.GetReply(reply, cu::replyLenBFO), "+08");
}

TEST_F(LinkTest, TheUnitsReplies) {
    struct Row {
        std::string_view command;
        int length;
        std::string reply;
    };
    const Row rows[] = {
        {cu::cmdReadBFO, cu::replyLenBFO, "+08"},
        {cu::cmdStoreBFO, cu::replyLenBFO, "+08"},
        {cu::cmdBFOUp, cu::replyLenBFO, "+09"},
        {cu::cmdBFODown, cu::replyLenBFO, "+08"},
        {cu::cmdCUVersion, cu::replyLenVersion, "*CU8000-92.0>"},
        {cu::cmdTUVersion, cu::replyLenVersion, "*TU8000-11.0>"},
        {cu::cmdReadOptionReg, cu::replyLenOptionReg, "00000000"},
        {cu::cmdReadTUConfig, cu::replyLenTUConfig, "*00000000>"},
        {cu::cmdReadState, cu::replyLenState, cusim::UnitModel::defaultStateReply},
        {cu::cmdTXTune, cu::replyLenTXTune, ">"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(cusim::printable(row.command));
        ASSERT_TRUE(link.SendCommand(row.command));
        std::string reply;
        EXPECT_EQ(link.GetReply(reply, row.length), row.reply);
        EXPECT_EQ(reply.size(), static_cast<std::size_t>(row.length));
    }
    // A reply text set for a test replaces the model's.
    const std::string state =
        std::string("*Y") + "014050" + "014050" + "6" + "97" + "1111" + "3100" + "1" + ">";
    sim.update([&](cusim::UnitModel& m) { m.stateReply = state; });
    ASSERT_TRUE(link.SendCommand(cu::cmdReadState));
    std::string reply;
    EXPECT_EQ(link.GetReply(reply, cu::replyLenState), state);
}

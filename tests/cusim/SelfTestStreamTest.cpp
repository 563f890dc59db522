// The unit's self-test program on its own: which commands start a run, the order in
// which a run gives its characters, the keys of the manual run and the end of the link.

#include <gtest/gtest.h>

#include "SelfTestStream.h"

namespace {

using cusim::SelfTestScript;
using cusim::SelfTestStream;
using Kind = SelfTestStream::Kind;

// Every character a run gives, one acknowledgement at a time, until it gives nothing.
std::string drain(SelfTestStream& s, SelfTestStream::Output first, bool* leftRemote = nullptr) {
    std::string out;
    for (auto o = first; !o.bytes.empty(); o = s.onAck()) {
        out += o.bytes;
        if (o.leavesRemote && leftRemote) *leftRemote = true;
    }
    return out;
}

TEST(SelfTestStream, CommandsThatStartARun) {
    EXPECT_EQ(SelfTestStream::KindOf("200\r"), Kind::Automatic);
    EXPECT_EQ(SelfTestStream::KindOf("202\r12\r"), Kind::Automatic);
    EXPECT_EQ(SelfTestStream::KindOf("201\r"), Kind::Manual);
    EXPECT_EQ(SelfTestStream::KindOf("203\r5\r"), Kind::Manual);
    EXPECT_EQ(SelfTestStream::KindOf(":142200\r"), Kind::None);
    EXPECT_EQ(SelfTestStream::KindOf("246\r"), Kind::None);
}

TEST(SelfTestStream, AutomaticRunEndsWithTheLink) {
    SelfTestStream s;
    bool left = false;
    EXPECT_EQ(drain(s, s.start(Kind::Automatic, SelfTestScript{}), &left), "*0100*0200>\x10");
    EXPECT_TRUE(left);
    EXPECT_FALSE(s.running());
    EXPECT_TRUE(s.onAck().bytes.empty());
    EXPECT_FALSE(s.takesKey('h')) << "the keys are the manual run's only";
}

TEST(SelfTestStream, ManualRunFollowsItsKeys) {
    SelfTestStream s;
    SelfTestScript script;
    script.manual = {"*0100", "*0200"};
    EXPECT_EQ(drain(s, s.start(Kind::Manual, script)), "*0100");
    EXPECT_TRUE(s.takesKey('h') && s.takesKey('i') && s.takesKey('\r'));
    EXPECT_FALSE(s.takesKey('X'));
    EXPECT_EQ(drain(s, s.onKey('i')), "*0200");
    EXPECT_EQ(drain(s, s.onKey('h')), "") << "no step beyond the list: silence";
    const auto end = s.onKey('\r');
    EXPECT_EQ(end.bytes, ">");
    EXPECT_TRUE(end.leavesRemote);
    EXPECT_FALSE(s.running());
}

}  // namespace

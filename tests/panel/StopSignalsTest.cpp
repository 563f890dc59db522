// The stop signals reach the event loop as Received, and the first one gives all
// three their default action back (a second one would end the process); an ignored
// signal stays ignored; the object puts back the actions it found.

#include <gtest/gtest.h>
#include <signal.h>

#include <QTest>
#include <vector>

#include "StopSignals.h"

namespace {

// The handler a signal has now.
void (*handlerOf(int number))(int) {
    struct sigaction now {};
    sigaction(number, nullptr, &now);
    return now.sa_handler;
}

class StopSignalsTest : public ::testing::TestWithParam<int> {};

TEST_P(StopSignalsTest, ArrivesInTheEventLoopAndLeavesTheDefaultsBehind) {
    StopSignals stop;
    ASSERT_TRUE(stop.Active());
    std::vector<int> received;
    QObject::connect(&stop, &StopSignals::Received, [&](int number) { received.push_back(number); });
    for (const int number : StopSignals::Numbers) EXPECT_NE(handlerOf(number), SIG_DFL);

    ASSERT_EQ(raise(GetParam()), 0);
    EXPECT_TRUE(received.empty()) << "nothing runs inside the handler";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !received.empty(); }, 2000));
    EXPECT_EQ(received, std::vector<int>{GetParam()});
    for (const int number : StopSignals::Numbers)
        EXPECT_EQ(handlerOf(number), SIG_DFL) << "signal " << number << " ends the process now";
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalsTest, ::testing::ValuesIn(StopSignals::Numbers),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

void marker(int) {}

TEST(StopSignals, KeepsAnIgnoredSignalAndPutsBackWhatItFound) {
    ASSERT_NE(signal(SIGHUP, SIG_IGN), SIG_ERR);
    ASSERT_NE(signal(SIGINT, marker), SIG_ERR);
    {
        StopSignals stop;
        ASSERT_TRUE(stop.Active());
        EXPECT_EQ(handlerOf(SIGHUP), SIG_IGN);
        EXPECT_NE(handlerOf(SIGINT), marker);
        EXPECT_NE(handlerOf(SIGTERM), SIG_DFL);
        StopSignals second;
        EXPECT_FALSE(second.Active()) << "one at a time";
    }
    EXPECT_EQ(handlerOf(SIGHUP), SIG_IGN);
    EXPECT_EQ(handlerOf(SIGINT), marker);
    EXPECT_EQ(handlerOf(SIGTERM), SIG_DFL);
    signal(SIGHUP, SIG_DFL);
    signal(SIGINT, SIG_DFL);
}

}  // namespace

// The stop signals reach the event loop as Received. The one that arrived has its
// default action back, so the same one again ends the process; the other two keep the
// handler and are reported as well. An ignored signal stays ignored; the object puts
// back the actions it found.

#include <gtest/gtest.h>
#include <signal.h>

#include <QTest>
#include <cstdlib>
#include <tuple>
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

TEST_P(StopSignalsTest, ArrivesInTheEventLoopAndKeepsTheHandler) {
    StopSignals stop;
    ASSERT_TRUE(stop.Active());
    std::vector<int> received;
    QObject::connect(&stop, &StopSignals::Received, [&](int number) { received.push_back(number); });
    const auto handler = handlerOf(SIGTERM);
    for (const int number : StopSignals::Numbers) {
        EXPECT_NE(handlerOf(number), SIG_DFL);
        EXPECT_EQ(handlerOf(number), handler);
    }

    ASSERT_EQ(raise(GetParam()), 0);
    EXPECT_TRUE(received.empty()) << "nothing runs inside the handler";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !received.empty(); }, 2000));
    EXPECT_EQ(received, std::vector<int>{GetParam()});
    // The handler itself gives a repeat its default action (SecondStopSignal below).
    for (const int number : StopSignals::Numbers) EXPECT_EQ(handlerOf(number), handler);
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalsTest, ::testing::ValuesIn(StopSignals::Numbers),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// Two stop signals back to back, in a child process: another signal is reported
// after the first and the process lives on; the same one again ends it.
class SecondStopSignal : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(SecondStopSignal, AnotherIsReportedTheSameEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto [first, second] = GetParam();
    const auto bothSignals = [first = first, second = second] {
        // The runner may have started the tests with some of them ignored.
        for (const int number : StopSignals::Numbers) signal(number, SIG_DFL);
        StopSignals stop;
        std::vector<int> received;
        QObject::connect(&stop, &StopSignals::Received, [&](int number) { received.push_back(number); });
        raise(first);
        raise(second);
        const bool both = QTest::qWaitFor([&] { return received.size() >= 2; }, 2000);
        std::_Exit(both && received == std::vector<int>{first, second} ? 0 : 1);
    };
    if (first == second)
        EXPECT_EXIT(bothSignals(), ::testing::KilledBySignal(first), "");
    else
        EXPECT_EXIT(bothSignals(), ::testing::ExitedWithCode(0), "") << "both reported, the process lives";
}

INSTANTIATE_TEST_SUITE_P(Pairs, SecondStopSignal,
                         ::testing::Combine(::testing::ValuesIn(StopSignals::Numbers),
                                            ::testing::ValuesIn(StopSignals::Numbers)),
                         [](const auto& info) {
                             return std::string(sigabbrev_np(std::get<0>(info.param))) + "Then" +
                                    sigabbrev_np(std::get<1>(info.param));
                         });

// While repeats are held (the last off runs), the same signal again is reported and the
// process lives; once the hold ends, the same one again ends it.
TEST(StopSignals, ARepeatWhileHeldIsReportedThenTheSameEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto heldThenNot = [] {
        for (const int number : StopSignals::Numbers) signal(number, SIG_DFL);
        StopSignals stop;
        std::vector<int> received;
        QObject::connect(&stop, &StopSignals::Received, [&](int number) { received.push_back(number); });
        raise(SIGTERM);
        StopSignals::HoldRepeats(true);
        raise(SIGTERM);
        const bool both = QTest::qWaitFor([&] { return received.size() >= 2; }, 2000);
        StopSignals::HoldRepeats(false);
        if (!both) std::_Exit(1);
        raise(SIGTERM);
        std::_Exit(2);
    };
    EXPECT_EXIT(heldThenNot(), ::testing::KilledBySignal(SIGTERM), "");
}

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

#include <gtest/gtest.h>

#include <string>

#include "platform/os/Clock.hpp"
#include "script/library/Exception.hpp"
#include "script/vm/CallFrame.hpp"
#include "script/vm/ElapsedTimer.hpp"
#include "script/vm/ExceptionReport.hpp"
#include "script/vm/ExecutableState.hpp"

namespace Mivra {
namespace {

int64_t now = 0;
int64_t ReadFakeClock() { return now; }

std::string Messages(const ExceptionReport& report) {
    std::string text;
    for (Exception* exception : report.Objects) text += std::string(exception->Message.Data()) + "\n";
    return text;
}

std::string Exceeded(int seconds) {
    return "Exceeded the allowed execution time of " + std::to_string(seconds) +
           " second(s). Use the timeout statement to increase allowed time\n";
}

// Time-outs pushed by hand on a frame that has a report, as the executor pushes them.
class TimeoutTest : public testing::Test {
protected:
    TimeoutTest() {
        now = 0;
        state.Timer = ElapsedTimer(ReadFakeClock);
        frame.Report = &report;
    }

    ~TimeoutTest() override {
        while (frame.TimeoutCount > 0) {
            state.Timeouts.PopBack();
            --frame.TimeoutCount;
        }
    }

    ExecutableState state;
    ExceptionReport report;
    CallFrame frame{&state};
};

TEST_F(TimeoutTest, ABudgetRaisesOnceMoreThanItsLimitHasBeenCharged) {
    now = 500;
    EXPECT_FALSE(state.PushTimeout(frame, 1)) << "time before the block is not charged";
    now += 1000;
    EXPECT_FALSE(state.CheckTimeout(report));
    now += 1;
    EXPECT_TRUE(state.CheckTimeout(report));
    EXPECT_EQ(Messages(report), Exceeded(1));
    EXPECT_EQ(state.Timeouts.Size(), 1u) << "the expired record stays";

    EXPECT_FALSE(state.PopTimeout(frame)) << "no last check while an exception is pending";
    EXPECT_EQ(frame.TimeoutCount, 0u);
    EXPECT_EQ(report.Handles.Size(), 1u);
}

TEST_F(TimeoutTest, OnlyTheInnermostBudgetIsChargedAndTheOuterGoesOnFromWhereItWas) {
    state.PushTimeout(frame, 2);
    now += 1500;
    state.PushTimeout(frame, 1);
    EXPECT_EQ(state.Timeouts[0]->Elapsed, 1500);
    now += 900;
    EXPECT_FALSE(state.PopTimeout(frame));
    EXPECT_EQ(state.Timeouts[0]->Elapsed, 1500);
    now += 500;
    EXPECT_FALSE(state.CheckTimeout(report));
    now += 1;
    EXPECT_TRUE(state.CheckTimeout(report));
    EXPECT_EQ(Messages(report), Exceeded(2));
}

TEST_F(TimeoutTest, EnteringABlockWhenTheEnclosingOneIsOverBudgetRaisesAndPushesNothing) {
    state.PushTimeout(frame, 0);
    EXPECT_FALSE(state.CheckTimeout(report)) << "no time has passed";
    now += 1;
    EXPECT_TRUE(state.PushTimeout(frame, 5));
    EXPECT_EQ(state.Timeouts.Size(), 1u);
    EXPECT_EQ(frame.TimeoutCount, 1u);
    EXPECT_EQ(Messages(report), Exceeded(0));
}

TEST_F(TimeoutTest, ANegativeBudgetIsTakenAsItsUnsignedValue) {
    state.PushTimeout(frame, -1);
    EXPECT_EQ(state.Timeouts.Back()->Limit, int64_t{0xFFFFFFFF} * 1000);
}

// The state's own clock is the processor time of the process, so a process that waits, sleeps or
// is stopped uses none of its budget.
TEST(ProcessorClockTimeoutTest, TimeSpentAsleepIsNotCharged) {
    ExecutableState state;
    ExceptionReport report;
    CallFrame frame{&state};
    frame.Report = &report;
    ASSERT_FALSE(state.PushTimeout(frame, 1));
    Platform::Sleep(1100);
    EXPECT_FALSE(state.CheckTimeout(report)) << Messages(report);
    EXPECT_FALSE(state.PopTimeout(frame));
}

TEST(ElapsedTimerTest, AReadingBelowThePreviousIsAWrapOfTheThirtyTwoBitClock) {
    now = 0x7FFFFFFF;
    ElapsedTimer timer(ReadFakeClock);
    now = 0x80000000;
    EXPECT_EQ(timer.Update(), 1);
    now = 0x80000000 + 9;
    EXPECT_EQ(timer.Update(), 10);
    now = int64_t{1} << 32;
    EXPECT_EQ(timer.Update(), int64_t{10} + 0x7FFFFFF7);
}

}  // namespace
}  // namespace Mivra

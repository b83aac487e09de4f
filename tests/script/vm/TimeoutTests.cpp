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

// An inner block only shortens the time its code may run: every check charges every running
// time-out, and the first to run out raises.
TEST_F(TimeoutTest, EveryRunningBudgetIsChargedAndTheFirstToRunOutRaises) {
    struct Case {
        int32_t outer;
        int64_t beforeInner;
        int32_t inner;
        int64_t inInner;
        int32_t raised;  // the seconds of the time-out named, 0 for none
    } cases[] = {
        {1, 0, 6, 1000, 0},     // the outer one holds its limit exactly
        {1, 0, 6, 1001, 1},     // an inner block cannot make it longer
        {2, 1500, 1, 501, 2},   // the outer one runs out while the inner has time left
        {2, 0, 1, 1001, 1},     // the inner one runs out first
        {2, 1500, 1, 1100, 2},  // both are over at one check: the outer is over by more
        {2, 0, 1, 2500, 1},     // both are over, the inner by more
    };
    for (const Case& test : cases) {
        ExceptionReport caseReport;
        frame.Report = &caseReport;
        state.PushTimeout(frame, test.outer);
        now += test.beforeInner;
        EXPECT_FALSE(state.PushTimeout(frame, test.inner));
        now += test.inInner;
        EXPECT_EQ(state.CheckTimeout(caseReport), test.raised != 0) << test.outer << " " << test.inInner;
        EXPECT_EQ(Messages(caseReport), test.raised != 0 ? Exceeded(test.raised) : "") << test.outer << " " << test.inInner;
        EXPECT_EQ(state.Timeouts[0]->Elapsed, test.beforeInner + test.inInner);
        state.PopTimeout(frame);
        state.PopTimeout(frame);
    }
}

TEST_F(TimeoutTest, AnOuterBudgetGoesOnWithTheTimeOfTheInnerBlocksThatEnded) {
    state.PushTimeout(frame, 3);
    now += 1000;
    state.PushTimeout(frame, 5);
    now += 1000;
    EXPECT_FALSE(state.PopTimeout(frame));
    now += 1000;
    EXPECT_FALSE(state.CheckTimeout(report));
    now += 1;
    EXPECT_TRUE(state.CheckTimeout(report));
    EXPECT_EQ(Messages(report), Exceeded(3));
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

bool endsAsked = false;
int endsQuestions = 0;
bool Ends() {
    ++endsQuestions;
    return endsAsked;
}

std::string Stopped() { return std::string(ExecutableState::StoppedByHostMessage) + "\n"; }

// A host's bound holds the code above it to its own limit, whatever time-out blocks that code
// opens, and charges nothing below it: the time-outs below go on, once it is popped, from where
// they were.
TEST_F(TimeoutTest, ABoundHoldsTheBlocksAboveItAndChargesNoneBelowIt) {
    state.PushTimeout(frame, 1);
    now += 500;
    EXPECT_FALSE(state.CheckTimeout(report));
    state.PushBound(2000, nullptr);
    state.PushTimeout(frame, 5);
    now += 2000;
    EXPECT_FALSE(state.CheckTimeout(report));
    EXPECT_EQ(state.Timeouts[0]->Elapsed, 500) << "below the bound";
    state.TimeoutsLifted = true;
    now += 1;
    EXPECT_TRUE(state.CheckTimeout(report)) << "lifting leaves the bound alone";
    EXPECT_EQ(Messages(report), Exceeded(2));
    state.TimeoutsLifted = false;

    ExceptionReport afterBound;
    frame.Report = &afterBound;
    state.Timeouts.PopBack();
    --frame.TimeoutCount;
    state.PopBound();
    now += 500;
    EXPECT_FALSE(state.CheckTimeout(afterBound));
    now += 1;
    EXPECT_TRUE(state.CheckTimeout(afterBound));
    EXPECT_EQ(Messages(afterBound), Exceeded(1));
    frame.Report = &report;
}

// The host is asked whether it ends the code above its bound whenever a check charges time; once
// it has, every check raises, whether or not time has passed, until the bound is popped.
TEST_F(TimeoutTest, ABoundThatItsHostEndsStopsEveryCheckAboveIt) {
    endsAsked = false;
    endsQuestions = 0;
    state.PushBound(TimeoutRecord::LiftedLimit, &Ends);
    state.PushTimeout(frame, 1);
    EXPECT_FALSE(state.CheckTimeout(report));
    EXPECT_EQ(endsQuestions, 0) << "no time passed";
    now += 1;
    EXPECT_FALSE(state.CheckTimeout(report));
    EXPECT_EQ(endsQuestions, 1);
    endsAsked = true;
    now += 1;
    EXPECT_TRUE(state.CheckTimeout(report));
    EXPECT_EQ(Messages(report), Stopped());
    for (int check = 0; check < 2; ++check) {
        ExceptionReport again;
        EXPECT_TRUE(state.CheckTimeout(again));
        EXPECT_EQ(Messages(again), Stopped());
    }
    state.Timeouts.PopBack();
    --frame.TimeoutCount;
    state.PopBound();
    EXPECT_EQ(state.Timeouts.Size(), 0u);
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

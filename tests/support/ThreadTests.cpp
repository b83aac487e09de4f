/*
 * Exercises the thread wrapper's life cycle: initialize, resume, wait, close. Routines receive a
 * pointer to state on the test's stack and report through atomics or block on an event, so that
 * state is declared before the thread and outlives it.
 */
#include "support/Thread.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "DebugPrintRecorder.hpp"
#include "support/OsEvent.hpp"

namespace Vorn {
namespace {

constexpr uint32_t ProbeExitCode = 42;

struct RunProbe {
    std::atomic<bool> resumed{false};
    std::atomic<bool> sawResume{false};
    std::atomic<int> runs{0};
};

uint32_t RecordRun(void* parameter) {
    auto* probe = static_cast<RunProbe*>(parameter);
    // Captures the flag at the moment of running; the test sets it just before resuming, so false
    // here means the routine started early.
    probe->sawResume = probe->resumed.load();
    ++probe->runs;
    return ProbeExitCode;
}

// Blocks until signalled, which keeps the thread active for as long as the test needs.
uint32_t WaitThenEnd(void* parameter) {
    static_cast<OsEvent*>(parameter)->Wait();
    return 7;
}

TEST(ThreadTest, RunsOnlyOnceResumedAndGivesItsExitCode) {
    RunProbe probe;
    Thread thread;
    ASSERT_TRUE(thread.Initialize(RecordRun, &probe, "WebSocketAccept"));
    // Room for a thread that wrongly started at creation to run before the resume.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(probe.runs.load(), 0);
    EXPECT_TRUE(thread.IsActive());

    probe.resumed = true;
    thread.Resume();
    EXPECT_EQ(thread.WaitForCompletion(), ProbeExitCode);
    EXPECT_TRUE(probe.sawResume);
    EXPECT_EQ(probe.runs.load(), 1);
    EXPECT_FALSE(thread.IsActive());
    // A second wait, and a resume after the end, change nothing.
    thread.Resume();
    EXPECT_EQ(thread.WaitForCompletion(), ProbeExitCode);
}

TEST(ThreadTest, EndsBeingActiveWhenItsRoutineReturnsWithoutAWait) {
    OsEvent go;
    go.Create();
    Thread thread;
    ASSERT_TRUE(thread.Initialize(WaitThenEnd, &go, "WebSocketSend"));
    thread.Resume();
    EXPECT_TRUE(thread.IsActive());

    go.Signal();
    // Polls instead of waiting, to show that activity ends with the routine itself; the loop would
    // spin forever if only a wait cleared that state.
    while (thread.IsActive()) {
        std::this_thread::yield();
    }
    EXPECT_EQ(thread.WaitForCompletion(), 7u);
}

TEST(ThreadTest, ClosingTwiceOrBeforeResumingIsQuiet) {
    DebugPrintRecorder recorder;
    // Declared outside the inner block so the thread's destructor has run before the run count and
    // recorded lines are checked.
    RunProbe probe;
    {
        Thread thread;
        ASSERT_TRUE(thread.Initialize(RecordRun, &probe, "WebSocketReceive"));
        thread.Close();
        thread.Close();
        EXPECT_FALSE(thread.IsActive());
        // Once closed, the wait yields 0, not the routine's 42, and the later resume must not
        // start it.
        EXPECT_EQ(thread.WaitForCompletion(), 0u);
        thread.Resume();
    }
    EXPECT_EQ(probe.runs.load(), 0);
    EXPECT_TRUE(recorder.lines.empty());
}

}  // namespace
}  // namespace Vorn

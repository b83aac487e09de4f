/*
 * Checks the event through threads that block in Wait: a shared Waiters object holds the event and
 * an atomic count, which WaitOnce raises once its wait has returned. A test creates the event,
 * starts the threads with Resume, signals, and reads the count as the number of waits released.
 * The last test uses an event that was not created and reads the debug output instead.
 */
#include "support/OsEvent.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "DebugPrintRecorder.hpp"
#include "support/Thread.hpp"

namespace Vorn {
namespace {

struct Waiters {
    OsEvent event;
    std::atomic<int> released{0};
};

uint32_t WaitOnce(void* parameter) {
    auto* waiters = static_cast<Waiters*>(parameter);
    waiters->event.Wait();
    ++waiters->released;
    return 0;
}

// Room for a wait that wrongly returned to be counted.
void LetWrongWakesShow() {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

TEST(OsEventTest, OneSignalReleasesExactlyOneOfTwoWaits) {
    Waiters waiters;
    waiters.event.Create();
    Thread first;
    Thread second;
    ASSERT_TRUE(first.Initialize(WaitOnce, &waiters, "First"));
    ASSERT_TRUE(second.Initialize(WaitOnce, &waiters, "Second"));
    first.Resume();
    second.Resume();

    // Neither thread need have reached Wait yet, since an early signal is kept for the next wait.
    waiters.event.Signal();
    while (waiters.released.load() == 0) {
        std::this_thread::yield();
    }
    LetWrongWakesShow();
    EXPECT_EQ(waiters.released.load(), 1);

    // Sent only after the count has left 0, so the first signal is used up and this one is there
    // for the other thread.
    waiters.event.Signal();
    first.WaitForCompletion();
    second.WaitForCompletion();
    EXPECT_EQ(waiters.released.load(), 2);
}

TEST(OsEventTest, SignalWaitsForAWaiterUntilTakenOrReset) {
    Waiters waiters;
    waiters.event.Create();
    // A signal with nobody waiting is kept for the next wait, which uses it up.
    waiters.event.Signal();
    waiters.event.Wait();

    waiters.event.Signal();
    waiters.event.Reset();
    Thread waiter;
    ASSERT_TRUE(waiter.Initialize(WaitOnce, &waiters, "Waiter"));
    waiter.Resume();
    LetWrongWakesShow();
    EXPECT_EQ(waiters.released.load(), 0);

    waiters.event.Signal();
    waiter.WaitForCompletion();
    EXPECT_EQ(waiters.released.load(), 1);
}

TEST(OsEventTest, SignalAndResetWithoutAnEventReportAnInvalidHandle) {
    DebugPrintRecorder recorder;
    OsEvent event;
    event.Signal();
    event.Reset();
    event.Wait();
    event.Close();

    // Four calls give two lines: Wait and Close on an event that was not created report nothing.
    ASSERT_EQ(recorder.lines.size(), 2u);
    EXPECT_EQ(recorder.lines[0].channel, 1u);
    EXPECT_EQ(recorder.lines[0].text, "Failed to Signal event. Windows Error: Bad file descriptor");
    EXPECT_EQ(recorder.lines[1].text, "Failed to Reset event. Windows Error: Bad file descriptor");
}

}  // namespace
}  // namespace Vorn

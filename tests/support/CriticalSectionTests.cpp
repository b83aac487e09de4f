/*
 * Checks that a lock counts the entries of the thread holding it: after two calls of Enter, a
 * second thread gets in only after the second Leave.
 */
#include "support/CriticalSection.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "support/Thread.hpp"

namespace Vorn {
namespace {

struct Shared {
    CriticalSection lock;
    // Atomic, because the test's thread reads it while the other thread may be writing it.
    std::atomic<bool> entered{false};
};

uint32_t EnterAndLeave(void* parameter) {
    auto* shared = static_cast<Shared*>(parameter);
    shared->lock.Enter();
    shared->entered = true;
    shared->lock.Leave();
    return 0;
}

// Room for a thread that wrongly got the lock to show it.
void LetWrongEntriesShow() {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

TEST(CriticalSectionTest, HolderEntersAgainWhileAnotherThreadWaitsForEveryLeave) {
    Shared shared;
    shared.lock.Enter();
    shared.lock.Enter();
    Thread other;
    ASSERT_TRUE(other.Initialize(EnterAndLeave, &shared, "Other"));
    other.Resume();
    LetWrongEntriesShow();
    EXPECT_FALSE(shared.entered);

    shared.lock.Leave();
    LetWrongEntriesShow();
    EXPECT_FALSE(shared.entered);

    shared.lock.Leave();
    // Joining instead of sleeping makes the last check independent of how fast the other thread
    // runs.
    other.WaitForCompletion();
    EXPECT_TRUE(shared.entered);
}

}  // namespace
}  // namespace Vorn

#include <gtest/gtest.h>

#include <cstdint>

#include "script/debugger/MessageTimeShare.hpp"

// The share of the script thread that the debugger gives its client's messages, on a clock of
// microseconds that the test moves.

namespace Mivra {
namespace {

constexpr int64_t Millisecond = 1000;
constexpr int64_t Second = 1000 * Millisecond;

int64_t now = 0;
int64_t ReadNow() { return now; }

// The part of a minute that a backlog of messages that each take the time is given, while a
// script pumps between any two of its instructions, 10 microseconds apart.
double BacklogShare(int64_t messageTime) {
    now = 0;
    MessageTimeShare share(&ReadNow, Second);
    int64_t handling = 0;
    while (now < 60 * Second) {
        if (!share.Allows()) {
            now += 10;
            continue;
        }
        now += messageTime;
        handling += messageTime;
        share.Handled();
    }
    return static_cast<double>(handling) / static_cast<double>(now);
}

// However long each message takes, a backlog is given about a quarter of the thread.
TEST(MessageTimeShareTest, ABacklogTakesAboutAQuarterOfTheThread) {
    for (int64_t messageTime : {int64_t{100}, 3 * Millisecond, 50 * Millisecond, 300 * Millisecond}) {
        const double part = BacklogShare(messageTime);
        EXPECT_GT(part, 0.2) << messageTime;
        EXPECT_LE(part, 0.26) << messageTime;
    }
}

// A message handled with no slice under way, or whose handler nested a pause, leaves the client
// no longer without an answer than a slice and its rest: the time before charges nothing.
TEST(MessageTimeShareTest, TimeOutsideASliceIsChargedToNone) {
    now = 5 * Second;
    MessageTimeShare unsliced(&ReadNow, Second);
    unsliced.Handled();
    EXPECT_TRUE(unsliced.Allows());

    // A pause of a minute, its loop's passes a millisecond apart, during which a message comes once
    // or not at all.
    for (const bool messageDuringPause : {false, true}) {
        now = 0;
        MessageTimeShare share(&ReadNow, Second);
        ASSERT_TRUE(share.Allows());
        for (int pass = 0; pass < 60000; ++pass) {
            now += Millisecond;
            share.SkipRest();
            if (messageDuringPause && pass == 10 && share.Allows()) {
                now += 100;
                share.Handled();
            }
        }
        share.Handled();
        now += MessageTimeShare::SliceMicroseconds + MessageTimeShare::RestMicroseconds;
        EXPECT_TRUE(share.Allows()) << messageDuringPause;
    }
}

}  // namespace
}  // namespace Mivra

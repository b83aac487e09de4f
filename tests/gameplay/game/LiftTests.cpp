#include "GameRunSupport.hpp"
#include "presentation/input/VirtualKey.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using GameRun::Frame;
using GameRun::HeldKey;
using GameRun::ToTheEnd;

// From the checkpoint of the first level with Right held: over the hazard, into the wide pit's
// stepping stone and on towards the high ledge, whose foot the runner reaches by frame 500.
std::vector<HeldKey> ToTheLift(int lastJumpFrom, int lastJumpTo) {
    return {{VirtualKey::Right, 1, ToTheEnd}, {VirtualKey::Up, 165, 180}, {VirtualKey::Up, 300, 315}, {VirtualKey::Up, lastJumpFrom, lastJumpTo}};
}

// The ledge's top, on which a runner stands at y 36, and its right end.
constexpr float LedgeTop = 36.0f;
constexpr float LedgeEnd = 216.0f;

// One way of meeting the lift: the keys, and whether the runner goes on over the ledge (mostly
// riding the lift up) or falls into the lift's shaft once the lift has risen alone.
struct Meeting {
    const char* name;
    std::vector<HeldKey> keys;
    bool goesOn;
};

std::vector<Meeting> Meetings() {
    const auto with = [](std::vector<HeldKey> keys, std::vector<HeldKey> more) {
        keys.insert(keys.end(), more.begin(), more.end());
        return keys;
    };
    // The last jump lands the runner on the lift, or, cut short, on the ground just before it.
    const std::vector<HeldKey> ontoTheLift = ToTheLift(380, 395);
    const std::vector<HeldKey> shortOfIt = ToTheLift(366, 368);
    return {
        {"E standing on it", with(ontoTheLift, {{VirtualKey::E, 600, 600}}), true},
        {"Enter standing on it", with(ontoTheLift, {{VirtualKey::Enter, 600, 600}}), true},
        {"Space standing on it", with(ontoTheLift, {{VirtualKey::Space, 600, 600}}), true},
        {"E just before landing on it", with(ontoTheLift, {{VirtualKey::E, 496, 496}}), true},
        {"E after a second on it", with(ontoTheLift, {{VirtualKey::E, 560, 560}}), true},
        {"a jump from it, with E on the way up", with(ontoTheLift, {{VirtualKey::Up, 600, 615}, {VirtualKey::E, 601, 601}}), true},
        {"a jump from it without E", with(ontoTheLift, {{VirtualKey::Up, 600, 615}}), true},
        {"E on the ground before it", with(shortOfIt, {{VirtualKey::E, 492, 492}}), false},
        // The second press stops the rising lift beside the runner, which jumps over the ledge.
        {"E on the ground, again against it, then a jump", with(shortOfIt, {{VirtualKey::E, 492, 492}, {VirtualKey::E, 520, 520}, {VirtualKey::Up, 540, 555}}), true},
        // The second press stops the lift half-way up; the third sets it off again.
        {"E three times standing on it", with(ontoTheLift, {{VirtualKey::E, 600, 600}, {VirtualKey::E, 610, 610}, {VirtualKey::E, 640, 640}}), true},
    };
}

// The lift at the foot of the first level's high ledge, met in the ways a player may: each ends
// with the runner over the ledge and running on, or falling into the lift's shaft and the level
// starting again from its checkpoint. None leaves the runner where it can neither go on nor die.
TEST(LiftTest, TheLiftCarriesTheRunnerUpOrLetsItFallNeverStrandingIt) {
    for (const Meeting& meeting : Meetings()) {
        SCOPED_TRACE(meeting.name);
        const GameRun::Result run = GameRun::PlayWithKeys("Level_1b", meeting.keys, 1200, [](const GameRun::Result& run) {
            return !run.frames.empty() && (run.frames.back().levelsStarted == 2 || run.frames.back().runner.x > LedgeEnd);
        });
        ASSERT_TRUE(run.messages.empty()) << run.messages.front();
        EXPECT_EQ(run.err, "");
        const Frame& last = run.frames.back();
        if (meeting.goesOn) {
            EXPECT_EQ(last.levelsStarted, 1u);
            EXPECT_GT(last.runner.x, LedgeEnd);
            EXPECT_TRUE(last.runnerHasControl);
        } else {
            EXPECT_EQ(last.levelsStarted, 2u);
            const auto died = std::find_if(run.frames.begin(), run.frames.end(), [](const Frame& frame) { return frame.runnerThere && !frame.runnerAlive; });
            ASSERT_NE(died, run.frames.end());
            EXPECT_NEAR(died->runner.x, 194.0f, 1.0f) << "in the lift's shaft";
        }
    }
}

// Standing on the lift, the runner rises with it: it keeps standing on the lift's top, 2.8 above
// the lift's middle, all the way up to the ledge.
TEST(LiftTest, TheRunnerRisesStandingOnTheLift) {
    std::vector<HeldKey> keys = ToTheLift(380, 395);
    keys.push_back({VirtualKey::E, 600, 600});
    const GameRun::Result run = GameRun::PlayWithKeys("Level_1b", keys, 800, [](const GameRun::Result& run) {
        return !run.frames.empty() && run.frames.back().runner.x > 198.0f;
    });
    ASSERT_TRUE(run.messages.empty()) << run.messages.front();
    const auto rising = std::find_if(run.frames.begin(), run.frames.end(), [](const Frame& frame) { return frame.lift.y > 26.5f; });
    ASSERT_NE(rising, run.frames.end());
    for (auto frame = rising; frame != run.frames.end() && frame->runner.y < LedgeTop - 1.0f; ++frame) {
        ASSERT_NEAR(frame->runner.y - frame->lift.y, 2.75f, 0.1f) << "frame " << frame->number;
        ASSERT_NEAR(frame->runner.x, 194.0f, 0.5f) << "frame " << frame->number;
    }
    EXPECT_NEAR(run.frames.back().runner.y, LedgeTop, 0.05f) << "on the ledge";
}

}  // namespace

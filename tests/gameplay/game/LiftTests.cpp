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
// stepping stone and on towards the cliff, whose foot the runner reaches by frame 500.
std::vector<HeldKey> ToTheLift(int lastJumpFrom, int lastJumpTo) {
    return {{VirtualKey::Right, 1, ToTheEnd}, {VirtualKey::Up, 165, 180}, {VirtualKey::Up, 300, 315}, {VirtualKey::Up, lastJumpFrom, lastJumpTo}};
}

// The cliff's top, 24 units above the ground and higher than any jump takes the runner, which
// stands on it at y 52.8; its right end; and the lift's middle and the runner's on it.
constexpr float CliffTop = 52.8f;
constexpr float CliffEnd = 207.0f;
constexpr float LiftX = 194.0f;
constexpr float AboveTheLift = 2.8f;
// A runner that lands on the lift from a jump rests up to the 0.05 units that contacts leave
// alone into it.
constexpr float LandedDepth = 0.06f;

// What a way of meeting the lift ends in.
enum class Outcome {
    GoesOn,      // over the cliff, mostly riding the lift up
    StaysOnIt,   // on the lift at the cliff's foot, still steered, where E takes it up
    FallsInto,   // into the lift's shaft once the lift has risen alone
};

// One way of meeting the lift: the keys, and how it ends.
struct Meeting {
    const char* name;
    std::vector<HeldKey> keys;
    Outcome outcome;
};

std::vector<Meeting> Meetings() {
    const auto with = [](std::vector<HeldKey> keys, std::vector<HeldKey> more) {
        keys.insert(keys.end(), more.begin(), more.end());
        return keys;
    };
    // The last jump lands the runner on the lift, or, cut short, on the ground just before it,
    // where Left, held instead of Right from then on, slows it down.
    const std::vector<HeldKey> ontoTheLift = ToTheLift(380, 395);
    std::vector<HeldKey> shortOfIt = ToTheLift(356, 357);
    shortOfIt.front().to = 470;
    shortOfIt.push_back({VirtualKey::Left, 471, ToTheEnd});
    return {
        {"E standing on it", with(ontoTheLift, {{VirtualKey::E, 600, 600}}), Outcome::GoesOn},
        {"Enter standing on it", with(ontoTheLift, {{VirtualKey::Enter, 600, 600}}), Outcome::GoesOn},
        {"Space standing on it", with(ontoTheLift, {{VirtualKey::Space, 600, 600}}), Outcome::GoesOn},
        {"E just before landing on it", with(ontoTheLift, {{VirtualKey::E, 496, 496}}), Outcome::GoesOn},
        {"E after a second on it", with(ontoTheLift, {{VirtualKey::E, 560, 560}}), Outcome::GoesOn},
        {"a jump from it, with E on the way up", with(ontoTheLift, {{VirtualKey::Up, 600, 615}, {VirtualKey::E, 601, 601}}), Outcome::GoesOn},
        // The highest jump from the lift falls short of the cliff's top: the runner lands back on
        // the lift by frame 780, and can still take it up.
        {"the highest jump from it without E", with(ontoTheLift, {{VirtualKey::Up, 600, 630}, {VirtualKey::Up, 652, 670}}), Outcome::StaysOnIt},
        {"the highest jump from it, then E", with(ontoTheLift, {{VirtualKey::Up, 600, 630}, {VirtualKey::Up, 652, 670}, {VirtualKey::E, 800, 800}}),
         Outcome::GoesOn},
        {"E on the ground before it", with(shortOfIt, {{VirtualKey::E, 514, 514}}), Outcome::FallsInto},
        // The second press stops the rising lift beside the runner, which jumps onto it and
        // sets it off again.
        {"E on the ground, again against it, then a jump onto it and E",
         with(shortOfIt, {{VirtualKey::E, 514, 514}, {VirtualKey::E, 540, 540}, {VirtualKey::Up, 560, 575}, {VirtualKey::E, 640, 640}}), Outcome::GoesOn},
        // The second press stops the lift part of the way up; the third sets it off again.
        {"E three times standing on it", with(ontoTheLift, {{VirtualKey::E, 600, 600}, {VirtualKey::E, 610, 610}, {VirtualKey::E, 640, 640}}), Outcome::GoesOn},
    };
}

// The lift at the foot of the first level's cliff, met in the ways a player may: each ends with
// the runner over the cliff and running on, on the lift and still steered, or falling into the
// lift's shaft and the level starting again from its checkpoint. None leaves the runner where it
// can neither go on nor die, and no jump alone takes it up the cliff.
TEST(LiftTest, TheLiftCarriesTheRunnerUpOrLetsItFallNeverStrandingIt) {
    constexpr int FrameLimit = 1400;
    for (const Meeting& meeting : Meetings()) {
        SCOPED_TRACE(meeting.name);
        const GameRun::Result run = GameRun::PlayWithKeys("Level_1b", meeting.keys, FrameLimit, [](const GameRun::Result& run) {
            return !run.frames.empty() && (run.frames.back().levelsStarted == 2 || run.frames.back().runner.x > CliffEnd);
        });
        ASSERT_TRUE(run.messages.empty()) << run.messages.front();
        EXPECT_EQ(run.err, "");
        const Frame& last = run.frames.back();
        switch (meeting.outcome) {
        case Outcome::GoesOn:
            EXPECT_EQ(last.levelsStarted, 1u);
            EXPECT_GT(last.runner.x, CliffEnd);
            EXPECT_TRUE(last.runnerHasControl);
            break;
        case Outcome::StaysOnIt:
            EXPECT_EQ(last.number, FrameLimit);
            EXPECT_EQ(last.levelsStarted, 1u);
            EXPECT_NEAR(last.runner.x, LiftX, 0.5f);
            EXPECT_NEAR(last.runner.y - last.lift.y, AboveTheLift, LandedDepth);
            EXPECT_TRUE(last.runnerHasControl);
            break;
        case Outcome::FallsInto: {
            EXPECT_EQ(last.levelsStarted, 2u);
            const auto died = std::find_if(run.frames.begin(), run.frames.end(), [](const Frame& frame) { return frame.runnerThere && !frame.runnerAlive; });
            ASSERT_NE(died, run.frames.end());
            EXPECT_NEAR(died->runner.x, LiftX, 1.0f) << "in the lift's shaft";
            break;
        }
        }
        // No jump takes the runner above the cliff's foot while the lift is below its top.
        for (const Frame& frame : run.frames) {
            if (frame.runner.x > LiftX + 1.0f && frame.runner.x < CliffEnd) {
                ASSERT_GT(frame.lift.y, CliffTop - 1.8f - AboveTheLift - 1.0f) << "frame " << frame.number << ": on the cliff without the lift";
                break;
            }
        }
    }
}

// Standing on the lift, the runner rises with it: it keeps standing on the lift's top, its box's
// bottom 1.8 below its middle on the lift's top 1 above the lift's middle, all the way up to the
// top of the cliff.
TEST(LiftTest, TheRunnerRisesStandingOnTheLift) {
    std::vector<HeldKey> keys = ToTheLift(380, 395);
    keys.push_back({VirtualKey::E, 600, 600});
    const GameRun::Result run = GameRun::PlayWithKeys("Level_1b", keys, 1100, [](const GameRun::Result& run) {
        return !run.frames.empty() && run.frames.back().runner.x > LiftX + 4.0f;
    });
    ASSERT_TRUE(run.messages.empty()) << run.messages.front();
    const auto rising = std::find_if(run.frames.begin(), run.frames.end(), [](const Frame& frame) { return frame.lift.y > 26.5f; });
    ASSERT_NE(rising, run.frames.end());
    for (auto frame = rising; frame != run.frames.end() && frame->runner.y < CliffTop - 1.0f; ++frame) {
        ASSERT_NEAR(frame->runner.y - frame->lift.y, AboveTheLift, 0.05f) << "frame " << frame->number;
        ASSERT_NEAR(frame->runner.x, LiftX, 0.5f) << "frame " << frame->number;
    }
    EXPECT_NEAR(run.frames.back().runner.y, CliffTop, 0.05f) << "on the cliff";
}

// The runner jumps from the lift as from the ground: standing on it at the cliff's foot, where it
// stepped onto it from the ground level with the lift's top, and riding it up. The jump takes it
// well above the lift.
TEST(LiftTest, TheRunnerJumpsFromTheLift) {
    constexpr float JumpRise = 4.0f;
    const struct {
        const char* name;
        int liftFrom;  // the frame of E, or 0
        int jumpFrom;
    } cases[] = {
        {"standing on it at the cliff's foot", 0, 600},
        {"riding it up", 600, 660},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<HeldKey> keys = ToTheLift(380, 395);
        if (c.liftFrom != 0) {
            keys.push_back({VirtualKey::E, c.liftFrom, c.liftFrom});
        }
        keys.push_back({VirtualKey::Up, c.jumpFrom, c.jumpFrom + 15});
        const int last = c.jumpFrom + 40;
        const GameRun::Result run = GameRun::PlayWithKeys("Level_1b", keys, last, [](const GameRun::Result&) { return false; });
        ASSERT_TRUE(run.messages.empty()) << run.messages.front();
        const auto takeOff = std::find_if(run.frames.begin(), run.frames.end(), [&](const Frame& frame) { return frame.number == c.jumpFrom - 1; });
        ASSERT_NE(takeOff, run.frames.end());
        ASSERT_NEAR(takeOff->runner.y - takeOff->lift.y, AboveTheLift, 0.05f) << "on the lift before the jump";
        float rise = 0.0f;
        for (auto frame = takeOff; frame != run.frames.end(); ++frame) {
            rise = std::max(rise, frame->runner.y - frame->lift.y - AboveTheLift);
        }
        EXPECT_GT(rise, JumpRise);
    }
}

}  // namespace

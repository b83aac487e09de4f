#include "GameRunSupport.hpp"
#include "presentation/input/VirtualKey.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using GameRun::Frame;
using GameRun::HeldKey;
using GameRun::ToTheEnd;

// A box of a demo level whose top is level with the way the runner runs on: the crates over a
// pit, a spawner, the lift in its shaft.
struct Lip {
    const char* what;
    float left;  // the box's left and right edges
    float right;
};

// A way through a level with Right held, jumping only where the way plainly asks for it.
struct Way {
    const char* level;
    std::vector<HeldKey> keys;
    std::vector<Lip> lips;
};

const std::vector<Way> Ways = {
    // A shot breaks the debris block in the tunnel; a jump takes the debris step.
    {"Level_2",
     {{VirtualKey::Right, 1, ToTheEnd}, {VirtualKey::Space, 63, 63}, {VirtualKey::Up, 245, 260}},
     {{"the crates over the first pit", 31.0f, 37.0f}, {"the first spawner", 101.0f, 103.0f}, {"the second spawner", 165.0f, 167.0f}}},
    // Jumps over the hazard, onto the stepping stone and to the ground before the lift; the lift
    // takes the runner up onto the ledge.
    {"Level_1b",
     {{VirtualKey::Right, 1, ToTheEnd}, {VirtualKey::Up, 165, 180}, {VirtualKey::Up, 300, 315}, {VirtualKey::Up, 366, 368}, {VirtualKey::E, 600, 600}},
     {{"the lift at the foot of the ledge", 193.0f, 194.0f}, {"the spawner", 227.0f, 229.0f}}},
};

// Held right, the runner meets each box level with its way as a step it runs over: it keeps its
// full speed (12 units a second, 0.2 a frame) from two units before the box to its far edge, and
// stands on the box as high as on the tiles before it, where the tiles hold up the bottom of its
// box as the box does.
TEST(RunnerWayTest, TheRunnerRunsOverEveryBoxLevelWithItsWay) {
    constexpr float FullSpeedStep = 0.19f;
    constexpr float SameHeight = 0.01f;
    for (const Way& way : Ways) {
        SCOPED_TRACE(way.level);
        const float beyond = way.lips.back().right + 2.0f;
        const GameRun::Result run = GameRun::PlayWithKeys(way.level, way.keys, 1500, [&](const GameRun::Result& run) {
            return !run.frames.empty() && (run.frames.back().runner.x > beyond || run.frames.back().levelsStarted > 1);
        });
        ASSERT_TRUE(run.messages.empty()) << run.messages.front();
        EXPECT_EQ(run.err, "");
        ASSERT_GT(run.frames.back().runner.x, beyond);
        for (const Lip& lip : way.lips) {
            SCOPED_TRACE(lip.what);
            int framesAtTheLip = 0;
            float groundHeight = 0.0f;
            for (size_t i = 1; i < run.frames.size(); ++i) {
                const Frame& frame = run.frames[i];
                if (frame.runner.x >= lip.left - 2.0f && frame.runner.x <= lip.right) {
                    ++framesAtTheLip;
                    ASSERT_GE(frame.runner.x - run.frames[i - 1].runner.x, FullSpeedStep) << "frame " << frame.number;
                }
                if (frame.runner.x < lip.left - 1.0f) {
                    groundHeight = frame.runner.y;
                } else if (frame.runner.x > lip.left && frame.runner.x < lip.right) {
                    ASSERT_NEAR(frame.runner.y, groundHeight, SameHeight) << "frame " << frame.number;
                }
            }
            EXPECT_GT(framesAtTheLip, 0);
        }
    }
}

}  // namespace

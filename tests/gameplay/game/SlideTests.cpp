#include "GameRunSupport.hpp"
#include "gameplay/physics/RigidBody.hpp"
#include "presentation/input/VirtualKey.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using GameRun::HeldKey;
using GameRun::ToTheEnd;

// Whether the two bodies' boxes overlap by more than the contact solver lets a pressing body in.
bool Overlap(const RigidBody& first, const RigidBody& second) {
    constexpr float Rounding = 0.02f;
    const Vec2 reach = first.GetColliderReach() + second.GetColliderReach();
    return std::fabs(first.Position.x - second.Position.x) < reach.x - Rounding && std::fabs(first.Position.y - second.Position.y) < reach.y - Rounding;
}

// A way of meeting the debris block that hangs in the second level's tunnel, at x 19 to 21, with
// Right held from the start and Down as given.
struct DebrisMeeting {
    const char* name;
    std::vector<HeldKey> keys;
    bool passes;  // the runner gets past the block, else it is stopped before it
};

// Held through, the slide takes the runner under the block; let go under it, the runner slides
// on until it is clear and then stands; let go before it, or never sliding, the runner stands
// and is stopped before it. In no frame does the runner's box overlap the block's.
TEST(SlideTest, TheRunnerSlidesUnderTheHangingDebrisOrIsStoppedBeforeIt) {
    constexpr float BlockLeft = 19.0f;
    constexpr float BlockRight = 21.0f;
    const std::vector<DebrisMeeting> meetings = {
        {"held through", {{VirtualKey::Right, 1, ToTheEnd}, {VirtualKey::Down, 40, 160}}, true},
        {"let go under it", {{VirtualKey::Right, 1, ToTheEnd}, {VirtualKey::Down, 55, 66}}, true},
        {"let go before it", {{VirtualKey::Right, 1, ToTheEnd}, {VirtualKey::Down, 45, 55}}, false},
        {"never sliding", {{VirtualKey::Right, 1, ToTheEnd}}, false},
    };
    for (const DebrisMeeting& meeting : meetings) {
        SCOPED_TRACE(meeting.name);
        bool slidUnder = false;
        int framesSeen = 0;
        std::vector<int> overlapping;
        const GameRun::Result run = GameRun::PlayWithKeys(
            "Level_2", meeting.keys, 200, [](const GameRun::Result&) { return false; },
            [&](Engine& engine, const GameRun::Frame& frame) {
                IEntity* runner = engine.factory->FindObjectByName("MainPlayer");
                IEntity* debris = engine.factory->FindObjectByName("Debris");
                if (runner == nullptr || runner->rigidBody == nullptr || debris == nullptr || debris->rigidBody == nullptr) {
                    return;
                }
                ++framesSeen;
                if (Overlap(*runner->rigidBody, *debris->rigidBody)) {
                    overlapping.push_back(frame.number);
                }
                slidUnder = slidUnder || (frame.runner.x > BlockLeft && frame.runner.x < BlockRight);
            });
        ASSERT_TRUE(run.messages.empty()) << run.messages.front();
        EXPECT_EQ(run.err, "");
        EXPECT_GT(framesSeen, 150);
        EXPECT_EQ(overlapping, std::vector<int>{});
        EXPECT_EQ(slidUnder, meeting.passes);
        if (meeting.passes) {
            EXPECT_GT(run.frames.back().runner.x, BlockRight + 10.0f);
            EXPECT_TRUE(run.frames.back().runnerHasControl);
        } else {
            EXPECT_NEAR(run.frames.back().runner.x, BlockLeft - 0.2f, 0.01f) << "against the block";
        }
    }
}

}  // namespace

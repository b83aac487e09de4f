#include "ObjectKillerSupport.hpp"

#include "GameRunSupport.hpp"
#include "gameplay/components/wall/DynamicHand.hpp"
#include "platform/input/ScriptedInputSource.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

// Engine components that point at another object keep pointing at it after a script destroyed
// it: each such pointer must read as gone, and the component go on without the object.

namespace {

constexpr int Frames = 40;

std::vector<DynamicHand*> Claws(FactoryManager& factory) {
    std::vector<DynamicHand*> claws;
    for (IEntity* object : factory.GetObjects()) {
        if (object != nullptr && object->GetComponent(ComponentType::DynamicHand) != nullptr) {
            claws.push_back(static_cast<DynamicHand*>(object->GetComponent(ComponentType::DynamicHand)));
        }
    }
    return claws;
}

// The claws are objects of their own, anchored to the wall object: without it they stop and hide.
TEST(HeldObjectLossTest, ClawsOfADestroyedWallStopAndHide) {
    const ObjectKiller::KillerFolder folder("Level_2", "Wall", 3);
    size_t claws = 0;
    bool allIdle = false;
    const TestSupport::GameOutput output = ObjectKiller::PlayLevel(folder.Folder(), "Level_2", Frames, [&](Engine& engine, int frame) {
        if (frame == Frames) {
            const std::vector<DynamicHand*> found = Claws(*engine.factory);
            claws = found.size();
            allIdle = std::all_of(found.begin(), found.end(), [](DynamicHand* claw) { return !claw->IsBusy() && !claw->GetOwner()->IsVisible(); });
            EXPECT_EQ(engine.factory->GetWall(), nullptr);
        }
    });
    EXPECT_NE(output.out.find(ObjectKiller::Struck("Wall", true)), std::string::npos) << output.out;
    EXPECT_EQ(output.err, "");
    EXPECT_EQ(claws, 2u * WallComp::ClawCount) << "the wall's and its pilot mode's claws stay";
    EXPECT_TRUE(allIdle);
}

// The wall keeps its images by reference: one destroyed, it places the others.
TEST(HeldObjectLossTest, TheWallGoesOnWithoutADestroyedImage) {
    const ObjectKiller::KillerFolder folder("Level_2", "WallImage", 20);
    std::vector<IEntity*> images;
    const TestSupport::GameOutput output = ObjectKiller::PlayLevel(folder.Folder(), "Level_2", Frames, [&](Engine& engine, int frame) {
        if (frame == Frames) {
            const std::array<IEntity*, 4> live = engine.factory->GetWall()->GetImages();
            images.assign(live.begin(), live.end());
        }
    });
    EXPECT_NE(output.out.find(ObjectKiller::Struck("WallImage", true)), std::string::npos) << output.out;
    EXPECT_EQ(output.err, "");
    ASSERT_EQ(images.size(), 4u);
    EXPECT_EQ(images[0], nullptr) << "the body image, made first";
    EXPECT_TRUE(std::all_of(images.begin() + 1, images.end(), [](IEntity* image) { return image != nullptr; }));
}

// The docked head is gone: the runner keeps its control and runs on without one.
TEST(HeldObjectLossTest, ARunnerWhoseDockedHeadIsDestroyedRunsOn) {
    const ObjectKiller::KillerFolder folder("Level_1", "Head", 3);
    std::vector<GameRun::Frame> frames;
    std::vector<std::string> levelsStarted{"Level_1"};
    const GameRun::LevelTracker levels{levelsStarted, false};
    const TestSupport::GameOutput output = ObjectKiller::PlayLevel(folder.Folder(), "Level_1", Frames, [&](Engine& engine, int frame) {
        frames.push_back(GameRun::Observe(engine, frame, levels));
    });
    EXPECT_NE(output.out.find(ObjectKiller::Struck("Head", true)), std::string::npos) << output.out;
    EXPECT_EQ(output.err, "");
    ASSERT_EQ(frames.size(), static_cast<size_t>(Frames));
    EXPECT_TRUE(frames.back().runnerHasControl);
    EXPECT_GT(frames.back().runner.x, frames[4].runner.x);
}

// The level's camera script asks for the next level on every update while the four pads press
// random buttons, sticks and triggers: the level is torn down and built again with the runner,
// its head and the menus in the states that the presses lead to. Among them a head that leaves
// (Back) in the frame in which it docks onto its runner.
TEST(HeldObjectLossTest, ACameraScriptReloadsTheLevelEveryFrameWhilePadsArePressedAtRandom) {
    constexpr int ReloadFrames = 120;
    constexpr unsigned Seeds[] = {2, 3, 4, 5};
    TestSupport::ScratchFolder folder("camera-reload");
    namespace fs = std::filesystem;
    fs::copy(fs::absolute("Assets"), folder.Path() / "Assets", fs::copy_options::recursive);
    std::string camera = TestSupport::ReadFile(folder.Path() / "Assets/Scripts/CameraScript.mv");
    const std::string placed = "this.Owner.Transform.Translation = place;\n";
    ASSERT_NE(camera.find(placed), std::string::npos);
    camera.insert(camera.find(placed) + placed.size(), "    MInterface.LoadLevel(\"Level_2\");\n");
    folder.Write("Assets/Scripts/CameraScript.mv", camera);

    Platform::ScriptedInputSource pads;
    for (uint32_t pad = 0; pad < 4; ++pad) {
        pads.SetPadConnected(pad, true);
    }
    for (const unsigned seed : Seeds) {
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> any(0, 0xFFFF);
        const auto next = [&]() { return any(random); };
        int levelChanges = 0;
        const TestSupport::GameOutput output = ObjectKiller::PlayLevel(folder, "Level_1", ReloadFrames, [&](Engine&, int) {
            for (uint32_t pad = 0; pad < 4; ++pad) {
                pads.SetPad(pad, {.wButtons = static_cast<uint16_t>(next()),
                                  .bLeftTrigger = static_cast<uint8_t>(next()),
                                  .bRightTrigger = static_cast<uint8_t>(next()),
                                  .sThumbLX = static_cast<int16_t>(next()),
                                  .sThumbLY = static_cast<int16_t>(next()),
                                  .sThumbRX = static_cast<int16_t>(next()),
                                  .sThumbRY = static_cast<int16_t>(next())});
            }
            levelChanges += GameState == LevelChangeState ? 1 : 0;
        });
        EXPECT_EQ(output.err, "") << "seed " << seed;
        EXPECT_GT(levelChanges, 0) << "seed " << seed;
    }
}

}  // namespace

/*
 * Checks what the asset registry makes of a master list with gaps in it: the messages it emits,
 * the sprite ids, the sprites made from them and the flash animation tracks. A registry is given
 * its device and then loads everything once; after that the tests only look things up by name, id
 * or track key. The last test follows the textures instead, from loading to the end of the
 * registry that holds them.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/AssetFileTestSupport.hpp"
#include "engine/factory/AssetRegistry.hpp"
#include "platform/graphics/RecordingDevice.hpp"
#include "presentation/graphics/Sprite.hpp"

namespace {

using AssetFileTest::FixturePath;
using AssetFileTest::MessageCapture;
using TestSupport::WorkingDirectory;

// The constructor body runs after the members are made, so the directory and the message capture
// are ready before loading starts.
class AssetRegistryTests : public testing::Test {
protected:
    AssetRegistryTests() {
        // The device goes in before LoadAll, since loading is what creates the textures on it.
        registry.SetDevice(&device);
        registry.LoadAll();
    }

    WorkingDirectory workingDirectory{FixturePath("registry")};
    MessageCapture messages;
    // Declared before the registry and therefore destroyed after it: the registry gives up its
    // textures at its end and needs a live device for that.
    Platform::RecordingDevice device{Platform::PresentParameters{}};
    AssetRegistry registry;
};

// The order of the messages is part of the check. It shows sprites loading before flash
// animations, and a file's own errors appearing between those of the master list.
TEST_F(AssetRegistryTests, EachAbsentMemberIsReportedAndLoadingGoesOn) {
    EXPECT_EQ(messages.texts, (std::vector<std::string>{
                                  "Assets/master.json: One of the sprites in master.json had no path given.",
                                  "Assets/Sprites/partial.json: Error getting texture name of sprite.",
                                  "Assets/Sprites/partial.json: Error getting timeperframe of sprite. Its value is 1.",
                                  "Assets/master.json: One of the flash animations in master.json had no name given.",
                                  "Assets/master.json: One of the flash animations in master.json had no path given.",
                                  "Assets/Animations/head.json: Error getting the name of a body part.",
                                  "Assets/Animations/head.json: Error getting the Frame object of a body part.",
                                  "Assets/Animations/broken.json: Error getting outer Object of flash animation file..",
                              }));
    messages.texts.clear();
    // A repeated load that read the files again would report the same gaps again, so silence shows
    // that nothing was reloaded.
    registry.LoadAll();
    EXPECT_TRUE(messages.texts.empty()) << "assets load once";
}

// Ids start at 1, which leaves 0 to mean an unknown name. Definitions 1 and 4 both use
// "Tile_Ground.png", and the lookup by name gives the later one, 4.
TEST_F(AssetRegistryTests, SpriteIdsCountTheSpriteEntriesAndTheLastTextureNameWins) {
    EXPECT_EQ(registry.GetSpriteId("Cursor.png"), 3);
    EXPECT_EQ(registry.GetSpriteId("Tile_Ground.png"), 4);
    EXPECT_EQ(registry.GetSpriteId("Unknown.png"), 0);
}

struct SpriteCase {
    int32_t spriteId;
    const char* name;
    const char* stateName;
    unsigned firstFrame;
    float timePerFrame;
    bool textured;
};

// Ids 0, 5 and -1 have no definition and get that of id 1, with its 0.1 per frame. Id 4 has the
// same texture name but 0.25, which tells a real match from the fallback.
TEST_F(AssetRegistryTests, SpritesAreMadeFromTheDefinitionOfTheirIdOrTheFirstOne) {
    const SpriteCase cases[] = {
        {0, "Tile_Ground.png", "idle", 0, 0.1f, true},
        {1, "Tile_Ground.png", "idle", 0, 0.1f, true},
        {2, "", "debris", 2, 0, false},
        {3, "Cursor.png", "cursor", 0, 0, true},
        {4, "Tile_Ground.png", "idle", 0, 0.25f, true},
        {5, "Tile_Ground.png", "idle", 0, 0.1f, true},
        {-1, "Tile_Ground.png", "idle", 0, 0.1f, true},
    };
    for (const SpriteCase& c : cases) {
        SCOPED_TRACE(c.spriteId);
        // GetSprite returns a new sprite that belongs to the caller, so each one is put in a
        // unique_ptr.
        const std::unique_ptr<Sprite> sprite(registry.GetSprite(c.spriteId));
        ASSERT_NE(sprite, nullptr);
        const Vorn::String name = sprite->GetName();
        // Builds the string from data and size, so the comparison does not rely on a terminating
        // zero.
        EXPECT_EQ(std::string(name.Data(), name.Size()), c.name);
        EXPECT_EQ(sprite->GetStateName(), c.stateName);
        EXPECT_EQ(sprite->GetCurrentFrame(), c.firstFrame);
        EXPECT_EQ(sprite->TimePerFrame, c.timePerFrame);
        EXPECT_EQ(sprite->GetTexture() != nullptr, c.textured);
    }
    const std::unique_ptr<Sprite> first(registry.GetSprite(1));
    const std::unique_ptr<Sprite> again(registry.GetSprite(1));
    EXPECT_EQ(first->GetTexture(), again->GetTexture()) << "sprites of one definition share its texture";
    EXPECT_EQ(AssetRegistry().GetSprite(1), nullptr) << "a registry without definitions makes no sprite";
}

// A track's key is the animation's name, an underscore and the part's name, as in "Runner_Arm".
TEST_F(AssetRegistryTests, BodyPartTracksAreKeyedByAnimationAndPart) {
    const FlashTrack* arm = registry.FindFlashAnimation("Runner_Arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->framesPerSecond, 24);
    ASSERT_EQ(arm->keyframes.size(), 2u);
    const FlashKeyframe& pose = arm->keyframes[0];
    EXPECT_EQ((std::array<float, 5>{pose.x, pose.y, pose.scaleX, pose.scaleY, pose.rotation}),
              (std::array<float, 5>{64, -12.5f, 0.5f, 2, 90}));
    // Members that could not be read keep their defaults: 0 for position and rotation, 1 for both
    // scales. Here only x is read, as 3.5.
    const FlashKeyframe& partial = arm->keyframes[1];
    EXPECT_EQ((std::array<float, 5>{partial.x, partial.y, partial.scaleX, partial.scaleY, partial.rotation}),
              (std::array<float, 5>{3.5f, 0, 1, 1, 0}))
        << "text after the number is ignored and a value that is not text is skipped";

    const FlashTrack* headArm = registry.FindFlashAnimation("Head_Arm");
    ASSERT_NE(headArm, nullptr);
    EXPECT_EQ(headArm->framesPerSecond, 30);
    ASSERT_EQ(headArm->keyframes.size(), 1u);
    EXPECT_EQ(headArm->keyframes[0].rotation, -45);

    // These parts gave no usable frames, yet they have a track with an empty keyframe list.
    // Callers therefore have to check for keyframes as well as for null. "Head_" is the key of a
    // part without a name.
    for (const char* key : {"Runner_Leg", "Head_Eye", "Head_"}) {
        SCOPED_TRACE(key);
        const FlashTrack* empty = registry.FindFlashAnimation(key);
        ASSERT_NE(empty, nullptr);
        EXPECT_TRUE(empty->keyframes.empty());
    }
    // The part's name alone is no key, and the case of the letters counts.
    EXPECT_EQ(registry.FindFlashAnimation("Arm"), nullptr);
    EXPECT_EQ(registry.FindFlashAnimation("Runner_arm"), nullptr);
}

// Does without the fixture because the registry has to end while the device is still there to be
// asked for its count. The inner block provides that.
TEST(AssetRegistryTextureTests, TheRegistryKeepsTheTexturesOfItsSpritesForItsLifetime) {
    WorkingDirectory workingDirectory(FixturePath("registry"));
    MessageCapture messages;
    Platform::RecordingDevice device{Platform::PresentParameters{}};
    {
        AssetRegistry registry;
        registry.SetDevice(&device);
        registry.LoadAll();
        EXPECT_EQ(device.GetLiveTextureCount(), 3) << "the missing image made no texture";
    }
    EXPECT_EQ(device.GetLiveTextureCount(), 0);
}

}  // namespace

/*
 * Exercises the global access object through which game code creates, finds and destroys objects,
 * on top of a real factory that has no graphics system. Objects go into the factory's list, where
 * their index is their id, and the tests then follow them through the list of grab targets,
 * through held references and through the creation helpers for sprites and tiles. Destruction is
 * queued and takes effect in a flush or an unload, so the tests run one of these before they look
 * at the result.
 */
#include "engine/GameObjectTestSupport.hpp"

#include "engine/factory/FactoryAccess.hpp"
#include "engine/factory/FactoryManager.hpp"
#include "engine/app/GameState.hpp"
#include "engine/levels/LevelFlow.hpp"
#include "engine/objects/EntityRef.hpp"
#include "presentation/graphics/SpriteRenderer.hpp"
#include "support/String.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The factory is declared before the reference to the access object, because that reference is
// bound to the Instance pointer, which must already be set by then.
class FactoryAccessTest : public PooledObjectsTest {
protected:
    void SetUp() override {
        PooledObjectsTest::SetUp();
        // Sprite renderers need a pool of their own on top of what the base fixture sets up; the
        // creation helpers below make objects with that component.
        CreatePool(ComponentType::SpriteRenderer, sizeof(SpriteRenderer));
    }

    // The order matters: the level is unloaded while the access object and the pools still exist,
    // and the base fixture is torn down last.
    void TearDown() override {
        factory.UnloadLevel();
        delete FactoryAccess::Instance;
        // Instance is global, so it is cleared for the next test. From here on the member "access"
        // refers to a deleted object.
        FactoryAccess::Instance = nullptr;
        // The game state is global too, and the reload test leaves it at LevelChangeState.
        GameState = MenuState;
        PooledObjectsTest::TearDown();
    }

    IEntity* AddObject(const std::string& name, Vec3 translation) {
        // The current count is the index the object is about to take in the list, so its id
        // matches its place.
        IEntity* object = MakeObject(access.GetObjectCount(), name, translation);
        access.AddObject(object);
        return object;
    }

    FactoryManager factory{nullptr};
    FactoryAccess& access = *FactoryAccess::Instance;
};

// "far" stands at x = 50, out of range, and is passed over although it is first in the list. Each
// claim marks its target, so the second call moves on to "second" and the third finds nothing
// left.
TEST_F(FactoryAccessTest, GrabTargetsAreClaimedInListOrderAndRemovedOnesAreSkipped) {
    IEntity* far = AddObject("far", {50.0f, 0.0f, 0.0f});
    IEntity* first = AddObject("first", {0.5f, 0.5f, 0.0f});
    IEntity* second = AddObject("second", {-0.5f, 0.0f, 30.0f});
    for (IEntity* target : {far, first, second}) {
        access.AddGrabTarget(target);
    }

    // z is ignored; the first unclaimed target in list order goes, not the nearest.
    EXPECT_EQ(access.ClaimNearestGrabTarget(0.0f, 0.0f, 99.0f), first);
    EXPECT_EQ(access.ClaimNearestGrabTarget(0.0f, 0.0f, 0.0f), second);
    EXPECT_EQ(access.ClaimNearestGrabTarget(0.0f, 0.0f, 0.0f), nullptr);
    EXPECT_TRUE(second->grabClaimed);
    EXPECT_FALSE(far->grabClaimed);
    // This search runs to the last target in range and ignores claims, so it still gives "second".
    EXPECT_EQ(access.FindLastGrabTargetInRange(0.0f, 0.0f, 0.0f), second);

    access.RemoveGrabTarget(second);
    // Removal leaves a null in the list instead of closing the gap, so code that walks the list
    // has to skip nulls.
    EXPECT_EQ(factory.GetGrabTargets(), (std::vector<IEntity*>{far, first, nullptr}));
    EXPECT_EQ(access.FindLastGrabTargetInRange(0.0f, 0.0f, 0.0f), first);
}

TEST_F(FactoryAccessTest, ADestroyedObjectLeavesTheGrabTargets) {
    IEntity* door = AddObject("door", {});
    access.AddGrabTarget(door);
    // Destroy only queues the object; the flush carries it out and empties the object's place
    // among the grab targets.
    door->Destroy();
    factory.FlushDestroyQueue();

    EXPECT_EQ(factory.GetGrabTargets(), std::vector<IEntity*>{nullptr});
    EXPECT_EQ(access.ClaimNearestGrabTarget(0.0f, 0.0f, 0.0f), nullptr);
}

TEST_F(FactoryAccessTest, AHeldObjectOfAnUnloadedLevelStaysGoneWhenANewObjectTakesItsIdAndMemory) {
    IEntity* old = AddObject("old", {});
    const EntityRef held(old);
    ASSERT_EQ(held.Get(), old);

    factory.UnloadLevel();
    // Ids start again from 0 after an unload, and the pool hands out the block just freed.
    IEntity* successor = AddObject("successor", {});
    ASSERT_EQ(successor->GetId(), 0);
    // The successor has the same id and the same address as the old object, so a reference that
    // compared just those would wrongly bring the old one back.
    EXPECT_EQ(held.Get(), nullptr);
    EXPECT_EQ(EntityRef(successor).Get(), successor);
}

TEST_F(FactoryAccessTest, GameObjectsShowTheirSpriteInTheirPackedColour) {
    // Colours run from 0 to 255 and alpha from 0 to 1, packed as alpha, red, green, blue from the
    // highest byte down. Alpha 0.5 becomes 0x80; red 300 is limited to FF and green -5 to 00.
    const struct {
        float red, green, blue, alpha;
        uint32_t packed;
    } cases[] = {
        {255.0f, 128.0f, 0.0f, 0.5f, 0x80FF8000},
        {300.0f, -5.0f, 255.0f, 1.0f, 0xFFFF00FF},
        {1.0f, 0.0f, 254.0f, 0.0f, 0x000100FE},
    };
    for (const auto& test : cases) {
        IEntity* object = access.CreateGameObject(Vorn::String("box"), Vorn::String("Tile_Dirt.png"), 1.0f, 2.0f, 3.0f, test.red, test.green,
                                                  test.blue, test.alpha, false);
        auto* renderer = static_cast<SpriteRenderer*>(object->GetComponent(ComponentType::SpriteRenderer));
        EXPECT_EQ(renderer->GetColorRef(), test.packed) << test.red << " " << test.alpha;
        // The newest object is last in the list, so its id is one less than the count.
        EXPECT_EQ(object->GetId(), access.GetObjectCount() - 1);
        EXPECT_EQ(object->Name, "box");
        EXPECT_EQ(renderer->GetCurrentSprite()->GetStateName(), "idle");
    }
}

// The two calls differ in their last flag. The plain object keeps the depth of 3 it was given,
// while the overlay gets -9 and keeps its x.
TEST_F(FactoryAccessTest, AnOverlaySpriteObjectComesToTheFrontWhateverItsDepth) {
    IEntity* plain = access.CreateSpriteObject("plain", "Tile_Dirt.png", 1.0f, 2.0f, 3.0f, 0xFFFFFFFF, false);
    IEntity* overlay = access.CreateSpriteObject("overlay", "Tile_Dirt.png", 1.0f, 2.0f, 3.0f, 0xFFFFFFFF, true);

    EXPECT_EQ(plain->GetTransform()->Translation.z, 3.0f);
    EXPECT_EQ(overlay->GetTransform()->Translation.z, -9.0f);
    EXPECT_EQ(overlay->GetTransform()->Translation.x, 1.0f);
}

TEST_F(FactoryAccessTest, CreateTileGivesTheIdOfTheNewTile) {
    AddObject("before", {});
    // "before" has id 0, so the tile gets 1. The 4 passed for its place comes out as x = 2, so
    // tile coordinates are not world units.
    const int id = access.CreateTile("Tile_Ground.png", 4, 3);

    EXPECT_EQ(id, 1);
    EXPECT_EQ(access.GetObjectCount(), 2);
    EXPECT_EQ(access.GetObjects()[id]->GetTransform()->Translation.x, 2.0f);
}

// ReloadLevel takes no name, so the level requested before it is the one it has to ask for again.
TEST_F(FactoryAccessTest, ReloadLevelRequestsTheSameLevelAgain) {
    SetNextLevel(GameplayState, "Level_1");
    access.ReloadLevel();

    EXPECT_EQ(GameState, LevelChangeState);
    EXPECT_EQ(NextLevelName, "Level_1");
}

}  // namespace

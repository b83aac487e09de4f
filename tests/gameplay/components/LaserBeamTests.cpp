/*
 * Tests the flight of laser shots, from leaving the runner's pool until they park again. The
 * fixture starts a level with shooting allowed, and tests either fire through the player or take a
 * shot from the pool and launch it by hand. They then step whole frames, or update the one shot
 * directly when its timing matters. What ends a flight is checked case by case: time running out,
 * a solid tile, a foreign object or an explicit return. Being home shows as a shot that no longer
 * flies and rests at a fixed place.
 */
#include "PlayerTestSupport.hpp"

#include "engine/levels/LevelGrid.hpp"
#include "gameplay/actions/AngleFunctions.hpp"
#include "gameplay/components/LaserBeam.hpp"
#include "gameplay/physics/AABB.hpp"

#include <gtest/gtest.h>

namespace {

using namespace PlayerTest;

// Where a parked shot rests; the tests compare x and y.
constexpr Vec3 Home{-400.0f, -400.0f, 0.0f};

class LaserBeamTest : public PlayerFixture {
protected:
    void StartShooting(const std::string& level) {
        StartLevel(level);
        player->canShoot = true;
    }

    // Fires straight ahead and hands back the shot that flew.
    LaserBeam* FireStraight() {
        // Asked for before firing, because a shot in flight is not lent out again and the pool
        // would then name another one. The full interval on the cooldown lets a test fire again
        // without waiting.
        LaserBeam* next = NextShot();
        player->laserCooldown = LaserInterval;
        player->FireLaserStraight(true);
        EXPECT_TRUE(next->IsFlying());
        return next;
    }

    static Vec3& TranslationOf(const LaserBeam* shot) { return shot->GetOwner()->GetTransform()->Translation; }
    static RigidBody& BodyOf(const LaserBeam* shot) { return *shot->GetOwner()->rigidBody; }

    void RunUntilHome(const LaserBeam* shot) {
        // At 60 frames a second, 200 frames are about 3.3 s, more than the two seconds a shot can
        // last. The assertion after the loop leaves just this helper, so the calling test goes on.
        for (int frame = 0; frame < 200 && shot->IsFlying(); ++frame) {
            Frame();
        }
        ASSERT_FALSE(shot->IsFlying());
    }

    int32_t TileAt(float x, float y) const {
        const LevelGrid& grid = factory->GetLevelGrid();
        return grid.liveCells[grid.CellAt(x, y)];
    }

    // An object with an active box collider at the position, as a door or a switch has.
    IEntity* MakeBoxObject(Vec3 position) {
        // The object count is taken as the id before the object is added, so that the id matches
        // its index in the factory's list.
        IEntity* object = new (AllocateEntity()) IEntity(factory->GetObjectCount(), position, {}, {1.0f, 1.0f, 1.0f}, "Untagged", "Box", true);
        auto* box = new AABB(object);
        box->SetHalfSize(1.0f, 1.0f);
        object->AddComponent(ComponentType::AABB, box);
        factory->AddObject(object);
        object->Initialize();
        return object;
    }
};

TEST_F(LaserBeamTest, AShotFliesStraightFromAboveTheRunnerAndGoesHomeOnceItHasFlownPastTwoSeconds) {
    StartShooting("Flat");
    const Vec3 runner = Translation();
    LaserBeam* shot = NextShot();
    const float angle = 0.5f;
    player->FireLaser(angle);

    ASSERT_TRUE(shot->IsFlying());
    EXPECT_EQ(TranslationOf(shot).x, runner.x);
    // 2.4 units above a point one unit above the feet, which the standing runner's box reaches
    // 1.8 units below its middle.
    EXPECT_EQ(TranslationOf(shot).y, runner.y - 1.8f + 1.0f + 2.4f);
    EXPECT_EQ(shot->GetOwner()->GetTransform()->Rotation.z, RadiansToDegrees(angle));
    // The comparison is exact, so it uses the same Taylor functions as the code under test; the
    // standard cosine could differ in the last digits.
    EXPECT_EQ(BodyOf(shot).Velocity, (Vec2{TaylorCos(angle) * LaserSpeed, TaylorSin(angle) * LaserSpeed}));
    EXPECT_TRUE(BodyOf(shot).enabled);
    LaserBeam* second = nullptr;
    ASSERT_TRUE(player->TakeLaserShot(second));
    EXPECT_NE(second, shot) << "a flying shot is not lent out again";
    player->ReturnLaserShot(second);

    // In open air nothing stops it before its time is up.
    shot->Update(1.0f);
    // The limit is exclusive: 1 + 1 gives exactly 2 and the shot still flies, while another 0.01
    // sends it home.
    shot->Update(1.0f);
    EXPECT_TRUE(shot->IsFlying()) << "exactly 2 s";
    shot->Update(0.01f);
    EXPECT_FALSE(shot->IsFlying());
    EXPECT_EQ(TranslationOf(shot).x, Home.x);
    EXPECT_EQ(TranslationOf(shot).y, Home.y);
    EXPECT_FALSE(BodyOf(shot).enabled);
    LaserBeam* again = nullptr;
    ASSERT_TRUE(player->TakeLaserShot(again));
    EXPECT_EQ(again, shot) << "back in the pool";
}

TEST_F(LaserBeamTest, AParkedShotStaysParked) {
    StartShooting("Flat");
    LaserBeam* shot = FireStraight();
    Run(10);
    shot->ReturnToPool();
    Run(60);
    EXPECT_EQ(TranslationOf(shot).x, Home.x);
    EXPECT_EQ(TranslationOf(shot).y, Home.y);
}

TEST_F(LaserBeamTest, ADebrisTileBreaksUnderAShotADirtTileOnlyStopsIt) {
    StartShooting("Obstacles");
    // Read before firing, since the id is looked up through the cell of the tile that is about to
    // break.
    const int debrisId = factory->GetLevelGrid().cellObjects[factory->GetLevelGrid().CellAt(20.5f, 26.5f)];
    const size_t emittersBefore = factory->GetParticleEmitters().size();
    LaserBeam* shot = FireStraight();
    RunUntilHome(shot);
    EXPECT_EQ(TileAt(20.5f, 26.5f), 0);
    EXPECT_EQ(factory->GetObjects()[debrisId], nullptr);
    ASSERT_EQ(factory->GetParticleEmitters().size(), emittersBefore + 1);
    EXPECT_EQ(factory->GetParticleEmitters().back()->position.z, 5.1f);

    // The way is clear up to the dirt wall at x 50.
    shot = FireStraight();
    float furthest = 0.0f;
    while (shot->IsFlying()) {
        // Noted before each frame, because the frame that ends the flight also moves the shot to x
        // -400.
        furthest = TranslationOf(shot).x;
        Frame();
    }
    EXPECT_GT(furthest, 48.0f);
    EXPECT_LT(furthest, 51.0f);
    EXPECT_EQ(TileAt(50.5f, 26.5f), 1);
}

TEST_F(LaserBeamTest, AShotLaunchedInsideASolidTileGoesHomeInItsFirstUpdate) {
    StartShooting("Flat");
    LaserBeam* shot = nullptr;
    ASSERT_TRUE(player->TakeLaserShot(shot));
    shot->Launch(10.0f, 21.0f, 0.0f, 0.0f, LaserSpeed, 0.0f);
    // A single frame is far short of two seconds, so the tile must be what ends this flight.
    shot->Update(FrameTime);
    EXPECT_FALSE(shot->IsFlying());
    EXPECT_EQ(TileAt(10.5f, 22.0f), 1) << "dirt does not break";
}

TEST_F(LaserBeamTest, AShotPassesThroughPlayersAndOtherShotsAndStopsAtAnythingElse) {
    StartShooting("Flat");
    // One shot leaves from the middle of the runner's box, another comes the other way.
    LaserBeam* shot = nullptr;
    LaserBeam* other = nullptr;
    ASSERT_TRUE(player->TakeLaserShot(shot));
    ASSERT_TRUE(player->TakeLaserShot(other));
    const Vec3 runner = Translation();
    shot->Launch(runner.x, runner.y, 0.0f, 0.0f, LaserSpeed, 0.0f);
    other->Launch(runner.x + 3.0f, runner.y, 0.0f, 3.1415927f, -LaserSpeed, 0.0f);
    // Covering 3 units in a tenth of a second each, the two shots close the gap in about three
    // frames, so ten take them past each other.
    Run(10);
    EXPECT_TRUE(shot->IsFlying());
    EXPECT_TRUE(other->IsFlying());

    // A box 3 units ahead: reached within a tenth of a second.
    MakeBoxObject({TranslationOf(shot).x + 3.0f, TranslationOf(shot).y, 0.0f});
    Run(8);
    EXPECT_FALSE(shot->IsFlying());
}

TEST_F(LaserBeamTest, AShotOutlivingItsPlayerFinishesItsFlightAlone) {
    StartShooting("Flat");
    LaserBeam* shot = FireStraight();
    player->Explode();
    // The burst player is removed during this frame; from here on the test works through the shot
    // alone.
    Frame();
    ASSERT_EQ(FindPlayer(), nullptr);
    RunUntilHome(shot);
    EXPECT_EQ(TranslationOf(shot).x, Home.x);
}

}  // namespace

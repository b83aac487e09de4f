#include "PhysicsTestSupport.hpp"

#include "engine/levels/LevelGrid.hpp"
#include "gameplay/physics/TileMapCollision.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

// A level grid over its own cells, given as rows from the top row down, as level files hold them.
struct TestGrid {
    explicit TestGrid(const std::vector<std::vector<int32_t>>& rows) {
        for (const auto& row : rows) {
            cells.insert(cells.end(), row.begin(), row.end());
        }
        grid.width = static_cast<int32_t>(rows.front().size());
        grid.height = static_cast<int32_t>(rows.size());
        grid.cellCount = static_cast<int32_t>(cells.size());
        grid.liveCells = cells.data();
    }

    std::vector<int32_t> cells;
    LevelGrid grid;
};

class TileMapCollisionTest : public PhysicsTest {
protected:
    // An object at translation with a 1 x 1 box body and tile collision over grid.
    TileMapCollision* MakeCollider(LevelGrid& grid, Vec3 translation, Vec2 velocity = {}) {
        IEntity* object = MakeObject(translation);
        RigidBody* body = AddBoxBody(object, 1.0f, 1.0f);
        body->Velocity = velocity;
        auto* collision = new TileMapCollision(object, &grid);
        object->AddComponent(ComponentType::TileMapCollision, collision);
        return collision;
    }

    static Vec3& TranslationOf(const TileMapCollision* collision) { return collision->GetOwner()->GetTransform()->Translation; }
    static RigidBody& BodyOf(const TileMapCollision* collision) { return *collision->GetOwner()->rigidBody; }
};

TEST_F(TileMapCollisionTest, TileAtReadsTheGridFromItsBottomRow) {
    TestGrid level({{1, 2, 3}, {4, 5, 6}});
    TileMapCollision* collision = MakeCollider(level.grid, {});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float x;
        float y;
        int32_t tile;
    } cases[] = {
        {0.5f, 0.5f, 4},  {4.5f, 2.5f, 3}, {2.0f, 0.0f, 5}, {3.99f, 3.99f, 2}, {6.0f, 0.0f, 0},   {0.0f, 4.0f, 0},
        {-1.0f, 0.0f, 4},  // truncation toward zero: just left of the grid reads column 0
        {0.0f, -1.9f, 4},  {-2.0f, 0.0f, 0}, {0.0f, -2.0f, 0}, {1e30f, 0.0f, 0}, {nan, 0.0f, 0},  {0.0f, -1e30f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        EXPECT_EQ(collision->TileAt(c.x, c.y), c.tile);
    }

    LevelGrid unloaded;
    EXPECT_EQ(MakeCollider(unloaded, {})->TileAt(0.5f, 0.5f), 0);
}

TEST_F(TileMapCollisionTest, ALandingBodyStopsAndThenOnlyStopsFalling) {
    TestGrid level({{0, 0, 0, 0}, {0, 0, 0, 0}, {1, 1, 1, 1}});
    TileMapCollision* collision = MakeCollider(level.grid, {2.0f, 1.7f, 3.0f}, {4.0f, -10.0f});
    RigidBody& body = BodyOf(collision);
    collision->Update(FrameTime);
    EXPECT_TRUE(collision->IsOnGround());
    EXPECT_EQ(TranslationOf(collision).y, 2.0f);  // integer part + 1
    EXPECT_EQ(TranslationOf(collision).z, 3.0f);
    EXPECT_EQ(body.Position.y, 2.0f);
    EXPECT_EQ(body.Velocity, (Vec2{0.0f, 0.0f}));

    TranslationOf(collision).y = 1.9f;
    body.Velocity = {4.0f, -3.0f};
    body.Acceleration = {1.0f, -2.0f};
    collision->Update(FrameTime);
    EXPECT_EQ(TranslationOf(collision).y, 2.0f);
    EXPECT_EQ(body.Velocity, (Vec2{4.0f, 0.0f}));
    EXPECT_EQ(body.Acceleration, (Vec2{1.0f, 0.0f}));

    // Standing on the ground, a jump keeps its upward velocity.
    TranslationOf(collision).y = 1.95f;
    body.Velocity = {0.0f, 5.0f};
    collision->Update(FrameTime);
    EXPECT_EQ(body.Velocity, (Vec2{0.0f, 5.0f}));
}

TEST_F(TileMapCollisionTest, ABodyFallingWithThePhysicsStepComesToRestOnTheGround) {
    TestGrid level({{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {1, 1, 1, 1}});
    TileMapCollision* collision = MakeCollider(level.grid, {2.0f, 5.0f, 0.0f}, {1.0f, 0.0f});
    BodyOf(collision).Ghost = true;
    for (int frame = 0; frame < 90; ++frame) {
        collision->Update(FrameTime);
        physics->Step(FrameTime);
    }
    EXPECT_TRUE(collision->IsOnGround());
    EXPECT_NEAR(TranslationOf(collision).y, 2.0f, 0.01f);
    EXPECT_LE(TranslationOf(collision).y, 2.0f);
    // Landing took the sideways velocity too.
    EXPECT_EQ(BodyOf(collision).Velocity.x, 0.0f);
}

// However far below its middle a body's feet are, the tiles hold it up at its feet, with either
// pattern, as a box holds up the bottom of its body; a one-way tile holds it there too.
TEST_F(TileMapCollisionTest, TheTilesHoldABodyUpAtItsFeet) {
    // The floor's top is at y 1 in the world: its row covers y 0 to 2 in grid space.
    constexpr float FloorTop = 1.0f;
    TestGrid floor({{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {1, 1, 1, 1}});
    TestGrid oneWay({{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {9, 9, 9, 9}});
    const struct {
        float footDepth;
        bool small;
    } cases[] = {{1.0f, false}, {1.8f, false}, {0.9f, true}, {0.36f, false}, {2.5f, true}};
    for (TestGrid* level : {&floor, &oneWay}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "feet " << c.footDepth << (c.small ? " small" : "") << (level == &oneWay ? " one-way" : ""));
            TileMapCollision* collision = MakeCollider(level->grid, {3.0f, 6.5f, 0.0f});
            collision->FootDepth = c.footDepth;
            collision->Small = c.small;
            BodyOf(collision).Ghost = true;
            for (int frame = 0; frame < 90; ++frame) {
                collision->Update(FrameTime);
                physics->Step(FrameTime);
            }
            EXPECT_TRUE(collision->IsOnGround());
            EXPECT_NEAR(TranslationOf(collision).y - c.footDepth, FloorTop, 0.01f);
        }
    }
}

// A rectangle of world space meets the solid tiles it overlaps, however small or large, and not
// those it only touches, nor one-way tiles; one of no size or not a number meets none.
TEST_F(TileMapCollisionTest, ARectangleFindsTheSolidTilesItOverlaps) {
    // World space: the dirt tile covers x 1 to 3 and y 1 to 3; the one-way tile x 3 to 5, y -1 to 1.
    TestGrid level({{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 9, 0}});
    TileMapCollision* collision = MakeCollider(level.grid, {});
    const float infinity = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        float left, bottom, right, top;
        bool solid;
    } cases[] = {
        {"inside the tile", 1.5f, 1.5f, 1.6f, 1.6f, true},
        {"over its top edge", 2.9f, 2.9f, 3.5f, 4.0f, true},
        {"tall and thin, through it", 1.9f, -3.0f, 2.1f, 7.0f, true},
        {"wide and flat, through it", -1.0f, 1.9f, 7.0f, 2.1f, true},
        {"touching its right side", 3.0f, 1.0f, 4.0f, 3.0f, false},
        {"touching its bottom", 1.0f, 0.0f, 3.0f, 1.0f, false},
        {"touching its top", 1.0f, 3.0f, 3.0f, 4.0f, false},
        {"over the one-way tile", 3.0f, -1.0f, 5.0f, 1.0f, false},
        {"outside the grid", -5.0f, -5.0f, -2.0f, -2.0f, false},
        {"the whole plane", -infinity, -infinity, infinity, infinity, true},
        {"beyond the grid's far corner", 1e30f, 1e30f, 2e30f, 2e30f, false},
        {"with no size", 1.5f, 1.5f, 1.5f, 1.5f, false},
        {"not a number wide", nan, 1.5f, 1.6f, 1.6f, false},
        {"not a number high", 1.5f, 1.5f, 1.6f, nan, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(collision->HasSolidTileIn(c.left, c.bottom, c.right, c.top), c.solid);
    }
}

TEST_F(TileMapCollisionTest, OneWayTilesHoldOnlyBodiesFallingAtTheRightHeight) {
    TestGrid level({{0, 0, 0, 0}, {0, 0, 0, 0}, {9, 9, 9, 9}, {0, 0, 0, 0}});
    const struct {
        const char* name;
        bool small;
        float y;
        float velocityY;
        bool held;
    } cases[] = {
        {"falling, odd probe height", false, 3.5f, -1.0f, true},
        {"falling, even probe height", false, 2.5f, -1.0f, false},
        {"rising through it", false, 3.5f, 1.0f, false},
        {"small and falling, even probe height", true, 3.5f, -1.0f, true},
        {"small and falling, odd probe height", true, 2.5f, -1.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TileMapCollision* collision = MakeCollider(level.grid, {2.0f, c.y, 0.0f}, {0.0f, c.velocityY});
        collision->Small = c.small;
        collision->Update(FrameTime);
        EXPECT_EQ(collision->IsOnGround(), c.held);
        EXPECT_EQ(TranslationOf(collision).y, c.held ? std::trunc(c.y) + 1.0f : c.y);
    }
}

TEST_F(TileMapCollisionTest, WallsStopOnlyMotionIntoThem) {
    // Column 3 is solid; tile 3 sits where the upper right-hand samples of a body at y 3 look.
    TestGrid level({{0, 0, 0, 1}, {0, 0, 0, 3}, {0, 0, 0, 1}, {0, 0, 0, 1}});
    TileMapCollision* collision = MakeCollider(level.grid, {4.2f, 3.0f, 0.0f}, {3.0f, 1.0f});
    RigidBody& body = BodyOf(collision);
    collision->Update(FrameTime);
    EXPECT_EQ(collision->Probe(5.2f, 5.0f), TileMapCollision::RightWall);
    EXPECT_EQ(TranslationOf(collision).x, 4.0f);
    EXPECT_EQ(body.Position.x, 4.0f);
    EXPECT_EQ(body.Velocity, (Vec2{0.0f, 1.0f}));
    EXPECT_FALSE(collision->IsAgainstRightMarker());  // tile 3 only at the middle sample

    TranslationOf(collision) = {4.2f, 1.0f, 0.0f};
    body.Velocity = {-3.0f, 0.0f};
    collision->Update(FrameTime);
    EXPECT_TRUE(collision->IsAgainstRightMarker());
    EXPECT_EQ(body.Velocity, (Vec2{-3.0f, 0.0f}));
    EXPECT_EQ(TranslationOf(collision).x, 4.0f);

    // A wall on the left pushes right, to the integer part + 1.
    TestGrid leftWall({{1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}});
    TileMapCollision* left = MakeCollider(leftWall.grid, {1.6f, 1.0f, 0.0f}, {-2.0f, 0.0f});
    left->Update(FrameTime);
    EXPECT_EQ(TranslationOf(left).x, 2.0f);
    EXPECT_EQ(BodyOf(left).Velocity.x, 0.0f);
}

TEST_F(TileMapCollisionTest, ACeilingStopsRisingAndComesBeforeTheGround) {
    TestGrid level({{1, 1, 1}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    TileMapCollision* collision = MakeCollider(level.grid, {0.0f, 2.2f, 0.0f}, {2.0f, 5.0f});
    collision->Update(FrameTime);
    EXPECT_EQ(collision->Probe(1.0f, 4.2f), TileMapCollision::Ceiling);
    EXPECT_EQ(TranslationOf(collision).y, 2.0f);
    EXPECT_EQ(BodyOf(collision).Velocity, (Vec2{2.0f, 0.0f}));

    TestGrid tunnel({{1, 1, 1}, {0, 0, 0}, {1, 1, 1}});
    TileMapCollision* squeezed = MakeCollider(tunnel.grid, {0.0f, 1.5f, 0.0f});
    squeezed->Update(FrameTime);
    EXPECT_EQ(TranslationOf(squeezed).y, 2.0f);  // truncated to 1, then raised by 1
}

TEST_F(TileMapCollisionTest, DisabledOrBodilessCollisionChangesNothing) {
    TestGrid level({{0, 0, 0}, {1, 1, 1}});
    TileMapCollision* collision = MakeCollider(level.grid, {0.0f, 1.5f, 0.0f}, {0.0f, -1.0f});
    collision->Update(FrameTime);
    ASSERT_TRUE(collision->IsOnGround());
    collision->Enabled = false;
    TranslationOf(collision).y = 9.0f;
    collision->Update(FrameTime);
    EXPECT_TRUE(collision->IsOnGround());
    EXPECT_EQ(TranslationOf(collision).y, 9.0f);

    IEntity* bodiless = MakeObject({0.0f, 1.5f, 0.0f});
    TileMapCollision loose(bodiless, &level.grid);
    loose.Update(FrameTime);
    EXPECT_EQ(bodiless->GetTransform()->Translation.y, 1.5f);
    EXPECT_FALSE(loose.IsOnGround());
}

}  // namespace

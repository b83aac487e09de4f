/*
 * Checks how a TileMapDetection component reads, breaks and places tiles in a level's grid. For
 * each test the fixture loads the level anew and hangs the component on a probe object. Results
 * are compared with two arrays that share one cell index: liveCells holds the tile's kind,
 * cellObjects the id of its object or -1. The order of calls matters, because TileAt and
 * SenseOwnTile also choose the cell that the next BreakTile empties.
 */
#include "PlayerTestSupport.hpp"

#include "engine/levels/LevelGrid.hpp"
#include "gameplay/components/TileMapDetection.hpp"

#include <gtest/gtest.h>

namespace {

using namespace PlayerTest;

// Tile detection over the "Obstacles" level: floor rows at y 20 to 24, a debris tile (2) at
// x 20-22, y 26-28, and dirt tiles (1) at x 50-52, y 24-28.
class TileMapDetectionTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        factory->LoadLevel("Obstacles");
        ASSERT_TRUE(factory->Initialize());
        // The id is the current object count, the next free index, since objects are looked up in
        // the factory's list by id.
        probe = new (AllocateEntity()) IEntity(factory->GetObjectCount(), {}, {}, {1.0f, 1.0f, 1.0f}, "Untagged", "Probe", true);
        detection = new TileMapDetection(probe, &factory->GetLevelGrid(), &factory->GetObjects());
        probe->AddComponent(ComponentType::TileMapDetection, detection);
        factory->AddObject(probe);
    }

    LevelGrid& Grid() const { return factory->GetLevelGrid(); }
    // CellAt's result is used as an index unchecked, so the position must belong to a cell of the
    // grid.
    int32_t& Cell(float x, float y) const { return Grid().liveCells[Grid().CellAt(x, y)]; }
    // Null has two causes: the cell names no object, or it still names the id of one already
    // destroyed, whose list entry is null.
    IEntity* ObjectAt(float x, float y) const {
        const int32_t id = Grid().cellObjects[Grid().CellAt(x, y)];
        return id >= 0 ? factory->GetObjects()[id] : nullptr;
    }

    IEntity* probe = nullptr;
    TileMapDetection* detection = nullptr;
};

TEST_F(TileMapDetectionTest, QueriesReadTheCellAtAPositionAndHandOutItsTileObject) {
    IEntity* unset = factory->GetObjects().front();
    // Cells are 2 units wide: -1.5 / 2 = -0.75 truncates to column 0, while -2.0 / 2 = -1 lies
    // outside and reads as 0.
    const struct {
        float x;
        float y;
        int32_t tile;
        bool givesObject;
    } cases[] = {
        {20.5f, 26.5f, 2, true}, {51.9f, 24.0f, 1, true}, {0.0f, 20.0f, 1, true}, {20.5f, 25.9f, 0, false},
        {-1.5f, 22.0f, 1, true},  // truncation toward zero: column 0
        {-2.0f, 22.0f, 0, false}, {80.0f, 22.0f, 0, false}, {0.0f, 28.0f, 0, false}, {20.5f, -5.0f, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        IEntity* out = unset;
        EXPECT_EQ(detection->TileAt(c.x, c.y, out), c.tile);
        // ObjectAt is evaluated only for rows that give an object, so positions outside the grid
        // never index it here.
        EXPECT_EQ(out, c.givesObject ? ObjectAt(c.x, c.y) : unset);
    }
    probe->GetTransform()->Translation = {21.0f, 27.0f, 0.0f};
    IEntity* out = nullptr;
    EXPECT_EQ(detection->SenseOwnTile(out), 2);
    EXPECT_EQ(out, ObjectAt(21.0f, 27.0f));
}

TEST_F(TileMapDetectionTest, AClaimedTileIsSensedButNotHandedOut) {
    probe->GetTransform()->Translation = {21.0f, 27.0f, 0.0f};
    ObjectAt(21.0f, 27.0f)->grabClaimed = true;
    IEntity* out = nullptr;
    EXPECT_EQ(detection->SenseOwnTile(out), 2);
    EXPECT_EQ(out, nullptr);
}

TEST_F(TileMapDetectionTest, BreakingEmptiesTheLastQueriedCellAndLeavesTheDustOfItsKind) {
    const std::vector<ParticleEmitter*>& emitters = factory->GetParticleEmitters();
    IEntity* out = nullptr;
    // Debris, destroyed: the dust 0.1 further to the front.
    IEntity* debris = ObjectAt(20.5f, 26.5f);
    // Id and place are copied first, because the object is gone once the destroy queue is flushed.
    const int debrisId = debris->GetId();
    const Vec3 debrisPlace = debris->GetTransform()->Translation;
    detection->TileAt(20.5f, 26.5f, out);
    detection->BreakTile(true);
    EXPECT_EQ(Cell(20.5f, 26.5f), 0);
    EXPECT_EQ(Grid().cellObjects[Grid().CellAt(20.5f, 26.5f)], -1);
    ASSERT_EQ(emitters.size(), 1u);
    EXPECT_EQ(emitters[0]->position.x, debrisPlace.x);
    EXPECT_EQ(emitters[0]->position.y, debrisPlace.y);
    // Both expected depths lie around 5: 5 + 0.1 here, 5 - 0.1 for the dirt tile below.
    EXPECT_EQ(emitters[0]->position.z, debrisPlace.z + 5.1f);
    factory->FlushDestroyQueue();
    // The entry becomes null instead of being erased, so the ids of later objects still match
    // their indices.
    EXPECT_EQ(factory->GetObjects()[debrisId], nullptr);

    // Dirt, kept: the dust 0.1 further back, and the object stays.
    IEntity* dirt = ObjectAt(50.5f, 24.5f);
    detection->TileAt(50.5f, 24.5f, out);
    detection->BreakTile(false);
    EXPECT_EQ(Cell(50.5f, 24.5f), 0);
    ASSERT_EQ(emitters.size(), 2u);
    EXPECT_EQ(emitters[1]->position.z, dirt->GetTransform()->Translation.z + 4.9f);
    factory->FlushDestroyQueue();
    EXPECT_EQ(factory->GetObjects()[dirt->GetId()], dirt);

    // An empty cell inside the grid becomes the last queried one: breaking it breaks nothing.
    const int32_t marker = Cell(0.5f, 20.5f);
    // This filled cell is queried first so that a stale choice would show: if the empty cell did
    // not replace it, BreakTile would clear the marker.
    detection->TileAt(0.5f, 20.5f, out);
    EXPECT_EQ(detection->TileAt(30.0f, 26.0f, out), 0);
    detection->BreakTile(true);
    EXPECT_EQ(Cell(0.5f, 20.5f), marker);
    EXPECT_EQ(emitters.size(), 2u);
}

TEST_F(TileMapDetectionTest, ACellWhoseTileObjectIsGoneIsReadAndBrokenWithoutIt) {
    // A script destroyed it; the grid still names its id.
    factory->QueueDestroy(ObjectAt(20.5f, 26.5f)->GetId());
    factory->FlushDestroyQueue();

    probe->GetTransform()->Translation = {21.0f, 27.0f, 0.0f};
    IEntity* out = probe;
    EXPECT_EQ(detection->SenseOwnTile(out), 2);
    EXPECT_EQ(out, probe);
    // The cell is emptied even without an object, but no dust appears.
    detection->BreakTile(true);
    EXPECT_EQ(Cell(21.0f, 27.0f), 0);
    EXPECT_TRUE(factory->GetParticleEmitters().empty());
}

TEST_F(TileMapDetectionTest, APlacedTileIsAnInitialisedDirtTileAndACellTakesOnlyOne) {
    const int countBefore = factory->GetObjectCount();
    EXPECT_TRUE(detection->PlaceTile("Tile_Ground.png", 30.5f, 26.5f));
    EXPECT_EQ(Cell(30.5f, 26.5f), 1);
    IEntity* placed = ObjectAt(30.5f, 26.5f);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetId(), countBefore);
    // The tile snaps to its cell's corner: 30.5 / 2 truncates to column 15, and 15 * 2 = 30.
    EXPECT_EQ(placed->GetTransform()->Translation.x, 30.0f);
    EXPECT_EQ(placed->GetTransform()->Translation.y, 26.0f);

    EXPECT_FALSE(detection->PlaceTile("Tile_Ground.png", 31.0f, 27.0f)) << "the same cell";
    EXPECT_FALSE(detection->PlaceTile("Tile_Ground.png", 20.5f, 26.5f)) << "a cell with a tile";
    EXPECT_FALSE(detection->PlaceTile("Tile_Ground.png", -3.0f, 26.5f)) << "outside";
    // Only the first placement added an object; the three refused ones left none behind.
    EXPECT_EQ(factory->GetObjectCount(), countBefore + 1);
}

}  // namespace

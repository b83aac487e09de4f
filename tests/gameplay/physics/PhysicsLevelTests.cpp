#include "PhysicsTestSupport.hpp"

#include "engine/factory/FactoryAccess.hpp"
#include "engine/factory/FactoryManager.hpp"
#include "gameplay/physics/TileMapCollision.hpp"
#include "presentation/graphics/SpriteRenderer.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A level 4 cells wide and 6 high whose bottom row is solid, with a crate placed high above it
// that asks for a rigid body and tile collision.
constexpr const char* DropLevel = R"({
"height": 6,
"width": 4,
"tilewidth": 64,
"layers": [
	{
	"name": "TargetLayer",
	"data": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1]
	},
	{
	"name": "Objects",
	"objects": [
		{
		"x": 1024,
		"y": 512,
		"rotation": 0,
		"name": "Crate",
		"visible": true,
		"gid": 1,
		"properties":
		{
		"RigidBody": "",
		"TileMapCollision": "",
		"nosprite": ""
		}
		}
	]
	}
]
})";

class PhysicsLevelTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        CreatePool(ComponentType::SpriteRenderer, sizeof(SpriteRenderer));
        level.Write("Assets/master.json", "{\n\"levels\": [\n{\n\"name\": \"Drop\",\n\"path\": \"Assets\\\\Levels\\\\Drop.json\"\n}\n]\n}\n");
        level.Write("Assets/Levels/Drop.json", DropLevel);
        inLevelFolder = std::make_unique<TestSupport::WorkingDirectory>(level.Path());
        factory = std::make_unique<FactoryManager>(nullptr);
    }

    void TearDown() override {
        factory->UnloadLevel();
        physics->Shutdown();
        factory.reset();
        delete FactoryAccess::Instance;
        FactoryAccess::Instance = nullptr;
        inLevelFolder.reset();
        PhysicsTest::TearDown();
    }

    TestSupport::ScratchFolder level{"physics-level"};
    std::unique_ptr<TestSupport::WorkingDirectory> inLevelFolder;
    std::unique_ptr<FactoryManager> factory;
};

TEST_F(PhysicsLevelTest, APlacedBodyFallsOntoTheLevelsSolidRowAndStays) {
    factory->LoadLevel("Drop");
    ASSERT_TRUE(factory->Initialize());
    IEntity* crate = factory->FindObjectByName("Crate");
    ASSERT_NE(crate, nullptr);
    // The 1 x 1 box lends its shape to the body only: the crate has no collider of its own.
    auto* body = static_cast<RigidBody*>(crate->GetComponent(ComponentType::RigidBody));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetCollider()->HalfWidth, 1.0f);
    EXPECT_EQ(crate->GetComponent(ComponentType::AABB), nullptr);
    EXPECT_EQ(physics->GetBodies(), (std::vector<RigidBody*>{body}));
    EXPECT_TRUE(physics->GetPrimitives().empty());
    auto* collision = static_cast<TileMapCollision*>(crate->GetComponent(ComponentType::TileMapCollision));
    ASSERT_NE(collision, nullptr);
    EXPECT_EQ(body->Position, (Vec2{4.0f, 10.0f}));

    // Frames as the engine runs them: the objects' updates, then the physics step.
    for (int frame = 0; frame < 120; ++frame) {
        factory->Update(FrameTime);
        physics->Step(FrameTime);
    }
    EXPECT_TRUE(collision->IsOnGround());
    EXPECT_NEAR(crate->GetTransform()->Translation.y, 2.0f, 0.01f);
    EXPECT_EQ(crate->GetTransform()->Translation.x, 4.0f);
}

}  // namespace

// One physics frame of a level 200 x 50 tiles large: every body's tile collision, then the
// physics step (trigger pass over the bodies' box colliders, contacts between all pairs, ten
// impulse iterations, integration). Compare PhysicsFrame/1000 with IntegrateOnly/1000, the same
// bodies stepped without shapes, colliders or tile collision, so that the step only integrates
// them; and PhysicsFrame over 100, 1 000 and 10 000 bodies for how the frame grows.
#include "engine/objects/IEntity.hpp"
#include "engine/levels/LevelGrid.hpp"
#include "engine/objects/PoolRegistry.hpp"
#include "engine/data/Settings.hpp"
#include "engine/objects/Transform.hpp"
#include "gameplay/physics/AABB.hpp"
#include "gameplay/physics/PhysicsManager.hpp"
#include "gameplay/physics/RigidBody.hpp"
#include "gameplay/physics/TileMapCollision.hpp"
#include "platform/os/Random.hpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <new>
#include <vector>

namespace {

constexpr int32_t LevelWidth = 200;
constexpr int32_t LevelHeight = 50;
constexpr float Frame = 1.0f / 60.0f;

// The settings store of the Assets folder (for "Gravity"), the pools and a physics system, with
// bodies spread over the level above its floor.
class PhysicsWorld {
public:
    PhysicsWorld(int bodyCount, bool withShapes) {
        CreatePool(ComponentType::Transform, sizeof(Transform));
        CreateEntityPool(sizeof(IEntity));
        GlobalSettings = new Settings;
        physics = std::make_unique<PhysicsManager>();
        PhysicsManager::Instance = physics.get();
        BuildLevel();
        Platform::srand(1);
        // A lattice over the level's width and its upper 40 rows, a little jittered so that some
        // bodies start overlapping.
        const int columns = bodyCount < 100 ? bodyCount : 100;
        const int rows = (bodyCount + columns - 1) / columns;
        const float spacingX = 2.0f * LevelWidth / static_cast<float>(columns);
        const float spacingY = 80.0f / static_cast<float>(rows);
        for (int i = 0; i < bodyCount; ++i) {
            const float jitter = static_cast<float>(Platform::rand()) / Platform::RandMax;
            AddBody({(static_cast<float>(i % columns) + 0.5f) * spacingX + jitter, 20.0f + static_cast<float>(i / columns) * spacingY, 0.0f}, withShapes);
        }
    }

    ~PhysicsWorld() {
        for (IEntity* object : objects) {
            object->~IEntity();
            FreeEntity(object);
        }
        physics.reset();
        delete GlobalSettings;
        GlobalSettings = nullptr;
        DestroyPools();
    }

    // The frame as the engine runs it: the objects' updates (tile collision), then the step.
    void RunFrame() {
        for (IEntity* object : objects) {
            object->Update(Frame);
        }
        physics->Step(Frame);
    }

private:
    // Two solid rows of floor, and every seventh cell of the rows above it a solid tile.
    void BuildLevel() {
        cells.assign(static_cast<size_t>(LevelWidth) * LevelHeight, 0);
        for (size_t cell = 0; cell < cells.size(); ++cell) {
            const bool floor = cell >= cells.size() - 2 * LevelWidth;
            cells[cell] = floor || cell % 7 == 0 ? 1 : 0;
        }
        grid.width = LevelWidth;
        grid.height = LevelHeight;
        grid.cellCount = static_cast<int32_t>(cells.size());
        grid.liveCells = cells.data();
    }

    void AddBody(Vec3 position, bool withShape) {
        IEntity* object = new (AllocateEntity()) IEntity(static_cast<int>(objects.size()), position, {}, {1.0f, 1.0f, 1.0f}, "Untagged", "Body", true);
        objects.push_back(object);
        object->GetTransform()->Initialize();
        if (withShape) {
            auto* box = new AABB(object);
            box->SetHalfSize(0.5f, 0.5f);
            object->AddComponent(ComponentType::AABB, box);
            object->AddComponent(ComponentType::RigidBody, new RigidBody(object, box));
            object->AddComponent(ComponentType::TileMapCollision, new TileMapCollision(object, &grid));
        } else {
            object->AddComponent(ComponentType::RigidBody, new RigidBody(object, nullptr));
        }
        object->Initialize();
    }

    std::unique_ptr<PhysicsManager> physics;
    std::vector<int32_t> cells;
    LevelGrid grid;
    std::vector<IEntity*> objects;
};

void PhysicsFrame(benchmark::State& state) {
    PhysicsWorld world(static_cast<int>(state.range(0)), true);
    for (auto _ : state) {
        world.RunFrame();
    }
    state.counters["bodies_per_second"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)), benchmark::Counter::kIsRate);
}
BENCHMARK(PhysicsFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void IntegrateOnly(benchmark::State& state) {
    PhysicsWorld world(static_cast<int>(state.range(0)), false);
    for (auto _ : state) {
        world.RunFrame();
    }
    state.counters["bodies_per_second"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)), benchmark::Counter::kIsRate);
}
BENCHMARK(IntegrateOnly)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

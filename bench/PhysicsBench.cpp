// One physics frame of a level 50 tiles high: every body's tile collision, then the physics
// step (trigger pass over the bodies' box colliders, contact detection, ten impulse iterations,
// integration). Compare PhysicsFrame/1000 with IntegrateOnly/1000, the same bodies stepped
// without shapes, colliders or tile collision, so that the step only integrates them.
//
// How the frame grows with the bodies: PhysicsFrame keeps the level 200 tiles wide over 100,
// 1 000 and 10 000 bodies, so the bodies crowd and their contacts grow faster than they do
// (the counter "contacts" gives them per frame). PhysicsFrameSpread widens the level with the
// bodies, 10 of them for every 2 tiles, so that the contacts grow as the bodies do; it times
// the same 30 frames, after 300 untimed ones, with the broad phase and with every pair tested
// (AllPairs), which meet the same pairs and so step the same frames. PhysicsStepSpread times
// the step of those frames alone.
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

constexpr int32_t LevelHeight = 50;
constexpr float Frame = 1.0f / 60.0f;

// Where the bodies start: a lattice of columns 4 units apart over the level's width, its rows
// spread over 80 units above the floor.
struct Lattice {
    int columns;
    int32_t levelWidth;  // in tiles of 2 units
};

// 100 columns over a level 200 tiles wide, whatever the number of bodies.
Lattice Crowded(int bodyCount) { return {bodyCount < 100 ? bodyCount : 100, 200}; }

// 10 rows, with as many columns and as wide a level as that takes.
Lattice Spread(int bodyCount) {
    const int columns = bodyCount < 10 ? 1 : bodyCount / 10;
    return {columns, 2 * columns};
}

// The settings store of the Assets folder (for "Gravity"), the pools and a physics system, with
// bodies spread over the level above its floor.
class PhysicsWorld {
public:
    PhysicsWorld(int bodyCount, bool withShapes, Lattice lattice) : levelWidth(lattice.levelWidth) {
        CreatePool(ComponentType::Transform, sizeof(Transform));
        CreateEntityPool(sizeof(IEntity));
        GlobalSettings = new Settings;
        physics = std::make_unique<PhysicsManager>();
        PhysicsManager::Instance = physics.get();
        BuildLevel();
        Platform::srand(1);
        // The lattice over the level's width and its upper 40 rows, a little jittered so that some
        // bodies start overlapping.
        const int columns = lattice.columns;
        const int rows = (bodyCount + columns - 1) / columns;
        const float spacingX = 2.0f * static_cast<float>(levelWidth) / static_cast<float>(columns);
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
        UpdateObjects();
        Step();
    }
    void UpdateObjects() {
        for (IEntity* object : objects) {
            object->Update(Frame);
        }
    }
    void Step() {
        physics->Step(Frame);
        contacts += physics->GetContacts().size();
    }

    PhysicsManager& Physics() { return *physics; }
    // The contacts of every frame so far, summed.
    size_t contacts = 0;

private:
    // Two solid rows of floor, and every seventh cell of the rows above it a solid tile.
    void BuildLevel() {
        cells.assign(static_cast<size_t>(levelWidth) * LevelHeight, 0);
        for (size_t cell = 0; cell < cells.size(); ++cell) {
            const bool floor = cell >= cells.size() - 2 * static_cast<size_t>(levelWidth);
            cells[cell] = floor || cell % 7 == 0 ? 1 : 0;
        }
        grid.width = levelWidth;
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

    int32_t levelWidth;
    std::unique_ptr<PhysicsManager> physics;
    std::vector<int32_t> cells;
    LevelGrid grid;
    std::vector<IEntity*> objects;
};

void CountPerFrame(benchmark::State& state, const PhysicsWorld& world, size_t contactsBefore) {
    const double frames = static_cast<double>(state.iterations());
    state.counters["bodies_per_second"] = benchmark::Counter(frames * static_cast<double>(state.range(0)), benchmark::Counter::kIsRate);
    state.counters["contacts"] = static_cast<double>(world.contacts - contactsBefore) / frames;
}

void PhysicsFrame(benchmark::State& state) {
    PhysicsWorld world(static_cast<int>(state.range(0)), true, Crowded(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        world.RunFrame();
    }
    CountPerFrame(state, world, 0);
}
BENCHMARK(PhysicsFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

constexpr int UntimedFrames = 300;
constexpr int TimedFrames = 30;

void SpreadFrames(benchmark::State& state, bool broadPhase) {
    PhysicsWorld world(static_cast<int>(state.range(0)), true, Spread(static_cast<int>(state.range(0))));
    for (int frame = 0; frame < UntimedFrames; ++frame) {
        world.RunFrame();
    }
    const size_t contactsBefore = world.contacts;
    world.Physics().SetBroadPhase(broadPhase);
    for (auto _ : state) {
        world.RunFrame();
    }
    CountPerFrame(state, world, contactsBefore);
}

void PhysicsFrameSpread(benchmark::State& state) { SpreadFrames(state, true); }
BENCHMARK(PhysicsFrameSpread)->Arg(1000)->Arg(10000)->Iterations(TimedFrames)->Unit(benchmark::kMicrosecond);

// The physics step of those frames alone, without the objects' updates.
void PhysicsStepSpread(benchmark::State& state) {
    PhysicsWorld world(static_cast<int>(state.range(0)), true, Spread(static_cast<int>(state.range(0))));
    for (int frame = 0; frame < UntimedFrames; ++frame) {
        world.RunFrame();
    }
    const size_t contactsBefore = world.contacts;
    for (auto _ : state) {
        state.PauseTiming();
        world.UpdateObjects();
        state.ResumeTiming();
        world.Step();
    }
    CountPerFrame(state, world, contactsBefore);
}
BENCHMARK(PhysicsStepSpread)->Arg(1000)->Arg(10000)->Iterations(TimedFrames)->Unit(benchmark::kMicrosecond);

void PhysicsFrameSpreadAllPairs(benchmark::State& state) { SpreadFrames(state, false); }
BENCHMARK(PhysicsFrameSpreadAllPairs)->Arg(1000)->Arg(10000)->Iterations(TimedFrames)->Unit(benchmark::kMicrosecond);

void IntegrateOnly(benchmark::State& state) {
    PhysicsWorld world(static_cast<int>(state.range(0)), false, Crowded(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        world.RunFrame();
    }
    CountPerFrame(state, world, 0);
}
BENCHMARK(IntegrateOnly)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

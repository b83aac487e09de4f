// One rendered frame of a level crowded with sprites, through the graphics system as the game
// draws it: SpriteFrame/<sprites>/<batched>. The sprites show three textures, each in one run
// of the sprite list as a level's tiles or enemies of one kind are, turned, stretched and tinted
// over the camera's view; batched 1 draws the sprites of a run together, 0 each with a draw of
// its own (the baseline). The counter "draw_calls" gives the draws per frame on the recording
// back end. Under SDL_VIDEODRIVER=dummy the graphics system records; under xvfb-run it draws
// through OpenGL, and "frames_per_second" is the figure to read.
#include "engine/app/GameState.hpp"
#include "engine/data/Settings.hpp"
#include "engine/factory/FactoryAccess.hpp"
#include "engine/factory/FactoryManager.hpp"
#include "engine/messages/MessageDispatcher.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/objects/PoolRegistry.hpp"
#include "engine/objects/Transform.hpp"
#include "platform/graphics/RecordingDevice.hpp"
#include "presentation/graphics/GraphicsManager.hpp"
#include "presentation/graphics/ParticleEmitter.hpp"
#include "presentation/graphics/SpriteRenderer.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

// The graphics system at 800 x 600 and a factory, run in the scene fixture's folder with its
// level "Scene" loaded and count sprites added.
class CrowdedLevel {
public:
    explicit CrowdedLevel(int count) : previous(fs::current_path()) {
        fs::current_path("tests/presentation/graphics/fixtures/scene");
        CreatePool(ComponentType::Transform, sizeof(Transform));
        CreatePool(ComponentType::SpriteRenderer, sizeof(SpriteRenderer));
        CreatePool(ComponentType::ParticleEmitter, sizeof(ParticleEmitter));
        CreateEntityPool(sizeof(IEntity));
        GameState = GameplayState;
        GlobalSettings = new Settings;
        graphics = std::make_unique<GraphicsManager>(0, "Quorrin", nullptr, 0, false);
        graphics->Initialize();
        factory = std::make_unique<FactoryManager>(graphics.get());
        factory->LoadLevel("Scene");
        const char* const textures[] = {"Body.png", "Head.png", "SoulCore.png"};
        for (int i = 0; i < count; ++i) {
            const float x = static_cast<float>(i * 37 % 110) - 55.0f;
            const float y = static_cast<float>(i * 23 % 60) - 24.0f;
            const uint32_t colour = 0xC0000000u | (0x00FFFFFFu - static_cast<uint32_t>(i * 0x010305 % 0x00FFFFFF));
            IEntity* object = FactoryAccess::Instance->CreateSpriteObject("Crowd", textures[i * 3 / count], x, y, 0.0f, colour, false);
            Transform& transform = *object->GetTransform();
            transform.Rotation.z = static_cast<float>(i * 29 % 360);
            transform.Scale.x *= 1.0f + static_cast<float>(i % 5) * 0.25f;
        }
        factory->Initialize();
        factory->Update(1.0f / 60.0f);
        graphics->Update(1.0f / 60.0f);
    }
    CrowdedLevel(const CrowdedLevel&) = delete;
    CrowdedLevel& operator=(const CrowdedLevel&) = delete;
    ~CrowdedLevel() {
        factory->UnloadLevel();
        factory.reset();
        delete FactoryAccess::Instance;
        FactoryAccess::Instance = nullptr;
        graphics->Shutdown();
        graphics.reset();
        delete GlobalSettings;
        GlobalSettings = nullptr;
        MessageDispatcher::Instance->Clear();
        DestroyPools();
        GameState = MenuState;
        fs::current_path(previous);
    }

    GraphicsManager& Graphics() { return *graphics; }

private:
    fs::path previous;
    std::unique_ptr<GraphicsManager> graphics;
    std::unique_ptr<FactoryManager> factory;
};

void SpriteFrame(benchmark::State& state) {
    CrowdedLevel level(static_cast<int>(state.range(0)));
    GraphicsManager& graphics = level.Graphics();
    graphics.SetSpriteBatching(state.range(1) != 0);
    for (auto _ : state) {
        graphics.Render();
    }
    if (const auto* recording = dynamic_cast<const Platform::RecordingDevice*>(graphics.GetDevice())) {
        state.counters["draw_calls"] = static_cast<double>(recording->PresentedFrame().draws.size());
        state.SetLabel("recording");
    } else {
        state.SetLabel("OpenGL");
    }
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(SpriteFrame)->ArgsProduct({{1000, 10000}, {0, 1}})->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

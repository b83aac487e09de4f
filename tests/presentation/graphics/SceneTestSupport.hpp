#pragma once

#include "common/ScratchFolder.hpp"
#include "engine/objects/ComponentType.hpp"
#include "engine/factory/FactoryAccess.hpp"
#include "engine/factory/FactoryManager.hpp"
#include "engine/app/GameState.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/messages/MessageDispatcher.hpp"
#include "engine/objects/PoolRegistry.hpp"
#include "engine/data/Settings.hpp"
#include "engine/objects/Transform.hpp"
#include "platform/os/MessageBox.hpp"
#include "presentation/graphics/GraphicsManager.hpp"
#include "presentation/graphics/ParticleEmitter.hpp"
#include "presentation/graphics/SpriteRenderer.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The scene fixture's folder: a 4 x 5 level "Scene" whose "Camera" object (at world (0, 10))
// carries the main camera and the parallax background, and whose "Caption" object gets a
// text from "Scene.data"; a 4 x 5 level "Frame" with the same camera, a backdrop and a square
// in each corner of the camera's view; sprites "Body.png" (red), "Head.png" (white) and
// "SoulCore.png" (cyan); body-part tracks of the parts "Body" and "Head"; the three background
// layers; and the background speeds 1, 0.5 and 0.25.
inline std::filesystem::path SceneFolder() { return std::filesystem::absolute("tests/presentation/graphics/fixtures/scene"); }

// The game's systems as a gameplay level starts: settings, a graphics system (at 800 x 600 in a
// window unless a derived fixture's constructor picks another mode; a recording device under
// SDL's dummy driver, OpenGL on a display) and a factory, run beside the scene fixture's "Assets"
// folder. Message boxes are caught in a list.
class SceneTest : public testing::Test {
protected:
    static constexpr float FrameTime = 1.0f / 60.0f;

    void SetUp() override {
        CreatePool(ComponentType::Transform, sizeof(Transform));
        CreatePool(ComponentType::SpriteRenderer, sizeof(SpriteRenderer));
        CreatePool(ComponentType::ParticleEmitter, sizeof(ParticleEmitter));
        CreateEntityPool(sizeof(IEntity));
        Platform::SetMessageBoxSink([this](const char* text, const char*) { messages.push_back(text); });
        directory = std::make_unique<TestSupport::WorkingDirectory>(sceneFolder);
        GameState = GameplayState;
        Paused = false;
        GlobalSettings = new Settings;
        graphics = std::make_unique<GraphicsManager>(resolution, "Quorrin", nullptr, 0, fullscreen);
        ASSERT_TRUE(graphics->Initialize());
        factory = std::make_unique<FactoryManager>(graphics.get());
    }

    void TearDown() override {
        if (factory != nullptr) {
            factory->UnloadLevel();
            factory.reset();
        }
        delete FactoryAccess::Instance;
        FactoryAccess::Instance = nullptr;
        if (graphics != nullptr) {
            graphics->Shutdown();
            graphics.reset();
        }
        delete GlobalSettings;
        GlobalSettings = nullptr;
        MessageDispatcher::Instance->Clear();
        directory.reset();
        DestroyPools();
        Platform::SetMessageBoxSink(nullptr);
        GameState = MenuState;
        Paused = false;
    }

    // Loads the scene and initialises its objects, as a level starts.
    void StartScene() {
        factory->LoadLevel("Scene");
        ASSERT_TRUE(factory->Initialize());
    }

    IEntity& Find(const std::string& name) {
        IEntity* object = factory->FindObjectByName(name);
        EXPECT_NE(object, nullptr) << name;
        return *object;
    }

    // A runner object of the factory at translation, for body parts to hang from.
    IEntity* MakeRunner(Vec3 translation) {
        IEntity* runner = new (AllocateEntity()) IEntity(factory->GetObjectCount(), translation, {}, {1.0f, 1.0f, 1.0f}, "Untagged", "Runner", true);
        runner->GetTransform()->UpdateWorld();
        factory->AddObject(runner);
        return runner;
    }

    // One frame of the game's loop: the factory's objects, then the graphics lists, then the
    // picture.
    void RunFrame() {
        factory->Update(FrameTime);
        graphics->Update(FrameTime);
        factory->FlushDestroyQueue();
        graphics->Render();
    }

    // The mode the graphics system starts in: a resolution row, windowed or fullscreen.
    int resolution = 0;  // 800 x 600
    bool fullscreen = false;
    // Taken while the tests run in the repository's root.
    const std::filesystem::path sceneFolder = SceneFolder();
    std::vector<std::string> messages;
    std::unique_ptr<TestSupport::WorkingDirectory> directory;
    std::unique_ptr<GraphicsManager> graphics;
    std::unique_ptr<FactoryManager> factory;
};

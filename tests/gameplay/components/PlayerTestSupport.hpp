#pragma once

#include "common/ScratchFolder.hpp"
#include "engine/factory/FactoryAccess.hpp"
#include "engine/factory/FactoryManager.hpp"
#include "engine/app/GameState.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/messages/MessageDispatcher.hpp"
#include "engine/objects/PoolRegistry.hpp"
#include "engine/data/Settings.hpp"
#include "engine/objects/Transform.hpp"
#include "gameplay/components/LaserBeam.hpp"
#include "gameplay/components/PlayerController.hpp"
#include "gameplay/physics/PhysicsManager.hpp"
#include "gameplay/physics/RigidBody.hpp"
#include "platform/input/ScriptedInputSource.hpp"
#include "platform/os/MessageBox.hpp"
#include "presentation/graphics/ParticleEmitter.hpp"
#include "presentation/graphics/SpriteRenderer.hpp"
#include "presentation/input/InputManager.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace PlayerTest {

inline constexpr float FrameTime = 1.0f / 60.0f;

// The fixture folder, with its own settings, master list and levels, below the repository root
// where the tests start.
inline std::filesystem::path FixtureFolder() { return std::filesystem::absolute("tests/gameplay/components/fixtures"); }

// The settings of the fixture folder that the player's movement follows.
inline constexpr float RunSpeed = 8.0f;
inline constexpr float JumpVelocity = 16.0f;
inline constexpr float VariableJumpTime = 0.2f;
inline constexpr float VariableJumpPower = 1.25f;
inline constexpr float CoyoteTime = 0.15f;
inline constexpr float Gravity = -30.0f;
inline constexpr float LaserInterval = 0.25f;
inline constexpr float LaserSpeed = 30.0f;
// The top of the fixture levels' floor.
inline constexpr float FloorTop = 23.0f;
// The middle of the runner standing on it, and sliding on it: its box reaches 1.8 units below
// its middle, and 0.9 while it slides.
inline constexpr float StandingHeight = FloorTop + 1.8f;
inline constexpr float SlidingHeight = FloorTop + 0.9f;

// The systems a level of the player needs, run frame by frame as the engine runs them: the
// scripted pads and keys, the factory with the fixture's levels, and the physics. Pad 0 is
// plugged in.
class PlayerFixture : public testing::Test {
protected:
    void SetUp() override {
        GameState = GameplayState;
        Paused = false;
        CreatePool(ComponentType::Transform, sizeof(Transform));
        CreatePool(ComponentType::SpriteRenderer, sizeof(SpriteRenderer));
        CreatePool(ComponentType::ParticleEmitter, sizeof(ParticleEmitter));
        CreateEntityPool(sizeof(IEntity));
        Platform::SetMessageBoxSink([this](const char* text, const char*) { messages.emplace_back(text); });
        inFixture = std::make_unique<TestSupport::WorkingDirectory>(FixtureFolder());
        settings = std::make_unique<Settings>();
        GlobalSettings = settings.get();
        physics = std::make_unique<PhysicsManager>();
        PhysicsManager::Instance = physics.get();
        factory = std::make_unique<FactoryManager>(nullptr);
        source.SetPadConnected(0, true);
        input = std::make_unique<InputManager>();
        ASSERT_TRUE(input->Initialize());
    }

    void TearDown() override {
        factory->UnloadLevel();
        physics->Shutdown();
        MessageDispatcher::Instance->Clear();
        input.reset();
        factory.reset();
        delete FactoryAccess::Instance;
        FactoryAccess::Instance = nullptr;
        PhysicsManager::Instance = nullptr;
        physics.reset();
        GlobalSettings = nullptr;
        settings.reset();
        inFixture.reset();
        Platform::SetMessageBoxSink(nullptr);
        DestroyPools();
        GameState = MenuState;
        Paused = false;
    }

    // Loads and starts the level and gives its runner control, as a docking head would; then
    // lets the runner drop onto the floor and stand there.
    void StartLevel(const std::string& name) {
        factory->LoadLevel(name);
        ASSERT_TRUE(factory->Initialize());
        player = FindPlayer();
        ASSERT_NE(player, nullptr);
        player->hasControl = true;
        body = player->rigidBody;
        Run(30);
        ASSERT_TRUE(player->IsOnGround() || player->GetOwner()->GetTransform()->Translation.y == StandingHeight);
    }

    PlayerController* FindPlayer() const {
        for (IEntity* object : factory->GetObjects()) {
            if (object != nullptr && object->GetComponent(ComponentType::PlayerController) != nullptr) {
                return static_cast<PlayerController*>(object->GetComponent(ComponentType::PlayerController));
            }
        }
        return nullptr;
    }

    // One frame in the engine's order: input, the objects, the physics step, the world values
    // of the objects with sprites (which the graphics system brings up to date, and the next
    // trigger pass reads), then the objects queued for destruction.
    void Frame() {
        input->Update(FrameTime);
        factory->Update(FrameTime);
        physics->Step(FrameTime);
        for (IEntity* object : factory->GetObjects()) {
            if (object != nullptr && object->sprite != nullptr && !object->sprite->IsTileMode()) {
                object->sprite->UpdateWorldMatrix();
            }
        }
        factory->FlushDestroyQueue();
    }

    void Run(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            Frame();
        }
    }

    // The shot the player's next firing launches.
    LaserBeam* NextShot() const {
        LaserBeam* next = nullptr;
        EXPECT_TRUE(player->TakeLaserShot(next));
        player->ReturnLaserShot(next);
        return next;
    }

    // Holds or lets go of pad 0's buttons (XINPUT_GAMEPAD_ masks) with the sticks at rest.
    void SetButtons(uint16_t buttons) { source.SetPad(0, {.wButtons = buttons}); }

    Vec3& Translation() const { return player->GetOwner()->GetTransform()->Translation; }

    // The live objects of the name.
    std::vector<IEntity*> ObjectsNamed(const std::string& name) const {
        std::vector<IEntity*> found;
        for (IEntity* object : factory->GetObjects()) {
            if (object != nullptr && object->Name == name) {
                found.push_back(object);
            }
        }
        return found;
    }

    std::vector<std::string> messages;
    Platform::ScriptedInputSource source;
    std::unique_ptr<TestSupport::WorkingDirectory> inFixture;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<PhysicsManager> physics;
    std::unique_ptr<FactoryManager> factory;
    std::unique_ptr<InputManager> input;
    PlayerController* player = nullptr;
    RigidBody* body = nullptr;
};

}  // namespace PlayerTest

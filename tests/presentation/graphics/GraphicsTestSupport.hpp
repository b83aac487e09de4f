#pragma once

#include "engine/objects/ComponentType.hpp"
#include "engine/app/GameState.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/messages/MessageDispatcher.hpp"
#include "engine/objects/PoolRegistry.hpp"
#include "engine/objects/Transform.hpp"
#include "platform/graphics/RecordingDevice.hpp"
#include "platform/os/MessageBox.hpp"
#include "presentation/graphics/GraphicsManager.hpp"
#include "presentation/graphics/SpriteRenderer.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

// A 4 x 4 sheet whose 16 cells are one pixel each.
inline constexpr const char* SheetPath = "tests/presentation/graphics/fixtures/Sheet.png";

// Pools for objects, transforms and renderers as the engine makes them, the game state of a
// running menu, and message boxes caught in a list.
class GraphicsObjectsTest : public testing::Test {
protected:
    void SetUp() override {
        CreatePool(ComponentType::Transform, sizeof(Transform));
        CreatePool(ComponentType::SpriteRenderer, sizeof(SpriteRenderer));
        CreateEntityPool(sizeof(IEntity));
        GameState = MenuState;
        Paused = false;
        Platform::SetMessageBoxSink([this](const char* text, const char*) { messages.push_back(text); });
    }

    void TearDown() override {
        for (IEntity* object : objects) {
            object->~IEntity();
            FreeEntity(object);
        }
        DestroyPools();
        Platform::SetMessageBoxSink(nullptr);
        Paused = false;
        GameState = MenuState;
    }

    // An object at translation; it is initialised so that its transform's world values are set.
    IEntity* MakeObject(const std::string& name, Vec3 translation = {}) {
        IEntity* object = new (AllocateEntity()) IEntity(static_cast<int>(objects.size()), translation, {}, {1.0f, 1.0f, 1.0f}, "Untagged", name, true);
        object->GetTransform()->UpdateWorld();
        objects.push_back(object);
        return object;
    }

    // A renderer from pool 1 in the object's slot 1.
    static SpriteRenderer* AddRenderer(IEntity* object, Platform::GraphicsDevice* device, const std::string& state = "idle") {
        auto* renderer = new (AllocateFromPool(ComponentType::SpriteRenderer)) SpriteRenderer(object, device, 0xFFFFFFFF, state);
        object->AddComponent(ComponentType::SpriteRenderer, renderer);
        return renderer;
    }

    std::vector<std::string> messages;
    std::vector<IEntity*> objects;
};

// A windowed graphics system at 1600 x 900 on SDL's dummy video driver, which gives it a
// recording device.
class GraphicsSystemTest : public GraphicsObjectsTest {
protected:
    static constexpr int WindowedResolution = 4;

    void SetUp() override {
        GraphicsObjectsTest::SetUp();
        graphics = std::make_unique<GraphicsManager>(WindowedResolution, "Quorrin", nullptr, 0xFF808080, false);
        ASSERT_TRUE(graphics->Initialize());
        device = dynamic_cast<Platform::RecordingDevice*>(graphics->GetDevice());
        ASSERT_NE(device, nullptr);
    }

    void TearDown() override {
        GraphicsObjectsTest::TearDown();
        graphics->Shutdown();
        MessageDispatcher::Instance->Clear();
    }

    std::unique_ptr<GraphicsManager> graphics;
    Platform::RecordingDevice* device = nullptr;
};

#pragma once

#include "common/ScratchFolder.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/objects/PoolRegistry.hpp"
#include "engine/data/Settings.hpp"
#include "engine/objects/Transform.hpp"
#include "gameplay/physics/AABB.hpp"
#include "gameplay/physics/Circle.hpp"
#include "gameplay/physics/CollisionDelegate.hpp"
#include "gameplay/physics/PhysicsManager.hpp"
#include "gameplay/physics/RigidBody.hpp"
#include "platform/os/MessageBox.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

inline void PrintTo(const Vec2& v, std::ostream* out) { *out << "(" << v.x << ", " << v.y << ")"; }

// A component that only marks its slot as taken.
class MarkerComponent : public IComponent {
public:
    MarkerComponent(int typeId, IEntity* owner) : IComponent(typeId, owner, "component", true) {}
    bool Initialize() override { return true; }
};

// Writes "<listener> hears <other's name>" into a log for every contact its owner's body hears,
// and runs an action the test gives.
class Listener : public IComponent, public CollisionDelegate {
public:
    Listener(IEntity* owner, std::vector<std::string>& log, std::function<void()> action)
        : IComponent(ComponentType::Checkpoint, owner, "component", true), CollisionDelegate(owner), log(log), action(std::move(action)) {}

    bool Initialize() override {
        Register();
        return true;
    }
    void OnCollision(IEntity* other) override {
        log.push_back(GetOwner()->Name + " hears " + other->Name);
        if (action) {
            action();
        }
    }

private:
    std::vector<std::string>& log;
    std::function<void()> action;
};

// A running physics system with the gravity of its own settings file, and game objects made from
// the entity pool that the test gives bodies and colliders. The objects are destroyed before the
// system.
class PhysicsTest : public testing::Test {
protected:
    static constexpr float Gravity = -30.0f;
    static constexpr float FrameTime = 1.0f / 60.0f;

    void SetUp() override {
        CreatePool(ComponentType::Transform, sizeof(Transform));
        CreateEntityPool(sizeof(IEntity));
        Platform::SetMessageBoxSink([this](const char* text, const char*) { messages.push_back(text); });
        {
            TestSupport::WorkingDirectory inFolder(folder.Path());
            folder.Write("Assets/settings.json", "{\n\"___ PHYSICS SETTINGS ___\": 0.0,\n\"Gravity\": -30.0\n}\n");
            settings = std::make_unique<Settings>();
        }
        GlobalSettings = settings.get();
        physics = std::make_unique<PhysicsManager>();
        PhysicsManager::Instance = physics.get();
    }

    void TearDown() override {
        for (IEntity* object : objects) {
            object->~IEntity();
            FreeEntity(object);
        }
        physics.reset();
        GlobalSettings = nullptr;
        settings.reset();
        Platform::SetMessageBoxSink(nullptr);
        DestroyPools();
    }

    // An object at translation with its world values brought up to date.
    IEntity* MakeObject(Vec3 translation = {}, const std::string& name = "GameObject") {
        IEntity* object = new (AllocateEntity()) IEntity(static_cast<int>(objects.size()), translation, {}, {1.0f, 1.0f, 1.0f}, "Untagged", name, true);
        object->GetTransform()->Initialize();
        objects.push_back(object);
        return object;
    }

    // An initialised body in slot 9 built on a box of the given half sizes that the object does
    // not keep, as the level builder makes them.
    RigidBody* AddBoxBody(IEntity* object, float halfWidth, float halfHeight) {
        AABB box(object);
        box.SetHalfSize(halfWidth, halfHeight);
        return AddBody(object, box);
    }

    RigidBody* AddCircleBody(IEntity* object, float radius) {
        Circle circle(object);
        circle.Radius = radius;
        return AddBody(object, circle);
    }

    // An object at (x, y) with a box body; the contact solver's usual test subject.
    RigidBody* MakeBoxBody(float x, float y, float halfWidth = 1.0f, float halfHeight = 1.0f) {
        return AddBoxBody(MakeObject({x, y, 0.0f}), halfWidth, halfHeight);
    }

    // An initialised box collider in slot 10 of the object.
    static AABB* AddBoxCollider(IEntity* object, float halfWidth, float halfHeight) {
        auto* box = new AABB(object);
        box->SetHalfSize(halfWidth, halfHeight);
        object->AddComponent(ComponentType::AABB, box);
        box->Initialize();
        return box;
    }

    static Circle* AddCircleCollider(IEntity* object, float radius) {
        auto* circle = new Circle(object);
        circle->Radius = radius;
        object->AddComponent(ComponentType::Circle, circle);
        circle->Initialize();
        return circle;
    }

    // The settings store's gravity, which the system reads at every step.
    float& GravitySetting() {
        float* value = nullptr;
        settings->GetFloat("Gravity", value);
        return *value;
    }

    std::vector<std::string> messages;
    std::unique_ptr<PhysicsManager> physics;

private:
    static RigidBody* AddBody(IEntity* object, const Primitive& shape) {
        auto* body = new RigidBody(object, &shape);
        object->AddComponent(ComponentType::RigidBody, body);
        body->Initialize();
        return body;
    }

    TestSupport::ScratchFolder folder{"physics"};
    std::unique_ptr<Settings> settings;
    std::vector<IEntity*> objects;
};

#pragma once

#include "engine/objects/IComponent.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/objects/PoolRegistry.hpp"
#include "engine/objects/Transform.hpp"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

// Pools for transforms and game objects, made for one test and destroyed after it.
class PooledObjectsTest : public testing::Test {
protected:
    void SetUp() override {
        CreatePool(ComponentType::Transform, sizeof(Transform));
        CreateEntityPool(sizeof(IEntity));
    }
    void TearDown() override { DestroyPools(); }

    // A game object in a block of the entity pool, as the factory makes them.
    static IEntity* MakeObject(int id, const std::string& name, Vec3 translation = {}) {
        return new (AllocateEntity()) IEntity(id, translation, {}, {1.0f, 1.0f, 1.0f}, "Untagged", name, true);
    }

    static void DestroyObject(IEntity* object) {
        object->~IEntity();
        FreeEntity(object);
    }
};

// A component that writes what happens to it into a log, as "<label> <event>".
class RecordingComponent : public IComponent {
public:
    RecordingComponent(int typeId, IEntity* owner, std::vector<std::string>& log, std::string label)
        : IComponent(typeId, owner, "component", true), log(log), label(std::move(label)) {}
    ~RecordingComponent() override { log.push_back(label + " destroyed"); }

    bool Initialize() override {
        log.push_back(label + " initialized");
        return initializeSucceeds;
    }
    void Update(float) override { log.push_back(label + " updated"); }

    bool initializeSucceeds = true;

private:
    std::vector<std::string>& log;
    std::string label;
};

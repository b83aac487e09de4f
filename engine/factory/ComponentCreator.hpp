#pragma once

#include "engine/objects/ComponentType.hpp"
#include "engine/objects/PoolRegistry.hpp"
#include "engine/objects/Transform.hpp"

#include <new>
#include <string>
#include <utility>

class IComponent;
class IEntity;

// Makes components of one class by name, for the level builder's ".data" components. The new
// component is not added to its owner: the caller does that.
class ComponentCreator {
public:
    explicit ComponentCreator(std::string name) : name(std::move(name)) {}
    ComponentCreator(const ComponentCreator&) = delete;
    ComponentCreator& operator=(const ComponentCreator&) = delete;
    virtual ~ComponentCreator() = default;

    // A new component owned by owner, or null when no memory could be had for it.
    virtual IComponent* Create(IEntity* owner) = 0;

    std::string name;
};

// The creator of component class T, made with T's owner constructor.
template <class T>
class ComponentCreatorType : public ComponentCreator {
public:
    using ComponentCreator::ComponentCreator;

    IComponent* Create(IEntity* owner) override { return new T(owner); }
};

// A Transform is released into pool 0 like every Transform, so it is made in a block of that
// pool; it starts with zero translation, rotation and scale.
template <>
inline IComponent* ComponentCreatorType<Transform>::Create(IEntity* owner) {
    void* block = AllocateFromPool(ComponentType::Transform);
    return block != nullptr ? new (block) Transform(owner, {}, {}, {}) : nullptr;
}

/*
 * Gives components empty default hooks and one way to be destroyed, which picks pool or heap by
 * type id.
 */
#include "engine/objects/IComponent.hpp"

#include "engine/objects/ComponentType.hpp"
#include "engine/objects/PoolRegistry.hpp"
#include "script/vm/NativeTeardown.hpp"

void IComponent::Serialize(DynamicElement*, DataNode*) {}

void IComponent::Update(float) {}

void IComponent::Release() {}

void IComponent::Destroy() {
    if (!ownedByScript) {
        DestroyComponent(this);
    }
}

void DestroyComponent(IComponent* component) {
    const Mivra::NativeTeardown teardown;
    // Read first, as the component's members are gone once its destructor has run.
    const int typeId = component->GetTypeId();
    if (ComponentType::IsPooled(typeId)) {
        component->~IComponent();
        FreeToPool(typeId, component);
    } else {
        delete component;
    }
}

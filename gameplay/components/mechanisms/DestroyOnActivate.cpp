/*
 * Turns a broadcast message into the removal of the owner: Initialize registers the owned
 * listener, and from then until Release a destroy message queues the owner's id with the factory.
 */
#include "gameplay/components/mechanisms/DestroyOnActivate.hpp"

#include "engine/objects/ComponentType.hpp"
#include "engine/factory/FactoryAccess.hpp"
#include "engine/objects/IEntity.hpp"

#include <memory>

void DestroyListener::OnMessage(const Message*) { FactoryAccess::Instance->DestroyObject(owner->GetId()); }

DestroyOnActivate::DestroyOnActivate(IEntity* owner)
    : IComponent(ComponentType::DestroyOnActivate, owner, "component", true), listener(this, std::make_unique<DestroyListener>(owner)) {}

bool DestroyOnActivate::Initialize() {
    listener.Register(DestroyMessageType);
    return true;
}

void DestroyOnActivate::Release() { listener.Release(); }

/*
 * Gives back a held game object only if its live reference and the factory's list at the
 * remembered id agree.
 */
#include "engine/objects/EntityRef.hpp"

#include "engine/factory/FactoryAccess.hpp"
#include "engine/objects/IEntity.hpp"

#include <vector>

EntityRef::EntityRef(IEntity* object) : object(object), id(object != nullptr ? object->GetId() : -1) {}

IEntity* EntityRef::Get() const {
    IEntity* live = object.Get();
    if (live == nullptr || FactoryAccess::Instance == nullptr) {
        return nullptr;
    }
    const std::vector<IEntity*>& objects = FactoryAccess::Instance->GetObjects();
    // The range is tested before the lookup, as the list may now be shorter than the id.
    return id >= 0 && static_cast<size_t>(id) < objects.size() && objects[id] == live ? live : nullptr;
}

#include "script/vm/PointerManager.hpp"

#include "script/types/BoundType.hpp"
#include "script/vm/Handle.hpp"
#include "script/vm/HandleManagerRegistry.hpp"
#include "script/vm/LiveObjects.hpp"

namespace Mivra {

const int32_t PointerManager::Id = HandleManagerRegistry::GetInstance().NewId();

Vorn::String PointerManager::GetName() const {
    static const Vorn::String name("Global Pointer");
    return name;
}

void PointerManager::Allocate(BoundType*, Handle&, int32_t) {}

// Serial 0 is left for objects of types that are not listed, which are never checked; a pointer
// to an object of a listed type that is not listed is a pointer to a dead object and makes a
// null handle.
void PointerManager::ObjectToHandle(void* object, Handle& handle) {
    uint64_t serial = LiveObjects::SerialOf(object);
    if (serial == 0 && handle.StoredType != nullptr && handle.StoredType->ListsObjects()) object = nullptr;
    handle.SetDataWord(0, reinterpret_cast<uintptr_t>(object));
    handle.SetDataWord(1, serial);
    handle.Flags |= Handle::NotCounted;
}

void* PointerManager::HandleToObject(const Handle& handle) const {
    void* object = reinterpret_cast<void*>(handle.GetDataWord(0));
    uint64_t serial = handle.GetDataWord(1);
    return serial == 0 || LiveObjects::SerialOf(object) == serial ? object : nullptr;
}

}  // namespace Mivra

#include "script/vm/PointerManager.hpp"

#include "script/vm/Handle.hpp"
#include "script/vm/HandleManagerRegistry.hpp"

namespace Mivra {

const int32_t PointerManager::Id = HandleManagerRegistry::GetInstance().NewId();

Vorn::String PointerManager::GetName() const {
    static const Vorn::String name("Global Pointer");
    return name;
}

void PointerManager::Allocate(BoundType*, Handle&, int32_t) {}

void PointerManager::ObjectToHandle(void* object, Handle& handle) {
    handle.SetDataWord(0, reinterpret_cast<uintptr_t>(object));
    handle.Flags |= Handle::NotCounted;
}

void* PointerManager::HandleToObject(const Handle& handle) const {
    return reinterpret_cast<void*>(handle.GetDataWord(0));
}

}  // namespace Mivra

#include "script/vm/StackManager.hpp"

#include "script/vm/Handle.hpp"
#include "script/vm/HandleManagerRegistry.hpp"

namespace Mivra {

const int32_t StackManager::Id = HandleManagerRegistry::GetInstance().NewId();

Vorn::String StackManager::GetName() const {
    static const Vorn::String name("Stack Object");
    return name;
}

void StackManager::Allocate(BoundType*, Handle&, int32_t) {}

void StackManager::ObjectToHandle(void* object, Handle& handle) {
    handle.SetDataWord(0, reinterpret_cast<uintptr_t>(object));
}

void* StackManager::HandleToObject(const Handle& handle) const {
    return reinterpret_cast<void*>(handle.GetDataWord(0));
}

HandleManager* CreateStackManager(ExecutableState* state) { return new StackManager(state); }

}  // namespace Mivra

/*
 * Turns a handle's two data words into a pointer: word 0 is the address of a frame record, word 1
 * the generation it had when the handle was bound, and a different generation now means that the
 * frame is gone.
 */
#include "script/vm/StackManager.hpp"

#include <cstdint>

#include "script/vm/HandleManagerRegistry.hpp"

namespace Mivra {

const int32_t StackManager::Id = HandleManagerRegistry::GetInstance().NewId();

Vorn::String StackManager::GetName() const {
    static const Vorn::String name("Stack Object");
    return name;
}

void StackManager::Allocate(BoundType*, Handle&, int32_t) {}

void StackManager::ObjectToHandle(void* object, Handle& handle) { BindToAddress(handle, object); }

const FrameLifetime StackManager::OutsideTheStack{nullptr, UINT64_MAX};

void* StackManager::HandleToObject(const Handle& handle) const {
    const auto* frame = reinterpret_cast<const FrameLifetime*>(handle.GetDataWord(0));
    if (frame->Generation == handle.GetDataWord(1)) [[likely]]
        return frame->StackBase;
    // Objects outside the stack normally end up here: their word 1 is an address, which does not
    // match UINT64_MAX, and it is returned as it stands.
    return frame == &OutsideTheStack ? reinterpret_cast<void*>(handle.GetDataWord(1)) : nullptr;
}

uint32_t StackManager::Hash(const Handle& handle) const {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle.Dereference()));
}

HandleManager* CreateStackManager(ExecutableState* state) { return new StackManager(state); }

}  // namespace Mivra

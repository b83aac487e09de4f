#include "script/vm/HeapManager.hpp"

#include <cerrno>
#include <cstdlib>

#include "script/types/BoundType.hpp"
#include "script/vm/ExecutableState.hpp"
#include "script/vm/Handle.hpp"
#include "script/vm/HandleManagerRegistry.hpp"
#include "support/ErrorReporting.hpp"

namespace Mivra {

namespace {

HeapBlockHeader* HeaderOf(const void* object) {
    return reinterpret_cast<HeapBlockHeader*>(static_cast<unsigned char*>(const_cast<void*>(object)) -
                                              sizeof(HeapBlockHeader));
}

}  // namespace

const int32_t HeapManager::Id = HandleManagerRegistry::GetInstance().NewId();

HeapManager::HeapManager(ExecutableState* owner) : HandleManager(owner, true) {
    slots.SetCapacity(SlotCount);
    if (slots.Capacity() != SlotCount) {
        Vorn::CheckPosixResult(ENOMEM, "Failed to allocate the %u object slots of a script heap.", SlotCount);
        return;
    }
    slots.Resize(SlotCount);
    for (uint32_t i = 0; i + 1 < SlotCount; ++i) slots[i]->NextFree = slots[i + 1];
    firstFree = slots[0];
}

HeapManager::~HeapManager() {
    for (HeapSlot& slot : slots) std::free(slot.Memory);
}

void HeapManager::ReleaseHeldObjects() {
    for (HeapSlot& slot : slots) slot.Destroying = slot.Memory != nullptr;
    for (HeapSlot& slot : slots)
        if (slot.Memory != nullptr) WholeObject(slot).ReleaseContents();
}

Vorn::String HeapManager::GetName() const {
    static const Vorn::String name("Heap Object");
    return name;
}

void HeapManager::Allocate(BoundType* type, Handle& handle, int32_t customFlags) {
    if (firstFree == nullptr) {
        handle.Manager = nullptr;
        return;
    }
    HeapSlot* slot = firstFree;

    void* block = std::calloc(1, type->GetAllocatedSize() + BlockOverhead);
    if (block == nullptr) {
        handle.Manager = nullptr;
        return;
    }
    *static_cast<HeapBlockHeader*>(block) = {slot, type};

    firstFree = slot->NextFree;
    uint16_t depth = Destructions.NewObjectDepth();
    *slot = {block, nextUniqueId, 1, customFlags == 1, false, false, depth, nullptr};
    if (depth != 0) [[unlikely]]
        Destructions.NoteMadeInDestruction(*slot);
    ++nextUniqueId;
    ++liveCount;

    handle.Flags |= customFlags == 1 ? Handle::NotCounted | Handle::HeapObject : Handle::HeapObject;
    handle.SetDataWord(0, slot->UniqueId);
    handle.SetDataWord(1, reinterpret_cast<uintptr_t>(slot));
}

void HeapManager::ObjectToHandle(void* object, Handle& handle) {
    HeapSlot* slot = HeaderOf(object)->Slot;
    handle.Flags |= Handle::HeapObject;
    if (slot->NeverFreed)
        handle.Flags |= Handle::NotCounted;
    else
        ++slot->ReferenceCount;
    handle.SetDataWord(0, slot->UniqueId);
    handle.SetDataWord(1, reinterpret_cast<uintptr_t>(slot));
}

void* HeapManager::HandleToObject(const Handle& handle) const {
    HeapSlot* slot = FindLiveSlot(handle);
    return slot != nullptr ? slot->Object() : nullptr;
}

// Counting through a handle whose object is gone would count for whatever object now holds
// the slot, which could then never be freed.
void HeapManager::AddReference(Handle& handle) {
    if (HeapSlot* slot = FindLiveSlot(handle)) ++slot->ReferenceCount;
}

int32_t HeapManager::ReleaseReference(Handle& handle) {
    HeapSlot* slot = FindLiveSlot(handle);
    if (slot == nullptr) return 1;
    return --slot->ReferenceCount == 0 ? 0 : 1;
}

// A handle whose object is already gone frees nothing: the slot may hold another object now.
void HeapManager::Delete(Handle& handle) {
    if (HeapSlot* slot = FindLiveSlot(handle)) Free(*slot);
}

void HeapManager::NoteNativePartPending(const Handle& handle) {
    handle.LiveHeapSlot()->NativePartPending = true;
    ++GetOwner()->UnbuiltNativeParts;
}

void HeapManager::EndPending(HeapSlot& slot) {
    slot.NativePartPending = false;
    if (ExecutableState* state = GetOwner()) --state->UnbuiltNativeParts;
}

void HeapManager::Free(HeapSlot& slot) {
    if (slot.NativePartPending) [[unlikely]]
        EndPending(slot);
    std::free(slot.Memory);
    slot.Memory = nullptr;
    slot.UniqueId = HeapSlot::NoObject;
    slot.NextFree = firstFree;
    firstFree = &slot;
    --liveCount;
}

bool HeapManager::CanDelete(const Handle&) const { return true; }

BoundType* HeapManager::GetBlockType(const void* object) { return HeaderOf(object)->StoredType; }

HandleManager* CreateHeapManager(ExecutableState* state) { return new HeapManager(state); }

}  // namespace Mivra

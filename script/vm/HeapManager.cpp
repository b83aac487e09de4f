/*
 * Makes, counts and frees the script objects of one state. Allocate pairs a zeroed block from the
 * cache with a slot and writes the slot's address into the block's header, so that each leads to
 * the other. Handles carry the slot's id and address, and lookups from a handle compare the ids,
 * which turns a stale handle into null. When ReleaseReference returns 0 the slot is still live, so
 * the object can be destroyed through its handle before Delete gives block and slot back for
 * reuse.
 */
#include "script/vm/HeapManager.hpp"

#include <cerrno>
#include <cstdlib>
#include <new>

#include "script/types/BoundType.hpp"
#include "script/vm/ExecutableState.hpp"
#include "script/vm/Handle.hpp"
#include "script/vm/HandleManagerRegistry.hpp"
#include "support/ErrorReporting.hpp"

namespace Mivra {

namespace {

HeapBlockHeader* HeaderOf(const void* object) {
    // The header's 16 bytes end where the object begins, so this holds only for the address of a
    // whole object, not of a part inside it.
    return reinterpret_cast<HeapBlockHeader*>(static_cast<unsigned char*>(const_cast<void*>(object)) -
                                              sizeof(HeapBlockHeader));
}

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer every block goes back to the C heap when its object is freed, so that
// the sanitizer still finds a use of an object's memory after the object is gone.
constexpr size_t KeptBlockBytes = 0;
#else
constexpr size_t KeptBlockBytes = 32 * 1024 * 1024;
#endif

// The block of an object of the type: its allocated size and the overhead.
size_t BlockSizeOf(const BoundType* type) { return size_t{type->GetAllocatedSize()} + HeapManager::BlockOverhead; }

}  // namespace

const int32_t HeapManager::Id = HandleManagerRegistry::GetInstance().NewId();

HeapManager::HeapManager(ExecutableState* owner) : HandleManager(owner, true), blocks(KeptBlockBytes) {
    // Handles and block headers keep slot addresses, so the table takes its full capacity here and
    // must never move its slots.
    slots.SetCapacity(SlotCount);
    if (slots.Capacity() != SlotCount)
        Vorn::CheckPosixResult(ENOMEM, "Failed to allocate the %u object slots of a script heap.", SlotCount);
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

HeapSlot* HeapManager::TakeSlot() {
    if (HeapSlot* slot = firstFree) {
        firstFree = slot->NextFree;
        return slot;
    }
    const uint32_t made = slots.Size();
    if (made == slots.Capacity()) return nullptr;
    slots.SetCount(made + 1);
    return new (slots[made]) HeapSlot();
}

void HeapManager::Allocate(BoundType* type, Handle& handle, int32_t customFlags) {
    // Every slot made is either live or on the free list, so a live count below the capacity
    // guarantees that TakeSlot finds one. Testing it first also avoids taking a block that no slot
    // could hold.
    void* block = liveCount < slots.Capacity() ? blocks.Take(BlockSizeOf(type)) : nullptr;
    if (block == nullptr) {
        handle.Manager = nullptr;
        return;
    }
    HeapSlot* slot = TakeSlot();
    *static_cast<HeapBlockHeader*>(block) = {slot, type};

    // The slot starts with a count of 1, which stands for the handle filled below.
    uint16_t depth = Destructions.NewObjectDepth();
    *slot = {block, nextUniqueId, 1, customFlags == 1, false, false, depth, nullptr};
    if (depth != 0) [[unlikely]]
        Destructions.NoteMadeInDestruction(*slot);
    // The 32-bit counter wraps from 4294967295 to 0, so no object gets the 64-bit NoObject as its
    // id.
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
    // Give writes its own list record over the header or frees the block, so the type must be read
    // first.
    const BoundType* type = HeaderOf(slot.Object())->StoredType;
    // With an allocated size of 40 the block has 304 bytes, of which 56 count as written; the 248
    // behind the object must still be zero, since the cache does not clear them again.
    blocks.Give(slot.Memory, BlockSizeOf(type), sizeof(HeapBlockHeader) + type->GetAllocatedSize());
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

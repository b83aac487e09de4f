#pragma once

#include <cstdint>

namespace Mivra {

class BoundType;

// One entry of a heap manager's fixed table of objects; free slots form a list.
struct HeapSlot {
    static constexpr uint32_t NeverUsedId = 0xFFFFFFFF;

    // The slot while it still holds the object of the unique id; otherwise null.
    static HeapSlot* FindLive(uintptr_t uniqueId, uintptr_t slotAddress) {
        auto* slot = reinterpret_cast<HeapSlot*>(slotAddress);
        if (slot == nullptr || slot->Memory == nullptr || slot->UniqueId != uniqueId) return nullptr;
        return slot;
    }

    // The object in the slot's block.
    void* Object() const;

    // The object's block; null while the slot is free.
    void* Memory = nullptr;
    // The id of the object that holds or last held the slot; NeverUsedId for a slot never used.
    // Ids run on without reuse (for 2^32 allocations), so a handle to an older object never
    // matches the slot again.
    uint32_t UniqueId = NeverUsedId;
    int32_t ReferenceCount = 0;
    // As given to Allocate; 1 means reference counting never frees the object.
    int32_t CustomFlags = 0;
    // Set while the object's destructors and release steps run, so that a release or delete that
    // they cause meanwhile leaves the object to the destruction under way.
    bool Destroying = false;
    HeapSlot* NextFree = nullptr;
};

// The start of every heap block; the object follows it.
struct HeapBlockHeader {
    HeapSlot* Slot;
    // The type the object was allocated as, its most derived type.
    BoundType* StoredType;
};

inline void* HeapSlot::Object() const { return static_cast<unsigned char*>(Memory) + sizeof(HeapBlockHeader); }

}  // namespace Mivra

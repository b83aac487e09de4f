#pragma once

#include <cstdint>

namespace Mivra {

class BoundType;

// One entry of a heap manager's fixed table of objects; free slots form a list.
struct HeapSlot {
    // The id of a slot that holds no object. Object ids are 32-bit numbers, so no handle's id
    // ever equals it, and one compare of the ids tells whether the slot still holds a handle's
    // object.
    static constexpr uint64_t NoObject = UINT64_MAX;

    // The slot while it still holds the object of the unique id; otherwise null.
    [[gnu::always_inline]] static HeapSlot* FindLive(uintptr_t uniqueId, uintptr_t slotAddress) {
        auto* slot = reinterpret_cast<HeapSlot*>(slotAddress);
        if (slot == nullptr || slot->UniqueId != uniqueId) [[unlikely]]
            return nullptr;
        return slot;
    }

    // The object in the slot's block.
    void* Object() const;

    // The object's block; null while the slot is free.
    void* Memory = nullptr;
    // The id of the object that the slot holds; NoObject while the slot is free. Ids run on
    // without reuse (for 2^32 allocations), so a handle to an older object never matches the
    // slot again.
    uint64_t UniqueId = NoObject;
    int32_t ReferenceCount = 0;
    // Custom flags 1 given to Allocate: reference counting never frees the object.
    bool NeverFreed : 1 = false;
    // Set from the moment the object's destruction starts or is put off until it is freed, so
    // that a release or delete that happens meanwhile leaves the object to that destruction.
    bool Destroying : 1 = false;
    // Set for an object made to be built by a constructor call, whose types include a native
    // part, until a bound constructor has built that part: destroying the object before then
    // ends neither that part nor the object's script destructors, and no native function may
    // take the object meanwhile (ExecutableState::UnbuiltNativeParts).
    bool NativePartPending : 1 = false;
    // How many destructions, each one made by the one before, led to the object: 0 for an object
    // made outside destructions. Kept by the heap's DestructionSchedule.
    uint16_t DestructionDepth = 0;
    HeapSlot* NextFree = nullptr;
};
// A heap's table holds a hundred thousand of them.
static_assert(sizeof(HeapSlot) == 32);

// The start of every heap block; the object follows it.
struct HeapBlockHeader {
    HeapSlot* Slot;
    // The type the object was allocated as, its most derived type.
    BoundType* StoredType;
};

inline void* HeapSlot::Object() const { return static_cast<unsigned char*>(Memory) + sizeof(HeapBlockHeader); }

}  // namespace Mivra

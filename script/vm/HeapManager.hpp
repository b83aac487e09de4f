#pragma once

#include <cstdint>

#include "script/vm/HandleManager.hpp"
#include "support/Array.hpp"

namespace Mivra {

// One entry of a heap manager's fixed table of objects; free slots form a list.
struct HeapSlot {
    static constexpr uint32_t NeverUsedId = 0xFFFFFFFF;

    // The object's block; null while the slot is free.
    void* Memory = nullptr;
    // The id of the object that holds or last held the slot; NeverUsedId for a slot never used.
    // Ids run on without reuse (for 2^32 allocations), so a handle to an older object never
    // matches the slot again.
    uint32_t UniqueId = NeverUsedId;
    int32_t ReferenceCount = 0;
    // As given to Allocate; 1 means reference counting never frees the object.
    int32_t CustomFlags = 0;
    HeapSlot* NextFree = nullptr;
};

// The start of every heap block; the object follows it.
struct HeapBlockHeader {
    HeapSlot* Slot;
    // The type the object was allocated as, its most derived type.
    BoundType* StoredType;
};

// Holds the script objects of one state in a fixed table of slots. Heap handles keep the
// object's unique id and its slot, so a handle whose object was deleted resolves to null,
// also after the slot has been given to a new object.
class HeapManager : public HandleManager {
public:
    static constexpr uint32_t SlotCount = 100000;
    // Added to the object's allocated size in every block: the header, then zeroed bytes
    // behind the object.
    static constexpr uint32_t BlockOverhead = 264;
    static_assert(BlockOverhead > sizeof(HeapBlockHeader));

    // The manager kind's id in the handle-manager registry.
    static const int32_t Id;

    // A slot table that cannot be allocated is reported on the debug-print channel of failed
    // system calls; the manager then has no slots, so every allocation gives a null handle.
    explicit HeapManager(ExecutableState* owner);
    // Frees every block still held, without running any release step.
    ~HeapManager() override;

    Vorn::String GetName() const override;
    // Leaves the handle null (no manager) when every slot is taken.
    void Allocate(BoundType* type, Handle& handle, int32_t customFlags) override;
    // The object must live in a block of this manager.
    void ObjectToHandle(void* object, Handle& handle) override;
    void* HandleToObject(const Handle& handle) const override;
    void AddReference(Handle& handle) override;
    int32_t ReleaseReference(Handle& handle) override;
    void Delete(Handle& handle) override;
    bool CanDelete(const Handle& handle) const override;

    // The type a live object of this manager was allocated as.
    static BoundType* GetBlockType(const void* object);

    uint32_t GetLiveCount() const { return liveCount; }

private:
    // Lets tests start the ids near the end of their range.
    friend struct HeapManagerProbe;

    // The handle's slot while it still holds the handle's object; otherwise null.
    HeapSlot* FindLiveSlot(const Handle& handle) const;

    Vorn::Array<HeapSlot> slots;
    HeapSlot* firstFree = nullptr;
    uint32_t liveCount = 0;
    uint32_t nextUniqueId = 0;
};

// The factory that the language set-up registers under the heap manager's id.
HandleManager* CreateHeapManager(ExecutableState* state);

}  // namespace Mivra

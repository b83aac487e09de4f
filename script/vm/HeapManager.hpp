#pragma once

#include <cstdint>

#include "script/vm/DestructionSchedule.hpp"
#include "script/vm/Handle.hpp"
#include "script/vm/HeapBlockCache.hpp"
#include "script/vm/HandleManager.hpp"
#include "script/vm/HeapSlot.hpp"
#include "support/Array.hpp"

namespace Mivra {

// Holds the script objects of one state in a fixed table of slots. Heap handles keep the
// object's unique id and its slot, so a handle whose object was deleted resolves to null,
// also after the slot has been given to a new object. The table's memory is taken at once but
// its slots are made as objects first need them: a freed slot is reused before a new one, which
// hands out the slots in the same order as a free list running through the whole table would.
class HeapManager final : public HandleManager {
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

    // For a state being torn down: releases what every object still held holds in its fields
    // and in its native part (Handle::ReleaseContents), without script destructors. Every
    // object is marked as being destroyed first, so objects that refer to each other, or to
    // themselves, are each released exactly once and none is freed before the manager goes.
    void ReleaseHeldObjects();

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

    // Frees the object of the slot, already destroyed, and the slot with it.
    void Free(HeapSlot& slot);
    // The type a live object of this manager was allocated as.
    static BoundType* GetBlockType(const void* object);
    // A handle to the whole object that the slot holds, as what it was allocated as; not counted.
    Handle WholeObject(HeapSlot& slot) {
        Handle object;
        object.StoredType = static_cast<const HeapBlockHeader*>(slot.Memory)->StoredType;
        object.Manager = this;
        object.Flags = Handle::NotCounted | Handle::HeapObject;
        object.SetDataWord(0, slot.UniqueId);
        object.SetDataWord(1, reinterpret_cast<uintptr_t>(&slot));
        return object;
    }

    // Marks the native part of the object that the handle, new from this manager, refers to
    // as still to be built (HeapSlot::NativePartPending), counted in the owner's
    // ExecutableState::UnbuiltNativeParts until it is built or the object is freed.
    void NoteNativePartPending(const Handle& handle);
    // Whether the handle's object, live, waits for a bound constructor to build its native part.
    static bool IsNativePartPending(const Handle& handle) {
        const HeapSlot* slot = handle.LiveHeapSlot();
        return slot != nullptr && slot->NativePartPending;
    }
    // Records that a bound constructor has built the native part of the object that the handle
    // refers to, when that is a heap object.
    static void NoteNativePartBuilt(const Handle& handle) {
        if ((handle.Flags & Handle::HeapObject) == 0) return;
        HeapSlot* slot = handle.LiveHeapSlot();
        if (slot != nullptr && slot->NativePartPending) static_cast<HeapManager*>(handle.Manager)->EndPending(*slot);
    }

    // The handle's slot while it still holds the handle's object; otherwise null.
    static HeapSlot* FindLiveSlot(const Handle& handle) { return handle.LiveHeapSlot(); }

    uint32_t GetLiveCount() const { return liveCount; }

    // The order and depth of the destructions of the manager's objects (Handle::DestructAndDelete).
    DestructionSchedule Destructions;

private:
    // The last slot freed, or else a new one; null when every slot holds an object.
    HeapSlot* TakeSlot();
    // Clears the slot's NativePartPending and takes it off the owner's count.
    void EndPending(HeapSlot& slot);

    // Lets tests start the ids near the end of their range.
    friend struct HeapManagerProbe;

    // Holds the slots made so far; its capacity is the whole table.
    Vorn::Array<HeapSlot> slots;
    // The slots freed since they were made, the last freed first.
    HeapSlot* firstFree = nullptr;
    HeapBlockCache blocks;
    uint32_t liveCount = 0;
    uint32_t nextUniqueId = 0;
};

// The factory that the language set-up registers under the heap manager's id.
HandleManager* CreateHeapManager(ExecutableState* state);

}  // namespace Mivra

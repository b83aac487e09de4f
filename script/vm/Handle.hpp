#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

#include "script/vm/HandleManager.hpp"
#include "script/vm/HeapSlot.hpp"

namespace Mivra {

class BoundType;
class ExecutableState;
class Function;
class HeapManager;

// A reference to a script-visible object: the object's type, the manager that knows how to
// find, count, compare and free it, an offset into the object and bytes that belong to the
// manager. All-zero bytes are a null handle, so zero-filled script memory holds null handles.
// The same layout is the script stack slot of every reference-typed value.
class Handle {
public:
    // Flag bit 0: copies and releases never touch a reference count.
    static constexpr uint8_t NotCounted = 1;
    // Flag bit 1: a heap manager filled the handle, so its object is found and counted here in
    // line from the handle alone. A heap handle made without it goes through its manager, with
    // the same result.
    static constexpr uint8_t HeapObject = 2;
    static constexpr size_t DataWordCount = 2;

    Handle() = default;
    // Copies every field, then adds a reference unless the handle is not counted.
    Handle(const Handle& other)
        : StoredType(other.StoredType), Manager(other.Manager), Offset(other.Offset), Flags(other.Flags) {
        std::memcpy(Data, other.Data, sizeof(Data));
        AddReference();
    }
    // Stores a counted copy of the other handle, then releases the reference this handle held.
    // The old object is destroyed only once the new one is in place, so its destructors find
    // the handle already holding its new value, and what they store in it stays there. A
    // release that ends no object and goes through no manager is done in line, and first: no
    // destructor can tell it from the store.
    Handle& operator=(const Handle& other) {
        if (!ReleasesInLine()) [[unlikely]]
            return AssignThenRelease(other);
        Release();
        StoredType = other.StoredType;
        Manager = other.Manager;
        Offset = other.Offset;
        Flags = other.Flags;
        std::memcpy(Data, other.Data, sizeof(Data));
        AddReference();
        return *this;
    }
    // Releases one reference; the object is destroyed and freed when it was the last.
    ~Handle() { Release(); }
    // Leaves the handle null, then releases the reference it held, as assignment does.
    void Clear() {
        if (ReleasesInLine()) [[likely]] {
            Release();
            new (this) Handle();
            return;
        }
        Handle released(*this, TakeOver);
        new (this) Handle();
    }

    // The object's address plus the offset; null without manager or stored type, or when the
    // manager no longer knows the object.
    [[gnu::always_inline]] void* Dereference() const {
        if ((Flags & HeapObject) != 0) {
            HeapSlot* slot = LiveHeapSlot();
            if (slot == nullptr || StoredType == nullptr) return nullptr;
            return static_cast<unsigned char*>(slot->Object()) + Offset;
        }
        if (Manager == nullptr || StoredType == nullptr) return nullptr;
        return DereferenceThroughManager();
    }
    bool IsNull() const { return Dereference() == nullptr; }
    // The slot of a heap handle's object while it still holds that object; otherwise null.
    [[gnu::always_inline]] HeapSlot* LiveHeapSlot() const {
        return HeapSlot::FindLive(GetDataWord(0), GetDataWord(1));
    }
    BoundType* GetStoredType() const { return StoredType; }

    // Both null, or the same manager says so, or (for different managers) the same address.
    bool operator==(const Handle& other) const;
    bool operator!=(const Handle& other) const { return !(*this == other); }

    // Deletes the object when its manager allows it and clears this handle. True for a null
    // handle and after a deletion; false for a handle into a member of another object or an
    // object whose manager does not allow deletion. A heap object whose destruction is under way
    // is left to it: true, and nothing happens.
    bool Delete();
    // Runs the object's destructors and release steps from its most derived type towards its
    // bases, then lets the manager free it. The handle is marked not counted first. Only a
    // manager that belongs to a state runs destructors and release steps, and its script
    // destructors only while the state runs them. Nothing happens for a heap object whose
    // destruction is under way already. Every destruction of a heap object starts here: one
    // released while the host tears native objects down is kept for
    // ExecutableState::RunDeferredDestructions; otherwise its heap's DestructionSchedule decides
    // whether it runs at once or after the destructions under way, and whether its script
    // destructors may run.
    void DestructAndDelete();
    // What a state being torn down does for a whole object that its heap still holds: the
    // release steps of DestructAndDelete and the destructors of native types, without the
    // script destructors and without freeing the object.
    void ReleaseContents() const;

    // The manager's data words; a manager that keeps a value of its own in the data (the
    // String manager) places it at the start of Data.
    uintptr_t GetDataWord(size_t index) const {
        uintptr_t word;
        std::memcpy(&word, Data + index * sizeof(uintptr_t), sizeof(word));
        return word;
    }
    void SetDataWord(size_t index, uintptr_t word) {
        std::memcpy(Data + index * sizeof(uintptr_t), &word, sizeof(word));
    }

    // The type of the referenced object; null in a null handle.
    BoundType* StoredType = nullptr;
    // Null in a null handle.
    HandleManager* Manager = nullptr;
    // Added to the manager's object address; not zero for a handle to a value inside another object.
    int32_t Offset = 0;
    uint8_t Flags = 0;
    alignas(uintptr_t) unsigned char Data[DataWordCount * sizeof(uintptr_t)] = {};

    // Whether releasing the handle's reference ends no object and goes through no manager: the
    // handle is null or not counted, or a heap handle whose object is gone or has other
    // references. Such a release runs no script code.
    bool ReleasesInLine() const {
        uint8_t kind = Flags & (HeapObject | NotCounted);
        if (kind == 0) return Manager == nullptr;
        if (kind != HeapObject || StoredType == nullptr) return true;
        const HeapSlot* slot = LiveHeapSlot();
        return slot == nullptr || slot->ReferenceCount > 1;
    }

private:
    // The assignment of any handles: a counted copy of the other handle is stored before the
    // reference this handle held is released.
    Handle& AssignThenRelease(const Handle& other);
    // Takes over the reference of the other handle, whose bytes the caller overwrites next.
    enum TakeOverTag { TakeOver };
    Handle(const Handle& other, TakeOverTag)
        : StoredType(other.StoredType), Manager(other.Manager), Offset(other.Offset), Flags(other.Flags) {
        std::memcpy(Data, other.Data, sizeof(Data));
    }
    // Heap handles, the most common kind, are counted and found here from their flags, without
    // reading their manager, as their manager's functions do it; the others go through their
    // manager. A handle whose object is gone counts nothing: its slot may hold another object.
    void AddReference() {
        uint8_t kind = Flags & (HeapObject | NotCounted);
        if (kind == HeapObject) [[likely]] {
            if (HeapSlot* slot = LiveHeapSlot()) ++slot->ReferenceCount;
            return;
        }
        if (kind == 0 && Manager != nullptr) Manager->AddReference(*this);
    }
    void Release() {
        uint8_t kind = Flags & (HeapObject | NotCounted);
        if (kind == HeapObject) [[likely]] {
            HeapSlot* slot = LiveHeapSlot();
            if (slot != nullptr && StoredType != nullptr && --slot->ReferenceCount == 0) DestructAndDelete();
            return;
        }
        if (kind == 0 && Manager != nullptr && StoredType != nullptr) ReleaseThroughManager();
    }
    void ReleaseThroughManager();
    void* DereferenceThroughManager() const;
    // What the release steps do with the destructors of script types: run them, leave them out,
    // or refuse them with the recursion error, for an object made by a chain of destructions as
    // long as the recursion ceiling (twice the recursion limit), which no chain of calls passes
    // either.
    enum ScriptDestructors { RunScriptDestructors, SkipScriptDestructors, RefuseScriptDestructors };

    static void RunDestructor(Function* destructor, const Handle& object, ExecutableState* state, bool native,
                              bool refused);
    // Whether the native part of the whole object was built. The release steps end only a
    // native part that was, and run the script destructors only then: they would reach an
    // unbuilt part through bound members.
    static bool NativePartBuilt(const Handle& whole, const void* object, ExecutableState& state);
    // The release steps of the object that the slot holds, then its memory freed.
    [[gnu::always_inline]] static inline void DestroyHeapObject(HeapManager& heap, HeapSlot& slot);
    // The destructors and field release steps of the whole object, from its most derived type
    // up to its first native type, whose steps run only when its part was built.
    static void RunReleaseSteps(const Handle& whole, void* object, ExecutableState* state,
                                ScriptDestructors destructors, bool nativePartBuilt);
};

}  // namespace Mivra

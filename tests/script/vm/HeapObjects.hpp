#pragma once

#include <cstdint>

#include "script/vm/Handle.hpp"
#include "script/vm/HeapManager.hpp"

namespace Mivra {

// A new zero-filled object of the type on the heap manager, held by the returned handle.
inline Handle NewObject(HeapManager& heap, BoundType* type, int32_t customFlags = 0) {
    Handle handle;
    handle.StoredType = type;
    handle.Manager = &heap;
    heap.Allocate(type, handle, customFlags);
    return handle;
}

// The reference count that the slot of a heap handle keeps.
inline int32_t ReferenceCount(const Handle& handle) {
    return reinterpret_cast<const HeapSlot*>(handle.GetDataWord(1))->ReferenceCount;
}

}  // namespace Mivra

#pragma once

#include <cstdint>

namespace Mivra {

// How a script override of a native virtual function would patch the native virtual table.
struct NativeVirtualInfo {
    // The slot that a script override replaces; -1 for a function that is not native virtual.
    int32_t Index = -1;
    // The native routine to put into that slot; null when Index is -1.
    void* Thunk = nullptr;
    // Combined with a type's identity to key the patched slot.
    uint64_t Guid = ~uint64_t{0};
};

}  // namespace Mivra

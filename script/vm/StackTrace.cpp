/*
 * Walks the entries backwards from the newest and stops at the first one not native.
 */
#include "script/vm/StackTrace.hpp"

namespace Mivra {

CodeLocation StackTrace::GetMostRecentNonNativeLocation() const {
    for (uint32_t i = Entries.Size(); i > 0; --i)
        if (!Entries[i - 1]->Location.IsNative) return Entries[i - 1]->Location;
    return CodeLocation();
}

}  // namespace Mivra

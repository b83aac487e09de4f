#include "script/vm/ScopeRecord.hpp"

#include "script/vm/Any.hpp"
#include "script/vm/Delegate.hpp"
#include "script/vm/Handle.hpp"

namespace Mivra {

namespace {

// A slot registered twice (a value initialised again after a jump left its scope open) is
// left null by its first release, so the second release finds nothing to release. A null
// handle (one without manager) holds nothing to release.
void ReleaseSlot(Handle& slot) {
    if (slot.Manager != nullptr) slot.Clear();
}

}  // namespace

// The Anys, rare in scopes, are released apart, so that the common release needs no room for
// a temporary value.
void ScopeRecord::ReleaseSlots() {
    for (Handle* slot : Handles) ReleaseSlot(*slot);
    Handles.SetCount(0);
    for (Delegate* slot : Delegates) ReleaseSlot(slot->This);
    Delegates.SetCount(0);
    if (Anys.Size() != 0) [[unlikely]]
        ReleaseAnys();
}

void ScopeRecord::ReleaseAnys() {
    for (Any* slot : Anys)
        if (slot->StoredType != nullptr) *slot = Any();
    Anys.SetCount(0);
}

}  // namespace Mivra

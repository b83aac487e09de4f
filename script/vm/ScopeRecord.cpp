#include "script/vm/ScopeRecord.hpp"

#include "script/vm/Any.hpp"
#include "script/vm/Delegate.hpp"
#include "script/vm/Handle.hpp"

namespace Mivra {

// A slot registered twice (a value initialised again after a jump left its scope open) is
// left null by its first release, so the second release finds nothing to release. A null
// handle (one without manager) holds nothing to release.
void ScopeRecord::ReleaseSlots() {
    for (Handle* slot : Handles)
        if (slot->Manager != nullptr) slot->Clear();
    for (Delegate* slot : Delegates)
        if (slot->This.Manager != nullptr) slot->This.Clear();
    for (Any* slot : Anys)
        if (slot->StoredType != nullptr) *slot = Any();
    Handles.Clear();
    Delegates.Clear();
    Anys.Clear();
}

}  // namespace Mivra

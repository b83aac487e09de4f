#include "script/vm/ScopeRecord.hpp"

#include "script/vm/Any.hpp"
#include "script/vm/Delegate.hpp"
#include "script/vm/Handle.hpp"

namespace Mivra {

// A slot registered twice (a value initialised again after a jump left its scope open) is
// left null by its first release, so the second release finds nothing to release.
void ScopeRecord::Cleanup() {
    for (Handle* slot : Handles) *slot = Handle();
    for (Delegate* slot : Delegates) slot->This = Handle();
    for (Any* slot : Anys) *slot = Any();
    Handles.Clear();
    Delegates.Clear();
    Anys.Clear();
}

}  // namespace Mivra

/*
 * Clears a handle or any field and reports whether it held something.
 */
#include "script/vm/EmptyAndRelease.hpp"

namespace Mivra {

bool EmptyAndRelease(Handle& field) {
    if (field.Manager == nullptr) return false;
    field.Clear();
    return true;
}

bool EmptyAndRelease(Any& field) {
    if (field.GetStoredType() == nullptr) return false;
    // The copy keeps the value alive until the field is empty; leaving the function releases it.
    Any taken(field);
    field = Any();
    return true;
}

}  // namespace Mivra

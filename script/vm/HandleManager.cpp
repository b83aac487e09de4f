/*
 * Supplies the defaults for handles whose objects are neither counted nor freed: ReleaseReference
 * returns 1, so a caller never gets the 0 that would have it destroy the object.
 */
#include "script/vm/HandleManager.hpp"

#include "script/vm/Handle.hpp"

namespace Mivra {

uint32_t HandleManager::Hash(const Handle& handle) const {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(HandleToObject(handle)));
}

void HandleManager::AddReference(Handle&) {}

int32_t HandleManager::ReleaseReference(Handle&) { return 1; }

void HandleManager::Delete(Handle&) {}

bool HandleManager::CanDelete(const Handle&) const { return false; }

bool HandleManager::IsEqual(const Handle&, const Handle&, const void* objectA, const void* objectB) const {
    return objectA == objectB;
}

}  // namespace Mivra

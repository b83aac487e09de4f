#pragma once

#include "script/vm/HandleManager.hpp"

namespace Mivra {

// Handles to native objects reached through a raw pointer. They are never counted and script
// cannot delete their objects; one manager serves every state. A handle to an object listed in
// LiveObjects keeps the object's serial and reads as null once the object is gone; one made to
// a dead object of a listed type is null from the start.
class PointerManager : public HandleManager {
public:
    // The manager kind's id in the handle-manager registry.
    static const int32_t Id;

    PointerManager() : HandleManager(nullptr) {}

    Vorn::String GetName() const override;
    // Does nothing: the caller stores the address.
    void Allocate(BoundType* type, Handle& handle, int32_t customFlags) override;
    // Stores the address and the object's serial, and marks the handle not counted. The handle
    // reads as null when its stored type lists its objects and the object is not listed.
    void ObjectToHandle(void* object, Handle& handle) override;
    // Null for a handle to a listed object that is gone.
    void* HandleToObject(const Handle& handle) const override;
};

}  // namespace Mivra

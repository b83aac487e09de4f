#pragma once

#include <cstdint>

#include "support/String.hpp"

namespace Mivra {

class BoundType;
class ExecutableState;
class Handle;

// Decides for one kind of handle how it finds its object, whether it counts references,
// whether script may delete the object and how two handles compare.
class HandleManager {
public:
    // owner is the state the manager belongs to, or null for a manager shared by all states.
    explicit HandleManager(ExecutableState* owner) : owner(owner) {}
    HandleManager(const HandleManager&) = delete;
    HandleManager& operator=(const HandleManager&) = delete;
    virtual ~HandleManager() = default;

    virtual Vorn::String GetName() const = 0;
    // Fills the handle for a new object of the type; customFlags 1 asks for an object that
    // reference counting never frees.
    virtual void Allocate(BoundType* type, Handle& handle, int32_t customFlags) = 0;
    // Fills the manager's data of a handle that is to refer to an existing object.
    virtual void ObjectToHandle(void* object, Handle& handle) = 0;
    // The object's address without the handle's offset, or null.
    virtual void* HandleToObject(const Handle& handle) const = 0;
    // The object's address as a number.
    virtual uint32_t Hash(const Handle& handle) const;
    virtual void AddReference(Handle& handle);
    // 0 when the last reference is gone and the object is to be destroyed; any other value
    // means there is nothing more to do.
    virtual int32_t ReleaseReference(Handle& handle);
    // Frees the object's memory after its release steps ran.
    virtual void Delete(Handle& handle);
    virtual bool CanDelete(const Handle& handle) const;
    // The two object addresses are equal.
    virtual bool IsEqual(const Handle& a, const Handle& b, const void* objectA, const void* objectB) const;

    ExecutableState* GetOwner() const { return owner; }
    // The manager is a HeapManager; the handles it fills carry Handle::HeapObject.
    bool IsHeapManager() const { return heapManager; }

protected:
    HandleManager(ExecutableState* owner, bool heapManager) : owner(owner), heapManager(heapManager) {}

private:
    ExecutableState* owner;
    bool heapManager = false;
};

}  // namespace Mivra

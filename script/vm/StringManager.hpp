#pragma once

#include "script/vm/HandleManager.hpp"

namespace Mivra {

// Handles that carry a String themselves: the handle's data holds the String's node, and the
// handle's object is that String value inside the handle. References are the node's own
// count; one manager serves every state.
class StringManager : public HandleManager {
public:
    // The manager kind's id in the handle-manager registry.
    static const int32_t Id;

    StringManager() : HandleManager(nullptr) {}

    Vorn::String GetName() const override;
    // Does nothing: a String handle is made from an existing String.
    void Allocate(BoundType* type, Handle& handle, int32_t customFlags) override;
    // object is the address of a String value; the handle takes one reference to its node.
    void ObjectToHandle(void* object, Handle& handle) override;
    // The address of the String value held in the handle's data.
    void* HandleToObject(const Handle& handle) const override;
    // The hash of every byte of the text (ByteHash). The String's stored hash reads only about
    // 32 bytes of a long text, so long texts that differ elsewhere would all share it.
    uint32_t Hash(const Handle& handle) const override;
    void AddReference(Handle& handle) override;
    // Gives the handle's reference back to the node, which is freed with its last reference.
    // Answers 2: there is never an object to destroy.
    int32_t ReleaseReference(Handle& handle) override;
    // The same node, or equal length, stored hash and bytes.
    bool IsEqual(const Handle& a, const Handle& b, const void* objectA, const void* objectB) const override;
};

}  // namespace Mivra

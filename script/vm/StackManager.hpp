#pragma once

#include "script/vm/HandleManager.hpp"

namespace Mivra {

// Handles to objects on a state's script stack; the objects live and die with their frame,
// so nothing is counted and script cannot delete them.
class StackManager : public HandleManager {
public:
    // The manager kind's id in the handle-manager registry.
    static const int32_t Id;

    explicit StackManager(ExecutableState* owner) : HandleManager(owner) {}

    Vorn::String GetName() const override;
    // Does nothing: the caller places the object and stores its address.
    void Allocate(BoundType* type, Handle& handle, int32_t customFlags) override;
    void ObjectToHandle(void* object, Handle& handle) override;
    void* HandleToObject(const Handle& handle) const override;
};

// The factory that the language set-up registers under the stack manager's id.
HandleManager* CreateStackManager(ExecutableState* state);

}  // namespace Mivra

#pragma once

#include <cstdint>

#include "script/vm/CallFrame.hpp"
#include "script/vm/Handle.hpp"
#include "script/vm/HandleManager.hpp"

namespace Mivra {

// Handles to objects on a state's script stack; the objects live and die with their frame,
// so nothing is counted and script cannot delete them. A handle made in a frame names the
// frame's record, the number of frames that record had held, and the object's place in the
// frame (the handle's offset); once the frame is popped the record counts one more and the
// handle reads as null, however far it was carried. A handle to memory outside the script
// stack, placed there by native code, names no frame but OutsideTheStack and holds the
// object's address in place of the count.
class StackManager : public HandleManager {
public:
    // The manager kind's id in the handle-manager registry.
    static const int32_t Id;

    explicit StackManager(ExecutableState* owner) : HandleManager(owner) {}

    // Makes the handle's data and offset name the value at offset in the frame.
    static void BindToFrame(Handle& handle, const CallFrame& frame, int32_t offset) {
        handle.Offset = offset;
        handle.SetDataWord(0, reinterpret_cast<uintptr_t>(static_cast<const FrameLifetime*>(&frame)));
        handle.SetDataWord(1, frame.Generation);
    }

    // Makes the handle's data name the object at the address outside the script stack.
    static void BindToAddress(Handle& handle, void* object) {
        handle.SetDataWord(0, reinterpret_cast<uintptr_t>(&OutsideTheStack));
        handle.SetDataWord(1, reinterpret_cast<uintptr_t>(object));
    }

    Vorn::String GetName() const override;
    // Does nothing: the caller places the object and stores its address.
    void Allocate(BoundType* type, Handle& handle, int32_t customFlags) override;
    // Stores the address, as of an object outside the script stack.
    void ObjectToHandle(void* object, Handle& handle) override;
    // The frame's base while the frame of the handle lives, else null; the address of an object
    // outside the script stack. A live frame costs one compare.
    void* HandleToObject(const Handle& handle) const override;
    // The object's own address, so that the objects of one frame hash apart.
    uint32_t Hash(const Handle& handle) const override;

private:
    // What the handles to objects outside the script stack name as their frame; its count
    // never equals an object's address.
    static const FrameLifetime OutsideTheStack;
};

// The factory that the language set-up registers under the stack manager's id.
HandleManager* CreateStackManager(ExecutableState* state);

}  // namespace Mivra

#pragma once

#include <cstdint>
#include <cstring>

#include "script/types/DelegateType.hpp"
#include "script/types/Function.hpp"
#include "script/vm/CallFrame.hpp"
#include "script/vm/Handle.hpp"

namespace Mivra {

class Call;
class ExceptionReport;

// The slots of a native function's frame as its plain thunk sees them: the arguments its caller
// wrote, the object that this refers to and the return slot at the frame's start. The executor
// may give a thunk the slots of a frame that it has not pushed: where the frame would begin,
// with this read from the handle that the call's delegate holds.
class NativeFrame {
public:
    explicit NativeFrame(const CallFrame& frame) : NativeFrame(frame.StackBase, *frame.CalledFunction) {}
    NativeFrame(unsigned char* frameBase, const Function& called)
        : NativeFrame(frameBase, called,
                      called.This == nullptr
                          ? nullptr
                          : reinterpret_cast<const Handle*>(frameBase + called.FunctionType->ThisStackOffset)) {}
    NativeFrame(unsigned char* frameBase, const Function& called, const Handle* thisHandle)
        : base(frameBase), function(&called), signature(called.FunctionType), thisHandle(thisHandle) {}
    // The same with the object of this, which the executor has found live already: This() gives
    // it without looking at the handle again.
    NativeFrame(unsigned char* frameBase, const Function& called, const Handle* thisHandle, void* thisObject)
        : base(frameBase), function(&called), signature(called.FunctionType), thisHandle(thisHandle),
          thisObject(thisObject) {}

    const Function& Called() const { return *function; }
    const void* ArgumentAddress(uint32_t index) const { return base + signature->Parameters[index]->StackOffset; }
    template <typename Value>
    Value Argument(uint32_t index) const {
        Value value;
        std::memcpy(&value, ArgumentAddress(index), sizeof(Value));
        return value;
    }
    // Null when this is a null handle or its object is gone.
    [[gnu::always_inline]] void* This() const { return thisObject != nullptr ? thisObject : thisHandle->Dereference(); }
    void* ReturnSlot() const { return base; }

private:
    unsigned char* base;
    const Function* function;
    const DelegateType* signature;
    // Null for a static function.
    const Handle* thisHandle;
    // Null unless the object of this was found before.
    void* thisObject = nullptr;
};

// The native callback of a function whose thunk is all of its work and never declines: a call
// that takes the ordinary way runs the thunk as well.
void RunPlainThunk(Call& call, ExceptionReport& report);

}  // namespace Mivra

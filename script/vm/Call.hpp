#pragma once

#include <cassert>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "script/types/DelegateType.hpp"
#include "script/types/Function.hpp"
#include "script/types/NativeFrame.hpp"
#include "script/types/NativeTypes.hpp"
#include "script/types/TypeId.hpp"
#include "script/vm/Any.hpp"
#include "script/vm/CallFrame.hpp"
#include "script/vm/Delegate.hpp"
#include "script/vm/ExceptionReport.hpp"
#include "script/vm/ExecutableState.hpp"
#include "script/vm/Handle.hpp"
#include "script/vm/ValueLayout.hpp"
#include "support/IMivraObject.hpp"
#include "support/String.hpp"

namespace Mivra {

class Type;

// One invocation of a function on a state. Construction pushes a frame; the caller writes the
// arguments and this into its slots, invokes it and reads the return value; destruction
// destroys what the frame still owns and pops it. Slots are addressed by index: -2 is this,
// -1 the return value, 0 and up the parameters. Calls on one state nest strictly.
class Call {
public:
    static constexpr int32_t ThisIndex = -2;
    static constexpr int32_t ReturnIndex = -1;

    // Pushes a frame for the function, or for the function the state redirects it to. A call
    // beyond the soft limits or at the recursion ceiling is still made and raises its error when
    // invoked; one beyond the hard stack limit ends the process after sending "FatalError".
    Call(Function* function, ExecutableState* state);
    // As above for the delegate's function; an instance function gets the delegate's this,
    // with one more reference.
    Call(const Delegate& delegate, ExecutableState* state);
    // Takes over a frame that is already the newest of its state: the executor pushes the frame
    // of a call before it writes the arguments, and makes the Call only to invoke it.
    explicit Call(CallFrame* pushedFrame) : frame(pushedFrame) {}
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;
    // A frame whose caller manages its slots (the executor's calls) only needs popping, so that
    // case stays in line.
    ~Call() {
        if ((frame->Flags & CallFrame::CallerManagesSlots) != CallFrame::CallerManagesSlots) DestroyOwnedSlots();
        frame->State->PopFrame(frame);
    }

    // Runs the function with report as the report of this call and of everything it calls;
    // afterwards the caller tests the report. A result that hands the caller an object whose
    // native part is not built raises (ExecutableState::RefuseUnbuiltValue).
    void Invoke(ExceptionReport& report);
    // As Invoke, for a function bound from native code: the executor's path into natives. A
    // plain thunk does the call when nothing else is due on entry: no stack error recorded, no
    // debug events to send and no object whose native part is not built to look for.
    void InvokeNative(ExceptionReport& report) {
        Function::PlainThunk thunk = frame->CalledFunction->Thunk;
        if (thunk != nullptr && frame->ErrorStatus == CallFrame::NoStackError && !frame->State->GetDebugEvents() &&
            frame->State->UnbuiltNativeParts == 0 && thunk(NativeFrame(*frame)))
            return;
        if (!frame->State->EnterFrame(*frame, report)) return;
        frame->ProgramCounter = CallFrame::NativeCode;
        RunEnteredFunction(report);
    }
    void DisableReturnChecks() { frame->Flags |= CallFrame::ReturnUnchecked; }

    // The slot's address. size, type and mode describe what the caller expects; they are not
    // verified. mark 1 records the slot as written (parameters 22 and beyond have no mark).
    void* GetArgumentPointer(int32_t index, uint32_t /*size*/, Type* /*type*/, int32_t /*mode*/, int32_t mark) {
        const DelegateType* signature = frame->CalledFunction->FunctionType;
        switch (index) {
        case ThisIndex:
            if (mark == 1) frame->Flags |= CallFrame::ThisWritten;
            return frame->StackBase + signature->ThisStackOffset;
        case ReturnIndex:
            if (mark == 1) frame->Flags |= CallFrame::ReturnWritten;
            return frame->StackBase;
        default:
            assert(static_cast<uint32_t>(index) < signature->Parameters.Size() && "the function has no such parameter");
            if (mark == 1 && static_cast<uint32_t>(index) < CallFrame::ParameterFlagCount) frame->Flags |= 1u << index;
            return frame->StackBase + signature->Parameters[static_cast<uint32_t>(index)]->StackOffset;
        }
    }
    Handle* GetHandlePointer(int32_t index) {
        return static_cast<Handle*>(GetArgumentPointer(index, HandleSize, nullptr, 0, 0));
    }
    // Writes a new value into the slot, marked written, with one more reference; whatever the
    // slot held is overwritten without being released.
    void SetHandle(int32_t index, const Handle& handle);
    // Write a new value into parameter slot index, with one more reference, and mark nothing.
    void SetHandleUnchecked(int32_t index, const Handle& handle);
    void SetDelegateUnchecked(int32_t index, const Delegate& delegate);

    ExecutableState* GetState() const { return frame->State; }
    Function* GetFunction() const { return frame->CalledFunction; }
    // The return value lies at the frame base.
    unsigned char* GetFrameBase() const { return frame->StackBase; }
    CallFrame* GetFrame() const { return frame; }

    // Reads an argument, this or the return value: a native object pointer from its handle
    // (null for a null handle), a String, a copy of an Any, or a plain value. A StringRange
    // argument is read with GetStringRangeArgument.
    template <typename T>
    T Get(int32_t index) {
        if constexpr (std::is_pointer_v<T>) {
            return static_cast<T>(GetHandlePointer(index)->Dereference());
        } else if constexpr (std::is_same_v<T, Vorn::String>) {
            return GetStringArgument(*this, index);
        } else if constexpr (std::is_same_v<T, Any>) {
            return *static_cast<Any*>(GetArgumentPointer(index, AnySize, nullptr, 0, 0));
        } else {
            static_assert(std::is_trivially_copyable_v<T>, "a plain value is read byte for byte");
            T value;
            std::memcpy(&value, GetArgumentPointer(index, sizeof(T), nullptr, 0, 0), sizeof(T));
            return value;
        }
    }

    // Writes a slot, marked written, without releasing what it held: a String or a native
    // object pointer as a new handle, a handle with one more reference, or a plain value.
    template <typename T>
    void Set(int32_t index, const T& value) {
        if constexpr (std::is_same_v<T, Vorn::String>) {
            ToHandle(&value, GetArgumentPointer(index, HandleSize, nullptr, 0, 1), GetState());
        } else if constexpr (std::is_same_v<T, Handle>) {
            SetHandle(index, value);
        } else if constexpr (std::is_pointer_v<T>) {
            using Object = std::remove_cv_t<std::remove_pointer_t<T>>;
            BoundType* type = TypeId<Object>();
            if constexpr (std::is_base_of_v<IMivraObject, Object>)
                if (value != nullptr) type = value->GetDerivedType();
            ToHandle(const_cast<Object*>(value), type, GetArgumentPointer(index, HandleSize, nullptr, 0, 1),
                     GetState());
        } else {
            static_assert(std::is_trivially_copyable_v<T>, "a plain value is written byte for byte");
            std::memcpy(GetArgumentPointer(index, sizeof(T), nullptr, 0, 1), &value, sizeof(T));
        }
    }

private:
    // Destroys the slots that the frame owns: the parameters, this and the return value, each
    // unless the frame's flags keep it.
    void DestroyOwnedSlots();
    // Runs the entered frame's function with this thread's running state set to the frame's
    // state. A function that raised without writing its result leaves the return slot alone.
    void RunEnteredFunction(ExceptionReport& report) {
        ExecutableState* previous = ExecutableState::ThreadRunningState;
        ExecutableState::ThreadRunningState = frame->State;
        frame->CalledFunction->BoundFunction(*this, report);
        if (report.HasPendingException() && (frame->Flags & CallFrame::ReturnWritten) == 0)
            frame->Flags |= CallFrame::KeepReturn;
        ExecutableState::ThreadRunningState = previous;
    }

    CallFrame* frame;
};

}  // namespace Mivra

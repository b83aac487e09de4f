#pragma once

#include <cstring>

#include "script/types/Function.hpp"
#include "script/types/NativeFrame.hpp"
#include "script/vm/Delegate.hpp"
#include "script/vm/Handle.hpp"
#include "script/vm/HeapSlot.hpp"
#include "script/vm/instructions/CallInstructions.hpp"
#include "script/vm/instructions/CopyInstructions.hpp"

// Method calls that a native thunk does in place: the threaded code showed the call as its
// delegate's making, its preparation, the copy of the delegate's this, plain copies of the
// arguments from the frame or the first constant page, and the FunctionCall, one after the
// other. The thunk runs on the slots where the callee's frame would begin, with no frame pushed.

namespace Mivra::Executor {

// What the calls in place answer when the call has to take the ordinary way.
inline constexpr Next NotInPlace = -3;

// Whether the frame of the function would lie within the stack and recursion limits, on stack
// filled already.
[[gnu::always_inline]] inline bool ThunkFrameFits(const Activation& activation, const Function& function) {
    const ExecutableState* state = activation.State;
    constexpr uint32_t alignmentMask = ExecutableState::FrameAlignment - 1;
    size_t end = static_cast<size_t>(NewestFrame(activation)->StackTop - state->GetStackStart()) +
                 ((function.RequiredStackSize + alignmentMask) & ~alignmentMask);
    return state->Frames.Size() < state->RecursionLimit && state->FitsInLine(end);
}

// Copies the bytes of a plain argument: 4 to 16 bytes with two moves each way, which overlap for
// sizes between, without a branch on the size itself; any other size as CopyPlainBytes does.
[[gnu::always_inline]] inline void CopyArgumentBytes(unsigned char* destination, const unsigned char* source, uint32_t size) {
    if (size - 4 > 12) [[unlikely]]
        return CopyPlainBytes(destination, source, size);
    if (size <= 8) {
        uint32_t first, last;
        std::memcpy(&first, source, 4);
        std::memcpy(&last, source + size - 4, 4);
        std::memcpy(destination, &first, 4);
        std::memcpy(destination + size - 4, &last, 4);
    } else {
        uint64_t first, last;
        std::memcpy(&first, source, 8);
        std::memcpy(&last, source + size - 8, 8);
        std::memcpy(destination, &first, 8);
        std::memcpy(destination + size - 8, &last, 8);
    }
}

// Copies the arguments of the copies from the offset at on into the callee's slots at base;
// the offset of the FunctionCall after them.
[[gnu::always_inline]] inline int32_t CopyThunkArguments(const Activation& activation, unsigned char* base, int32_t at) {
    const unsigned char* code = activation.Code;
    for (; Load<int32_t>(code + at) != static_cast<int32_t>(Instruction::FunctionCall);
         at += static_cast<int32_t>(sizeof(CopyInstruction))) {
        const auto& copy = *reinterpret_cast<const CopyInstruction*>(code + at);
        const unsigned char* source = copy.Source.Kind == OperandKind::Local
                                          ? activation.FrameBase + copy.Source.Offset
                                          : activation.FirstConstantPage + copy.Source.Offset;
        CopyArgumentBytes(base + copy.Destination.Offset, source, static_cast<uint32_t>(copy.Size));
    }
    return at;
}

// The instruction after the FunctionCall at the offset, where the caller goes on.
[[gnu::always_inline]] inline Next AfterThunkCall(Activation& activation, int32_t call) {
    Next next = call + static_cast<int32_t>(sizeof(BareInstruction));
    activation.Frame->ProgramCounter = next;
    return next;
}

// The call from its preparation on, once the delegate is made, reading this from the delegate:
// NotInPlace, before anything is written, when the callee has no thunk or the preparation has
// anything to check or redirect: a time-out, a redirection, an object whose native part is not
// built yet (ExecutableState::UnbuiltNativeParts) or a stack or recursion limit. A
// thunk that declines leaves its frame to be pushed over the slots written, with this copied
// in, and the call goes on the ordinary way.
inline Next CallThunkInPlace(Activation& activation, const UnaryInstruction& prepare, int32_t pc) {
    const auto& delegate = *reinterpret_cast<const Delegate*>(activation.FrameBase + prepare.Value.Offset);
    Function* function = delegate.CalledFunction;
    ExecutableState* state = activation.State;
    if (function == nullptr || function->Thunk == nullptr || function->This == nullptr ||
        state->Timeouts.Size() != 0 || state->FunctionRedirection.Count() != 0 || state->UnbuiltNativeParts != 0 ||
        !ThunkFrameFits(activation, *function)) [[unlikely]]
        return NotInPlace;
    unsigned char* base = NewestFrame(activation)->StackTop;
    int32_t thisCopy = pc + static_cast<int32_t>(sizeof(prepare));
    int32_t call = CopyThunkArguments(activation, base, thisCopy + static_cast<int32_t>(sizeof(CopyInstruction)));
    if (function->Thunk(NativeFrame(base, *function, &delegate.This))) [[likely]]
        return AfterThunkCall(activation, call);
    const auto& copy = *reinterpret_cast<const CopyInstruction*>(activation.Code + thisCopy);
    std::memcpy(base + copy.Destination.Offset, &delegate.This, sizeof(Handle));
    state->PushFrame(function);
    activation.Frame->ProgramCounter = call;
    return InvokeCallee(activation, *reinterpret_cast<const BareInstruction*>(activation.Code + call), call);
}

// The handle of this in the Local that the record names.
[[gnu::always_inline]] inline const Handle& LocalThis(const Activation& activation, const InstanceDelegateInstruction& create) {
    return *reinterpret_cast<const Handle*>(activation.FrameBase + create.This.Offset);
}

// The object of a thunk call that may borrow this from the Local that holds it: the threaded code
// saw a call of a function whose thunk borrows this (Function::ThunkBorrowsThis) on a Local,
// looked up in no object's type. The delegate would hold a reference to the object from its
// making to the end of its scope; the call skips that reference only for a heap object of
// exactly the function's own type, whose destruction runs no script code and releases nothing,
// so that nothing can tell when the object goes: not its reference count, which no script reads,
// nor the order of releases and destructors. The object, live; null when anything else is the
// case, or when the call has a time-out to check, a redirection to follow or arguments to check
// for objects whose native part is not built yet.
[[gnu::always_inline]] inline void* BorrowableThis(const Activation& activation, const InstanceDelegateInstruction& create) {
    const Handle& object = LocalThis(activation, create);
    const ExecutableState* state = activation.State;
    if ((object.Flags & (Handle::HeapObject | Handle::NotCounted)) != Handle::HeapObject || object.Offset != 0 ||
        object.StoredType == nullptr || state->Timeouts.Size() != 0 || state->FunctionRedirection.Count() != 0 ||
        state->UnbuiltNativeParts != 0) [[unlikely]]
        return nullptr;
    HeapSlot* slot = object.LiveHeapSlot();
    if (slot == nullptr || static_cast<const HeapBlockHeader*>(slot->Memory)->StoredType != create.CalledFunction->Owner)
        [[unlikely]]
        return nullptr;
    return slot->Object();
}

// The records of a method call before its arguments: the delegate's making, the preparation and
// the copy of this.
inline constexpr int32_t MethodCallStartSize =
    sizeof(InstanceDelegateInstruction) + sizeof(UnaryInstruction) + sizeof(CopyInstruction);

// The whole call from the delegate's making on, without the delegate, when the thunk may borrow
// this (BorrowableThis). NotInPlace, having written nothing that the ordinary way does not write
// again, when it may not or the thunk declines: the call is then made as before, delegate first.
inline Next CallThunkBorrowingThis(Activation& activation, const InstanceDelegateInstruction& create, int32_t pc) {
    void* object = BorrowableThis(activation, create);
    Function* function = create.CalledFunction;
    if (object == nullptr || !ThunkFrameFits(activation, *function)) [[unlikely]]
        return NotInPlace;
    unsigned char* base = NewestFrame(activation)->StackTop;
    int32_t call = CopyThunkArguments(activation, base, pc + MethodCallStartSize);
    if (function->Thunk(NativeFrame(base, *function, &LocalThis(activation, create), object))) [[likely]]
        return AfterThunkCall(activation, call);
    return NotInPlace;
}

// The start of a thunk call whose arguments the records after it write, which the threaded code
// saw leave the Local that holds this alone: the callee's frame pushed and this copied into it
// from the Local, without the delegate, when the thunk may borrow it (BorrowableThis); the
// records of the arguments and the FunctionCall then run as they would after the delegate's
// making, its preparation and the copy of its this. The Local keeps its reference until the call
// is done, as the delegate would. NotInPlace, with nothing pushed or written, when this may not
// be borrowed or the frame is not pushed in line: the call then starts the ordinary way.
inline Next StartThunkCallBorrowingThis(Activation& activation, const InstanceDelegateInstruction& create, int32_t pc) {
    if (BorrowableThis(activation, create) == nullptr) [[unlikely]]
        return NotInPlace;
    CallFrame* callee = activation.State->PushFrameWithinLimits(create.CalledFunction);
    if (callee == nullptr) [[unlikely]]
        return NotInPlace;
    constexpr int32_t thisCopy = sizeof(InstanceDelegateInstruction) + sizeof(UnaryInstruction);
    const auto& copy = *reinterpret_cast<const CopyInstruction*>(activation.Code + pc + thisCopy);
    std::memcpy(callee->StackBase + copy.Destination.Offset, &LocalThis(activation, create), sizeof(Handle));
    return pc + MethodCallStartSize;
}

// The FunctionCall of a method call of a native function with a thunk, whose frame the call's
// preparation pushed: the thunk runs on that frame and the frame, which has nothing to close,
// is popped in line. FunctionCall does the call when the frame has anything else to do, a
// stack error to raise, debug events to send or objects to check whose native part is not built
// yet; a thunk that declines leaves the call to an
// invocation of the callee.
[[gnu::always_inline]] inline Next CallPushedThunk(Activation& activation, const BareInstruction& record, int32_t pc) {
    CallFrame* callee = NewestFrame(activation);
    ExecutableState* state = activation.State;
    Function::PlainThunk thunk = callee->CalledFunction->Thunk;
    if (callee == activation.Frame || thunk == nullptr || callee->ErrorStatus != CallFrame::NoStackError ||
        !state->EndsPlainly(*callee) || state->UnbuiltNativeParts != 0) [[unlikely]]
        return FunctionCall(activation, record, pc);
    callee->Flags = CallFrame::CallerManagesSlots;
    if (!thunk(NativeFrame(*callee))) [[unlikely]]
        return InvokeCallee(activation, record, pc);
    // Destructors that run when the call is popped see this instruction done.
    Next next = pc + static_cast<int32_t>(sizeof(record));
    activation.Frame->ProgramCounter = next;
    state->PopPlainFrame(*callee);
    return next;
}

}  // namespace Mivra::Executor

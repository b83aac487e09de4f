#pragma once

#include <cstddef>
#include <cstdint>

#include "script/vm/Instruction.hpp"
#include "script/vm/instructions/Activation.hpp"

// GCC and Clang end every handler with a jump through a table of label addresses, so that each
// instruction has an indirect branch of its own that the processor learns to predict; other
// compilers, or a build that defines MIVRA_SWITCH_DISPATCH, dispatch through one switch, which
// tests the debug-events flag after every instruction.
#if defined(__GNUC__) && !defined(MIVRA_SWITCH_DISPATCH)
#define MIVRA_THREADED_DISPATCH 1
#else
#define MIVRA_THREADED_DISPATCH 0
#endif

namespace Mivra {
namespace Executor {

// Which conditional jump follows a comparison that runs with it.
enum class FusedJump : uint8_t { None, IfFalse, IfTrue };

// The labels of the handlers by shape, for ThreadExecutableCode.
struct ShapedLabel {
    Instruction Opcode;
    Shape RecordShape;
    FusedJump Jump;
    const void* Label;
};

// The labels of a counter's step that runs with the fused comparison after it, for
// ThreadExecutableCode: Label runs the step and goes on at Fused.
struct SteppedLabel {
    Instruction Step;
    const void* Fused;
    const void* Label;
};

// The labels of a static call whose first argument an operation of the opcode in the shape
// writes, for ThreadExecutableCode.
struct StaticCallLabel {
    Instruction Opcode;
    Shape RecordShape;
    const void* Label;
};

// The labels of the copies of plain values by byte count and shape, for ThreadExecutableCode.
struct SizedCopyLabel {
    int32_t Size;
    Shape RecordShape;
    const void* Label;
};

// The label of an operation that runs with the one after it, for ThreadExecutableCode.
struct PairedLabel {
    Instruction First;
    Instruction Second;
    const void* Label;
};

struct HandlerLabels {
    // The handler of each opcode for records of any shape.
    const void* const* ByOpcode = nullptr;
    // A method call's delegate, preparation and copy of this in one dispatch.
    const void* MethodCall = nullptr;
    // The same, or the whole call of a native thunk with plain arguments (CallThunkInPlace).
    const void* ThunkCall = nullptr;
    // The same, then the plain copy of the thunk's result that follows the call.
    const void* ThunkCallThenCopy = nullptr;
    // The two above, done without the call's delegate when they can (CallThunkBorrowingThis).
    const void* BorrowingThunkCall = nullptr;
    const void* BorrowingThunkCallThenCopy = nullptr;
    // The start of a thunk call whose arguments the records after it write, without the call's
    // delegate when it can (StartThunkCallBorrowingThis), the same with the plain copy of an
    // argument that follows it, and the FunctionCall of a thunk call whose frame is pushed
    // (CallPushedThunk).
    const void* BorrowingThunkCallStart = nullptr;
    const void* BorrowingThunkCallStartThenCopy = nullptr;
    const void* PushedThunkCall = nullptr;
    // A Return that goes straight back to the caller when nothing is left to close (ReturnDirectly).
    const void* Return = nullptr;
    // A static call's preparation, plain copies of its arguments and its FunctionCall in one
    // dispatch; the same with an operation that writes the first argument before the copies.
    const void* StaticCall = nullptr;
    const StaticCallLabel* StaticCalls = nullptr;
    size_t StaticCallCount = 0;
    // Dispatches on the opcode that the record holds, refusing what is not an instruction.
    const void* ByRecordOpcode = nullptr;
    // Sends the debug events around the record's step, then dispatches on its opcode.
    const void* SlowDispatch = nullptr;
    const ShapedLabel* Shaped = nullptr;
    size_t ShapedCount = 0;
    const SizedCopyLabel* SizedCopies = nullptr;
    size_t SizedCopyCount = 0;
    const SteppedLabel* Stepped = nullptr;
    size_t SteppedCount = 0;
    // An EndScope with the BeginScope that follows it.
    const void* RenewScope = nullptr;
    const PairedLabel* Paired = nullptr;
    size_t PairedCount = 0;
};

#if MIVRA_THREADED_DISPATCH
// Fills in the addresses of the executor's handlers.
void FillHandlerLabels(HandlerLabels& labels);
#endif

}  // namespace Executor
}  // namespace Mivra

#include "script/vm/ExecuteScriptFunction.hpp"

#include <cstddef>
#include <type_traits>

#include "script/types/Function.hpp"
#include "script/types/GlobalNames.hpp"
#include "script/vm/Call.hpp"
#include "script/vm/CallFrame.hpp"
#include "script/vm/ExecutableState.hpp"
#include "script/vm/OpcodeEvent.hpp"
#include "script/vm/ValueLayout.hpp"
#include "script/vm/instructions/InstructionHandlers.hpp"
#include "support/PagedArena.hpp"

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
namespace {

// Runs the handler that the opcode is bound to on its record.
template <Instruction opcode, typename Record>
[[gnu::always_inline]] inline Next Run(Activation& activation, const unsigned char* record, int32_t pc) {
    constexpr auto bound = HandlerOf<opcode>;
    using Bound = std::remove_cv_t<decltype(bound)>;
    const auto& fields = *reinterpret_cast<const Record*>(record);
    if constexpr (IsSelfContained<Bound>) {
        return Bound::Handler(activation, fields, pc);
    } else {
        activation.Frame->ProgramCounter = pc;
        if constexpr (std::is_null_pointer_v<Bound>)
            return RaiseInvalidInstruction(activation);
        else
            return bound(activation, fields, pc);
    }
}

// Whether the executor tests the debug-events flag after the opcode's handler: after one that may
// run code outside the executor, which can switch debug events on, and after a jump, so that a
// loop notices a switch made by another thread.
template <Instruction opcode>
constexpr bool TestsDebugEventsAfter = !IsSelfContained<std::remove_cv_t<decltype(HandlerOf<opcode>)>> ||
                                       opcode == Instruction::RelativeGoTo || opcode == Instruction::IfFalseRelativeGoTo ||
                                       opcode == Instruction::IfTrueRelativeGoTo;

// The record type of a handler.
template <typename Handler>
struct HandlerRecord;
template <typename Record>
struct HandlerRecord<Next (*)(Activation&, const Record&, int32_t)> {
    using Type = Record;
};

// Runs the opcode's handler for records of the shape.
template <Instruction opcode, Shape shape>
[[gnu::always_inline]] inline Next RunShaped(Activation& activation, const unsigned char* record, int32_t pc) {
    constexpr auto handler = ShapedHandlerOf<opcode, shape>;
    using Record = typename HandlerRecord<std::remove_cv_t<decltype(handler)>>::Type;
    // A handler by shape runs the code of the opcode's own handler, and needs the frame's
    // counter where that does.
    if constexpr (!IsSelfContained<std::remove_cv_t<decltype(HandlerOf<opcode>)>>) activation.Frame->ProgramCounter = pc;
    return handler(activation, *reinterpret_cast<const Record*>(record), pc);
}

#if MIVRA_THREADED_DISPATCH
// The opcodes with handlers by shape, as F(Operation, Type, Record) of the family lists: the
// scalar number families, the Boolean copy, the conditional jumps and the call's preparation,
// whose shapes name their one operand as the first.
#define MIVRA_SHAPED_OPCODES(F)                                                                          \
    MIVRA_BITWISE_FAMILY(F, Integer) MIVRA_ARITHMETIC_FAMILY(F, Integer) MIVRA_ARITHMETIC_FAMILY(F, Real) \
    MIVRA_ARITHMETIC_FAMILY(F, DoubleReal) MIVRA_BITWISE_FAMILY(F, DoubleInteger)                        \
    MIVRA_ARITHMETIC_FAMILY(F, DoubleInteger) F(Copy, Boolean, CopyInstruction)                          \
    F(IfFalse, RelativeGoTo, UnaryInstruction) F(IfTrue, RelativeGoTo, UnaryInstruction)                 \
    F(PrepFor, FunctionCall, UnaryInstruction)

// The shapes that each record kind has handlers for, as S(Opcode, Shape).
#define MIVRA_SHAPES_BinaryInstruction(S, Opcode) S(Opcode, LocalLocal) S(Opcode, LocalConstant)
#define MIVRA_SHAPES_CompoundAssignmentInstruction(S, Opcode) S(Opcode, LocalLocal) S(Opcode, LocalConstant)
#define MIVRA_SHAPES_OperandInstruction(S, Opcode) S(Opcode, LocalLocal)
#define MIVRA_SHAPES_UnaryInstruction(S, Opcode) MIVRA_SHAPES_##Opcode(S, Opcode)
#define MIVRA_SHAPES_CopyInstruction(S, Opcode)                                                    \
    S(Opcode, LocalLocal) S(Opcode, ConstantLocal) S(Opcode, LocalToCallee) S(Opcode, ConstantToCallee) \
    S(Opcode, ReturnToLocal)
// Of the unary records only the jumps and the call's preparation have shapes.
#define MIVRA_SHAPES_PrepForFunctionCall(S, Opcode) S(Opcode, LocalLocal) S(Opcode, ConstantLocal)
#define MIVRA_SHAPES_IfFalseRelativeGoTo(S, Opcode) S(Opcode, LocalLocal)
#define MIVRA_SHAPES_IfTrueRelativeGoTo(S, Opcode) S(Opcode, LocalLocal)
#define MIVRA_SHAPES_NegateInteger(S, Opcode)
#define MIVRA_SHAPES_NegateReal(S, Opcode)
#define MIVRA_SHAPES_NegateDoubleReal(S, Opcode)
#define MIVRA_SHAPES_NegateDoubleInteger(S, Opcode)
#define MIVRA_SHAPES_BitwiseNotInteger(S, Opcode)
#define MIVRA_SHAPES_BitwiseNotDoubleInteger(S, Opcode)

// The comparisons that run together with a conditional jump on their result that follows them.
#define MIVRA_COMPARISONS_OF(C, Type)                                                                      \
    C(TestInequality##Type) C(TestEquality##Type) C(TestLessThan##Type) C(TestLessThanOrEqualTo##Type) \
    C(TestGreaterThan##Type) C(TestGreaterThanOrEqualTo##Type)
#define MIVRA_FUSED_COMPARISONS(C)                                                                  \
    MIVRA_COMPARISONS_OF(C, Integer) MIVRA_COMPARISONS_OF(C, Real) MIVRA_COMPARISONS_OF(C, DoubleReal) \
    MIVRA_COMPARISONS_OF(C, DoubleInteger)
// Each in both shapes of a binary record, before either jump.
#define MIVRA_FUSED_FORMS(B, Opcode)                                                           \
    B(Opcode, LocalLocal, IfFalse) B(Opcode, LocalLocal, IfTrue) B(Opcode, LocalConstant, IfFalse) \
    B(Opcode, LocalConstant, IfTrue)

// The byte counts of plain values (vectors, double-width numbers, small value types) whose copies
// run as fixed moves, in every shape of a copy.
#define MIVRA_SIZED_COPIES(C) C(8) C(12) C(16) C(20) C(24) C(32)
// The steps of an Integer counter that run together with a comparison of the Integer family and
// its conditional jump that follow them, as a loop's ++i; i < count does, in every fused form.
#define MIVRA_STEPPED_COMPARISONS(S) MIVRA_STEP_COMPARISONS(S, IncrementInteger) MIVRA_STEP_COMPARISONS(S, DecrementInteger)
#define MIVRA_STEP_COMPARISONS(S, Step)                                                                   \
    MIVRA_STEP_FORMS(S, Step, TestInequalityInteger) MIVRA_STEP_FORMS(S, Step, TestEqualityInteger)          \
    MIVRA_STEP_FORMS(S, Step, TestLessThanInteger) MIVRA_STEP_FORMS(S, Step, TestLessThanOrEqualToInteger)   \
    MIVRA_STEP_FORMS(S, Step, TestGreaterThanInteger) MIVRA_STEP_FORMS(S, Step, TestGreaterThanOrEqualToInteger)
#define MIVRA_STEP_FORMS(S, Step, Opcode)                                                         \
    S(Step, Opcode, LocalLocal, IfFalse) S(Step, Opcode, LocalLocal, IfTrue) S(Step, Opcode, LocalConstant, IfFalse) \
    S(Step, Opcode, LocalConstant, IfTrue)

// The operations whose record, writing the first argument of a static call, runs with the call
// (the Fib(n - 1) of a recursion), in the shapes of a binary record, as A(Opcode, Shape).
#define MIVRA_STATIC_CALL_OPERATIONS(A)                                                         \
    MIVRA_STATIC_CALL_SHAPES(A, AddInteger) MIVRA_STATIC_CALL_SHAPES(A, SubtractInteger)           \
    MIVRA_STATIC_CALL_SHAPES(A, AddReal) MIVRA_STATIC_CALL_SHAPES(A, SubtractReal)
#define MIVRA_STATIC_CALL_SHAPES(A, Opcode) A(Opcode, LocalLocal) A(Opcode, LocalConstant)

// The vector operations that run together with the operation after them, as a position's
// p + v * step does, as P(First, Second).
#define MIVRA_PAIRED_VECTOR_OPERATIONS(P)                                                                  \
    P(ScalarMultiplyReal2, AddReal2) P(ScalarMultiplyReal3, AddReal3) P(ScalarMultiplyReal4, AddReal4)      \
    P(ScalarMultiplyReal2, SubtractReal2) P(ScalarMultiplyReal3, SubtractReal3) P(ScalarMultiplyReal4, SubtractReal4)

#define MIVRA_SIZED_COPY_SHAPES(S, Size)                                                                    \
    S(Size, General) S(Size, LocalLocal) S(Size, ConstantLocal) S(Size, LocalToCallee) S(Size, ConstantToCallee) \
    S(Size, ReturnToLocal)
#endif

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

// Runs the activation's function from its first instruction, and every script function that it
// calls, until the function leaves; or, given labels, only fills them in. The loop works on a
// local program counter; the frame's counter is brought up to date where something can read
// it: before a handler that is not self-contained, and before the debug events.
//
// Each instruction jumps to the next one's handler through the function's Handlers, which
// ThreadExecutableCode filled with the handler of each record's opcode or, for records whose
// operands lie in the frame or on the first constant page, with one that resolves them without
// testing their kinds; a comparison followed by a conditional jump on its result may run with
// the jump. An instruction that runs no code outside the executor costs the jump alone; the
// others, jumps, calls and returns also test the state's debug-events flag. While debug events
// are on, the executor jumps through the slow dispatch that follows each handler instead, so
// every instruction goes through the path that sends them and dispatches on the record's
// opcode: after an instruction that continues, the post-step event of the instruction done,
// then the pre-step event of the next.
//
// FunctionCall of a script function makes the callee the executing frame and answers
// EnteredCallee: the loop starts the callee as it started the first function. When a function
// that was entered so ends, by Return or by an exception, ReturnToCaller makes its caller the
// executing frame again and the loop goes on there, or leaves it too while an exception is
// pending. The run ends when the function that its Call invoked ends.
void RunInstructions(Activation& activation, HandlerLabels* labels) {
    ExecutableState* state = activation.State;
    const unsigned char* record;
    int32_t pc;

#if MIVRA_THREADED_DISPATCH
    // The frame of the static call under way in a fused form.
    CallFrame* callee;
    static const void* const dispatchTable[] = {
#define MIVRA_LABEL_ADDRESS(Name, Record) &&Name##Label,
#define MIVRA_FAMILY_LABEL_ADDRESS(Operation, Type, Record) &&Operation##Type##Label,
        MIVRA_INSTRUCTIONS(MIVRA_LABEL_ADDRESS, MIVRA_FAMILY_LABEL_ADDRESS)
#undef MIVRA_LABEL_ADDRESS
#undef MIVRA_FAMILY_LABEL_ADDRESS
    };
    static const ShapedLabel shapedLabels[] = {
#define MIVRA_SHAPED_ADDRESS(Opcode, ShapeName) \
    {Instruction::Opcode, Shape::ShapeName, FusedJump::None, &&Opcode##ShapeName##Label},
#define MIVRA_SHAPED_MEMBER_ADDRESSES(Operation, Type, Record) \
    MIVRA_SHAPES_##Record(MIVRA_SHAPED_ADDRESS, Operation##Type)
#define MIVRA_FUSED_ADDRESS(Opcode, ShapeName, Jump) \
    {Instruction::Opcode, Shape::ShapeName, FusedJump::Jump, &&Opcode##ShapeName##Jump##Label},
#define MIVRA_FUSED_ADDRESSES(Opcode) MIVRA_FUSED_FORMS(MIVRA_FUSED_ADDRESS, Opcode)
        MIVRA_SHAPED_OPCODES(MIVRA_SHAPED_MEMBER_ADDRESSES) MIVRA_FUSED_COMPARISONS(MIVRA_FUSED_ADDRESSES)
#undef MIVRA_SHAPED_ADDRESS
#undef MIVRA_SHAPED_MEMBER_ADDRESSES
#undef MIVRA_FUSED_ADDRESS
#undef MIVRA_FUSED_ADDRESSES
    };
    static const SizedCopyLabel sizedCopyLabels[] = {
#define MIVRA_SIZED_COPY_ADDRESS(Size, ShapeName) {Size, Shape::ShapeName, &&Copy##Size##ShapeName##Label},
#define MIVRA_SIZED_COPY_ADDRESSES(Size) MIVRA_SIZED_COPY_SHAPES(MIVRA_SIZED_COPY_ADDRESS, Size)
        MIVRA_SIZED_COPIES(MIVRA_SIZED_COPY_ADDRESSES)
#undef MIVRA_SIZED_COPY_ADDRESS
#undef MIVRA_SIZED_COPY_ADDRESSES
    };
    static const StaticCallLabel staticCallLabels[] = {
#define MIVRA_STATIC_CALL_ADDRESS(Opcode, ShapeName) \
    {Instruction::Opcode, Shape::ShapeName, &&StaticCall##Opcode##ShapeName##Label},
        MIVRA_STATIC_CALL_OPERATIONS(MIVRA_STATIC_CALL_ADDRESS)
#undef MIVRA_STATIC_CALL_ADDRESS
    };
    static const SteppedLabel steppedLabels[] = {
#define MIVRA_STEPPED_ADDRESS(Step, Opcode, ShapeName, Jump) \
    {Instruction::Step, &&Opcode##ShapeName##Jump##Label, &&Step##Then##Opcode##ShapeName##Jump##Label},
        MIVRA_STEPPED_COMPARISONS(MIVRA_STEPPED_ADDRESS)
#undef MIVRA_STEPPED_ADDRESS
    };
    static const PairedLabel pairedLabels[] = {
#define MIVRA_PAIRED_ADDRESS(First, Second) {Instruction::First, Instruction::Second, &&First##Then##Second##Label},
        MIVRA_PAIRED_VECTOR_OPERATIONS(MIVRA_PAIRED_ADDRESS)
#undef MIVRA_PAIRED_ADDRESS
    };
    if (labels != nullptr) {
        labels->ByOpcode = dispatchTable;
        labels->ByRecordOpcode = &&checkedDispatch;
        labels->SlowDispatch = &&slowDispatch;
        labels->RenewScope = &&renewScope;
        labels->MethodCall = &&methodCall;
        labels->ThunkCall = &&thunkCall;
        labels->ThunkCallThenCopy = &&thunkCallThenCopy;
        labels->BorrowingThunkCall = &&borrowingThunkCall;
        labels->BorrowingThunkCallThenCopy = &&borrowingThunkCallThenCopy;
        labels->BorrowingThunkCallStart = &&borrowingThunkCallStart;
        labels->BorrowingThunkCallStartThenCopy = &&borrowingThunkCallStartThenCopy;
        labels->PushedThunkCall = &&pushedThunkCall;
        labels->Return = &&returnDirectly;
        labels->StaticCall = &&staticCall;
        labels->StaticCalls = staticCallLabels;
        labels->StaticCallCount = sizeof(staticCallLabels) / sizeof(staticCallLabels[0]);
        labels->Shaped = shapedLabels;
        labels->ShapedCount = sizeof(shapedLabels) / sizeof(shapedLabels[0]);
        labels->SizedCopies = sizedCopyLabels;
        labels->SizedCopyCount = sizeof(sizedCopyLabels) / sizeof(sizedCopyLabels[0]);
        labels->Stepped = steppedLabels;
        labels->SteppedCount = sizeof(steppedLabels) / sizeof(steppedLabels[0]);
        labels->Paired = pairedLabels;
        labels->PairedCount = sizeof(pairedLabels) / sizeof(pairedLabels[0]);
        return;
    }

// Jumps to the handler of the record at pc. Records lie at multiples of 4 bytes, and Handlers
// holds two pointers for every 4 bytes: the word's handler, then slowDispatch. While debug
// events are on, handlers points at the second of each pair, so every record goes through the
// path that sends them.
#define MIVRA_NEXT()                                                                                  \
    record = activation.Code + pc;                                                                    \
    goto* *reinterpret_cast<const void* const*>(reinterpret_cast<const unsigned char*>(activation.Handlers) + \
                                               4 * static_cast<ptrdiff_t>(pc));
// Moves on to the record at pc within the same dispatch, unless debug events have come on: the
// record then runs as a step of its own.
#define MIVRA_ON_TO_RECORD()       \
    record = activation.Code + pc; \
    if (state->GetDebugEvents()) goto slowDispatch;
// The same after a step that may have run code outside the executor, which can switch debug
// events on, or after a jump, call or return: those are where the executor notices a switch made
// by another thread.
#define MIVRA_DISPATCH()               \
    if (state->GetDebugEvents()) {     \
        record = activation.Code + pc; \
        goto slowDispatch;             \
    }                                  \
    MIVRA_NEXT()
// The dispatch after the opcode's handler.
#define MIVRA_DISPATCH_AFTER(Opcode)                                             \
    if (TestsDebugEventsAfter<Instruction::Opcode> && state->GetDebugEvents()) { \
        record = activation.Code + pc;                                           \
        goto slowDispatch;                                                       \
    }                                                                            \
    MIVRA_NEXT()

// Only FunctionCall answers EnteredCallee, so only its label tests for it.
#define MIVRA_LABEL(Label, Opcode, Record)                                 \
    Label:                                                                 \
    if (static_cast<uint32_t>(pc) >= MaxCodeSize) __builtin_unreachable(); \
    pc = Run<Instruction::Opcode, Record>(activation, record, pc);         \
    if constexpr (Instruction::Opcode == Instruction::FunctionCall)        \
        if (pc == EnteredCallee) goto enter;                               \
    if (pc < 0) goto leave;                                                \
    MIVRA_DISPATCH_AFTER(Opcode)
#define MIVRA_HANDLER_LABEL(Name, Record) MIVRA_LABEL(Name##Label, Name, Record)
#define MIVRA_FAMILY_HANDLER_LABEL(Operation, Type, Record) \
    MIVRA_LABEL(Operation##Type##Label, Operation##Type, Record)

#define MIVRA_SHAPED_LABEL(Opcode, ShapeName)                                  \
    Opcode##ShapeName##Label:                                                  \
    if (static_cast<uint32_t>(pc) >= MaxCodeSize) __builtin_unreachable();     \
    pc = RunShaped<Instruction::Opcode, Shape::ShapeName>(activation, record, pc); \
    if (pc < 0) goto leave;                                                    \
    MIVRA_DISPATCH_AFTER(Opcode)
#define MIVRA_SHAPED_MEMBER_LABELS(Operation, Type, Record) MIVRA_SHAPES_##Record(MIVRA_SHAPED_LABEL, Operation##Type)

// The comparison, then the jump that follows it, with its time-out check and the debug-events
// test after it. While debug events are on, the records run one by one through slowDispatch.
#define MIVRA_FUSED_LABEL(Opcode, ShapeName, Jump)                                              \
    Opcode##ShapeName##Jump##Label:                                                             \
    if (static_cast<uint32_t>(pc) >= MaxCodeSize) __builtin_unreachable();                      \
    pc = RunShaped<Instruction::Opcode, Shape::ShapeName>(activation, record, pc);              \
    if (pc < 0) goto leave;                                                                     \
    record = activation.Code + pc;                                                              \
    pc = RunShaped<Instruction::Jump##RelativeGoTo, Shape::LocalLocal>(activation, record, pc); \
    if (pc < 0) goto leave;                                                                     \
    MIVRA_DISPATCH()
#define MIVRA_FUSED_LABELS(Opcode) MIVRA_FUSED_FORMS(MIVRA_FUSED_LABEL, Opcode)

#define MIVRA_SIZED_COPY_LABEL(Size, ShapeName)                                                          \
    Copy##Size##ShapeName##Label:                                                                        \
    if (static_cast<uint32_t>(pc) >= MaxCodeSize) __builtin_unreachable();                               \
    pc = CopyBytes<Size, Shape::ShapeName>(activation, *reinterpret_cast<const CopyInstruction*>(record), pc); \
    if (pc < 0) goto leave;                                                                              \
    MIVRA_NEXT()
#define MIVRA_SIZED_COPY_LABELS(Size) MIVRA_SIZED_COPY_SHAPES(MIVRA_SIZED_COPY_LABEL, Size)

// The counter's step, then the fused comparison and jump that follow it.
#define MIVRA_STEPPED_LABEL(Step, Opcode, ShapeName, Jump)                        \
    Step##Then##Opcode##ShapeName##Jump##Label:                                   \
    if (static_cast<uint32_t>(pc) >= MaxCodeSize) __builtin_unreachable();        \
    pc = RunShaped<Instruction::Step, Shape::LocalLocal>(activation, record, pc); \
    record = activation.Code + pc;                                                \
    goto Opcode##ShapeName##Jump##Label;

// The operation, then the one after it as a step of its own for the debug events.
#define MIVRA_PAIRED_LABEL(First, Second)                                     \
    First##Then##Second##Label:                                               \
    if (static_cast<uint32_t>(pc) >= MaxCodeSize) __builtin_unreachable();    \
    pc = Run<Instruction::First, BinaryInstruction>(activation, record, pc);  \
    if (pc < 0) goto leave;                                                   \
    MIVRA_ON_TO_RECORD()                                                      \
    pc = Run<Instruction::Second, BinaryInstruction>(activation, record, pc); \
    if (pc < 0) goto leave;                                                   \
    MIVRA_DISPATCH()

// Starts the frame, the executing one, at its first instruction.
#define MIVRA_START(frame)                                       \
    record = activation.Code;                                    \
    pc = 0;                                                      \
    (frame)->ProgramCounter = pc;                                \
    if (!state->GetDebugEvents()) goto* activation.Handlers[0];  \
    activation.Handlers += 1;                                    \
    SendOpcodeEvent(*(frame), GlobalNames::OpcodePreStep(), pc); \
    goto checkedDispatch;

enter:
    MIVRA_START(activation.Frame)
leave:
    if (activation.Frame == activation.Entry) return;
    pc = ReturnToCaller(activation);
    if (pc < 0) goto leave;
    MIVRA_DISPATCH()
// Sends the debug events around the step at record and runs it, while they are on; the handlers
// follow the flag.
slowDispatch:
    activation.Frame->ProgramCounter = pc;
    activation.Handlers = activation.Frame->CalledFunction->Handlers.begin();
    if (state->GetDebugEvents()) {
        activation.Handlers += 1;
        SendOpcodeEvent(*activation.Frame, GlobalNames::OpcodePostStep(), pc);
        if (state->GetDebugEvents()) SendOpcodeEvent(*activation.Frame, GlobalNames::OpcodePreStep(), pc);
    }
checkedDispatch:
    if (static_cast<uint32_t>(Load<int32_t>(record)) >= static_cast<uint32_t>(InstructionCount)) goto invalid;
    goto* dispatchTable[Load<int32_t>(record)];
    MIVRA_INSTRUCTIONS(MIVRA_HANDLER_LABEL, MIVRA_FAMILY_HANDLER_LABEL)
    MIVRA_SHAPED_OPCODES(MIVRA_SHAPED_MEMBER_LABELS)
    MIVRA_FUSED_COMPARISONS(MIVRA_FUSED_LABELS)
    MIVRA_SIZED_COPIES(MIVRA_SIZED_COPY_LABELS)
    MIVRA_STEPPED_COMPARISONS(MIVRA_STEPPED_LABEL)
    MIVRA_PAIRED_VECTOR_OPERATIONS(MIVRA_PAIRED_LABEL)
// A loop body's EndScope and the BeginScope that follows it: the released scope stays open as the
// new one, as BeginScope would take its record back from the pool at once; unless debug events
// have come on meanwhile, and the EndScope then closes it and leaves the BeginScope to a step of
// its own.
renewScope:
    if (static_cast<uint32_t>(pc) >= MaxCodeSize) __builtin_unreachable();
    activation.Frame->ProgramCounter = pc;
    pc = EndScope<false>(activation, *reinterpret_cast<const BareInstruction*>(record), pc);
    if (pc < 0) goto leave;
    record = activation.Code + pc;
    if (state->GetDebugEvents()) {
        CloseReleasedScope(activation);
        goto slowDispatch;
    }
    pc += static_cast<int32_t>(sizeof(BareInstruction));
    MIVRA_NEXT()
// The call's CreateInstanceDelegate, then on to the rest of the call unless debug events have come on.
#define MIVRA_METHOD_CALL_DELEGATE()                                                                    \
    if (static_cast<uint32_t>(pc) >= MaxCodeSize) __builtin_unreachable();                              \
    pc = Run<Instruction::CreateInstanceDelegate, InstanceDelegateInstruction>(activation, record, pc); \
    if (pc < 0) goto leave;                                                                             \
    MIVRA_ON_TO_RECORD()
// A method call's CreateInstanceDelegate, its PrepForFunctionCall and the copy of the delegate's
// this into the callee, which borrows the delegate's reference: each step after the first is
// taken as one of its own when debug events have come on, and the copy is skipped with the
// preparation of a static function.
methodCall:
    MIVRA_METHOD_CALL_DELEGATE()
methodCallPreparation:
    {
        const int32_t thisCopy = pc + static_cast<int32_t>(sizeof(UnaryInstruction));
        pc = RunShaped<Instruction::PrepForFunctionCall, Shape::LocalLocal>(activation, record, pc);
        if (pc < 0) goto leave;
        record = activation.Code + pc;
        if (pc == thisCopy) pc = BorrowDelegateThis(activation, *reinterpret_cast<const CopyInstruction*>(record), pc);
    }
    MIVRA_NEXT()
// A method call that a native thunk may do in place: the delegate as above, then the rest of the
// call as one step, or the rest of the method call above when the thunk cannot do it.
thunkCall:
    MIVRA_METHOD_CALL_DELEGATE()
    if (Next called = CallThunkInPlace(activation, *reinterpret_cast<const UnaryInstruction*>(record), pc);
        called != NotInPlace) {
        pc = called;
        if (pc < 0) goto leave;
        MIVRA_DISPATCH()
    }
    goto methodCallPreparation;
// A static call that ThreadExecutableCode saw as its preparation with a constant delegate, the
// records that write its arguments and its FunctionCall: the callee's frame is pushed and entered
// in line. The records up to the FunctionCall run no code outside the executor; when debug
// events have come on meanwhile, the FunctionCall runs as a step of its own. The ordinary
// preparation runs when the call has anything to check or redirect.
#define MIVRA_STATIC_CALL_PREPARATION()                                                      \
    if (static_cast<uint32_t>(pc) >= MaxCodeSize) __builtin_unreachable();                  \
    callee = PushStaticCallee(activation, *reinterpret_cast<const UnaryInstruction*>(record)); \
    if (callee == nullptr) goto PrepForFunctionCallConstantLocalLabel;                         \
    pc += reinterpret_cast<const UnaryInstruction*>(record)->ThisCopySkip;                     \
    record = activation.Code + pc;
#define MIVRA_STATIC_CALL_LABEL(Opcode, ShapeName)                                 \
    StaticCall##Opcode##ShapeName##Label:                                          \
    MIVRA_STATIC_CALL_PREPARATION()                                                \
    pc = RunShaped<Instruction::Opcode, Shape::ShapeName>(activation, record, pc); \
    record = activation.Code + pc;                                                 \
    goto staticCallArguments;
    MIVRA_STATIC_CALL_OPERATIONS(MIVRA_STATIC_CALL_LABEL)
staticCall:
    MIVRA_STATIC_CALL_PREPARATION()
staticCallArguments:
    while (Load<int32_t>(record) != static_cast<int32_t>(Instruction::FunctionCall)) {
        pc = CopyStaticArgument(activation, callee, *reinterpret_cast<const CopyInstruction*>(record), pc);
        record = activation.Code + pc;
    }
    if (state->GetDebugEvents()) goto slowDispatch;
    EnterStaticCallee(activation, callee, pc);
    MIVRA_START(callee)
// The same, when the call is followed by a plain copy of its result out of the callee into a
// Local: that copy runs at once, or as a step of its own when debug events have come on.
thunkCallThenCopy:
    MIVRA_METHOD_CALL_DELEGATE()
    if (Next called = CallThunkInPlace(activation, *reinterpret_cast<const UnaryInstruction*>(record), pc);
        called != NotInPlace) {
        pc = called;
        if (pc < 0) goto leave;
        MIVRA_ON_TO_RECORD()
        pc = CopyPlainFromReturn(activation, *reinterpret_cast<const CopyInstruction*>(record), pc);
        MIVRA_DISPATCH()
    }
    goto methodCallPreparation;
// A thunk call that borrows this from its Local: the whole call, the delegate's making included,
// as one step; or the call as the labels above make it, from the same record.
borrowingThunkCall:
    if (static_cast<uint32_t>(pc) >= MaxCodeSize) __builtin_unreachable();
    if (Next called = CallThunkBorrowingThis(activation, *reinterpret_cast<const InstanceDelegateInstruction*>(record), pc);
        called != NotInPlace) {
        pc = called;
        MIVRA_DISPATCH()
    }
    goto thunkCall;
borrowingThunkCallThenCopy:
    if (static_cast<uint32_t>(pc) >= MaxCodeSize) __builtin_unreachable();
    if (Next called = CallThunkBorrowingThis(activation, *reinterpret_cast<const InstanceDelegateInstruction*>(record), pc);
        called != NotInPlace) {
        pc = called;
        MIVRA_ON_TO_RECORD()
        pc = CopyPlainFromReturn(activation, *reinterpret_cast<const CopyInstruction*>(record), pc);
        MIVRA_DISPATCH()
    }
    goto thunkCallThenCopy;
// A thunk call whose arguments the records after its start write: the start without the delegate,
// or the method call's start as above.
borrowingThunkCallStart:
    if (static_cast<uint32_t>(pc) >= MaxCodeSize) __builtin_unreachable();
    if (Next started = StartThunkCallBorrowingThis(activation, *reinterpret_cast<const InstanceDelegateInstruction*>(record), pc);
        started != NotInPlace) {
        pc = started;
        MIVRA_DISPATCH()
    }
    goto methodCall;
// The same, then the plain copy of an argument that follows the start, unless debug events have
// come on.
borrowingThunkCallStartThenCopy:
    if (static_cast<uint32_t>(pc) >= MaxCodeSize) __builtin_unreachable();
    if (Next started = StartThunkCallBorrowingThis(activation, *reinterpret_cast<const InstanceDelegateInstruction*>(record), pc);
        started != NotInPlace) {
        pc = started;
        MIVRA_ON_TO_RECORD()
        pc = CopyStaticArgument(activation, NewestFrame(activation), *reinterpret_cast<const CopyInstruction*>(record), pc);
        MIVRA_DISPATCH()
    }
    goto methodCall;
pushedThunkCall:
    if (static_cast<uint32_t>(pc) >= MaxCodeSize) __builtin_unreachable();
    activation.Frame->ProgramCounter = pc;
    pc = CallPushedThunk(activation, *reinterpret_cast<const BareInstruction*>(record), pc);
    if (pc == EnteredCallee) goto enter;
    if (pc < 0) goto leave;
    MIVRA_DISPATCH()
// A Return: straight back into the caller, which ReturnDirectly does only while debug events are
// off, or the general way through leave.
returnDirectly:
    if (static_cast<uint32_t>(pc) >= MaxCodeSize) __builtin_unreachable();
    pc = ReturnDirectly(activation, pc);
    if (pc < 0) goto leave;
    MIVRA_NEXT()
invalid:
    activation.Frame->ProgramCounter = pc;
    RaiseInvalidInstruction(activation);
    goto leave;

#undef MIVRA_NEXT
#undef MIVRA_ON_TO_RECORD
#undef MIVRA_DISPATCH
#undef MIVRA_DISPATCH_AFTER
#undef MIVRA_LABEL
#undef MIVRA_HANDLER_LABEL
#undef MIVRA_FAMILY_HANDLER_LABEL
#undef MIVRA_METHOD_CALL_DELEGATE
#undef MIVRA_STATIC_CALL_PREPARATION
#undef MIVRA_STATIC_CALL_LABEL
#undef MIVRA_START
#undef MIVRA_SHAPED_LABEL
#undef MIVRA_SHAPED_MEMBER_LABELS
#undef MIVRA_FUSED_LABEL
#undef MIVRA_FUSED_LABELS
#undef MIVRA_SIZED_COPY_LABEL
#undef MIVRA_SIZED_COPY_LABELS
#undef MIVRA_STEPPED_LABEL
#undef MIVRA_PAIRED_LABEL
#else
#define MIVRA_CASE(Opcode, Record)                                     \
    case static_cast<int32_t>(Instruction::Opcode):                    \
        pc = Run<Instruction::Opcode, Record>(activation, record, pc); \
        break;
#define MIVRA_HANDLER_CASE(Name, Record) MIVRA_CASE(Name, Record)
#define MIVRA_FAMILY_HANDLER_CASE(Operation, Type, Record) MIVRA_CASE(Operation##Type, Record)

    // Without threaded code there are no labels to give.
    if (labels != nullptr) return;
    const unsigned char* code;
    // Starts the executing function at its first instruction.
    auto enter = [&] {
        code = activation.Code;
        pc = 0;
        activation.Frame->ProgramCounter = pc;
        if (state->GetDebugEvents()) SendOpcodeEvent(*activation.Frame, GlobalNames::OpcodePreStep(), pc);
    };
    enter();
    for (;;) {
        record = code + pc;
        switch (Load<int32_t>(record)) {
            MIVRA_INSTRUCTIONS(MIVRA_HANDLER_CASE, MIVRA_FAMILY_HANDLER_CASE)
        default:
            activation.Frame->ProgramCounter = pc;
            pc = RaiseInvalidInstruction(activation);
            break;
        }
        if (pc == EnteredCallee) {
            enter();
            continue;
        }
        while (pc < 0) {
            if (activation.Frame == activation.Entry) return;
            pc = ReturnToCaller(activation);
            code = activation.Code;
        }
        if (state->GetDebugEvents()) [[unlikely]] {
            activation.Frame->ProgramCounter = pc;
            SendOpcodeEvent(*activation.Frame, GlobalNames::OpcodePostStep(), pc);
            if (state->GetDebugEvents()) SendOpcodeEvent(*activation.Frame, GlobalNames::OpcodePreStep(), pc);
        }
    }

#undef MIVRA_CASE
#undef MIVRA_HANDLER_CASE
#undef MIVRA_FAMILY_HANDLER_CASE
#endif
}

#if MIVRA_THREADED_DISPATCH
// The kind of record of each opcode, as far as choosing a shape needs it.
enum class RecordKind : uint8_t { Other, WithOneOperand, WithTwoOperands, Copy };

template <typename Record>
constexpr RecordKind KindOfRecord() {
    if constexpr (std::is_same_v<Record, CopyInstruction>) return RecordKind::Copy;
    if constexpr (std::is_same_v<Record, BinaryInstruction> || std::is_same_v<Record, CompoundAssignmentInstruction>)
        return RecordKind::WithTwoOperands;
    if constexpr (std::is_same_v<Record, UnaryInstruction> || std::is_same_v<Record, OperandInstruction>)
        return RecordKind::WithOneOperand;
    return RecordKind::Other;
}

constexpr RecordKind RecordKinds[] = {
#define MIVRA_RECORD_KIND(Name, Record) KindOfRecord<Record>(),
#define MIVRA_FAMILY_RECORD_KIND(Operation, Type, Record) KindOfRecord<Record>(),
    MIVRA_INSTRUCTIONS(MIVRA_RECORD_KIND, MIVRA_FAMILY_RECORD_KIND)
#undef MIVRA_RECORD_KIND
#undef MIVRA_FAMILY_RECORD_KIND
};

// How an operand lies: 'L' a Local, 'C' a Constant on the first constant page, 'G' otherwise.
char PlaceOf(const Operand& operand, bool hasConstants) {
    if (operand.Kind == OperandKind::Local) return 'L';
    if (operand.Kind == OperandKind::Constant && hasConstants &&
        static_cast<uint32_t>(operand.Offset) < Vorn::PagedArena::PageSize)
        return 'C';
    return 'G';
}

// The shape of the record, from where its operands lie and, for a copy, its target.
Shape ShapeOf(const unsigned char* record, RecordKind kind, bool hasConstants) {
    if (kind == RecordKind::Other) return Shape::General;
    char first = PlaceOf(*reinterpret_cast<const Operand*>(record + sizeof(int32_t)), hasConstants);
    if (kind == RecordKind::WithOneOperand)
        return first == 'L' ? Shape::LocalLocal : first == 'C' ? Shape::ConstantLocal : Shape::General;
    const auto& twoOperands = *reinterpret_cast<const CompoundAssignmentInstruction*>(record);
    char second = PlaceOf(twoOperands.Right, hasConstants);
    if (kind == RecordKind::WithTwoOperands) {
        if (first == 'L' && second == 'L') return Shape::LocalLocal;
        if (first == 'L' && second == 'C') return Shape::LocalConstant;
        return Shape::General;
    }
    if (second != 'L' || first == 'G') return Shape::General;
    switch (reinterpret_cast<const CopyInstruction*>(record)->Target) {
    case CopyTarget::Assign:
    case CopyTarget::InitializeLocal:
    case CopyTarget::InitializeReturn:
        return first == 'L' ? Shape::LocalLocal : Shape::ConstantLocal;
    case CopyTarget::InitializeParameter:
        return first == 'L' ? Shape::LocalToCallee : Shape::ConstantToCallee;
    case CopyTarget::InitializeFromReturn:
        return first == 'L' ? Shape::ReturnToLocal : Shape::General;
    }
    return Shape::General;
}

// What the choice of a record's handler looks at beyond its shape, by opcode, as bits.
enum ChoiceTrait : uint8_t {
    // A comparison that may run with the conditional jump after it.
    FusesJump = 1,
    // The first operation of a pair that runs as one (MIVRA_PAIRED_VECTOR_OPERATIONS).
    StartsPair = 2,
    // A counter's step that may run with the fused comparison after it.
    StepsCounter = 4,
    // An opcode whose handler depends on the records around it in its own way.
    ChosenByOpcode = 8,
};

// The labels of the executor, with the handlers by shape indexed by opcode, shape and jump.
struct HandlerTable {
    static constexpr size_t ShapeCount = static_cast<size_t>(Shape::ReturnToLocal) + 1;
    static constexpr size_t JumpCount = static_cast<size_t>(FusedJump::IfTrue) + 1;
    // The fixed copies move whole 4-byte words, up to this many bytes.
    static constexpr int32_t LargestSizedCopy = 32;

    HandlerTable() {
        Activation none{};
        RunInstructions(none, &labels);
        for (size_t i = 0; i < labels.ShapedCount; ++i) {
            const ShapedLabel& shaped = labels.Shaped[i];
            Shaped[static_cast<size_t>(shaped.Opcode)][static_cast<size_t>(shaped.RecordShape)]
                  [static_cast<size_t>(shaped.Jump)] = shaped.Label;
            if (shaped.Jump != FusedJump::None) Traits[static_cast<size_t>(shaped.Opcode)] |= FusesJump;
        }
        for (size_t i = 0; i < labels.SizedCopyCount; ++i) {
            const SizedCopyLabel& copy = labels.SizedCopies[i];
            SizedCopies[copy.Size / 4][static_cast<size_t>(copy.RecordShape)] = copy.Label;
        }
        for (size_t i = 0; i < labels.PairedCount; ++i) Traits[static_cast<size_t>(labels.Paired[i].First)] |= StartsPair;
        for (size_t i = 0; i < labels.SteppedCount; ++i) Traits[static_cast<size_t>(labels.Stepped[i].Step)] |= StepsCounter;
        for (Instruction opcode : {Instruction::CreateInstanceDelegate, Instruction::EndScope, Instruction::Return,
                                   Instruction::PrepForFunctionCall})
            Traits[static_cast<size_t>(opcode)] |= ChosenByOpcode;
    }

    // The label that runs the step whose handler is given, then the fused comparison of the handler
    // after it; null when there is none.
    const void* SteppedBefore(const void* step, const void* fused) const {
        for (size_t i = 0; i < labels.SteppedCount; ++i) {
            const SteppedLabel& stepped = labels.Stepped[i];
            if (stepped.Fused == fused && Shaped[static_cast<size_t>(stepped.Step)][static_cast<size_t>(Shape::LocalLocal)][0] == step)
                return stepped.Label;
        }
        return nullptr;
    }

    // The fixed copy of the bytes in the shape; null for a byte count without one.
    const void* SizedCopy(int32_t size, Shape shape) const {
        if (size <= 0 || size > LargestSizedCopy || size % 4 != 0) return nullptr;
        return SizedCopies[size / 4][static_cast<size_t>(shape)];
    }

    // The label of a static call whose first argument the record writes; null for a record of
    // another opcode or shape.
    const void* StaticCallAfter(const unsigned char* record, bool hasConstants) const {
        auto opcode = static_cast<Instruction>(Load<int32_t>(record));
        Shape shape = ShapeOf(record, RecordKind::WithTwoOperands, hasConstants);
        for (size_t i = 0; i < labels.StaticCallCount; ++i)
            if (labels.StaticCalls[i].Opcode == opcode && labels.StaticCalls[i].RecordShape == shape)
                return labels.StaticCalls[i].Label;
        return nullptr;
    }

    // The label of the operation of the record at first, which StartsPair, that runs with the
    // record at second after it; null for any other pair.
    const void* PairedWith(const unsigned char* first, const unsigned char* second) const {
        for (size_t i = 0; i < labels.PairedCount; ++i)
            if (static_cast<int32_t>(labels.Paired[i].First) == Load<int32_t>(first) &&
                static_cast<int32_t>(labels.Paired[i].Second) == Load<int32_t>(second))
                return labels.Paired[i].Label;
        return nullptr;
    }

    HandlerLabels labels;
    const void* Shaped[InstructionCount][ShapeCount][JumpCount] = {};
    // The fixed copies by byte count over 4 and shape.
    const void* SizedCopies[LargestSizedCopy / 4 + 1][ShapeCount] = {};
    // The ChoiceTrait bits of each opcode.
    uint8_t Traits[InstructionCount] = {};
};

// Whether the records at offset start a method call whose this the callee can borrow from the
// call's delegate: a CreateInstanceDelegate, the PrepForFunctionCall of the delegate it makes and
// the copy of that delegate's this into the callee, one after the other.
bool StartsMethodCall(const unsigned char* code, const Vorn::Array<uint32_t>& offsets, uint32_t index) {
    constexpr uint32_t prepOffset = sizeof(InstanceDelegateInstruction);
    constexpr uint32_t copyOffset = prepOffset + sizeof(UnaryInstruction);
    if (index + 2 >= offsets.Size() || *offsets[index + 1] != *offsets[index] + prepOffset ||
        *offsets[index + 2] != *offsets[index] + copyOffset)
        return false;
    const unsigned char* start = code + *offsets[index];
    const auto& create = *reinterpret_cast<const InstanceDelegateInstruction*>(start);
    const auto& prepare = *reinterpret_cast<const UnaryInstruction*>(start + prepOffset);
    const auto& copy = *reinterpret_cast<const CopyInstruction*>(start + copyOffset);
    return create.Opcode == static_cast<int32_t>(Instruction::CreateInstanceDelegate) &&
           prepare.Opcode == static_cast<int32_t>(Instruction::PrepForFunctionCall) &&
           prepare.Value.Kind == OperandKind::Local && prepare.Value.Offset == create.ResultLocal &&
           prepare.ThisCopySkip == static_cast<int32_t>(sizeof(UnaryInstruction) + sizeof(CopyInstruction)) &&
           copy.Opcode == static_cast<int32_t>(Instruction::CopyHandle) && copy.Target == CopyTarget::InitializeParameter &&
           copy.Source.Kind == OperandKind::Local &&
           copy.Source.Offset == create.ResultLocal + static_cast<int32_t>(DelegateThisOffset) &&
           copy.Destination.Kind == OperandKind::Local;
}

// The bytes of a copy of a plain value; 0 for any other opcode.
constexpr int32_t PlainCopyBytes(int32_t opcode) {
    switch (static_cast<Instruction>(opcode)) {
    case Instruction::CopyBoolean: return 1;
    case Instruction::CopyInteger:
    case Instruction::CopyReal: return 4;
    case Instruction::CopyInteger2:
    case Instruction::CopyReal2:
    case Instruction::CopyDoubleInteger:
    case Instruction::CopyDoubleReal: return 8;
    case Instruction::CopyInteger3:
    case Instruction::CopyReal3: return 12;
    case Instruction::CopyInteger4:
    case Instruction::CopyReal4: return 16;
    default: return 0;
    }
}

// The bytes that a copy of a plain value moves; 0 for a copy of a counted value.
int32_t CopiedBytes(const unsigned char* record) {
    const auto& copy = *reinterpret_cast<const CopyInstruction*>(record);
    return copy.Opcode == static_cast<int32_t>(Instruction::CopyValue) ? copy.Size : PlainCopyBytes(copy.Opcode);
}

// Whether the record of the index is a plain copy of an argument from the frame or the first
// constant page into the callee, followed at once by another record.
bool CopiesPlainArgument(const Function& function, uint32_t index) {
    const Vorn::Array<uint32_t>& offsets = function.InstructionOffsets;
    if (index + 1 >= offsets.Size() || *offsets[index + 1] != *offsets[index] + sizeof(CopyInstruction)) return false;
    const unsigned char* record = function.ExecutableCode.begin() + *offsets[index];
    const auto& copy = *reinterpret_cast<const CopyInstruction*>(record);
    int32_t plainBytes = CopiedBytes(record);
    return plainBytes > 0 && copy.Size == plainBytes && copy.Target == CopyTarget::InitializeParameter &&
           PlaceOf(copy.Source, function.ConstantPages.PageCount() != 0) != 'G' && copy.Destination.Kind == OperandKind::Local;
}

// Whether the records of the function from the index on are plain copies of arguments from the
// frame or the first constant page into the callee, one after the other up to a FunctionCall.
bool CopiesArgumentsUpToCall(const Function& function, uint32_t index) {
    const unsigned char* code = function.ExecutableCode.begin();
    const Vorn::Array<uint32_t>& offsets = function.InstructionOffsets;
    for (uint32_t i = index; i < offsets.Size(); ++i) {
        if (Load<int32_t>(code + *offsets[i]) == static_cast<int32_t>(Instruction::FunctionCall)) return true;
        if (!CopiesPlainArgument(function, i)) return false;
    }
    return false;
}

// Whether the method call that starts at the record of the index (StartsMethodCall) goes on with
// copies of plain arguments from the frame or the first constant page into the callee, and then
// its FunctionCall, one after the other, and calls a native function with a thunk.
bool IsThunkCall(const Function& function, uint32_t index) {
    const Vorn::Array<uint32_t>& offsets = function.InstructionOffsets;
    const auto& create = *reinterpret_cast<const InstanceDelegateInstruction*>(function.ExecutableCode.begin() + *offsets[index]);
    Function* called = create.CalledFunction;
    if (called == nullptr || called->Thunk == nullptr) return false;
    uint32_t arguments = index + 3;
    return arguments < offsets.Size() && *offsets[arguments] == *offsets[index + 2] + sizeof(CopyInstruction) &&
           CopiesArgumentsUpToCall(function, arguments);
}


// The fused label of the static call whose PrepForFunctionCall of a first-page constant delegate
// has the index: the delegate calls a static script function, and the records after the copy of
// this that such a callee skips are plain argument copies, or an operation of
// MIVRA_STATIC_CALL_OPERATIONS and then such copies, up to the FunctionCall. Null for any other
// call.
const void* StaticCallOf(const Function& function, uint32_t index, const HandlerTable& table) {
    const unsigned char* code = function.ExecutableCode.begin();
    const Vorn::Array<uint32_t>& offsets = function.InstructionOffsets;
    const auto& prepare = *reinterpret_cast<const UnaryInstruction*>(code + *offsets[index]);
    const Function* called =
        reinterpret_cast<const Delegate*>(function.ConstantPages.At(0) + prepare.Value.Offset)->CalledFunction;
    if (called == nullptr || called->This != nullptr || called->BoundFunction != ExecuteScriptFunction) return nullptr;
    uint32_t arguments = *offsets[index] + static_cast<uint32_t>(prepare.ThisCopySkip);
    uint32_t first = index + 1;
    while (first < offsets.Size() && *offsets[first] < arguments) ++first;
    if (first == offsets.Size() || *offsets[first] != arguments) return nullptr;
    if (CopiesArgumentsUpToCall(function, first)) return table.labels.StaticCall;
    const unsigned char* record = code + arguments;
    int32_t opcode = Load<int32_t>(record);
    if (static_cast<uint32_t>(opcode) >= static_cast<uint32_t>(InstructionCount) ||
        RecordKinds[opcode] != RecordKind::WithTwoOperands || first + 1 == offsets.Size() ||
        *offsets[first + 1] != arguments + sizeof(BinaryInstruction))
        return nullptr;
    const void* fused = table.StaticCallAfter(record, function.ConstantPages.PageCount() != 0);
    return fused != nullptr && CopiesArgumentsUpToCall(function, first + 1) ? fused : nullptr;
}

// The record right after the FunctionCall of the thunk call that starts at the record of the
// index (IsThunkCall); null when the code ends there.
const unsigned char* RecordAfterThunkCall(const Function& function, uint32_t index) {
    const unsigned char* code = function.ExecutableCode.begin();
    const Vorn::Array<uint32_t>& offsets = function.InstructionOffsets;
    for (uint32_t i = index + 3; i + 1 < offsets.Size(); ++i)
        if (Load<int32_t>(code + *offsets[i]) == static_cast<int32_t>(Instruction::FunctionCall))
            return *offsets[i + 1] == *offsets[i] + sizeof(BareInstruction) ? code + *offsets[i + 1] : nullptr;
    return nullptr;
}

// Whether the thunk call that the record starts may borrow this from its Local
// (CallThunkBorrowingThis).
bool BorrowsThis(const InstanceDelegateInstruction& create) {
    const Function* called = create.CalledFunction;
    return create.This.Kind == OperandKind::Local && called->ThunkBorrowsThis && called->This != nullptr &&
           (create.DispatchVirtually == 0 || called->IsVirtual == 0);
}

// The most bytes that a record other than a copy writes to one place of the frame.
inline constexpr int32_t LargestWrittenValue = 128;

// Whether bytes at the offset of the frame overlap the handle in the Local at local.
bool OverlapsHandle(int32_t offset, int32_t size, int32_t local) {
    return offset < local + static_cast<int32_t>(sizeof(Handle)) && local < offset + size;
}

// Whether the record writes nothing in the frame but outside the handle in the Local at local,
// as far as its kind tells; false for a record of a kind whose writes are not known here.
bool LeavesLocalAlone(const unsigned char* record, int32_t local) {
    int32_t opcode = Load<int32_t>(record);
    switch (static_cast<Instruction>(opcode)) {
    case Instruction::FunctionCall:
    case Instruction::PrepForFunctionCall:
    case Instruction::RelativeGoTo:
    case Instruction::IfFalseRelativeGoTo:
    case Instruction::IfTrueRelativeGoTo: return true;
    case Instruction::CreateInstanceDelegate:
        return !OverlapsHandle(reinterpret_cast<const InstanceDelegateInstruction*>(record)->ResultLocal, sizeof(Delegate), local);
    default: break;
    }
    if (static_cast<uint32_t>(opcode) >= static_cast<uint32_t>(InstructionCount)) return false;
    uint32_t size = InstructionSizes[opcode];
    switch (RecordKinds[opcode]) {
    case RecordKind::Copy: {
        const auto& copy = *reinterpret_cast<const CopyInstruction*>(record);
        return copy.Target == CopyTarget::InitializeParameter || copy.Destination.Kind != OperandKind::Local ||
               !OverlapsHandle(copy.Destination.Offset, copy.Size, local);
    }
    case RecordKind::WithTwoOperands:
        if (size == sizeof(BinaryInstruction))
            return !OverlapsHandle(reinterpret_cast<const BinaryInstruction*>(record)->ResultLocal, LargestWrittenValue, local);
        return reinterpret_cast<const CompoundAssignmentInstruction*>(record)->Left.Kind != OperandKind::Local ||
               !OverlapsHandle(reinterpret_cast<const CompoundAssignmentInstruction*>(record)->Left.Offset, LargestWrittenValue, local);
    case RecordKind::WithOneOperand:
        if (size == sizeof(UnaryInstruction))
            return !OverlapsHandle(reinterpret_cast<const UnaryInstruction*>(record)->ResultLocal, LargestWrittenValue, local);
        return reinterpret_cast<const OperandInstruction*>(record)->Value.Kind != OperandKind::Local ||
               !OverlapsHandle(reinterpret_cast<const OperandInstruction*>(record)->Value.Offset, LargestWrittenValue, local);
    case RecordKind::Other: return false;
    }
    return false;
}

// The offset of the FunctionCall of the method call that starts at the record of the index
// (StartsMethodCall), when the records between the copy of this and that FunctionCall are of
// kinds whose writes to the frame are known (LeavesLocalAlone) and none of them writes the
// handle in the Local at local; 0 otherwise. Calls among those records are passed over from
// their preparation to their FunctionCall.
uint32_t CallLeavingLocalAlone(const Function& function, uint32_t index, int32_t local) {
    const unsigned char* code = function.ExecutableCode.begin();
    const Vorn::Array<uint32_t>& offsets = function.InstructionOffsets;
    uint32_t inner = 0;
    for (uint32_t i = index + 3; i < offsets.Size(); ++i) {
        const unsigned char* record = code + *offsets[i];
        if (!LeavesLocalAlone(record, local)) return 0;
        int32_t opcode = Load<int32_t>(record);
        if (opcode == static_cast<int32_t>(Instruction::PrepForFunctionCall)) ++inner;
        if (opcode != static_cast<int32_t>(Instruction::FunctionCall)) continue;
        if (inner == 0) return *offsets[i];
        --inner;
    }
    return 0;
}

// Whether the record copies a plain value, of the size that it holds, out of a finished callee
// into a Local (CopyPlainFromReturn).
bool IsPlainCopyFromReturn(const unsigned char* record) {
    const auto& copy = *reinterpret_cast<const CopyInstruction*>(record);
    int32_t bytes = PlainCopyBytes(copy.Opcode);
    bool plain = copy.Opcode == static_cast<int32_t>(Instruction::CopyValue) ? copy.Size > 0 : bytes != 0 && copy.Size == bytes;
    return plain && copy.Target == CopyTarget::InitializeFromReturn && copy.Source.Kind == OperandKind::Local &&
           copy.Destination.Kind == OperandKind::Local;
}

// The jump that the record at next makes on the Boolean that the comparison writes to result;
// FusedJump::None when the record there is not such a jump.
FusedJump JumpOnResult(const unsigned char* next, int32_t result) {
    const auto& jump = *reinterpret_cast<const UnaryInstruction*>(next);
    if (jump.Value.Kind != OperandKind::Local || jump.Value.Offset != result) return FusedJump::None;
    if (jump.Opcode == static_cast<int32_t>(Instruction::IfFalseRelativeGoTo)) return FusedJump::IfFalse;
    if (jump.Opcode == static_cast<int32_t>(Instruction::IfTrueRelativeGoTo)) return FusedJump::IfTrue;
    return FusedJump::None;
}

// The handler of the record of the index, of an opcode that is ChosenByOpcode, in the shape, whose
// handler so far is given; followed tells whether another record follows it at once. The
// FunctionCalls of thunk calls whose frame the call's start pushes go to pushedThunkCalls.
const void* ChooseByOpcode(const Function& function, uint32_t index, Shape shape, bool followed,
                           const HandlerTable& table, const void* handler, Vorn::Array<uint32_t>& pushedThunkCalls) {
    const unsigned char* code = function.ExecutableCode.begin();
    const Vorn::Array<uint32_t>& offsets = function.InstructionOffsets;
    const unsigned char* record = code + *offsets[index];
    switch (static_cast<Instruction>(Load<int32_t>(record))) {
    case Instruction::CreateInstanceDelegate: {
        if (!StartsMethodCall(code, offsets, index)) return handler;
        handler = table.labels.MethodCall;
        const auto& create = *reinterpret_cast<const InstanceDelegateInstruction*>(record);
        if (create.CalledFunction != nullptr && create.CalledFunction->Thunk != nullptr) {
            bool borrows = BorrowsThis(create);
            if (uint32_t call = CallLeavingLocalAlone(function, index, borrows ? create.This.Offset : INT32_MIN / 2)) {
                pushedThunkCalls.PushBack(call);
                if (borrows)
                    handler = CopiesPlainArgument(function, index + 3) ? table.labels.BorrowingThunkCallStartThenCopy
                                                                       : table.labels.BorrowingThunkCallStart;
            }
        }
        if (IsThunkCall(function, index)) {
            const unsigned char* after = RecordAfterThunkCall(function, index);
            bool thenCopy = after != nullptr && IsPlainCopyFromReturn(after);
            if (BorrowsThis(create))
                return thenCopy ? table.labels.BorrowingThunkCallThenCopy : table.labels.BorrowingThunkCall;
            return thenCopy ? table.labels.ThunkCallThenCopy : table.labels.ThunkCall;
        }
        return handler;
    }
    case Instruction::EndScope: {
        bool renews = followed && Load<int32_t>(code + *offsets[index + 1]) == static_cast<int32_t>(Instruction::BeginScope);
        return renews ? table.labels.RenewScope : handler;
    }
    case Instruction::Return: return table.labels.Return;
    case Instruction::PrepForFunctionCall: {
        const void* fused = shape == Shape::ConstantLocal ? StaticCallOf(function, index, table) : nullptr;
        return fused != nullptr ? fused : handler;
    }
    default: return handler;
    }
}
#endif

}  // namespace
}  // namespace Executor

// Words inside records and beyond the code dispatch on the opcode they hold, as a jump there
// would before; the end mark is an InvalidInstruction record. The handler of each word is
// followed by the slow dispatch, which the executor takes instead while debug events are on.
void ThreadExecutableCode(Function& function) {
#if MIVRA_THREADED_DISPATCH
    using namespace Executor;
    static const HandlerTable table;
    const unsigned char* code = function.ExecutableCode.begin();
    uint32_t size = function.ExecutableCode.Size();
    Vorn::Array<const void*>& handlers = function.Handlers;
    // Each entry is written once, in order, with no zero fill before: the tables are the largest
    // arrays of a library.
    const uint32_t words = size / sizeof(int32_t) + 1;
    handlers.Clear();
    const void** entry = handlers.OpenGap(handlers.begin(), 2 * words);
    for (uint32_t word = 0; word + 1 < words; ++word) {
        *entry++ = table.labels.ByRecordOpcode;
        *entry++ = table.labels.SlowDispatch;
    }
    *entry++ = table.labels.ByOpcode[static_cast<int32_t>(Instruction::InvalidInstruction)];
    *entry = table.labels.SlowDispatch;
    handlers.SetCount(2 * words);
    bool hasConstants = function.ConstantPages.PageCount() != 0;
    const Vorn::Array<uint32_t>& offsets = function.InstructionOffsets;
    // The FunctionCalls of thunk calls whose frame the call's start pushes.
    Vorn::Array<uint32_t> pushedThunkCalls;
    // The counter steps followed at once by another record.
    Vorn::Array<uint32_t> steps;
    for (uint32_t i = 0; i < offsets.Size(); ++i) {
        uint32_t offset = *offsets[i];
        const unsigned char* record = code + offset;
        int32_t opcode = Load<int32_t>(record);
        if (static_cast<uint32_t>(opcode) >= static_cast<uint32_t>(InstructionCount)) continue;
        RecordKind kind = RecordKinds[opcode];
        Shape shape = ShapeOf(record, kind, hasConstants);
        const auto& shaped = table.Shaped[opcode][static_cast<size_t>(shape)];
        const void* handler = shaped[0];
        if (handler == nullptr) {
            handler = table.labels.ByOpcode[opcode];
            if (kind == RecordKind::Copy)
                if (const void* copy = table.SizedCopy(CopiedBytes(record), shape)) handler = copy;
        }
        if (uint8_t traits = table.Traits[opcode]; traits != 0) {
            uint32_t next = offset + InstructionSizes[opcode];
            bool followed = i + 1 < offsets.Size() && *offsets[i + 1] == next;
            if ((traits & FusesJump) != 0 && kind == RecordKind::WithTwoOperands && followed) {
                FusedJump jump = JumpOnResult(code + next, reinterpret_cast<const BinaryInstruction*>(record)->ResultLocal);
                if (const void* fused = shaped[static_cast<size_t>(jump)]; jump != FusedJump::None && fused != nullptr)
                    handler = fused;
            }
            if ((traits & StartsPair) != 0 && followed)
                if (const void* paired = table.PairedWith(record, code + next)) handler = paired;
            if ((traits & ChosenByOpcode) != 0)
                handler = ChooseByOpcode(function, i, shape, followed, table, handler, pushedThunkCalls);
            if ((traits & StepsCounter) != 0 && i + 1 < offsets.Size() && *offsets[i + 1] == offset + sizeof(OperandInstruction))
                steps.PushBack(i);
        }
        *handlers[offset / sizeof(int32_t) * 2] = handler;
    }
    for (uint32_t call : pushedThunkCalls) *handlers[call / sizeof(int32_t) * 2] = table.labels.PushedThunkCall;
    // A counter's step before a fused comparison runs with it, now that the comparison's handler is known.
    for (uint32_t i : steps) {
        const void*& handler = *handlers[*offsets[i] / sizeof(int32_t) * 2];
        if (const void* stepped = table.SteppedBefore(handler, *handlers[*offsets[i + 1] / sizeof(int32_t) * 2]))
            handler = stepped;
    }
#else
    (void)function;
#endif
}

void ExecuteScriptFunction(Call& call, ExceptionReport& report) {
    CallFrame* frame = call.GetFrame();
    frame->Flags |= CallFrame::ReturnUnchecked;
    ExecutableState* state = frame->State;
    Executor::Activation activation{};
    activation.Enter(frame);
    activation.State = state;
    activation.Report = &report;
    activation.Entry = frame;
    uint32_t openBuilders = state->StringBuilders.Size();
    Executor::RunInstructions(activation, nullptr);
    // Builders that an exception left open go with the function that opened them.
    while (state->StringBuilders.Size() > openBuilders) state->StringBuilders.PopBack();
}

}  // namespace Mivra

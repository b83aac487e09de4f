#include "script/vm/ExecuteScriptFunction.hpp"

#include <cstddef>
#include <type_traits>

#include "script/types/Function.hpp"
#include "script/types/GlobalNames.hpp"
#include "script/vm/Call.hpp"
#include "script/vm/CallFrame.hpp"
#include "script/vm/ExecutableState.hpp"
#include "script/vm/HandlerLabels.hpp"
#include "script/vm/OpcodeEvent.hpp"
#include "script/vm/ValueLayout.hpp"
#include "script/vm/instructions/InstructionHandlers.hpp"
#include "support/PagedArena.hpp"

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
    activation.Handlers = activation.Frame->CalledFunction->Code->Handlers.begin();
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



}  // namespace

#if MIVRA_THREADED_DISPATCH
void FillHandlerLabels(HandlerLabels& labels) {
    Activation none{};
    RunInstructions(none, &labels);
}
#endif

}  // namespace Executor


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

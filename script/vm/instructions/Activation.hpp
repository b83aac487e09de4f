#pragma once

#include <cstdint>
#include <cstring>

#include "script/vm/CallFrame.hpp"
#include "script/vm/ExecutableState.hpp"
#include "script/vm/Instruction.hpp"

namespace Mivra {

class ExceptionReport;

namespace Executor {

// What a handler answers: the program counter of the next instruction, or Leave when the
// function ends, after Return or with an exception in the report. The frame's own program
// counter then still names the instruction that ended it.
using Next = int32_t;
inline constexpr Next Leave = -1;

// No function's code comes near this size; the loop tells the compiler so, which lets it drop
// the test for Leave after a handler that only steps to the next record.
inline constexpr uint32_t MaxCodeSize = 1u << 30;

// A sentinel answer of FunctionCall: it has entered the callee, a script function, which the
// executor runs from its first instruction.
inline constexpr Next EnteredCallee = -2;

// What one run of the executor works with. The run starts on the frame that its Call invoked,
// and runs every script function that it calls in the same loop: FunctionCall moves it into the
// callee's frame and the callee's end back into the caller's.
struct Activation {
    // The executing frame, with what the loop reads of it and of its function.
    CallFrame* Frame;
    unsigned char* FrameBase;
    const unsigned char* Code;
    // The handler of each 4-byte word of the code, each followed by the slow dispatch
    // (Function::Handlers).
    const void* const* Handlers;
    // The first page of the function's constant area; null when the function has no constants.
    unsigned char* FirstConstantPage;
    ExecutableState* State;
    ExceptionReport* Report;
    // The frame that the run's Call invoked: the run ends when it ends.
    CallFrame* Entry;

    // Makes the frame the executing one.
    [[gnu::always_inline]] void Enter(CallFrame* frame) {
        const FunctionCode& code = *frame->CalledFunction->Code;
        const Vorn::PagedArena& constants = code.ConstantPages;
        Frame = frame;
        FrameBase = frame->StackBase;
        Code = code.ExecutableCode.begin();
        Handlers = code.Handlers.begin();
        FirstConstantPage = constants.PageCount() != 0 ? constants.At(0) : nullptr;
    }
};

// The handler of each opcode. A family's header binds each of its opcodes to a handler
// Next Handler(Activation&, const Record&, int32_t programCounter) taking the opcode's record:
//     template <> inline constexpr auto HandlerOf<Instruction::Name> = &Handler;
// or, for a handler that is self-contained (below), = SelfContained<&Handler>{}. An opcode left
// unbound raises the invalid-instruction exception.
template <Instruction opcode>
inline constexpr auto HandlerOf = nullptr;

// Marks a handler that runs no code outside the executor and raises only through operand
// resolution, which records by itself where it failed, or that records its program counter
// itself before anything can read it: the loop does not record the counter in the frame before
// it. Every other handler finds the frame's counter naming its instruction, as stack traces and
// the code that it runs expect.
template <auto handler>
struct SelfContained {
    static constexpr auto Handler = handler;
};

// The handler of the opcode for records of a shape other than General (below), where the
// opcode has handlers by shape; they are self-contained. The threaded code picks one for a record
// of its shape when the code is built.
enum class Shape : uint8_t;
template <Instruction opcode, Shape shape>
inline constexpr auto ShapedHandlerOf = nullptr;

template <typename Bound>
inline constexpr bool IsSelfContained = false;
template <auto handler>
inline constexpr bool IsSelfContained<SelfContained<handler>> = true;

// A plain value at any address: frame slots of 8-byte values lie at multiples of 4 bytes.
template <typename T>
T Load(const unsigned char* at) {
    T value;
    std::memcpy(&value, at, sizeof(T));
    return value;
}

template <typename T>
void Store(unsigned char* at, const T& value) {
    std::memcpy(at, &value, sizeof(T));
}

// Raises "Invalid instruction" for the record at the frame's program counter; answers Leave.
Next RaiseInvalidInstruction(const Activation& activation);

// The operands that Resolve does not resolve in line: a Constant beyond the first page, a Field
// through a handle that the inline path does not dereference, and an operand that names no
// storage. Null when resolving raised, a Field through a null handle or an operand that names no
// storage; the frame's program counter then names the record that holds the operand.
unsigned char* ResolveSlowly(const Activation& activation, const Operand& operand, unsigned char* frameBase);

// The address of the operand's value, a Local or the handle of a Field taken from the frame at
// frameBase; null when resolving raised, and the function must then leave.
[[gnu::always_inline]] inline unsigned char* Resolve(const Activation& activation, const Operand& operand, unsigned char* frameBase) {
    if (operand.Kind == OperandKind::Local) [[likely]] {
        // Tells the compiler that the handlers' null test can only fail on the other paths.
        unsigned char* local = frameBase + operand.Offset;
        if (local == nullptr) __builtin_unreachable();
        return local;
    }
    if (operand.Kind == OperandKind::Constant &&
        static_cast<uint32_t>(operand.Offset) < Vorn::PagedArena::PageSize && activation.FirstConstantPage != nullptr)
        return activation.FirstConstantPage + operand.Offset;
    if (operand.Kind == OperandKind::Field) {
        const auto* handle = reinterpret_cast<const Handle*>(frameBase + operand.Offset);
        if (auto* object = static_cast<unsigned char*>(handle->Dereference())) [[likely]]
            return object + operand.FieldOffset;
    }
    return ResolveSlowly(activation, operand, frameBase);
}

[[gnu::always_inline]] inline unsigned char* Resolve(const Activation& activation, const Operand& operand) {
    return Resolve(activation, operand, activation.FrameBase);
}

// Where the operands of a record lie, as the threaded code knows it when the code is built, so
// that a handler picked for it resolves them without testing their kinds. General takes any
// kinds; in the other shapes a Constant lies on the function's first constant page. A copy names
// its source first; the shapes of one operand describe it as the first.
enum class Shape : uint8_t {
    General,
    LocalLocal,
    LocalConstant,
    // A Constant first operand: the source of a copy within the frame, or the only operand.
    ConstantLocal,
    // Copies of an argument into the callee's parameter, from a Local or a Constant.
    LocalToCallee,
    ConstantToCallee,
    // The copy of a return value out of the finished callee into a Local.
    ReturnToLocal,
};

constexpr OperandKind FirstKindOf(Shape shape) {
    switch (shape) {
    case Shape::LocalLocal:
    case Shape::LocalConstant:
    case Shape::LocalToCallee:
    case Shape::ReturnToLocal:
        return OperandKind::Local;
    case Shape::ConstantLocal:
    case Shape::ConstantToCallee:
        return OperandKind::Constant;
    default:
        return OperandKind::Unset;
    }
}

constexpr OperandKind SecondKindOf(Shape shape) {
    switch (shape) {
    case Shape::LocalLocal:
    case Shape::ConstantLocal:
    case Shape::LocalToCallee:
    case Shape::ConstantToCallee:
    case Shape::ReturnToLocal:
        return OperandKind::Local;
    case Shape::LocalConstant:
        return OperandKind::Constant;
    default:
        return OperandKind::Unset;
    }
}

// Resolve for an operand whose kind the shape fixed: a Local or a first-page Constant is an
// address without a test; Unset stands for a kind known only at run time.
template <OperandKind kind>
[[gnu::always_inline]] inline unsigned char* ResolveAs(const Activation& activation, const Operand& operand, unsigned char* frameBase) {
    unsigned char* place;
    if constexpr (kind == OperandKind::Local)
        place = frameBase + operand.Offset;
    else if constexpr (kind == OperandKind::Constant)
        place = activation.FirstConstantPage + operand.Offset;
    else
        return Resolve(activation, operand, frameBase);
    if (place == nullptr) __builtin_unreachable();
    return place;
}

template <OperandKind kind>
[[gnu::always_inline]] inline unsigned char* ResolveAs(const Activation& activation, const Operand& operand) {
    return ResolveAs<kind>(activation, operand, activation.FrameBase);
}

// The newest frame of the state: the executing frame, or a callee frame that a
// PrepForFunctionCall pushed and whose FunctionCall is still to come.
inline CallFrame* NewestFrame(const Activation& activation) { return *activation.State->Frames.Back(); }

}  // namespace Executor
}  // namespace Mivra

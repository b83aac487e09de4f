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

// What one run of a script function works with; it does not change while the function runs.
struct Activation {
    CallFrame* Frame;
    unsigned char* FrameBase;
    ExecutableState* State;
    ExceptionReport* Report;
    Function* Executing;
    // The first page of the function's constant area, and how many constant offsets it serves:
    // none when the function has no constants.
    unsigned char* FirstConstantPage;
    uint32_t FirstConstantPageLimit;
};

// The handler of each opcode. A family's header binds each of its opcodes to a handler
// Next Handler(Activation&, const Record&, int32_t programCounter) taking the opcode's record:
//     template <> inline constexpr auto HandlerOf<Instruction::Name> = &Handler;
// or, for a handler that is self-contained (below), = SelfContained<&Handler>{}. An opcode left
// unbound raises the invalid-instruction exception.
template <Instruction opcode>
inline constexpr auto HandlerOf = nullptr;

// Marks a handler that runs no code outside the executor and raises only through operand
// resolution, which records by itself where it failed: the loop does not record the program
// counter in the frame before it. Every other handler finds the frame's counter naming its
// instruction, as stack traces and the code that it runs expect.
template <auto handler>
struct SelfContained {
    static constexpr auto Handler = handler;
};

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

// The operand kinds and offsets that Resolve does not handle in line. Null when resolving
// raised, a Field through a null handle or an operand that names no storage; the frame's
// program counter then names the record that holds the operand.
unsigned char* ResolveSlowly(const Activation& activation, const Operand& operand, unsigned char* frameBase);

// The address of the operand's value, a Local or the handle of a Field taken from the frame at
// frameBase; null when resolving raised, and the function must then leave.
[[gnu::always_inline]] inline unsigned char* Resolve(const Activation& activation, const Operand& operand, unsigned char* frameBase) {
    if (operand.Kind == OperandKind::Local) return frameBase + operand.Offset;
    if (operand.Kind == OperandKind::Constant &&
        static_cast<uint32_t>(operand.Offset) < activation.FirstConstantPageLimit)
        return activation.FirstConstantPage + operand.Offset;
    return ResolveSlowly(activation, operand, frameBase);
}

[[gnu::always_inline]] inline unsigned char* Resolve(const Activation& activation, const Operand& operand) {
    return Resolve(activation, operand, activation.FrameBase);
}

// The newest frame of the state: the executing frame, or a callee frame that a
// PrepForFunctionCall pushed and whose FunctionCall is still to come.
inline CallFrame* NewestFrame(const Activation& activation) { return *activation.State->Frames.Back(); }

}  // namespace Executor
}  // namespace Mivra

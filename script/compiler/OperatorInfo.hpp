#pragma once

#include <cstdint>

namespace Mivra {

class Type;

// One row of the binary operator table, and the answer of a binary look-up: what an operator
// means for two operand types. The empty value says that no row applies.
struct OperatorInfo {
    bool IsValid = false;
    // The operand types the row was registered for.
    Type* LeftType = nullptr;
    Type* RightType = nullptr;
    // The type an operand must first be implicitly cast to; null when no cast is needed.
    Type* LeftCastType = nullptr;
    Type* RightCastType = nullptr;
    Type* ResultType = nullptr;
    // The operator's TokenId.
    int32_t Token = -1;
    // The instruction to emit; 0 for operators that the code generator turns into jumps.
    int32_t Opcode = 0;
    // The row mirrors one registered for the other operand order: the consumer exchanges the
    // operands first, so that the instruction receives them in the registered order.
    bool OperandsSwapped = false;
    // Access made to the left operand: bit value 1 read, bit value 2 write.
    int32_t Io = -1;
};

// What a unary operator means for one operand type; the empty value says that none applies.
struct UnaryOperatorInfo {
    bool IsValid = false;
    Type* OperandType = nullptr;
    Type* ResultType = nullptr;
    // The operator's TokenId.
    int32_t Token = -1;
    int32_t Opcode = 0;
    // Access made to the operand: bit value 1 read, bit value 2 write.
    int32_t Io = -1;
};

// How a value of one type becomes a value of another.
enum class CastKind : int32_t {
    None = 0,
    // No code: the cast reuses its operand's storage.
    Raw = 1,
    // One conversion instruction, the row's Opcode.
    Primitive = 2,
    Downcast = 3,
    ToAny = 4,
    FromAny = 5,
    // No code: null becomes an empty delegate.
    NullToDelegate = 6,
};

// A conversion from one type to another; the empty value says that none exists.
struct CastOperatorInfo {
    bool IsValid = false;
    Type* FromType = nullptr;
    Type* ToType = nullptr;
    CastKind Kind = CastKind::None;
    // Used by primitive conversions only.
    int32_t Opcode = 0;
    // The conversion may be applied where no cast is written.
    bool CanBeImplicit = false;
    // The conversion needs an instruction at run time; otherwise the value's bits are reused.
    bool RequiresCode = false;
};

}  // namespace Mivra

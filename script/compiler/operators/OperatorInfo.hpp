#pragma once

#include <cstdint>

#include "script/compiler/TokenId.hpp"
#include "script/vm/Instruction.hpp"

namespace Mivra {

class Type;

// How an operator accesses its left operand (the unary operators: their operand), as bits.
namespace OperandAccess {
constexpr int32_t Read = 1;
constexpr int32_t Write = 2;
constexpr int32_t ReadWrite = Read | Write;
// The access of an empty record.
constexpr int32_t None = -1;
}  // namespace OperandAccess

// One binary operator row, and the answer of a binary look-up. The type checker keeps it in the
// operator's node and the code generator emits from it.
struct OperatorInfo {
    bool IsValid = false;
    // The operand types the row was registered for; null in the rows of a whole family of
    // types (handles, value types, delegates, any).
    Type* LeftType = nullptr;
    Type* RightType = nullptr;
    // The type an operand must first be converted to, implicitly; set only by the cast search
    // of the look-up, null when the operand is used as it is.
    Type* LeftCastType = nullptr;
    Type* RightCastType = nullptr;
    // Void for every assignment.
    Type* ResultType = nullptr;
    TokenId Token = TokenId::Invalid;
    // The instruction that computes the operator; 0 for "&&" and "||", which become jumps.
    int32_t Opcode = 0;
    // The row mirrors one registered for the other operand order: the consumer exchanges the
    // operands, so that the instruction receives them in the registered order.
    bool OperandsSwapped = false;
    // OperandAccess bits for the left operand.
    int32_t Io = OperandAccess::None;
};

struct UnaryOperatorInfo {
    bool IsValid = false;
    Type* OperandType = nullptr;
    Type* ResultType = nullptr;
    TokenId Token = TokenId::Invalid;
    // 0 for unary "+", which computes nothing.
    int32_t Opcode = 0;
    // OperandAccess bits for the operand.
    int32_t Io = OperandAccess::None;
};

// What a conversion does at run time.
enum class CastKind : int32_t {
    // No conversion at all: the cast reuses its operand's storage.
    Raw = 1,
    // One conversion instruction, the row's opcode.
    Primitive = 2,
    Downcast = 3,
    ToAny = 4,
    FromAny = 5,
    // Null given where a delegate is expected; no code.
    NullToDelegate = 6,
};

// One conversion from a type to another; empty (all zero) when there is none.
struct CastOperatorInfo {
    bool IsValid = false;
    // Null in the rows that hold for whole families of types.
    Type* FromType = nullptr;
    Type* ToType = nullptr;
    CastKind Kind{};
    // The conversion instruction of a Primitive cast; 0 otherwise.
    int32_t Opcode = 0;
    // The conversion may be applied where no cast is written.
    bool CanBeImplicit = false;
    // The conversion needs an instruction; otherwise the value's bits are reused unchanged.
    bool RequiresCode = false;
};

// What the code generator needs of an operator's row, kept by the type checker in the operator's
// node: four bytes rather than the whole row, as operator nodes are many. The operator's token is
// the node's own, which is the row's.
struct OperatorCode {
    OperatorCode() = default;
    explicit OperatorCode(const OperatorInfo& row)
        : Opcode(static_cast<int16_t>(row.Opcode)),
          Io(static_cast<int8_t>(row.Io)),
          OperandsSwapped(row.OperandsSwapped) {}
    explicit OperatorCode(const UnaryOperatorInfo& row)
        : Opcode(static_cast<int16_t>(row.Opcode)), Io(static_cast<int8_t>(row.Io)) {}

    // The row's instruction.
    int16_t Opcode = 0;
    // The row's OperandAccess bits for the left operand, or the only one.
    int8_t Io = OperandAccess::None;
    // As in a binary row.
    bool OperandsSwapped = false;
};
static_assert(InstructionCount <= INT16_MAX, "an OperatorCode or CastCode holds every opcode");

// What the code generator needs of a conversion, kept by the type checker in the cast's node.
struct CastCode {
    CastCode() = default;
    explicit CastCode(const CastOperatorInfo& cast) : Kind(cast.Kind), Opcode(static_cast<int16_t>(cast.Opcode)) {}

    CastKind Kind{};
    // The conversion instruction of a Primitive cast; 0 otherwise.
    int16_t Opcode = 0;
};

// How tightly an operator token binds.
struct PrecedenceInfo {
    bool IsValid = false;
    TokenId Token = TokenId::Invalid;
    // 1 binds tightest.
    int32_t Level = 0;
    bool IsLeftToRight = false;
    bool IsBinary = false;
};

}  // namespace Mivra

#pragma once

#include <cstdint>
#include <cstring>

#include "script/vm/InstructionList.hpp"

namespace Mivra {

class BoundType;
class Function;
class Type;

// The opcode that starts every instruction record. Stored and compared as a plain 32-bit integer.
enum class Instruction : int32_t {
#define MIVRA_ENUMERATOR(Name, Record) Name,
#define MIVRA_FAMILY_ENUMERATOR(Operation, Type, Record) Operation##Type,
    MIVRA_INSTRUCTIONS(MIVRA_ENUMERATOR, MIVRA_FAMILY_ENUMERATOR)
#undef MIVRA_ENUMERATOR
#undef MIVRA_FAMILY_ENUMERATOR
};

// Opcodes are numbered 0 to InstructionCount - 1; no other number is an instruction.
inline constexpr int32_t InstructionCount = static_cast<int32_t>(Instruction::AnyDynamicMemberSet) + 1;

enum class OperandKind : int32_t {
    // A freshly emitted operand that was never set; the executor refuses it.
    Unset = 0,
    // A value in the function's constant area.
    Constant = 1,
    // A value in the frame.
    Local = 2,
    // A value inside the object that a handle in the frame refers to.
    Field = 3,
    // Preset by the type checker on a property, which is read and written through its
    // accessors; the code generator replaces it, and the executor refuses it like Unset.
    Property = 4,
};

// Where an instruction finds a value.
struct Operand {
    OperandKind Kind = OperandKind::Unset;
    // Constant: byte offset in the constant area. Local: byte offset from the frame base.
    // Field: byte offset from the frame base of the local that holds the Handle.
    int32_t Offset = 0;
    // Field: byte offset of the value inside the object; 0 otherwise.
    int32_t FieldOffset = 0;
};

// How a copy instruction places its value, and which frames its operands name.
enum class CopyTarget : int32_t {
    // Replaces the live value at the destination.
    Assign = 0,
    // Constructs into fresh storage of the executing frame; a counted value is registered in its
    // innermost scope unless the destination is a Field.
    InitializeLocal = 1,
    // Constructs into a parameter or this slot of the callee frame that PrepForFunctionCall
    // pushed, and registers a counted value in that frame's innermost scope.
    InitializeParameter = 2,
    // Moves the return value out of the callee frame that has just finished (the source is read
    // where that frame began) and registers a counted value in the executing frame.
    InitializeFromReturn = 3,
    // Constructs into the executing function's return slot; registered nowhere.
    InitializeReturn = 4,
};

// A pointer inside an instruction record. Records lie end to end at multiples of 4 bytes, so a
// pointer in them is not always aligned: it is read and written as bytes.
template <typename T>
class PointerField {
public:
    operator T*() const {
        T* pointer;
        std::memcpy(&pointer, bytes, sizeof(pointer));
        return pointer;
    }
    PointerField& operator=(T* pointer) {
        std::memcpy(bytes, &pointer, sizeof(pointer));
        return *this;
    }
    T* operator->() const { return *this; }

private:
    unsigned char bytes[sizeof(T*)];
};

// The record kinds. Every record starts with its 32-bit opcode; the opcode fixes the kind.

struct BareInstruction {
    int32_t Opcode;
};

struct ValueInstruction {
    int32_t Opcode;
    union {
        // RelativeGoTo: bytes from this record to the next instruction; negative backwards.
        int32_t JumpOffset;
        // BeginTimeout.
        int32_t Seconds;
        // EndStringBuilder: frame offset of the String result.
        int32_t ResultLocal;
    };
};

struct CreateInstruction {
    int32_t Opcode;
    union {
        // NewObject.
        PointerField<BoundType> ObjectType;
        // CreateStaticDelegate.
        PointerField<Function> CalledFunction;
    };
    int32_t ResultLocal;
};

struct LocalObjectInstruction {
    int32_t Opcode;
    PointerField<BoundType> ObjectType;
    // Frame offset of the stack handle made to the object.
    int32_t ResultLocal;
    // Frame offset of the object itself.
    int32_t StorageLocal;
};

struct OperandInstruction {
    int32_t Opcode;
    Operand Value;
};

struct UnaryInstruction {
    int32_t Opcode;
    Operand Value;
    union {
        // Frame offset of the result of an operation.
        int32_t ResultLocal;
        // IfFalseRelativeGoTo and IfTrueRelativeGoTo: bytes from this record to the target.
        int32_t JumpOffset;
        // PrepForFunctionCall: bytes from this record to the instruction after the copy of the
        // delegate's this handle, where a call of a static function goes on.
        int32_t ThisCopySkip;
    };
};

struct StringBuilderInstruction {
    int32_t Opcode;
    // The static type of the value.
    PointerField<Type> ValueType;
    Operand Value;
};

struct ConversionInstruction {
    int32_t Opcode;
    Operand Value;
    int32_t ResultLocal;
    // The type of the value (ToHandle, ConvertToAny) or the type converted to (ConvertDowncast,
    // ConvertFromAny).
    PointerField<Type> ConversionType;
};

struct PropertyDelegateInstruction {
    int32_t Opcode;
    // The type of the property object that holds the two delegates.
    PointerField<BoundType> PropertyType;
    int32_t ResultLocal;
    // Frame offset of the handle the delegates are bound to.
    int32_t ThisLocal;
    // Null for a property without getter or without setter.
    PointerField<Function> Getter;
    PointerField<Function> Setter;
};

struct InstanceDelegateInstruction {
    int32_t Opcode;
    PointerField<Function> CalledFunction;
    int32_t ResultLocal;
    // The handle of the object.
    Operand This;
    // 1: a virtual function is looked up again in the object's own type.
    uint8_t DispatchVirtually;
};

struct CompoundAssignmentInstruction {
    int32_t Opcode;
    // Read and written.
    Operand Left;
    Operand Right;
};

struct BinaryInstruction {
    int32_t Opcode;
    Operand Left;
    Operand Right;
    int32_t ResultLocal;
    // Bytes of the left operand's type; read by the value comparisons only.
    int32_t Size;
};

struct CopyInstruction {
    int32_t Opcode;
    Operand Source;
    Operand Destination;
    // Bytes of the copied type; read by CopyValue only.
    int32_t Size;
    CopyTarget Target;
};

// Binary and copy records share one layout, and so one emit operation.
static_assert(sizeof(BinaryInstruction) == sizeof(CopyInstruction));
static_assert(sizeof(Operand) == 12 && sizeof(BareInstruction) == 4 && sizeof(UnaryInstruction) == 20 &&
              sizeof(CopyInstruction) == 36);
static_assert(alignof(InstanceDelegateInstruction) == 4 && alignof(PropertyDelegateInstruction) == 4,
              "records keep 4-byte alignment, so that they lie end to end without gaps");

// The record size of every opcode.
inline constexpr uint32_t InstructionSizes[] = {
#define MIVRA_SIZE(Name, Record) sizeof(Record),
#define MIVRA_FAMILY_SIZE(Operation, Type, Record) sizeof(Record),
    MIVRA_INSTRUCTIONS(MIVRA_SIZE, MIVRA_FAMILY_SIZE)
#undef MIVRA_SIZE
#undef MIVRA_FAMILY_SIZE
};

// The numbering is fixed by blocks; a few landmarks of each block pin it.
static_assert(InstructionCount == 407 && sizeof(InstructionSizes) / sizeof(InstructionSizes[0]) == 407);
static_assert(static_cast<int32_t>(Instruction::DeleteObject) == 22);
static_assert(static_cast<int32_t>(Instruction::BitwiseNotInteger) == 23);
static_assert(static_cast<int32_t>(Instruction::CopyInteger) == 34);
static_assert(static_cast<int32_t>(Instruction::TestGreaterThanOrEqualToInteger) == 55);
static_assert(static_cast<int32_t>(Instruction::ScalarMultiplyInteger2) == 78);
static_assert(static_cast<int32_t>(Instruction::AssignmentScalarPowInteger4) == 145);
static_assert(static_cast<int32_t>(Instruction::BitwiseNotInteger2) == 146);
static_assert(static_cast<int32_t>(Instruction::CopyReal) == 179);
static_assert(static_cast<int32_t>(Instruction::AssignmentScalarPowReal4) == 290);
static_assert(static_cast<int32_t>(Instruction::CopyDoubleReal) == 291);
static_assert(static_cast<int32_t>(Instruction::AssignmentBitwiseAndDoubleInteger) == 323);
static_assert(static_cast<int32_t>(Instruction::TestGreaterThanOrEqualToDoubleInteger) == 345);
static_assert(static_cast<int32_t>(Instruction::TestInequalityBoolean) == 346);
static_assert(static_cast<int32_t>(Instruction::CopyValue) == 360);
static_assert(static_cast<int32_t>(Instruction::ConvertInteger2ToReal2) == 368);
static_assert(static_cast<int32_t>(Instruction::ConvertBoolean2ToReal2) == 373);
static_assert(static_cast<int32_t>(Instruction::ConvertInteger3ToReal3) == 374);
static_assert(static_cast<int32_t>(Instruction::ConvertBoolean4ToReal4) == 385);
static_assert(static_cast<int32_t>(Instruction::ConvertBoolean2ToBoolean) == 386);
static_assert(static_cast<int32_t>(Instruction::ConvertBoolean16ToBoolean) == 400);
static_assert(static_cast<int32_t>(Instruction::ConvertStringToStringRangeExtended) == 401);

// The bytes of the record that starts with the opcode.
constexpr uint32_t GetInstructionSize(Instruction opcode) { return InstructionSizes[static_cast<int32_t>(opcode)]; }

}  // namespace Mivra

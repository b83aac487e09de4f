#pragma once

#include <cstdint>

namespace Mivra {

// The opcode of every instruction record, numbered 0 to 406. The numeric instructions come in
// family blocks: one operation word followed by the type's name per opcode, the operations of a
// family always in the order of the lists below.

// Copies, tests, negation, stepping, arithmetic, compound arithmetic and ordering tests.
#define MIVRA_ARITHMETIC_OPERATIONS(X, T) \
    X(Copy, T) X(TestInequality, T) X(TestEquality, T) X(Negate, T) X(Increment, T) X(Decrement, T) \
    X(Add, T) X(Subtract, T) X(Multiply, T) X(Divide, T) X(Modulo, T) X(Pow, T) \
    X(AssignmentAdd, T) X(AssignmentSubtract, T) X(AssignmentMultiply, T) X(AssignmentDivide, T) \
    X(AssignmentModulo, T) X(AssignmentPow, T) \
    X(TestLessThan, T) X(TestLessThanOrEqualTo, T) X(TestGreaterThan, T) X(TestGreaterThanOrEqualTo, T)

// A vector with a scalar of its component type on the right; directly after the vector's
// arithmetic block.
#define MIVRA_SCALAR_OPERATIONS(X, T) \
    X(ScalarMultiply, T) X(ScalarDivide, T) X(ScalarModulo, T) X(ScalarPow, T) \
    X(AssignmentScalarMultiply, T) X(AssignmentScalarDivide, T) X(AssignmentScalarModulo, T) \
    X(AssignmentScalarPow, T)

#define MIVRA_BITWISE_OPERATIONS(X, T) \
    X(BitwiseNot, T) X(BitshiftLeft, T) X(BitshiftRight, T) X(BitwiseOr, T) X(BitwiseXor, T) X(BitwiseAnd, T) \
    X(AssignmentBitshiftLeft, T) X(AssignmentBitshiftRight, T) X(AssignmentBitwiseOr, T) \
    X(AssignmentBitwiseXor, T) X(AssignmentBitwiseAnd, T)

// The six conversions between the Integer, Real and Boolean types of one width.
#define MIVRA_CONVERSIONS(X, W) \
    X(Integer##W, Real##W) X(Integer##W, Boolean##W) X(Real##W, Integer##W) X(Real##W, Boolean##W) \
    X(Boolean##W, Integer##W) X(Boolean##W, Real##W)

#define MIVRA_OPCODE_OF_OPERATION(operation, type) operation##type,
#define MIVRA_OPCODE_OF_CONVERSION(from, to) Convert##from##To##to,
#define MIVRA_VECTOR_FAMILIES(type) \
    MIVRA_ARITHMETIC_OPERATIONS(MIVRA_OPCODE_OF_OPERATION, type) \
    MIVRA_SCALAR_OPERATIONS(MIVRA_OPCODE_OF_OPERATION, type)

enum class Opcode : int32_t {
    InvalidInstruction,
    InternalDebugBreakpoint,
    ThrowException,
    PropertyDelegate,
    BeginTimeout,
    EndTimeout,
    BeginScope,
    EndScope,
    ToHandle,
    BeginStringBuilder,
    EndStringBuilder,
    AddToStringBuilder,
    CreateInstanceDelegate,
    CreateStaticDelegate,
    IfFalseRelativeGoTo,
    IfTrueRelativeGoTo,
    RelativeGoTo,
    Return,
    PrepForFunctionCall,
    FunctionCall,
    NewObject,
    LocalObject,
    DeleteObject,

    MIVRA_BITWISE_OPERATIONS(MIVRA_OPCODE_OF_OPERATION, Integer)
    MIVRA_ARITHMETIC_OPERATIONS(MIVRA_OPCODE_OF_OPERATION, Integer)
    MIVRA_VECTOR_FAMILIES(Integer2)
    MIVRA_VECTOR_FAMILIES(Integer3)
    MIVRA_VECTOR_FAMILIES(Integer4)
    MIVRA_BITWISE_OPERATIONS(MIVRA_OPCODE_OF_OPERATION, Integer2)
    MIVRA_BITWISE_OPERATIONS(MIVRA_OPCODE_OF_OPERATION, Integer3)
    MIVRA_BITWISE_OPERATIONS(MIVRA_OPCODE_OF_OPERATION, Integer4)
    MIVRA_ARITHMETIC_OPERATIONS(MIVRA_OPCODE_OF_OPERATION, Real)
    MIVRA_VECTOR_FAMILIES(Real2)
    MIVRA_VECTOR_FAMILIES(Real3)
    MIVRA_VECTOR_FAMILIES(Real4)
    MIVRA_ARITHMETIC_OPERATIONS(MIVRA_OPCODE_OF_OPERATION, DoubleReal)
    MIVRA_BITWISE_OPERATIONS(MIVRA_OPCODE_OF_OPERATION, DoubleInteger)
    MIVRA_ARITHMETIC_OPERATIONS(MIVRA_OPCODE_OF_OPERATION, DoubleInteger)

    TestInequalityBoolean,
    TestEqualityBoolean,
    TestInequalityHandle,
    TestEqualityHandle,
    TestInequalityDelegate,
    TestEqualityDelegate,
    TestInequalityAny,
    TestEqualityAny,
    TestInequalityValue,
    TestEqualityValue,
    CopyBoolean,
    CopyAny,
    CopyHandle,
    CopyDelegate,
    CopyValue,
    LogicalNotBoolean,

    MIVRA_CONVERSIONS(MIVRA_OPCODE_OF_CONVERSION, )
    MIVRA_CONVERSIONS(MIVRA_OPCODE_OF_CONVERSION, 2)
    MIVRA_CONVERSIONS(MIVRA_OPCODE_OF_CONVERSION, 3)
    MIVRA_CONVERSIONS(MIVRA_OPCODE_OF_CONVERSION, 4)
    // A Boolean vector of N components to one Boolean, for N = 2 to 16.
    ConvertBoolean2ToBoolean,
    ConvertBoolean3ToBoolean,
    ConvertBoolean4ToBoolean,
    ConvertBoolean5ToBoolean,
    ConvertBoolean6ToBoolean,
    ConvertBoolean7ToBoolean,
    ConvertBoolean8ToBoolean,
    ConvertBoolean9ToBoolean,
    ConvertBoolean10ToBoolean,
    ConvertBoolean11ToBoolean,
    ConvertBoolean12ToBoolean,
    ConvertBoolean13ToBoolean,
    ConvertBoolean14ToBoolean,
    ConvertBoolean15ToBoolean,
    ConvertBoolean16ToBoolean,
    ConvertStringToStringRangeExtended,
    ConvertDowncast,
    ConvertToAny,
    ConvertFromAny,
    AnyDynamicMemberGet,
    AnyDynamicMemberSet,

    Count
};

#undef MIVRA_VECTOR_FAMILIES
#undef MIVRA_OPCODE_OF_CONVERSION
#undef MIVRA_OPCODE_OF_OPERATION

// Each family's operations, numbered by their place in the family's block: the opcode of an
// operation on a type is the type's first opcode of the family plus the operation.
#define MIVRA_OPERATION_ENUMERATOR(operation, type) operation,
enum class ArithmeticOperation : int32_t { MIVRA_ARITHMETIC_OPERATIONS(MIVRA_OPERATION_ENUMERATOR, ) };
enum class ScalarOperation : int32_t { MIVRA_SCALAR_OPERATIONS(MIVRA_OPERATION_ENUMERATOR, ) };
enum class BitwiseOperation : int32_t { MIVRA_BITWISE_OPERATIONS(MIVRA_OPERATION_ENUMERATOR, ) };
#undef MIVRA_OPERATION_ENUMERATOR

}  // namespace Mivra

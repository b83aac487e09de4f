/*
 * Fills hash maps with operator, conversion and precedence rows from constant tables, then answers
 * queries on them. The constructor does all the writing through the Add functions and
 * SetPrecedence; the lookups are const and return copies of rows or views into the tables. A
 * binary lookup tries the exact row first, then enums as Integers, then the rules shared by whole
 * families of types, and last an implicit conversion of one operand. That last step calls the
 * lookup again with casts turned off, which ends the recursion. The order of rows matters in two
 * places: the first precedence registered for a token is the one kept, and conversions are tried
 * in the order they were added.
 */
#include "script/compiler/operators/OperatorTables.hpp"

#include "script/compiler/operators/Opcode.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/CoreLibraryTypes.hpp"
#include "script/types/DelegateType.hpp"

namespace Mivra {

namespace {

using Tok = TokenId;

constexpr int32_t Read = OperandAccess::Read;
// Tested as a bit in GetOperatorAfterCast to keep a converted left operand from being written.
constexpr int32_t Write = OperandAccess::Write;
constexpr int32_t ReadWrite = OperandAccess::ReadWrite;

// What an operator row yields: nothing, a Boolean, a value of the operand's type, or the
// Boolean of the operand's width (one per component of a vector).
enum class Yields { Void, Boolean, Operand, Comparison };

// One operator of a family, registered for every type that has the family: the instruction is
// the type's first opcode of the family plus the operation.
template <typename OperationType>
struct FamilyRow {
    TokenId Token;
    // Serves as an offset from the type's first opcode of the family, so it is not an opcode by
    // itself.
    OperationType Operation;
    Yields Result;
    // How the left operand is accessed; the right one is just read.
    int32_t Io;
};

using Arithmetic = ArithmeticOperation;
using Bitwise = BitwiseOperation;

// Equality and inequality yield one Boolean even for vectors, while the ordering tests yield one
// per component: Integer2 == Integer2 gives Boolean, Integer2 < Integer2 gives Boolean2.
// Assignments yield Void, so their result cannot feed another operator.
constexpr FamilyRow<Arithmetic> ArithmeticBinaryRows[] = {
    {Tok::Assignment, Arithmetic::Copy, Yields::Void, Write},
    {Tok::Equality, Arithmetic::TestEquality, Yields::Boolean, Read},
    {Tok::Inequality, Arithmetic::TestInequality, Yields::Boolean, Read},
    {Tok::Add, Arithmetic::Add, Yields::Operand, Read},
    {Tok::Subtract, Arithmetic::Subtract, Yields::Operand, Read},
    {Tok::Multiply, Arithmetic::Multiply, Yields::Operand, Read},
    {Tok::Divide, Arithmetic::Divide, Yields::Operand, Read},
    {Tok::Modulo, Arithmetic::Modulo, Yields::Operand, Read},
    {Tok::Exponent, Arithmetic::Pow, Yields::Operand, Read},
    {Tok::AssignmentAdd, Arithmetic::AssignmentAdd, Yields::Void, ReadWrite},
    {Tok::AssignmentSubtract, Arithmetic::AssignmentSubtract, Yields::Void, ReadWrite},
    {Tok::AssignmentMultiply, Arithmetic::AssignmentMultiply, Yields::Void, ReadWrite},
    {Tok::AssignmentDivide, Arithmetic::AssignmentDivide, Yields::Void, ReadWrite},
    {Tok::AssignmentModulo, Arithmetic::AssignmentModulo, Yields::Void, ReadWrite},
    {Tok::AssignmentExponent, Arithmetic::AssignmentPow, Yields::Void, ReadWrite},
    {Tok::LessThan, Arithmetic::TestLessThan, Yields::Comparison, Read},
    {Tok::LessThanOrEqualTo, Arithmetic::TestLessThanOrEqualTo, Yields::Comparison, Read},
    {Tok::GreaterThan, Arithmetic::TestGreaterThan, Yields::Comparison, Read},
    {Tok::GreaterThanOrEqualTo, Arithmetic::TestGreaterThanOrEqualTo, Yields::Comparison, Read},
};

// Increment and decrement change their operand in place and yield Void; negation leaves the
// operand alone and yields a new value.
constexpr FamilyRow<Arithmetic> ArithmeticUnaryRows[] = {
    {Tok::Negative, Arithmetic::Negate, Yields::Operand, Read},
    {Tok::Increment, Arithmetic::Increment, Yields::Void, ReadWrite},
    {Tok::Decrement, Arithmetic::Decrement, Yields::Void, ReadWrite},
};

// Registered for the types whose FirstBitwise is a real opcode, which are the Integer types of
// every width and the double integer.
constexpr FamilyRow<Bitwise> BitwiseBinaryRows[] = {
    {Tok::BitshiftLeft, Bitwise::BitshiftLeft, Yields::Operand, Read},
    {Tok::BitshiftRight, Bitwise::BitshiftRight, Yields::Operand, Read},
    {Tok::BitwiseOr, Bitwise::BitwiseOr, Yields::Operand, Read},
    {Tok::BitwiseXor, Bitwise::BitwiseXor, Yields::Operand, Read},
    {Tok::BitwiseAnd, Bitwise::BitwiseAnd, Yields::Operand, Read},
    {Tok::AssignmentLeftShift, Bitwise::AssignmentBitshiftLeft, Yields::Void, ReadWrite},
    {Tok::AssignmentRightShift, Bitwise::AssignmentBitshiftRight, Yields::Void, ReadWrite},
    {Tok::AssignmentBitwiseOr, Bitwise::AssignmentBitwiseOr, Yields::Void, ReadWrite},
    {Tok::AssignmentBitwiseXor, Bitwise::AssignmentBitwiseXor, Yields::Void, ReadWrite},
    {Tok::AssignmentBitwiseAnd, Bitwise::AssignmentBitwiseAnd, Yields::Void, ReadWrite},
};

constexpr FamilyRow<Bitwise> BitwiseUnaryRow = {Tok::BitwiseNot, Bitwise::BitwiseNot, Yields::Operand, Read};

// A vector on the left, a scalar of its component type on the right.
constexpr FamilyRow<ScalarOperation> ScalarRows[] = {
    {Tok::Multiply, ScalarOperation::ScalarMultiply, Yields::Operand, Read},
    {Tok::Divide, ScalarOperation::ScalarDivide, Yields::Operand, Read},
    {Tok::Modulo, ScalarOperation::ScalarModulo, Yields::Operand, Read},
    {Tok::Exponent, ScalarOperation::ScalarPow, Yields::Operand, Read},
    {Tok::AssignmentMultiply, ScalarOperation::AssignmentScalarMultiply, Yields::Void, ReadWrite},
    {Tok::AssignmentDivide, ScalarOperation::AssignmentScalarDivide, Yields::Void, ReadWrite},
    {Tok::AssignmentModulo, ScalarOperation::AssignmentScalarModulo, Yields::Void, ReadWrite},
    {Tok::AssignmentExponent, ScalarOperation::AssignmentScalarPow, Yields::Void, ReadWrite},
};

// Correct only while each type's opcodes stand in the order of the operation enum and without
// gaps. An operation inserted in the enum has to be inserted at the same place in the block of
// every type that has the family.
template <typename OperationType>
int32_t OpcodeOf(Opcode first, OperationType operation) {
    return static_cast<int32_t>(first) + static_cast<int32_t>(operation);
}

// For opcodes that belong to no block and are named one by one.
constexpr int32_t OpcodeOf(Opcode opcode) { return static_cast<int32_t>(opcode); }

// A numeric type and where its family blocks begin.
struct NumericType {
    BoundType* Operand;
    // Its Copy opcode.
    Opcode FirstArithmetic;
    // Its BitwiseNot opcode; InvalidInstruction for the real types.
    Opcode FirstBitwise;
    // Its ScalarMultiply opcode; InvalidInstruction for the scalar types.
    Opcode FirstScalar;
    // The component type of a vector.
    BoundType* Scalar;
    // The result of its ordering tests.
    BoundType* Comparison;
};

// One token at one level; a lower level binds tighter. The levels run from 1 to 14, and level 0
// has no row.
struct PrecedenceRow {
    int32_t Level;
    // False for the prefix operators of level 2 and the assignments of level 14, which group from
    // the right: a = b = c reads as a = (b = c).
    bool IsLeftToRight;
    // False for the brackets of level 1 and for the prefix operators; Access is the one binary
    // token of level 1.
    bool IsBinary;
    TokenId Token;
};

// "+" and "-" bind at level 2 as signs and at level 5 as operators; the tighter level is the
// token's own.
constexpr PrecedenceRow PrecedenceRows[] = {
    {1, true, false, Tok::BeginGroup}, {1, true, false, Tok::EndGroup},
    {1, true, false, Tok::BeginIndex}, {1, true, false, Tok::EndIndex},
    {1, true, true, Tok::Access},
    {2, false, false, Tok::Positive}, {2, false, false, Tok::Negative},
    {2, false, false, Tok::Increment}, {2, false, false, Tok::Decrement},
    {2, false, false, Tok::LogicalNot}, {2, false, false, Tok::BitwiseNot},
    {2, false, false, Tok::PropertyDelegate},
    {3, true, true, Tok::Exponent},
    {4, true, true, Tok::Multiply}, {4, true, true, Tok::Divide}, {4, true, true, Tok::Modulo},
    {5, true, true, Tok::Add}, {5, true, true, Tok::Subtract},
    {6, true, true, Tok::BitshiftLeft}, {6, true, true, Tok::BitshiftRight},
    {7, true, true, Tok::LessThan}, {7, true, true, Tok::LessThanOrEqualTo},
    {7, true, true, Tok::GreaterThan}, {7, true, true, Tok::GreaterThanOrEqualTo},
    {8, true, true, Tok::Equality}, {8, true, true, Tok::Inequality},
    {9, true, true, Tok::BitwiseAnd},
    {10, true, true, Tok::BitwiseXor},
    {11, true, true, Tok::BitwiseOr},
    {12, true, true, Tok::LogicalAnd},
    {13, true, true, Tok::LogicalOr},
    {14, false, true, Tok::Assignment}, {14, false, true, Tok::AssignmentAdd},
    {14, false, true, Tok::AssignmentSubtract}, {14, false, true, Tok::AssignmentMultiply},
    {14, false, true, Tok::AssignmentDivide}, {14, false, true, Tok::AssignmentModulo},
    {14, false, true, Tok::AssignmentExponent}, {14, false, true, Tok::AssignmentLeftShift},
    {14, false, true, Tok::AssignmentRightShift}, {14, false, true, Tok::AssignmentBitwiseAnd},
    {14, false, true, Tok::AssignmentBitwiseXor}, {14, false, true, Tok::AssignmentBitwiseOr},
};

// Room for levels 0 to 31, more than the table uses; SetPrecedence grows the array if a row goes
// beyond it.
constexpr uint32_t InitialPrecedenceLevels = 32;

// Leaves the types and the opcode at their defaults. AddCast fills them in for a conversion
// between two fixed types; the records shared by whole families keep them empty.
CastOperatorInfo MakeCast(CastKind kind, bool canBeImplicit, bool requiresCode) {
    return {.IsValid = true, .Kind = kind, .CanBeImplicit = canBeImplicit, .RequiresCode = requiresCode};
}

// A conversion that may happen unwritten and reuses the value's bits.
bool IsFreeAndImplicit(const CastOperatorInfo& cast) {
    // Accepts the identity cast and refuses a downcast, which has to be written, and the casts to
    // and from an any, which need code.
    return cast.IsValid && cast.CanBeImplicit && !cast.RequiresCode;
}

}  // namespace

// The local static is built by the first call, so that call must come after the Core library has
// created its types. Types replaced later are not picked up.
OperatorTables& OperatorTables::GetInstance() {
    static OperatorTables instance;
    return instance;
}

// The rows take the Core library's types as they are now: the library must have been built.
OperatorTables::OperatorTables()
    : identityCast(MakeCast(CastKind::Raw, true, false)),
      downcast(MakeCast(CastKind::Downcast, false, true)),
      toAnyCast(MakeCast(CastKind::ToAny, true, true)),
      fromAnyCast(MakeCast(CastKind::FromAny, true, true)),
      enumToIntegerCast(MakeCast(CastKind::Raw, true, false)),
      integerToEnumCast(MakeCast(CastKind::Raw, false, false)),
      nullToDelegateCast(MakeCast(CastKind::NullToDelegate, true, false)) {
    Core& core = Core::GetInstance();
    // These five are kept as members because the lookups compare against them on each call.
    integerType = core.IntegerType;
    nullType = core.NullType;
    voidType = core.VoidType;
    anyHandleType = core.AnyHandleType;
    defaultDelegateType = core.DefaultDelegateType;

    precedenceLevels.Resize(InitialPrecedenceLevels);
    // SetPrecedence keeps the first row of a token as its own binding, so the rows have to run
    // from tight to loose for a token with two levels to get the tighter one.
    for (const PrecedenceRow& row : PrecedenceRows)
        SetPrecedence(row.Level, row.IsLeftToRight, row.IsBinary, row.Token);
    AddFamilyRows();
    AddPrimitiveCasts();
    AddNumericRows();
    AddBooleanRows();
}

// Fills the rows for the three operators that work alike for a whole family. No operand types are
// set, since one row serves every type of the family, so a caller must not expect them in the
// result.
void OperatorTables::AddFamilyRows() {
    Core& core = Core::GetInstance();
    constexpr TokenId tokens[FamilyOperatorCount] = {Tok::Assignment, Tok::Equality, Tok::Inequality};
    // Indexed by Family and then by FamilyOperator, so the lines follow the order handle, value,
    // delegate, any, and the columns the order assignment, equality, inequality.
    constexpr Opcode opcodes[FamilyCount][FamilyOperatorCount] = {
        {Opcode::CopyHandle, Opcode::TestEqualityHandle, Opcode::TestInequalityHandle},
        {Opcode::CopyValue, Opcode::TestEqualityValue, Opcode::TestInequalityValue},
        {Opcode::CopyDelegate, Opcode::TestEqualityDelegate, Opcode::TestInequalityDelegate},
        {Opcode::CopyAny, Opcode::TestEqualityAny, Opcode::TestInequalityAny},
    };
    for (int32_t family = 0; family < FamilyCount; ++family) {
        for (int32_t which = 0; which < FamilyOperatorCount; ++which) {
            // Assignment yields Void and writes its left operand; the two tests yield a Boolean
            // and read both operands.
            bool isAssignment = which == FamilyAssignment;
            familyRows[family][which] = {.IsValid = true,
                                         .ResultType = isAssignment ? core.VoidType : core.BooleanType,
                                         .Token = tokens[which],
                                         .Opcode = OpcodeOf(opcodes[family][which]),
                                         .Io = isAssignment ? Write : Read};
        }
    }
}

// Integer, Real and Boolean convert into each other at every width; only Integer to Real is
// implicit. The double types convert to nothing.
void OperatorTables::AddPrimitiveCasts() {
    Core& core = Core::GetInstance();
    // The values index the types array in the loop below, so both have to keep the order Integer,
    // Real, Boolean.
    enum Kind { IntegerKind, RealKind, BooleanKind };
    struct Conversion {
        Kind From;
        Kind To;
        bool CanBeImplicit;
    };
    // In the order of their opcodes, which repeat this block of six for every width.
    constexpr Conversion conversions[] = {
        {IntegerKind, RealKind, true},     {IntegerKind, BooleanKind, false}, {RealKind, IntegerKind, false},
        {RealKind, BooleanKind, false},    {BooleanKind, IntegerKind, false}, {BooleanKind, RealKind, false},
    };
    constexpr int32_t conversionCount = sizeof(conversions) / sizeof(conversions[0]);

    // Runs on across the widths without being reset. Width index 1 and conversion index 2, for
    // example, get the first opcode plus 1 * 6 + 2 = 8, the conversion from RealFamily[1] to
    // IntegerFamily[1].
    int32_t opcode = OpcodeOf(Opcode::ConvertIntegerToReal);
    // The Integer family sets the count, so the Real and Boolean families must have at least as
    // many widths, in the same order.
    for (uint32_t width = 0; width < core.IntegerFamily.size(); ++width) {
        BoundType* const types[] = {core.IntegerFamily[width], core.RealFamily[width], core.BooleanFamily[width]};
        for (int32_t i = 0; i < conversionCount; ++i, ++opcode)
            AddCast(types[conversions[i].From], types[conversions[i].To], opcode, conversions[i].CanBeImplicit);
    }
    // The one registered conversion outside the block of six: implicit, but carried out by an
    // instruction.
    AddCast(TypeId<Vorn::String>(), TypeId<StringRange>(), OpcodeOf(Opcode::ConvertStringToStringRangeExtended),
            true);
}

void OperatorTables::AddNumericRows() {
    Core& core = Core::GetInstance();
    constexpr Opcode none = Opcode::InvalidInstruction;
    // Each line pairs a type with the first opcode of its blocks. A wrong first opcode shifts
    // every operator of that family for the type, because the others are computed from it.
    const NumericType numericTypes[] = {
        {core.IntegerType, Opcode::CopyInteger, Opcode::BitwiseNotInteger, none, nullptr, core.BooleanType},
        {core.Integer2Type, Opcode::CopyInteger2, Opcode::BitwiseNotInteger2, Opcode::ScalarMultiplyInteger2,
         core.IntegerType, core.Boolean2Type},
        {core.Integer3Type, Opcode::CopyInteger3, Opcode::BitwiseNotInteger3, Opcode::ScalarMultiplyInteger3,
         core.IntegerType, core.Boolean3Type},
        {core.Integer4Type, Opcode::CopyInteger4, Opcode::BitwiseNotInteger4, Opcode::ScalarMultiplyInteger4,
         core.IntegerType, core.Boolean4Type},
        {core.DoubleIntegerType, Opcode::CopyDoubleInteger, Opcode::BitwiseNotDoubleInteger, none, nullptr,
         core.BooleanType},
        {core.RealType, Opcode::CopyReal, none, none, nullptr, core.BooleanType},
        {core.Real2Type, Opcode::CopyReal2, none, Opcode::ScalarMultiplyReal2, core.RealType, core.Boolean2Type},
        {core.Real3Type, Opcode::CopyReal3, none, Opcode::ScalarMultiplyReal3, core.RealType, core.Boolean3Type},
        {core.Real4Type, Opcode::CopyReal4, none, Opcode::ScalarMultiplyReal4, core.RealType, core.Boolean4Type},
        {core.DoubleRealType, Opcode::CopyDoubleReal, none, none, nullptr, core.BooleanType},
    };

    for (const NumericType& numeric : numericTypes) {
        BoundType* type = numeric.Operand;
        // Turns the kind of result named in a row into the type it means for this operand. For
        // Real3, Operand gives Real3, Boolean gives Boolean and Comparison gives Boolean3.
        auto result = [&](Yields yields) -> Type* {
            switch (yields) {
                case Yields::Void: return core.VoidType;
                case Yields::Boolean: return core.BooleanType;
                case Yields::Operand: return type;
                case Yields::Comparison: return numeric.Comparison;
            }
            return nullptr;
        };

        for (const auto& row : ArithmeticBinaryRows)
            AddBinarySameType(type, result(row.Result), row.Token,
                              OpcodeOf(numeric.FirstArithmetic, row.Operation), row.Io);
        for (const auto& row : ArithmeticUnaryRows)
            AddUnary(type, result(row.Result), row.Token, OpcodeOf(numeric.FirstArithmetic, row.Operation), row.Io);
        // A sign that computes nothing.
        AddUnary(type, type, Tok::Positive, 0, Read);

        // The real types get no bitwise rows, and the cast search finds them none either: Real to
        // Integer is not implicit, so Real << Real ends with the empty row.
        if (numeric.FirstBitwise != none) {
            for (const auto& row : BitwiseBinaryRows)
                AddBinarySameType(type, result(row.Result), row.Token, OpcodeOf(numeric.FirstBitwise, row.Operation),
                                  row.Io);
            AddUnary(type, result(BitwiseUnaryRow.Result), BitwiseUnaryRow.Token,
                     OpcodeOf(numeric.FirstBitwise, BitwiseUnaryRow.Operation), BitwiseUnaryRow.Io);
        }

        // Scalar types have no such block, and their Scalar is null, so the rows must be skipped
        // for them.
        if (numeric.FirstScalar != none) {
            for (const auto& row : ScalarRows) {
                // For Real2 the multiply row is stored twice, as Real2 * Real and, with its
                // operands marked as swapped, as Real * Real2. Division gets just Real2 / Real,
                // since swapping its operands would change the result.
                int32_t opcode = OpcodeOf(numeric.FirstScalar, row.Operation);
                // A scalar multiplies a vector from either side; everything else takes the
                // vector on the left.
                if (row.Token == Tok::Multiply)
                    AddBinary(type, numeric.Scalar, result(row.Result), row.Token, opcode, row.Io);
                else
                    AddBinaryOrdered(type, numeric.Scalar, result(row.Result), row.Token, opcode, row.Io);
            }
        }
    }
}

// Boolean is not among the numeric types, so its rows are listed by hand. It gets no ordering
// tests, and as none of its conversions is implicit, Boolean < Boolean finds no row.
void OperatorTables::AddBooleanRows() {
    BoundType* boolean = Core::GetInstance().BooleanType;
    BoundType* voidType = Core::GetVoidType();
    AddBinarySameType(boolean, boolean, Tok::Equality, OpcodeOf(Opcode::TestEqualityBoolean), Read);
    AddBinarySameType(boolean, boolean, Tok::Inequality, OpcodeOf(Opcode::TestInequalityBoolean), Read);
    // Without this row a plain Boolean assignment would have to be found among the family rules,
    // which know nothing of CopyBoolean.
    AddBinarySameType(boolean, voidType, Tok::Assignment, OpcodeOf(Opcode::CopyBoolean), Write);
    // The code generator makes jumps of these.
    AddBinarySameType(boolean, boolean, Tok::LogicalAnd, 0, Read);
    // Opcode 0 here names no instruction to emit, as for LogicalAnd above.
    AddBinarySameType(boolean, boolean, Tok::LogicalOr, 0, Read);
    // Unlike the two operators above, this one computes its value with an instruction of its own.
    AddUnary(boolean, boolean, Tok::LogicalNot, OpcodeOf(Opcode::LogicalNotBoolean), Read);
}

void OperatorTables::AddBinarySameType(Type* type, Type* result, TokenId token, int32_t opcode, int32_t io) {
    AddBinaryOrdered(type, type, result, token, opcode, io);
}

// The key holds the operands in order, so this row answers for left and right as given and not for
// the reverse.
void OperatorTables::AddBinaryOrdered(Type* left, Type* right, Type* result, TokenId token, int32_t opcode,
                                      int32_t io) {
    OperatorInfo row{.IsValid = true, .LeftType = left, .RightType = right, .ResultType = result, .Token = token,
                     .Opcode = opcode, .Io = io};
    // If the key is already present the earlier row stays.
    binaryOperators.InsertNoOverwrite({left, right, token}, row);
}

void OperatorTables::AddBinary(Type* left, Type* right, Type* result, TokenId token, int32_t opcode, int32_t io) {
    AddBinaryOrdered(left, right, result, token, opcode, io);
    // With equal types the mirror would have the same key as the row just added.
    if (IsSame(left, right)) return;
    // The opcode is that of the first row, which expects its operands in the original order;
    // OperandsSwapped tells the user of the row to exchange them. For Real * Real2 the instruction
    // still takes the vector first.
    OperatorInfo mirror{.IsValid = true, .LeftType = right, .RightType = left, .ResultType = result, .Token = token,
                        .Opcode = opcode, .OperandsSwapped = true, .Io = io};
    binaryOperators.InsertNoOverwrite({right, left, token}, mirror);
}

void OperatorTables::AddUnary(Type* operand, Type* result, TokenId token, int32_t opcode, int32_t io) {
    UnaryOperatorInfo row{.IsValid = true, .OperandType = operand, .ResultType = result, .Token = token,
                          .Opcode = opcode, .Io = io};
    unaryOperators.InsertNoOverwrite({operand, token}, row);
}

// Stores the conversion twice, by its pair of types for GetCastOperator and by its source type for
// GetCastsFrom.
void OperatorTables::AddCast(Type* from, Type* to, int32_t opcode, bool canBeImplicit) {
    // Every registered conversion requires code, so IsFreeAndImplicit refuses it even when it is
    // implicit.
    CastOperatorInfo cast = MakeCast(CastKind::Primitive, canBeImplicit, true);
    cast.FromType = from;
    cast.ToType = to;
    cast.Opcode = opcode;
    // The list grows only when the pair was new, which keeps the two tables in step. Its order is
    // the order in which GetOperatorAfterCast tries the conversions.
    if (casts.InsertNoOverwrite({from, to}, cast)) castsFrom[from].PushBack(cast);
}

// Expects a level of zero or more, as the level is used as an index.
void OperatorTables::SetPrecedence(int32_t level, bool isLeftToRight, bool isBinary, TokenId token) {
    PrecedenceInfo info{true, token, level, isLeftToRight, isBinary};
    // A second row for the same token leaves this entry as it is but is still added to its own
    // level below. That is how a sign and an operator sharing a token appear at both level 2 and
    // level 5.
    precedenceByToken.InsertNoOverwrite(static_cast<int32_t>(token), info);
    // The level is an index, so level 32 needs a size of 33.
    if (static_cast<uint32_t>(level) >= precedenceLevels.Size()) precedenceLevels.Resize(level + 1);
    precedenceLevels[level]->PushBack(info);
}

// Points into the map, which stays valid because nothing is inserted after construction.
const OperatorInfo* OperatorTables::FindBinaryRow(Type* left, Type* right, TokenId token) const {
    const auto* pair = binaryOperators.FindPair({left, right, token});
    return pair != nullptr ? &pair->value : nullptr;
}

// The exact row goes first, so types with instructions of their own, such as Integer, are answered
// before the general rules are reached. The result is a copy that the later steps adjust freely
// without touching the tables.
OperatorInfo OperatorTables::GetBinaryOperator(Type* left, Type* right, TokenId token, bool allowCasts) const {
    if (const OperatorInfo* row = FindBinaryRow(left, right, token)) return *row;

    // Enums and flags compute as Integers, and an Integer result takes the enum's type. An
    // Integer is never assigned to an enum here.
    bool leftIsEnum = Type::IsEnumOrFlags(left);
    bool rightIsEnum = Type::IsEnumOrFlags(right);
    if (leftIsEnum || rightIsEnum) {
        // Accepts two operands of one enum type, an Integer on the left of an enum, and an Integer
        // on the right except for plain assignment. Two different enums are refused here and find
        // nothing further down, since no conversion links them.
        bool computesAsInteger = (leftIsEnum && rightIsEnum && IsSame(left, right)) || IsSame(left, integerType) ||
                                 (IsSame(right, integerType) && token != Tok::Assignment);
        if (computesAsInteger) {
            // Both types are the Integer now, so the call is answered by the exact row if the
            // operator exists. The row keeps Integer as its operand types.
            OperatorInfo row = GetBinaryOperator(integerType, integerType, token, true);
            if (row.IsValid) {
                // Enum + Integer and Integer + Enum both give the enum, while a comparison keeps
                // Boolean and an assignment keeps Void.
                if (IsSame(row.ResultType, integerType)) row.ResultType = leftIsEnum ? left : right;
                return row;
            }
        }
    }

    OperatorInfo row = GetFamilyOperator(left, right, token);
    // With casts off the search stops here. GetOperatorAfterCast relies on this: its own calls
    // pass false, so they cannot come back to it.
    if (row.IsValid || !allowCasts) return row;
    return GetOperatorAfterCast(left, right, token);
}

// Returns a shared row, whose operand types are null, for the three tokens the families define,
// and the empty row for any other token.
OperatorInfo OperatorTables::GetFamilyOperator(Type* left, Type* right, TokenId token) const {
    int32_t which = token == Tok::Assignment   ? FamilyAssignment
                    : token == Tok::Equality   ? FamilyEquality
                    : token == Tok::Inequality ? FamilyInequality
                                               : -1;
    if (which < 0) return {};

    // A handle is assigned to a variable of its own class or a base class, never to a derived
    // one; handles compare in both directions.
    if (Type::IsHandleType(left) && Type::IsHandleType(right)) {
        // The right operand must convert to the left's type at no cost. With a class Derived below
        // Base, Base = Derived passes because going up is the identity cast; Derived = Base yields
        // the downcast, which is not implicit, and is refused.
        if (IsFreeAndImplicit(GetCastOperator(right, left))) return familyRows[HandleFamily][which];
        // A comparison may also go the other way, so Derived == Base is accepted although the
        // assignment is not.
        if (which != FamilyAssignment && IsFreeAndImplicit(GetCastOperator(left, right)))
            return familyRows[HandleFamily][which];
        // Handles of unrelated classes end here, without reaching the rule for equal types below.
        return {};
    }

    // The remaining families copy and compare whole values, which requires one type on both sides.
    if (!IsSame(left, right)) return {};
    if (Type::IsValueType(left)) return familyRows[ValueFamily][which];
    if (Type::IsDelegateType(left)) return familyRows[DelegateFamily][which];
    if (Type::IsAnyType(left)) return familyRows[AnyFamily][which];
    return {};
}

// Converts the right operand to the left's type, then to each type it converts to, and last the
// left operand to each type it converts to, unless the left operand is written.
OperatorInfo OperatorTables::GetOperatorAfterCast(Type* left, Type* right, TokenId token) const {
    // GetCastOperator also knows the conversions of whole families, such as those to and from an
    // any, which the two loops below do not see. So an any can be assigned an Integer: the Integer
    // becomes an any and the family row for anys applies.
    if (GetCastOperator(right, left).CanBeImplicit) {
        // Passing false allows one conversion of one operand and no chains.
        OperatorInfo row = GetBinaryOperator(left, left, token, false);
        if (row.IsValid) {
            // The row was found for the converted type, so the operand's real type is put back and
            // the conversion is recorded beside it. Real + Integer gives the Real + Real row with
            // RightType Integer and RightCastType Real.
            row.RightType = right;
            row.RightCastType = left;
            return row;
        }
    }
    // Reached when the left's own type does not work for the right operand. Real2 * Integer is
    // found here: Integer does not convert to Real2, but it converts to Real, and Real2 * Real is
    // a scalar row.
    for (const CastOperatorInfo& cast : GetCastsFrom(right)) {
        if (!cast.CanBeImplicit) continue;
        OperatorInfo row = GetBinaryOperator(left, cast.ToType, token, false);
        if (row.IsValid) {
            row.RightType = right;
            row.RightCastType = cast.ToType;
            return row;
        }
    }
    // Integer + Real gets here, because Real to Integer is not implicit; the left Integer becomes
    // a Real and the Real + Real row is used.
    for (const CastOperatorInfo& cast : GetCastsFrom(left)) {
        if (!cast.CanBeImplicit) continue;
        OperatorInfo row = GetBinaryOperator(cast.ToType, right, token, false);
        // A converted left operand is a temporary value, and writing to it would leave the
        // variable unchanged. Integer = Real therefore finds the Real = Real row but is refused.
        if (row.IsValid && (row.Io & Write) == 0) {
            row.LeftType = left;
            row.LeftCastType = cast.ToType;
            return row;
        }
    }
    return {};
}

// An operand is not converted as it may be for a binary operator; apart from enums, a type without
// a row gets the empty one.
UnaryOperatorInfo OperatorTables::GetUnaryOperator(Type* operand, TokenId token) const {
    if (const auto* pair = unaryOperators.FindPair({operand, token})) return pair->value;
    if (!Type::IsEnumOrFlags(operand)) return {};
    UnaryOperatorInfo row = GetUnaryOperator(integerType, token);
    // Negating an enum or inverting its bits gives the enum's type again, while increment and
    // decrement keep Void.
    if (row.IsValid && IsSame(row.ResultType, integerType)) row.ResultType = operand;
    return row;
}

// The tests run from the special to the general, and the first that matches decides. Only a
// conversion found in the casts map carries its types and opcode; the shared records leave the
// types null, so a caller has to use the types it asked with.
CastOperatorInfo OperatorTables::GetCastOperator(Type* from, Type* to) const {
    // Stands before the Void test, so Void to Void counts as the identity.
    if (IsSame(from, to)) return identityCast;
    // Void has no value, so no value converts to it and it converts to nothing, not even an any.
    if (IsSame(from, voidType) || IsSame(to, voidType)) return {};
    // Placed ahead of the enum, null and handle rules, so each of those converts to an any through
    // the same record.
    if (Type::IsAnyType(to)) return toAnyCast;
    if (Type::IsAnyType(from)) return fromAnyCast;
    // Both directions reuse the bits, but Integer to enum has to be written out, since an Integer
    // need not match a member of the enum.
    if (IsSame(from, integerType) && Type::IsEnumOrFlags(to)) return integerToEnumCast;
    if (Type::IsEnumOrFlags(from) && IsSame(to, integerType)) return enumToIntegerCast;
    if (const auto* pair = casts.FindPair({from, to})) return pair->value;
    // Null to a delegate has its own kind, unlike null to a handle, which is the identity below.
    if (IsSame(from, nullType) && Type::IsDelegateType(to)) return nullToDelegateCast;
    // Every delegate goes to a native that takes the core library's own delegate type, which
    // checks the signature itself; a script's parameterless delegate type of the same identity
    // would call the function without the arguments it reads.
    if ((IsSame(from, nullType) && Type::IsHandleType(to)) ||
        (Type::IsDelegateType(from) && to == defaultDelegateType) ||
        (Type::IsHandleType(from) && IsSame(to, anyHandleType)))
        return identityCast;

    // Along a class chain: up is free, down is checked at run time.
    BoundType* fromClass = Type::GetHandleType(from);
    BoundType* toClass = Type::GetHandleType(to);
    // GetHandleType gives null for a type that is not a class handle, and such a type has no rules
    // left.
    if (fromClass == nullptr || toClass == nullptr) return {};
    if (IsA(fromClass, toClass)) return identityCast;
    if (IsA(toClass, fromClass)) return downcast;
    // Neither class derives from the other, so even a written cast is refused.
    return {};
}

// Lists registered conversions alone; those to an any, between enums and Integer or along a class
// chain come from GetCastOperator. The view refers to the stored list and copies nothing.
std::span<const CastOperatorInfo> OperatorTables::GetCastsFrom(Type* type) const {
    const auto* pair = castsFrom.FindPair(type);
    if (pair == nullptr) return {};
    return {pair->value.begin(), pair->value.end()};
}

// A token without a binding gets a default PrecedenceInfo rather than an error.
PrecedenceInfo OperatorTables::GetPrecedence(TokenId token) const {
    return precedenceByToken.FindValue(static_cast<int32_t>(token), PrecedenceInfo());
}

std::span<const PrecedenceInfo> OperatorTables::GetPrecedenceLevel(int32_t level) const {
    // Levels past the end and negative ones give an empty span, as do levels such as 0 that exist
    // in the array but hold no tokens, so a caller can walk the levels without knowing their
    // number.
    if (level < 0 || static_cast<uint32_t>(level) >= precedenceLevels.Size()) return {};
    const Vorn::Array<PrecedenceInfo>& tokens = *precedenceLevels[level];
    return {tokens.begin(), tokens.end()};
}

}  // namespace Mivra

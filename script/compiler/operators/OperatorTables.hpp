#pragma once

#include <cstdint>
#include <span>

#include "script/compiler/TokenId.hpp"
#include "script/compiler/operators/OperatorInfo.hpp"
#include "script/compiler/operators/OperatorKeys.hpp"
#include "support/Array.hpp"
#include "support/HashMap.hpp"

namespace Mivra {

class BoundType;
class Type;

// What the language's operators and conversions mean on its built-in types: for an operator and
// its operand types, the result type, the instruction and how the left operand is accessed; for
// a conversion, whether it exists, whether it may be implicit and what it takes at run time; and
// how tightly each operator token binds. The type checker asks it for every operator, cast and
// implicit conversion; the executor asks it for conversions out of an any. Built once, after the
// Core library's types exist, and read-only afterwards.
class OperatorTables {
public:
    // The one instance, built on first use from the Core library's types.
    static OperatorTables& GetInstance();

    OperatorTables(const OperatorTables&) = delete;
    OperatorTables& operator=(const OperatorTables&) = delete;

    // The row for the operator on the two types, or the empty row. Beyond the registered rows:
    // enums and flags compute as Integers, handles compare and assign along their class
    // chains, values, delegates and anys of one type copy and compare as a whole, and, when
    // casts are allowed, one operand may be converted implicitly (never an assignment's target).
    // Nothing found that way is stored.
    OperatorInfo GetBinaryOperator(Type* left, Type* right, TokenId token, bool allowCasts) const;
    // The row for the operator on the type; an enum or flags type computes as an Integer.
    UnaryOperatorInfo GetUnaryOperator(Type* operand, TokenId token) const;
    // The conversion from one type to the other, or the empty record.
    CastOperatorInfo GetCastOperator(Type* from, Type* to) const;
    // The registered conversions from the type, in order of registration; empty for a type
    // without any.
    std::span<const CastOperatorInfo> GetCastsFrom(Type* type) const;

    // The binding of the token; where one token has two levels, the tighter one.
    PrecedenceInfo GetPrecedence(TokenId token) const;
    // Every token of the level, in order of registration; empty for a level without tokens.
    std::span<const PrecedenceInfo> GetPrecedenceLevel(int32_t level) const;

private:
    // The families of types whose "=", "==" and "!=" do not depend on the exact type.
    enum Family : int32_t { HandleFamily, ValueFamily, DelegateFamily, AnyFamily, FamilyCount };
    enum FamilyOperator : int32_t { FamilyAssignment, FamilyEquality, FamilyInequality, FamilyOperatorCount };

    OperatorTables();

    void AddBinarySameType(Type* type, Type* result, TokenId token, int32_t opcode, int32_t io);
    void AddBinaryOrdered(Type* left, Type* right, Type* result, TokenId token, int32_t opcode, int32_t io);
    // The row, and its mirror for the other operand order unless both are one type.
    void AddBinary(Type* left, Type* right, Type* result, TokenId token, int32_t opcode, int32_t io);
    void AddUnary(Type* operand, Type* result, TokenId token, int32_t opcode, int32_t io);
    void AddCast(Type* from, Type* to, int32_t opcode, bool canBeImplicit);
    void SetPrecedence(int32_t level, bool isLeftToRight, bool isBinary, TokenId token);

    void AddFamilyRows();
    void AddPrimitiveCasts();
    void AddNumericRows();
    void AddBooleanRows();

    // A registered row; null when there is none.
    const OperatorInfo* FindBinaryRow(Type* left, Type* right, TokenId token) const;
    // The handle and value-type rules; the empty row when neither applies.
    OperatorInfo GetFamilyOperator(Type* left, Type* right, TokenId token) const;
    // The cast search: the first row that applies once one operand is converted implicitly.
    OperatorInfo GetOperatorAfterCast(Type* left, Type* right, TokenId token) const;

    // Rows of "=", "==" and "!=" by family and operator; their operand types are null.
    OperatorInfo familyRows[FamilyCount][FamilyOperatorCount];
    Vorn::HashMap<BinaryOperatorKey, OperatorInfo, BinaryOperatorKeyTraits> binaryOperators;
    Vorn::HashMap<UnaryOperatorKey, UnaryOperatorInfo, UnaryOperatorKeyTraits> unaryOperators;

    // The conversions that hold for whole families of types; their types are null.
    CastOperatorInfo identityCast;
    CastOperatorInfo downcast;
    CastOperatorInfo toAnyCast;
    CastOperatorInfo fromAnyCast;
    CastOperatorInfo enumToIntegerCast;
    CastOperatorInfo integerToEnumCast;
    CastOperatorInfo nullToDelegateCast;
    Vorn::HashMap<CastKey, CastOperatorInfo, CastKeyTraits> casts;
    // The rows of the cast table by their source type, in order of registration.
    Vorn::HashMap<Type*, Vorn::Array<CastOperatorInfo>> castsFrom;

    Vorn::HashMap<int32_t, PrecedenceInfo> precedenceByToken;
    // The tokens of each level, indexed by the level.
    Vorn::Array<Vorn::Array<PrecedenceInfo>> precedenceLevels;

    // The Core library's types that the rules name, as they were when the tables were built.
    BoundType* integerType;
    BoundType* nullType;
    BoundType* voidType;
    BoundType* anyHandleType;
    Type* defaultDelegateType;
};

}  // namespace Mivra

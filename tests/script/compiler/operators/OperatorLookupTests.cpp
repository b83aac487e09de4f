/*
 * Checks what OperatorTables answers where no exact row decides: one operand converted, values
 * copied whole, handles moved along a class chain, enums and flags treated as integers, and casts
 * between these families. The fixture builds a small set of types, and each test walks a table of
 * cases that name operands, token and expected answer. Binary cases go through ExpectBinary, which
 * settles validity first and reads the remaining fields only from a valid row. Types are compared
 * by pointer, so the cases must use the fixture's own objects.
 */
#include <gtest/gtest.h>

#include <string>

#include "script/compiler/operators/Opcode.hpp"
#include "script/compiler/operators/OperatorTables.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/CoreLibraryTypes.hpp"
#include "script/types/TypeStore.hpp"

namespace Mivra {
namespace {

// Turns an opcode into a plain number, so that one column of a case table can hold real opcodes, 0
// for a row without an instruction, and -1 for no row.
constexpr int32_t OpcodeOf(Opcode opcode) { return static_cast<int32_t>(opcode); }

// The rules of the look-ups beyond the registered rows, on a small set of script-like types: a
// class chain, an unrelated class, a struct, an enum, a flags type and a delegate type.
class OperatorLookupTest : public testing::Test {
protected:
    // The member initializers below have run by the time this body starts, so the three types
    // exist. Without the marks they would be plain value types like point, and an assignment of
    // colour would be expected to give CopyValue instead of CopyInteger.
    OperatorLookupTest() {
        colour->SpecialType = BoundType::Enum;
        shade->SpecialType = BoundType::Enum;
        layers->SpecialType = BoundType::Flags;
    }

    const OperatorTables& tables = OperatorTables::GetInstance();
    Core& core = Core::GetInstance();
    // Members are initialized in the order of their declaration, and the types below are made by
    // this store, so it must stay above them; base must likewise stay above derived.
    TypeStore store;
    BoundType* base = store.Class("Base");
    BoundType* derived = store.Class("Derived", base);
    BoundType* other = store.Class("Other");
    BoundType* point = store.Value("Point", 8);
    BoundType* colour = store.Value("Colour", 4);
    // Differs from colour in its name only, which makes it the second enum for the cases where two
    // enum types must not mix.
    BoundType* shade = store.Value("Shade", 4);
    BoundType* layers = store.Value("Layers", 4);
    // Has one parameter, which sets it apart from the core library's parameterless delegate type
    // in the cast cases.
    DelegateType* callback = store.Signature({{"value", TypeId<int32_t>()}}, nullptr);
    Type* any = Core::GetAnyType();
    Type* string = TypeId<Vorn::String>();
    Type* stringRange = TypeId<StringRange>();
};

// Copies the name by pointer and size; the local String keeps the characters alive while they are
// copied.
std::string NameOf(Type* type) {
    Vorn::String name = type->GetTypeName();
    return std::string(name.Data(), name.Size());
}

// One look-up and its expected answer. A rejected case needs just the first four values, since the
// others are not read for it.
struct BinaryCase {
    Type* Left;
    Type* Right;
    TokenId Token;
    // -1 when no row applies.
    int32_t Opcode;
    // The types below default to null. A null cast type means that the operand is used as it is,
    // so a valid case that leaves them out also asserts that nothing is converted.
    Type* Result = nullptr;
    Type* LeftCast = nullptr;
    Type* RightCast = nullptr;
    // True when the row's operands stand in the opposite order to the source: Integer * Integer2
    // uses ScalarMultiplyInteger2, whose scalar is the right operand.
    bool Swapped = false;
};

// Looks the case up with conversions allowed and compares the answer. The trace names both types
// and the token, because the loops that call this give no other hint of the failing case.
void ExpectBinary(const OperatorTables& tables, const BinaryCase& c) {
    SCOPED_TRACE(NameOf(c.Left) + " " + TokenSpellingTexts[TokenRowOf(c.Token)] + " " + NameOf(c.Right));
    OperatorInfo row = tables.GetBinaryOperator(c.Left, c.Right, c.Token, true);
    // The sign of the expected opcode stands for validity, so a row with opcode 0 still counts as
    // valid.
    EXPECT_EQ(row.IsValid, c.Opcode >= 0);
    // A rejected answer has nothing more to compare, and a valid answer to a NoRow case has
    // already failed above.
    if (!row.IsValid) return;
    EXPECT_EQ(row.Opcode, c.Opcode);
    EXPECT_EQ(row.ResultType, c.Result);
    EXPECT_EQ(row.Token, c.Token);
    EXPECT_EQ(row.LeftCastType, c.LeftCast);
    EXPECT_EQ(row.RightCastType, c.RightCast);
    EXPECT_EQ(row.OperandsSwapped, c.Swapped);
    // A converted operand keeps its own type in the row.
    if (c.LeftCast != nullptr) {
        EXPECT_EQ(row.LeftType, c.Left);
    }
    if (c.RightCast != nullptr) {
        EXPECT_EQ(row.RightType, c.Right);
    }
}

// Negative and not 0, because the logical operators and the unary plus have valid rows with opcode
// 0.
constexpr int32_t NoRow = -1;

TEST_F(OperatorLookupTest, ScalarsAndImplicitConversionsOfNumbers) {
    Type* integer = core.IntegerType;
    Type* real = core.RealType;
    Type* integer2 = core.Integer2Type;
    // A conversion can lead to a scalar row too: for Real2 * Integer the right operand becomes
    // Real, and then the row of Real2 with a Real scalar applies. Conversions keep the width, so
    // Integer2 - Real2 turns the left side into Real2 and uses SubtractReal2. Integer / Integer2
    // has no row, since a scalar on the left is accepted for products alone. LogicalAnd expects
    // opcode 0, a valid row that names no instruction.
    const BinaryCase cases[] = {
        {integer2, integer, TokenId::Multiply, OpcodeOf(Opcode::ScalarMultiplyInteger2), integer2, nullptr, nullptr,
         false},
        {integer, integer2, TokenId::Multiply, OpcodeOf(Opcode::ScalarMultiplyInteger2), integer2, nullptr, nullptr,
         true},
        {integer, integer2, TokenId::Divide, NoRow},
        {integer2, integer, TokenId::AssignmentDivide, OpcodeOf(Opcode::AssignmentScalarDivideInteger2),
         core.VoidType, nullptr, nullptr, false},
        // The other operand is converted to Real: the right one first, else the left one.
        {integer, real, TokenId::Add, OpcodeOf(Opcode::AddReal), real, real, nullptr, false},
        {real, integer, TokenId::Add, OpcodeOf(Opcode::AddReal), real, nullptr, real, false},
        {integer, real, TokenId::LessThan, OpcodeOf(Opcode::TestLessThanReal), core.BooleanType, real, nullptr,
         false},
        {real, integer, TokenId::Assignment, OpcodeOf(Opcode::CopyReal), core.VoidType, nullptr, real, false},
        {real, integer, TokenId::AssignmentAdd, OpcodeOf(Opcode::AssignmentAddReal), core.VoidType, nullptr, real,
         false},
        // The target of an assignment is never converted, and Real to Integer is explicit.
        {integer, real, TokenId::Assignment, NoRow},
        {integer, real, TokenId::AssignmentAdd, NoRow},
        {core.Real2Type, integer, TokenId::Multiply, OpcodeOf(Opcode::ScalarMultiplyReal2), core.Real2Type, nullptr,
         real, false},
        {core.Integer2Type, core.Real2Type, TokenId::Subtract, OpcodeOf(Opcode::SubtractReal2), core.Real2Type,
         core.Real2Type, nullptr, false},
        // No conversions between the single and double types.
        {integer, core.DoubleIntegerType, TokenId::Add, NoRow},
        {core.DoubleRealType, real, TokenId::Add, NoRow},
        {core.BooleanType, core.BooleanType, TokenId::LogicalAnd, 0, core.BooleanType, nullptr, nullptr, false},
        {integer, integer, TokenId::LogicalOr, NoRow},
    };
    for (const BinaryCase& c : cases) ExpectBinary(tables, c);
}

TEST_F(OperatorLookupTest, ValueTypesDelegatesAndAnyCopyAndCompareAsAWhole) {
    Type* boolean = core.BooleanType;
    Type* voidType = core.VoidType;
    // For an assignment the left type decides. Any = Integer converts the right side to Any and
    // uses CopyAny, while Integer = Any converts the right side to Integer and uses CopyInteger.
    // Null assigned to a delegate is converted to that delegate type first, unlike null assigned
    // to a class handle. Boolean3 and Quaternion show that core types follow the whole-value rule
    // as well, not just script structs.
    const BinaryCase cases[] = {
        {point, point, TokenId::Assignment, OpcodeOf(Opcode::CopyValue), voidType},
        {point, point, TokenId::Equality, OpcodeOf(Opcode::TestEqualityValue), boolean},
        {point, point, TokenId::Add, NoRow},
        {core.Boolean3Type, core.Boolean3Type, TokenId::Inequality, OpcodeOf(Opcode::TestInequalityValue), boolean},
        {core.QuaternionType, core.QuaternionType, TokenId::Assignment, OpcodeOf(Opcode::CopyValue), voidType},
        {callback, callback, TokenId::Assignment, OpcodeOf(Opcode::CopyDelegate), voidType},
        {callback, callback, TokenId::Inequality, OpcodeOf(Opcode::TestInequalityDelegate), boolean},
        {callback, core.NullType, TokenId::Assignment, OpcodeOf(Opcode::CopyDelegate), voidType, nullptr, callback},
        {any, any, TokenId::Equality, OpcodeOf(Opcode::TestEqualityAny), boolean},
        {any, core.IntegerType, TokenId::Assignment, OpcodeOf(Opcode::CopyAny), voidType, nullptr, any},
        {any, point, TokenId::Equality, OpcodeOf(Opcode::TestEqualityAny), boolean, nullptr, any},
        {core.IntegerType, any, TokenId::Assignment, OpcodeOf(Opcode::CopyInteger), voidType, nullptr,
         core.IntegerType},
    };
    for (const BinaryCase& c : cases) ExpectBinary(tables, c);
}

TEST_F(OperatorLookupTest, HandlesAssignUpTheClassChainAndCompareBothWays) {
    Type* boolean = core.BooleanType;
    Type* voidType = core.VoidType;
    // The left operand is the target, so base = derived goes up the chain and is accepted, while
    // derived = base would need a checked downcast and has no row. A comparison has no target and
    // takes the pair in either order, but base and other share no chain and are rejected. The
    // accepted class and null cases expect no cast type, as a handle needs no conversion on its
    // way up.
    const BinaryCase cases[] = {
        {base, derived, TokenId::Assignment, OpcodeOf(Opcode::CopyHandle), voidType},
        {derived, base, TokenId::Assignment, NoRow},
        {derived, base, TokenId::Equality, OpcodeOf(Opcode::TestEqualityHandle), boolean},
        {base, derived, TokenId::Inequality, OpcodeOf(Opcode::TestInequalityHandle), boolean},
        {base, core.NullType, TokenId::Assignment, OpcodeOf(Opcode::CopyHandle), voidType},
        {core.NullType, base, TokenId::Equality, OpcodeOf(Opcode::TestEqualityHandle), boolean},
        {core.AnyHandleType, other, TokenId::Assignment, OpcodeOf(Opcode::CopyHandle), voidType},
        {base, other, TokenId::Equality, NoRow},
        {base, base, TokenId::Add, NoRow},
        {string, string, TokenId::Equality, OpcodeOf(Opcode::TestEqualityHandle), boolean},
        // String to StringRange needs code, so it is not a free handle conversion: the right
        // operand is converted first.
        {stringRange, string, TokenId::Assignment, OpcodeOf(Opcode::CopyHandle), voidType, nullptr, stringRange},
        {string, stringRange, TokenId::Assignment, NoRow},
    };
    for (const BinaryCase& c : cases) ExpectBinary(tables, c);
}

TEST_F(OperatorLookupTest, EnumsAndFlagsComputeAsIntegers) {
    Type* integer = core.IntegerType;
    Type* boolean = core.BooleanType;
    Type* voidType = core.VoidType;
    // The enum or flags type survives arithmetic on whichever side it stands: colour + Integer and
    // Integer - colour both yield colour, although the opcode is Integer's. Comparisons yield
    // Boolean and assignments yield Void. No case expects a cast type, because the value is used
    // as an Integer directly.
    const BinaryCase cases[] = {
        {layers, layers, TokenId::BitwiseOr, OpcodeOf(Opcode::BitwiseOrInteger), layers},
        {layers, layers, TokenId::AssignmentBitwiseAnd, OpcodeOf(Opcode::AssignmentBitwiseAndInteger), voidType},
        {colour, colour, TokenId::Equality, OpcodeOf(Opcode::TestEqualityInteger), boolean},
        {colour, colour, TokenId::Assignment, OpcodeOf(Opcode::CopyInteger), voidType},
        {colour, integer, TokenId::Equality, OpcodeOf(Opcode::TestEqualityInteger), boolean},
        {colour, integer, TokenId::Add, OpcodeOf(Opcode::AddInteger), colour},
        {integer, colour, TokenId::Subtract, OpcodeOf(Opcode::SubtractInteger), colour},
        {integer, colour, TokenId::Assignment, OpcodeOf(Opcode::CopyInteger), voidType},
        {integer, colour, TokenId::LessThan, OpcodeOf(Opcode::TestLessThanInteger), boolean},
        // An Integer is never assigned to an enum, and two enum types never mix.
        {colour, integer, TokenId::Assignment, NoRow},
        {colour, shade, TokenId::Equality, NoRow},
        {colour, layers, TokenId::BitwiseOr, NoRow},
        {colour, core.RealType, TokenId::Add, NoRow},
        // Integer's own rows only: no conversion to Real through an enum.
        {core.RealType, colour, TokenId::Add, NoRow},
    };
    for (const BinaryCase& c : cases) ExpectBinary(tables, c);
}

// The last argument turns operand conversions off. Integer + Real and Any = Integer are valid
// elsewhere in these tests through a converted operand, so here they must fail. The handle and
// flags cases need no conversion and must stay valid.
TEST_F(OperatorLookupTest, WithoutCastsOnlyExactRowsAndFamilyRulesApply) {
    EXPECT_FALSE(tables.GetBinaryOperator(core.IntegerType, core.RealType, TokenId::Add, false).IsValid);
    EXPECT_FALSE(tables.GetBinaryOperator(any, core.IntegerType, TokenId::Assignment, false).IsValid);
    EXPECT_TRUE(tables.GetBinaryOperator(base, derived, TokenId::Assignment, false).IsValid);
    EXPECT_TRUE(tables.GetBinaryOperator(layers, layers, TokenId::BitwiseOr, false).IsValid);
}

TEST_F(OperatorLookupTest, UnaryOperatorsOfEnumsAndTypesWithoutRows) {
    struct Case {
        Type* Operand;
        TokenId Token;
        int32_t Opcode;
        Type* Result = nullptr;
    };
    // Increment changes its operand and yields Void, while the other accepted operators yield the
    // enum or flags type itself. Positive is valid with opcode 0, as it has nothing to compute.
    // Boolean2 has no LogicalNot row; that operator is registered for the single Boolean alone.
    const Case cases[] = {
        {colour, TokenId::Negative, OpcodeOf(Opcode::NegateInteger), colour},
        {layers, TokenId::BitwiseNot, OpcodeOf(Opcode::BitwiseNotInteger), layers},
        {colour, TokenId::Increment, OpcodeOf(Opcode::IncrementInteger), core.VoidType},
        {colour, TokenId::Positive, 0, colour},
        {colour, TokenId::LogicalNot, NoRow},
        {point, TokenId::Negative, NoRow},
        {core.RealType, TokenId::BitwiseNot, NoRow},
        {core.Boolean2Type, TokenId::LogicalNot, NoRow},
        {base, TokenId::Negative, NoRow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TokenSpellingTexts[TokenRowOf(c.Token)] + NameOf(c.Operand));
        UnaryOperatorInfo row = tables.GetUnaryOperator(c.Operand, c.Token);
        EXPECT_EQ(row.IsValid, c.Opcode >= 0);
        // The default Result of a NoRow case says nothing about the answer, so it must not be
        // compared.
        if (!row.IsValid) continue;
        EXPECT_EQ(row.Opcode, c.Opcode);
        EXPECT_EQ(row.ResultType, c.Result);
    }
}

TEST_F(OperatorLookupTest, CastsBetweenFamiliesOfTypes) {
    struct Case {
        Type* From;
        Type* To;
        bool Valid;
        // Value-initialized, because a rejected cast must answer with this kind; the loop below
        // checks that as well.
        CastKind Kind{};
        bool Implicit = false;
        bool RequiresCode = false;
    };
    Type* integer = core.IntegerType;
    // Two separate requests for a reference to the same type: a cast from one to the other must
    // count as the identity.
    IndirectionType* pointRef = store.Ref(point);
    IndirectionType* samePointRef = store.Ref(point);
    // Direction matters in most pairs. Derived to base is Raw and implicit, while base to derived
    // is a Downcast that must be explicit and needs code. Layers to Integer is implicit, while
    // Integer to colour must be written out, yet both are Raw because the stored number stays as
    // it is. Null becomes a handle, a reference or a delegate, but not a struct such as point.
    const Case cases[] = {
        // The identity, also for types without operator rows.
        {point, point, true, CastKind::Raw, true, false},
        {pointRef, samePointRef, true, CastKind::Raw, true, false},
        {any, any, true, CastKind::Raw, true, false},
        {integer, any, true, CastKind::ToAny, true, true},
        {base, any, true, CastKind::ToAny, true, true},
        {any, point, true, CastKind::FromAny, true, true},
        {integer, colour, true, CastKind::Raw, false, false},
        {layers, integer, true, CastKind::Raw, true, false},
        {colour, core.RealType, false},
        {colour, shade, false},
        {core.NullType, callback, true, CastKind::NullToDelegate, true, false},
        {core.NullType, base, true, CastKind::Raw, true, false},
        {core.NullType, pointRef, true, CastKind::Raw, true, false},
        {core.NullType, point, false},
        {callback, core.DefaultDelegateType, true, CastKind::Raw, true, false},
        {core.DefaultDelegateType, callback, false},
        // Only the core library's own parameterless delegate type takes every delegate: one that
        // a script writes would be called without the arguments the function reads.
        {callback, store.Signature({}, nullptr), false},
        {base, core.AnyHandleType, true, CastKind::Raw, true, false},
        {derived, base, true, CastKind::Raw, true, false},
        {base, derived, true, CastKind::Downcast, false, true},
        {base, other, false},
        {derived, core.NullType, false},
        {point, pointRef, false},
        {integer, core.DoubleIntegerType, false},
        {core.DoubleRealType, core.RealType, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(NameOf(c.From) + " to " + NameOf(c.To));
        CastOperatorInfo cast = tables.GetCastOperator(c.From, c.To);
        EXPECT_EQ(cast.IsValid, c.Valid);
        if (!cast.IsValid) {
            // A rejected cast must not carry a kind left over from a rule that was tried.
            EXPECT_EQ(cast.Kind, CastKind{});
            continue;
        }
        EXPECT_EQ(cast.Kind, c.Kind);
        EXPECT_EQ(cast.CanBeImplicit, c.Implicit);
        EXPECT_EQ(cast.RequiresCode, c.RequiresCode);
        // None of these casts is a primitive one, so the opcode stays 0 even where RequiresCode is
        // true; the kind tells which conversion is meant.
        EXPECT_EQ(cast.Opcode, 0);
    }
}

}  // namespace
}  // namespace Mivra
